// Bitmap font read from a text .fnt file:
//   [HGEFONT]
//   Bitmap=<image file beside the .fnt>
//   Char="c",x,y,w,h,pre,post     or     Char=HH,x,y,w,h,pre,post   (HH = hex code)
// Characters are single bytes (Latin-1). Lines are separated by '\n'. x, y, w, h
// is the glyph's rectangle in the bitmap; pre and post are pixels added before and
// after it. The line height is the tallest glyph. A byte without a glyph is drawn
// as '?' when the font has one, else skipped. A file that can't be read, lacks the
// [HGEFONT] line or whose bitmap can't be loaded gives an empty font (draws nothing).
#pragma once

#include "platform/hgeSprite.h"

#define HGETEXT_LEFT 0
#define HGETEXT_RIGHT 1
#define HGETEXT_CENTER 2
#define HGETEXT_HORZMASK 0x03
#define HGETEXT_TOP 0
#define HGETEXT_BOTTOM 4
#define HGETEXT_MIDDLE 8
#define HGETEXT_VERTMASK 0x0C

class hgeFont {
public:
    explicit hgeFont(const char* filename, bool bMipmap = false);
    ~hgeFont();

    // Top of the first line at y; each line of a multi-line text aligned on its own
    // (the vertical bits are for printfb). Null text draws nothing.
    void Render(float x, float y, int align, const char* string);
    void printf(float x, float y, int align, const char* format, ...) __attribute__((format(printf, 5, 6)));
    // Word-wrapped into the box (x, y, w, h) with the given alignment.
    void printfb(float x, float y, float w, float h, int align, const char* format, ...) __attribute__((format(printf, 7, 8)));

    void SetColor(DWORD col);
    void SetZ(float z);
    void SetBlendMode(int blend);
    void SetScale(float scale) { m_fScale = scale; }
    void SetProportion(float prop) { m_fProportion = prop; }
    void SetRotation(float rot) { m_fRot = rot; }
    void SetTracking(float tracking) { m_fTracking = tracking; }
    void SetSpacing(float spacing) { m_fSpacing = spacing; }

    DWORD GetColor() const { return m_dwCol; }
    float GetZ() const { return m_fZ; }
    int GetBlendMode() const { return m_nBlend; }
    float GetScale() const { return m_fScale; }
    float GetProportion() const { return m_fProportion; }
    float GetRotation() const { return m_fRot; }
    float GetTracking() const { return m_fTracking; }
    float GetSpacing() const { return m_fSpacing; }

    hgeSprite* GetSprite(char chr) const { return m_pLetters[(unsigned char)chr]; }
    float GetPreWidth(char chr) const { return m_fPre[(unsigned char)chr]; }
    float GetPostWidth(char chr) const { return m_fPost[(unsigned char)chr]; }
    float GetHeight() const { return m_fHeight; }   // unscaled line height
    // Width of the widest line (multiline) or of the first line only, scaled.
    float GetStringWidth(const char* string, bool bMultiline = true) const;

    bool IsLoaded() const { return m_hTexture != 0; }

private:
    hgeFont(const hgeFont&) = delete;
    hgeFont& operator=(const hgeFont&) = delete;

    HGE* m_pHGE;
    HTEXTURE m_hTexture;
    hgeSprite* m_pLetters[256];
    float m_fPre[256];
    float m_fPost[256];
    float m_fHeight;
    float m_fScale;
    float m_fProportion;
    float m_fRot;
    float m_fTracking;
    float m_fSpacing;
    DWORD m_dwCol;
    float m_fZ;
    int m_nBlend;
};
