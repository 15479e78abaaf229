/*
 * Keeps one quad ready to draw and hands it to the engine. Texture, region and flip changes all go
 * through UpdateTexCoords, which stores normalised texture coordinates in m_Quad, while the render
 * calls rewrite just the corner positions and then submit the quad. Colour, depth and blend mode
 * therefore persist from one draw to the next. Corners run top-left, top-right, bottom-right,
 * bottom-left, and positions and texture coordinates must keep that same order.
 */
#include "platform/hgeSprite.h"

#include <cmath>
#include <utility>

hgeSprite::hgeSprite(HTEXTURE tex, float x, float y, float w, float h)
    : m_pHGE(hgeCreate(HGE_VERSION)),
      m_fTexX(x), m_fTexY(y), m_fWidth(w), m_fHeight(h),
      m_fTexW(1.0f), m_fTexH(1.0f),
      m_fHotX(0.0f), m_fHotY(0.0f),
      m_bFlipX(false), m_bFlipY(false), m_bFlipHotSpot(false),
      m_fRegW(w), m_fRegH(h)
{
    for (hgeVertex& v : m_Quad.v) {
        v.x = v.y = 0.0f;
        v.z = 0.5f;
        v.col = 0xFFFFFFFF;
        v.tx = v.ty = 0.0f;
    }
    // SetTexture comes last because it ends in UpdateTexCoords, which reads the region and flip
    // flags set in the initialiser list and overwrites the zeroed tx and ty.
    m_Quad.blend = BLEND_DEFAULT;
    SetTexture(tex);
}

// Takes its own interface reference instead of copying the pointer, since each destructor releases
// one. The texture handle is copied as is, so both sprites draw from the same texture.
hgeSprite::hgeSprite(const hgeSprite& spr)
    : m_pHGE(hgeCreate(HGE_VERSION)),
      m_Quad(spr.m_Quad),
      m_fTexX(spr.m_fTexX), m_fTexY(spr.m_fTexY), m_fWidth(spr.m_fWidth), m_fHeight(spr.m_fHeight),
      m_fTexW(spr.m_fTexW), m_fTexH(spr.m_fTexH),
      m_fHotX(spr.m_fHotX), m_fHotY(spr.m_fHotY),
      m_bFlipX(spr.m_bFlipX), m_bFlipY(spr.m_bFlipY), m_bFlipHotSpot(spr.m_bFlipHotSpot),
      m_fRegW(spr.m_fRegW), m_fRegH(spr.m_fRegH)
{
}

hgeSprite& hgeSprite::operator=(const hgeSprite& spr)
{
    // m_pHGE stays: every sprite holds its own reference to the one interface.
    m_Quad = spr.m_Quad;
    m_fTexX = spr.m_fTexX;
    m_fTexY = spr.m_fTexY;
    m_fWidth = spr.m_fWidth;
    m_fHeight = spr.m_fHeight;
    m_fTexW = spr.m_fTexW;
    m_fTexH = spr.m_fTexH;
    m_fHotX = spr.m_fHotX;
    m_fHotY = spr.m_fHotY;
    m_bFlipX = spr.m_bFlipX;
    m_bFlipY = spr.m_bFlipY;
    m_bFlipHotSpot = spr.m_bFlipHotSpot;
    m_fRegW = spr.m_fRegW;
    m_fRegH = spr.m_fRegH;
    return *this;
}

hgeSprite::~hgeSprite()
{
    m_pHGE->Release();
}

void hgeSprite::Render(float x, float y)
{
    float x1 = x - m_fHotX, y1 = y - m_fHotY;
    float x2 = x1 + m_fWidth, y2 = y1 + m_fHeight;
    m_Quad.v[0].x = x1; m_Quad.v[0].y = y1;
    m_Quad.v[1].x = x2; m_Quad.v[1].y = y1;
    m_Quad.v[2].x = x2; m_Quad.v[2].y = y2;
    m_Quad.v[3].x = x1; m_Quad.v[3].y = y2;
    m_pHGE->Gfx_RenderQuad(&m_Quad);
}

// Corners of the sprite scaled about its hot spot, turned by rot (clockwise on
// the y-down screen) and placed with the hot spot at (x, y).
static void TransformedCorners(float x, float y, float rot, float hs, float vs, float hotX, float hotY,
                               float w, float h, float* px, float* py)
{
    // Corners are taken relative to the hot spot, so scaling and turning leave that point fixed. A
    // 32x16 sprite with hot spot (16, 8) at scale 2 spans -32..32 by -16..16; a quarter turn then
    // moves its top-left corner (-32, -16) to (16, -32), before x and y are added.
    float x1 = -hotX * hs, y1 = -hotY * vs;
    float x2 = (w - hotX) * hs, y2 = (h - hotY) * vs;
    float cx[4] = {x1, x2, x2, x1};
    float cy[4] = {y1, y1, y2, y2};
    if (rot != 0.0f) {
        float c = std::cos(rot), s = std::sin(rot);
        for (int i = 0; i < 4; i++) {
            px[i] = cx[i] * c - cy[i] * s + x;
            py[i] = cx[i] * s + cy[i] * c + y;
        }
    } else {
        for (int i = 0; i < 4; i++) {
            px[i] = cx[i] + x;
            py[i] = cy[i] + y;
        }
    }
}

void hgeSprite::RenderEx(float x, float y, float rot, float hscale, float vscale)
{
    // Zero means "same as hscale", so a sprite can't be flattened to no height through vscale.
    // GetBoundingBoxEx applies the same rule to match what is drawn.
    if (vscale == 0.0f)
        vscale = hscale;
    float px[4], py[4];
    TransformedCorners(x, y, rot, hscale, vscale, m_fHotX, m_fHotY, m_fWidth, m_fHeight, px, py);
    for (int i = 0; i < 4; i++) {
        m_Quad.v[i].x = px[i];
        m_Quad.v[i].y = py[i];
    }
    m_pHGE->Gfx_RenderQuad(&m_Quad);
}

void hgeSprite::RenderStretch(float x1, float y1, float x2, float y2)
{
    m_Quad.v[0].x = x1; m_Quad.v[0].y = y1;
    m_Quad.v[1].x = x2; m_Quad.v[1].y = y1;
    m_Quad.v[2].x = x2; m_Quad.v[2].y = y2;
    m_Quad.v[3].x = x1; m_Quad.v[3].y = y2;
    m_pHGE->Gfx_RenderQuad(&m_Quad);
}

void hgeSprite::Render4V(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3)
{
    m_Quad.v[0].x = x0; m_Quad.v[0].y = y0;
    m_Quad.v[1].x = x1; m_Quad.v[1].y = y1;
    m_Quad.v[2].x = x2; m_Quad.v[2].y = y2;
    m_Quad.v[3].x = x3; m_Quad.v[3].y = y3;
    m_pHGE->Gfx_RenderQuad(&m_Quad);
}

// Region and drawn size stay in pixels and are left alone; a texture of another size just changes
// what they are divided by.
void hgeSprite::SetTexture(HTEXTURE tex)
{
    m_Quad.tex = tex;
    m_fTexW = m_fTexH = 1.0f;
    if (tex) {
        int w = m_pHGE->Texture_GetWidth(tex);
        int h = m_pHGE->Texture_GetHeight(tex);
        // A handle that is not (or no longer) a texture keeps unit size: nothing divides by zero.
        if (w > 0 && h > 0) {
            m_fTexW = float(w);
            m_fTexH = float(h);
        }
    }
    UpdateTexCoords();
}

void hgeSprite::SetTextureRect(float x, float y, float w, float h, bool adjSize)
{
    m_fTexX = x;
    m_fTexY = y;
    m_fRegW = w;
    m_fRegH = h;
    // Without adjSize the quad keeps its drawn size and the new region is stretched or squeezed to
    // fill it.
    if (adjSize) {
        m_fWidth = w;
        m_fHeight = h;
    }
    UpdateTexCoords();
}

void hgeSprite::UpdateTexCoords()
{
    // A region at x=64, 32 wide, in a 256 pixel texture gives 0.25 to 0.375. A flip swaps the two
    // ends, so the picture mirrors while the corner positions stay put.
    float tx1 = m_fTexX / m_fTexW, ty1 = m_fTexY / m_fTexH;
    float tx2 = (m_fTexX + m_fRegW) / m_fTexW, ty2 = (m_fTexY + m_fRegH) / m_fTexH;
    if (m_bFlipX)
        std::swap(tx1, tx2);
    if (m_bFlipY)
        std::swap(ty1, ty2);
    m_Quad.v[0].tx = tx1; m_Quad.v[0].ty = ty1;
    m_Quad.v[1].tx = tx2; m_Quad.v[1].ty = ty1;
    m_Quad.v[2].tx = tx2; m_Quad.v[2].ty = ty2;
    m_Quad.v[3].tx = tx1; m_Quad.v[3].ty = ty2;
}

void hgeSprite::SetColor(DWORD col, int i)
{
    // A negative index sets all four corners; an index above 3 is ignored.
    if (i < 0) {
        for (hgeVertex& v : m_Quad.v)
            v.col = col;
    } else if (i < 4) {
        m_Quad.v[i].col = col;
    }
}

void hgeSprite::SetZ(float z, int i)
{
    if (i < 0) {
        for (hgeVertex& v : m_Quad.v)
            v.z = z;
    } else if (i < 4) {
        m_Quad.v[i].z = z;
    }
}

void hgeSprite::SetFlip(bool bX, bool bY, bool bHotSpot)
{
    // Undo the hot spot mirror of the current flip, then apply the new one.
    if (m_bFlipHotSpot && m_bFlipX)
        m_fHotX = m_fWidth - m_fHotX;
    if (m_bFlipHotSpot && m_bFlipY)
        m_fHotY = m_fHeight - m_fHotY;
    // Mirroring is its own inverse at a given width: with width 32, hot spot 10 becomes 22, and
    // undoing it gives 10 again. Calling twice with the same arguments thus doesn't move the hot
    // spot back and forth.
    m_bFlipX = bX;
    m_bFlipY = bY;
    m_bFlipHotSpot = bHotSpot;
    if (m_bFlipHotSpot && m_bFlipX)
        m_fHotX = m_fWidth - m_fHotX;
    if (m_bFlipHotSpot && m_bFlipY)
        m_fHotY = m_fHeight - m_fHotY;
    UpdateTexCoords();
}

hgeRect* hgeSprite::GetBoundingBox(float x, float y, hgeRect* rect) const
{
    rect->Set(x - m_fHotX, y - m_fHotY, x - m_fHotX + m_fWidth, y - m_fHotY + m_fHeight);
    return rect;
}

hgeRect* hgeSprite::GetBoundingBoxEx(float x, float y, float rot, float hscale, float vscale, hgeRect* rect) const
{
    if (vscale == 0.0f)
        vscale = hscale;
    float px[4], py[4];
    TransformedCorners(x, y, rot, hscale, vscale, m_fHotX, m_fHotY, m_fWidth, m_fHeight, px, py);
    // Cleared first so the box grows from these four corners alone, whatever the caller's rect
    // held before. For a turned sprite the result is the upright box around it, larger than the
    // sprite itself.
    rect->Clear();
    for (int i = 0; i < 4; i++)
        rect->Encapsulate(px[i], py[i]);
    return rect;
}
