// Scene, clipping, lines and quads over SDL's renderer, or handed to our own
// software back end (SoftRender.h) when that is the one in use.
//
// Each quad takes SDL's cheapest call that draws it exactly:
//   - one colour, a rectangle on the screen, a whole-pixel texture region:
//       unrotated and unmirrored   -> SDL_RenderCopyF (colour and alpha modulation)
//       rotated and/or mirrored    -> SDL_RenderCopyExF (centre, angle, flip from the corners)
//     untextured and unrotated     -> SDL_RenderFillRectF
//   - anything else (per-vertex colours, free corners, fractional texture
//     regions, triangles)          -> SDL_RenderGeometry, consecutive ones with the
//                                     same texture and blend mode batched into one call.
// Untextured quads use a 1x1 white texture on the paths that need a texture.
//
// Blend bits: BLEND_ALPHABLEND set = SDL_BLENDMODE_BLEND, clear = SDL_BLENDMODE_ADD
// (source times source alpha added to the screen). BLEND_COLORADD (vertex colour
// added to the texel instead of multiplied) is drawn in two passes: the texture
// with white modulation, then a white silhouette of it (same alpha) modulated by
// the vertex colour and added. That equals (texel + colour) under the texel's
// alpha wherever texel + colour stays within 255; brighter sums saturate a little
// later than a true colour add would.
#include "platform/HGEImpl.h"

#include <algorithm>
#include <cmath>

namespace {

inline SDL_BlendMode ModeOf(int blend)
{
    return (blend & BLEND_ALPHABLEND) ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_ADD;
}

inline bool Whole(float v, int& out)
{
    if (!(v > -1e6f && v < 1e6f))
        return false;
    int i = int(v >= 0 ? v + 0.5f : v - 0.5f);
    if (std::fabs(v - float(i)) > 1e-3f)
        return false;
    out = i;
    return true;
}

const int kQuadIdx[6] = {0, 1, 2, 0, 2, 3};
const int kTripleIdx[3] = {0, 1, 2};
const size_t kMaxBatchVerts = 8192;

}  // namespace

void HGEImpl::SetTexState(HGETexture& t, SDL_Texture* sdl, Uint8 r, Uint8 g, Uint8 b, Uint8 a, SDL_BlendMode blend)
{
    int scale = textureFilter ? int(SDL_ScaleModeLinear) : int(SDL_ScaleModeNearest);
    if (sdl != t.sdl) {  // the silhouette: rarely drawn, set everything
        SDL_SetTextureColorMod(sdl, r, g, b);
        SDL_SetTextureAlphaMod(sdl, a);
        SDL_SetTextureBlendMode(sdl, blend);
        SDL_SetTextureScaleMode(sdl, SDL_ScaleMode(scale));
        return;
    }
    if (r != t.modR || g != t.modG || b != t.modB) {
        SDL_SetTextureColorMod(sdl, r, g, b);
        t.modR = r;
        t.modG = g;
        t.modB = b;
    }
    if (a != t.modA) {
        SDL_SetTextureAlphaMod(sdl, a);
        t.modA = a;
    }
    if (blend != t.blend) {
        SDL_SetTextureBlendMode(sdl, blend);
        t.blend = blend;
    }
    if (scale != t.scaleMode) {
        SDL_SetTextureScaleMode(sdl, SDL_ScaleMode(scale));
        t.scaleMode = scale;
    }
}

void HGEImpl::Flush()
{
    if (batchIdx.empty() || !renderer) {
        batchVerts.clear();
        batchIdx.clear();
        return;
    }
    if (batchOwner)
        SetTexState(*batchOwner, batchTex, 255, 255, 255, 255, batchBlend);
    SDL_RenderGeometry(renderer, batchTex, batchVerts.data(), int(batchVerts.size()), batchIdx.data(),
                       int(batchIdx.size()));
    stats.geometryCalls++;
    batchVerts.clear();
    batchIdx.clear();
}

void HGEImpl::DiscardBatch()
{
    batchVerts.clear();
    batchIdx.clear();
    batchTex = nullptr;
    batchOwner = nullptr;
}

void HGEImpl::QueueGeometry(HGETexture& owner, SDL_Texture* sdl, SDL_BlendMode mode, const hgeVertex* v, int n,
                            const int* idx, int ni, bool textured, bool whiteRGB)
{
    if (sdl != batchTex || mode != batchBlend || batchVerts.size() + size_t(n) > kMaxBatchVerts) {
        Flush();
        batchTex = sdl;
        batchOwner = &owner;
        batchBlend = mode;
    }
    int base = int(batchVerts.size());
    stats.geometryPrims++;
    for (int i = 0; i < n; ++i) {
        SDL_Vertex sv;
        sv.position.x = v[i].x;
        sv.position.y = v[i].y;
        DWORD c = v[i].col;
        sv.color.r = whiteRGB ? 255 : Uint8(GETR(c));
        sv.color.g = whiteRGB ? 255 : Uint8(GETG(c));
        sv.color.b = whiteRGB ? 255 : Uint8(GETB(c));
        sv.color.a = Uint8(GETA(c));
        sv.tex_coord.x = textured ? v[i].tx : 0.5f;
        sv.tex_coord.y = textured ? v[i].ty : 0.5f;
        batchVerts.push_back(sv);
    }
    for (int i = 0; i < ni; ++i)
        batchIdx.push_back(base + idx[i]);
}

void HGEImpl::DrawGeometry(const hgeVertex* v, int n, const int* idx, int ni, HTEXTURE tex, int blend)
{
    if (clipEmpty)
        return;
    HGETexture* t = tex ? Tex(tex) : nullptr;
    bool textured = t != nullptr;
    if (!t)
        t = Tex(white);
    if (!t || !Upload(*t))
        return;
    SDL_BlendMode mode = ModeOf(blend);
    bool colorAdd = (blend & BLEND_COLORADD) != 0;
    // white + colour is white: an untextured colour-add quad is plain white.
    QueueGeometry(*t, t->sdl, mode, v, n, idx, ni, textured, colorAdd);
    if (colorAdd && textured)
        if (SDL_Texture* sil = Silhouette(*t))
            QueueGeometry(*t, sil, SDL_BLENDMODE_ADD, v, n, idx, ni, true, false);
}

void HGEImpl::DrawQuad(const hgeQuad& q)
{
    if (clipEmpty)
        return;
    if (soft) {
        soft->Quad(q, q.tex ? Tex(q.tex) : nullptr, textureFilter);
        return;
    }
    const hgeVertex* v = q.v;
    DWORD col = v[0].col;
    if (col != v[1].col || col != v[2].col || col != v[3].col) {
        DrawGeometry(v, 4, kQuadIdx, 6, q.tex, q.blend);
        return;
    }

    HGETexture* t = q.tex ? Tex(q.tex) : nullptr;
    bool textured = t != nullptr;

    // The texture region: whole pixels, inside the texture, its edges along the quad's edges.
    SDL_Rect src = {0, 0, 1, 1};
    bool texFlipX = false, texFlipY = false;
    if (textured) {
        if (v[0].tx != v[3].tx || v[1].tx != v[2].tx || v[0].ty != v[1].ty || v[2].ty != v[3].ty) {
            DrawGeometry(v, 4, kQuadIdx, 6, q.tex, q.blend);
            return;
        }
        int u0, u1, w0, w1;
        if (!Whole(v[0].tx * t->w, u0) || !Whole(v[1].tx * t->w, u1) || !Whole(v[0].ty * t->h, w0) ||
            !Whole(v[3].ty * t->h, w1) || u0 == u1 || w0 == w1) {
            DrawGeometry(v, 4, kQuadIdx, 6, q.tex, q.blend);
            return;
        }
        texFlipX = u1 < u0;
        texFlipY = w1 < w0;
        src.x = std::min(u0, u1);
        src.y = std::min(w0, w1);
        src.w = std::abs(u1 - u0);
        src.h = std::abs(w1 - w0);
        if (src.x < 0 || src.y < 0 || src.x + src.w > t->w || src.y + src.h > t->h) {
            DrawGeometry(v, 4, kQuadIdx, 6, q.tex, q.blend);
            return;
        }
    }

    // The shape: a rectangle (any angle, possibly mirrored)?
    float e1x = v[1].x - v[0].x, e1y = v[1].y - v[0].y;  // along the top edge
    float e2x = v[3].x - v[0].x, e2y = v[3].y - v[0].y;  // down the left edge
    float len1, len2;
    bool axis;
    if (e1y == 0 && e2x == 0 && v[2].x == v[1].x && v[2].y == v[3].y) {
        // The common case, exactly upright: no square roots needed.
        len1 = std::fabs(e1x);
        len2 = std::fabs(e2y);
        if (len1 == 0 || len2 == 0)
            return;  // no area
        axis = true;
    } else {
        len1 = std::sqrt(e1x * e1x + e1y * e1y);
        len2 = std::sqrt(e2x * e2x + e2y * e2y);
        float tol = 1e-3f * std::max(1.0f, std::max(len1, len2));
        bool rect = len1 >= 1e-4f && len2 >= 1e-4f && std::fabs(v[0].x + e1x + e2x - v[2].x) <= tol &&
                    std::fabs(v[0].y + e1y + e2y - v[2].y) <= tol &&
                    std::fabs(e1x * e2x + e1y * e2y) <= 1e-4f * len1 * len2;
        if (!rect) {
            DrawGeometry(v, 4, kQuadIdx, 6, q.tex, q.blend);
            return;
        }
        axis = std::fabs(e1y) <= tol && std::fabs(e2x) <= tol;
    }

    if (!batchIdx.empty())
        Flush();
    Uint8 a = Uint8(GETA(col)), r = Uint8(GETR(col)), g = Uint8(GETG(col)), b = Uint8(GETB(col));
    SDL_BlendMode mode = ModeOf(q.blend);
    bool colorAdd = (q.blend & BLEND_COLORADD) != 0;

    if (!textured) {
        if (colorAdd)
            r = g = b = 255;
        if (axis) {
            SDL_FRect dst = {std::min(v[0].x, v[1].x), std::min(v[0].y, v[3].y), std::fabs(e1x), std::fabs(e2y)};
            SDL_SetRenderDrawBlendMode(renderer, mode);
            SDL_SetRenderDrawColor(renderer, r, g, b, a);
            SDL_RenderFillRectF(renderer, &dst);
            stats.fills++;
            return;
        }
        t = Tex(white);
        if (!t)
            return;
        colorAdd = false;
    }
    if (!Upload(*t))
        return;

    SDL_FRect dst;
    double angle = 0;
    int flip = 0;
    if (axis) {
        // A side that is a whole number of pixels but for float rounding (262.83 - 198.83
        // is 63.99998) stays whole: SDL cuts sizes down, and would stretch 64 texels to 63.
        auto side = [](float len) {
            int whole;
            return Whole(len, whole) ? float(whole) : len;
        };
        dst = {std::min(v[0].x, v[1].x), std::min(v[0].y, v[3].y), side(std::fabs(e1x)), side(std::fabs(e2y))};
        if ((e1x < 0) != texFlipX)
            flip |= SDL_FLIP_HORIZONTAL;
        if ((e2y < 0) != texFlipY)
            flip |= SDL_FLIP_VERTICAL;
    } else {
        // Rotation takes the top edge's direction; a left edge turned the other way is a mirror image.
        float cx = (v[0].x + v[2].x) * 0.5f, cy = (v[0].y + v[2].y) * 0.5f;
        dst = {cx - len1 * 0.5f, cy - len2 * 0.5f, len1, len2};
        angle = std::atan2(double(e1y), double(e1x)) * (180.0 / M_PI);
        bool mirrored = e1x * e2y - e1y * e2x < 0;
        if (texFlipX)
            flip |= SDL_FLIP_HORIZONTAL;
        if (mirrored != texFlipY)
            flip |= SDL_FLIP_VERTICAL;
    }

    auto copy = [&](SDL_Texture* tex) {
        if (flip == 0 && angle == 0) {
            SDL_RenderCopyF(renderer, tex, &src, &dst);
            stats.copies++;
        } else {
            SDL_RenderCopyExF(renderer, tex, &src, &dst, angle, nullptr, SDL_RendererFlip(flip));
            stats.rotatedCopies++;
        }
    };
    if (colorAdd) {
        SetTexState(*t, t->sdl, 255, 255, 255, a, mode);
        copy(t->sdl);
        if (SDL_Texture* sil = Silhouette(*t)) {
            SetTexState(*t, sil, r, g, b, a, SDL_BLENDMODE_ADD);
            copy(sil);
        }
    } else {
        SetTexState(*t, t->sdl, r, g, b, a, mode);
        copy(t->sdl);
    }
}

void HGEImpl::ApplyClip(int x, int y, int w, int h)
{
    Flush();
    clipEmpty = false;
    if (!HasDrawing())
        return;
    if (w == 0 && h == 0) {
        if (soft)
            soft->SetClip(0, 0, 0, 0);
        else
            SDL_RenderSetClipRect(renderer, nullptr);
        return;
    }
    long long x1 = std::max<long long>(x, 0), y1 = std::max<long long>(y, 0);
    long long x2 = std::min<long long>((long long)x + w, screenWidth);
    long long y2 = std::min<long long>((long long)y + h, screenHeight);
    if (w < 0 || h < 0 || x2 <= x1 || y2 <= y1) {
        // SDL would take an empty rectangle as "no clipping"; we draw nothing instead.
        clipEmpty = true;
        if (soft)
            soft->SetClipEmpty();
        return;
    }
    SDL_Rect r = {int(x1), int(y1), int(x2 - x1), int(y2 - y1)};
    if (soft)
        soft->SetClip(r.x, r.y, r.w, r.h);
    else
        SDL_RenderSetClipRect(renderer, &r);
}

bool HGEImpl::CaptureFrame()
{
    if (soft) {
        soft->Read(frame);
        frameW = screenWidth;
        frameH = screenHeight;
        return true;
    }
    if (!renderer)
        return false;
    Flush();
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(renderer, &ow, &oh) != 0 || ow <= 0 || oh <= 0)
        return false;
    int lw = screenWidth, lh = screenHeight;
    frame.assign(size_t(lw) * size_t(lh), 0);
    frameW = lw;
    frameH = lh;
    if (ow == lw && oh == lh)
        return SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, frame.data(), lw * 4) == 0;

    // Scaled (full screen): read the whole output, then sample the letterboxed picture.
    std::vector<DWORD> full(size_t(ow) * size_t(oh));
    SDL_Rect clip;
    SDL_bool clipped = SDL_RenderIsClipEnabled(renderer);
    SDL_RenderGetClipRect(renderer, &clip);
    SDL_RenderSetLogicalSize(renderer, 0, 0);
    int rc = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, full.data(), ow * 4);
    SDL_RenderSetLogicalSize(renderer, lw, lh);
    SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
    if (rc != 0)
        return false;
    float scale = std::min(float(ow) / lw, float(oh) / lh);
    float ox = (ow - lw * scale) * 0.5f, oy = (oh - lh * scale) * 0.5f;
    for (int y = 0; y < lh; ++y)
        for (int x = 0; x < lw; ++x) {
            int sx = std::clamp(int(ox + (x + 0.5f) * scale), 0, ow - 1);
            int sy = std::clamp(int(oy + (y + 0.5f) * scale), 0, oh - 1);
            frame[size_t(y) * lw + x] = full[size_t(sy) * ow + sx];
        }
    return true;
}

bool HGE::Gfx_BeginScene(HTARGET target)
{
    HGEImpl& s = *m_pImpl;
    if (target != 0) {
        System_Log("Gfx_BeginScene: render targets are not supported");
        return false;
    }
    if (!s.HasDrawing())
        return false;
    s.inScene = true;
    if (s.soft)
        s.soft->BeginScene();
    s.ApplyClip(0, 0, 0, 0);
    return true;
}

void HGE::Gfx_EndScene()
{
    HGEImpl& s = *m_pImpl;
    if (!s.HasDrawing())
        return;
    s.Flush();
    if (g_hgeTest.capture)
        s.CaptureFrame();
    if (s.soft)
        s.soft->Present();
    else
        SDL_RenderPresent(s.renderer);
    s.inScene = false;
}

void HGE::Gfx_Clear(DWORD color)
{
    HGEImpl& s = *m_pImpl;
    if (s.soft) {
        s.soft->Clear(color);
        return;
    }
    if (!s.renderer)
        return;
    s.Flush();
    SDL_SetRenderDrawColor(s.renderer, Uint8(GETR(color)), Uint8(GETG(color)), Uint8(GETB(color)),
                           Uint8(GETA(color)));
    SDL_RenderClear(s.renderer);
}

void HGE::Gfx_RenderLine(float x1, float y1, float x2, float y2, DWORD color, float /*z*/)
{
    HGEImpl& s = *m_pImpl;
    if (!s.HasDrawing() || s.clipEmpty)
        return;
    if (s.soft) {
        s.soft->Line(x1, y1, x2, y2, color);
        return;
    }
    s.Flush();
    SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(s.renderer, Uint8(GETR(color)), Uint8(GETG(color)), Uint8(GETB(color)),
                           Uint8(GETA(color)));
    SDL_RenderDrawLineF(s.renderer, x1, y1, x2, y2);
}

void HGE::Gfx_RenderTriple(const hgeTriple* triple)
{
    HGEImpl& s = *m_pImpl;
    if (!triple || !s.HasDrawing() || s.clipEmpty)
        return;
    if (s.soft) {
        s.soft->Triple(triple->v, triple->tex ? s.Tex(triple->tex) : nullptr, triple->blend, s.textureFilter);
        return;
    }
    m_pImpl->DrawGeometry(triple->v, 3, kTripleIdx, 3, triple->tex, triple->blend);
}

void HGE::Gfx_RenderQuad(const hgeQuad* quad)
{
    if (!quad || !m_pImpl->HasDrawing())
        return;
    if (g_hgeTest.quadLog)
        g_hgeTest.quadLog->push_back(*quad);
    m_pImpl->DrawQuad(*quad);
}

void HGE::Gfx_SetClipping(int x, int y, int w, int h)
{
    m_pImpl->ApplyClip(x, y, w, h);
}
