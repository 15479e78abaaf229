// Our own software drawing back end, for machines without a GPU renderer: quads,
// triangles and lines drawn span by span straight into a 32-bit frame buffer of
// the logical screen size, which is presented through the window's surface (or,
// for comparison, through one streaming texture), letterboxed when the window is
// bigger. Exact blends of the engine's modes on premultiplied texture copies.
#pragma once

#include <SDL.h>
#include <cstdint>
#include <string>
#include <vector>
#include "platform/HGE.h"

struct HGETexture;

class CSoftRender {
public:
    // Quads drawn larger than this on a side are filtered (when filtering is on);
    // smaller ones, and whole-pixel copies at their own size, take the nearest texel.
    static constexpr float kFilterSide = 32.0f;

    // A frame of width x height for `window`; viaTexture presents through an SDL
    // renderer's streaming texture instead of the window surface.
    CSoftRender(SDL_Window* window, int width, int height, bool viaTexture);
    ~CSoftRender();
    CSoftRender(const CSoftRender&) = delete;
    CSoftRender& operator=(const CSoftRender&) = delete;

    // False with a reason when the frame can't be shown in the window.
    bool Start(std::string& why);
    const char* Name() const { return m_bViaTexture ? "ours-texture" : "ours"; }

    void BeginScene();
    // The whole frame, whatever the clip; done only when something else than an
    // opaque quad over the whole screen is drawn first.
    void Clear(DWORD color);
    // In screen pixels, already inside the screen; w = 0 is the whole screen.
    void SetClip(int x, int y, int w, int h);
    void SetClipEmpty();
    // t null = untextured (the vertex colour).
    void Quad(const hgeQuad& q, HGETexture* t, bool filter);
    void Triple(const hgeVertex* v, HGETexture* t, int blend, bool filter);
    void Line(float x1, float y1, float x2, float y2, DWORD color);
    bool Present();
    // Before the window changes size or mode: the frame moves to our own buffer.
    void Detach();

    // The frame drawn so far, alpha 255, row-major at the logical size.
    void Read(std::vector<DWORD>& out);
    // Between window positions and logical screen pixels (the letterbox).
    void WindowToLogical(float wx, float wy, float& lx, float& ly) const;
    void LogicalToWindow(float lx, float ly, int& wx, int& wy) const;

    // A texture's premultiplied, padded copy is made again at its next draw.
    static void Prepare(HGETexture& t);

    struct Stats {
        long copies = 0;         // spans blended straight from the source rows
        long nearest = 0;        // primitives sampled at the nearest texel
        long bilinear = 0;       // primitives sampled with the filter
        long fills = 0;          // untextured primitives
        long clearsSkipped = 0;  // clears an opaque full-screen quad made needless
    } stats;

    struct Vtx {
        double x, y, u, v;
        DWORD col;
    };

private:
    struct Job;
    void Resolve();
    bool CoversScreenOpaque(const Vtx* p, const HGETexture* t, DWORD col, int blend) const;
    void Polygon(const Vtx* p, int n, const Job& job);
    void Span(int y, int xs, int xe, const Job& job);
    bool Blit(const Vtx* p, const Job& job);
    void Triangle(const Vtx& a, const Vtx& b, const Vtx& c, HGETexture* t, int blend, bool filter);
    void Letterbox(int outW, int outH, SDL_Rect& dst) const;

    SDL_Window* m_pWindow;
    int m_nW, m_nH;
    bool m_bViaTexture;
    uint32_t* Row(int y) const { return m_pPixels + size_t(y) * size_t(m_nStride); }

    std::vector<uint32_t> m_Frame;   // our buffer, when not drawing into the window surface
    uint32_t* m_pPixels = nullptr;   // the frame being drawn: m_Frame or the surface's pixels
    int m_nStride = 0;
    SDL_Surface* m_pSurface = nullptr;  // the window surface drawn into, or null
    std::vector<uint32_t> m_Tmp;
    int m_ClipX0 = 0, m_ClipY0 = 0, m_ClipX1 = 0, m_ClipY1 = 0;
    bool m_bClipEmpty = false;
    bool m_bClearPending = false;
    uint32_t m_nClear = 0;
    SDL_Surface* m_pWrap = nullptr;  // the frame as a surface, for scaled presents
    SDL_Renderer* m_pRenderer = nullptr;
    SDL_Texture* m_pTexture = nullptr;
};
