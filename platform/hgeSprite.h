// A textured (or plain) quad cut from a texture region, drawn around its hot spot.
// New sprites are opaque white, blend mode BLEND_DEFAULT, hot spot (0, 0).
// SetFlip mirrors the picture inside the quad; with bHotSpot the hot spot is
// mirrored too, so the sprite turns over about its hot spot.
#pragma once

#include "platform/HGE.h"
#include "platform/hgeRect.h"

class hgeSprite {
public:
    // tex 0 = untextured quad drawn in its vertex colour.
    hgeSprite(HTEXTURE tex, float x, float y, float w, float h);
    hgeSprite(const hgeSprite& spr);
    hgeSprite& operator=(const hgeSprite& spr);
    virtual ~hgeSprite();

    void Render(float x, float y);
    // rot in radians about the hot spot, clockwise on screen; vscale 0 = hscale.
    void RenderEx(float x, float y, float rot, float hscale = 1.0f, float vscale = 0.0f);
    // Hot spot ignored.
    void RenderStretch(float x1, float y1, float x2, float y2);
    void Render4V(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3);

    void SetTexture(HTEXTURE tex);
    void SetTextureRect(float x, float y, float w, float h, bool adjSize = true);
    void SetColor(DWORD col, int i = -1);
    void SetZ(float z, int i = -1);
    void SetBlendMode(int blend) { m_Quad.blend = blend; }
    void SetHotSpot(float x, float y) { m_fHotX = x; m_fHotY = y; }
    void SetFlip(bool bX, bool bY, bool bHotSpot = false);

    HTEXTURE GetTexture() const { return m_Quad.tex; }
    void GetTextureRect(float* x, float* y, float* w, float* h) const { *x = m_fTexX; *y = m_fTexY; *w = m_fWidth; *h = m_fHeight; }
    DWORD GetColor(int i = 0) const { return m_Quad.v[i].col; }
    float GetZ(int i = 0) const { return m_Quad.v[i].z; }
    int GetBlendMode() const { return m_Quad.blend; }
    void GetHotSpot(float* x, float* y) const { *x = m_fHotX; *y = m_fHotY; }
    void GetFlip(bool* bX, bool* bY) const { *bX = m_bFlipX; *bY = m_bFlipY; }
    float GetWidth() const { return m_fWidth; }
    float GetHeight() const { return m_fHeight; }
    hgeRect* GetBoundingBox(float x, float y, hgeRect* rect) const;
    hgeRect* GetBoundingBoxEx(float x, float y, float rot, float hscale, float vscale, hgeRect* rect) const;

protected:
    HGE* m_pHGE;           // the engine interface (one reference held per sprite)
    hgeQuad m_Quad;        // vertices at the origin, colours, texture and blend mode
    float m_fTexX, m_fTexY, m_fWidth, m_fHeight;  // texture region in pixels
    float m_fTexW, m_fTexH;  // texture size in pixels (1 for untextured)
    float m_fHotX, m_fHotY;
    bool m_bFlipX, m_bFlipY, m_bFlipHotSpot;
    float m_fRegW, m_fRegH;  // size of the sampled region (differs from the drawn size after SetTextureRect(..., false))

    // Texture coordinates of the four corners from the region, the texture size and the flips.
    void UpdateTexCoords();
};
