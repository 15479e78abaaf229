// Textures: the CPU copy is kept for Lock and for uploads whenever a renderer
// exists (textures may be made before the window opens, and survive its reopening).
#include "platform/HGEImpl.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include "platform/GamePath.h"

// The map takes ownership. Numbers are counted upwards and not taken from freed textures, so an
// old handle doesn't come to mean a newer texture here.
HTEXTURE HGEImpl::AddTexture(std::unique_ptr<HGETexture> t)
{
    HTEXTURE h = nextTexture++;
    textures[h] = std::move(t);
    return h;
}

// Creates the SDL texture on first use and sends the pixels only when they have changed, so it can
// be called before every draw. False means there is nothing to draw with.
bool HGEImpl::Upload(HGETexture& t)
{
    if (!renderer)
        return false;
    if (!t.sdl) {
        t.sdl = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, t.w, t.h);
        if (!t.sdl) {
            std::string line = std::string("Can't create texture: ") + SDL_GetError();
            Log(line.c_str());
            return false;
        }
        SDL_SetTextureBlendMode(t.sdl, SDL_BLENDMODE_BLEND);
        // These remembered settings must match what a new SDL texture has. No scale mode is -1, so
        // it can't pass for a mode already set.
        t.modR = t.modG = t.modB = t.modA = 255;
        t.blend = SDL_BLENDMODE_BLEND;
        t.scaleMode = -1;
        // A new SDL texture holds no picture yet, even if the pixels were uploaded to an earlier
        // one.
        t.dirty = true;
    }
    if (t.dirty) {
        // The pitch is in bytes, four to a pixel: a width of 100 gives 400.
        SDL_UpdateTexture(t.sdl, nullptr, t.pixels.data(), t.w * 4);
        t.dirty = false;
    }
    return true;
}

// A white copy that keeps the texture's alpha and is added to the screen. It has its own dirty
// flag because Upload clears only the other one.
SDL_Texture* HGEImpl::Silhouette(HGETexture& t)
{
    if (!renderer)
        return nullptr;
    if (!t.silhouette) {
        t.silhouette = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, t.w, t.h);
        if (!t.silhouette)
            return nullptr;
        SDL_SetTextureBlendMode(t.silhouette, SDL_BLENDMODE_ADD);
        t.silhouetteDirty = true;
    }
    if (t.silhouetteDirty) {
        std::vector<DWORD> white(t.pixels.size());
        // Alpha stays and the colour becomes white: 0x80123456 turns into 0x80FFFFFF.
        for (size_t i = 0; i < white.size(); ++i)
            white[i] = t.pixels[i] | 0x00FFFFFF;
        SDL_UpdateTexture(t.silhouette, nullptr, white.data(), t.w * 4);
        t.silhouetteDirty = false;
    }
    return t.silhouette;
}

// Handles and pixels survive; both flags are set so that everything is sent again on next use. It
// must run before the renderer is destroyed, because SDL frees a renderer's textures with it.
void HGEImpl::DropGpuTextures()
{
    for (auto& kv : textures) {
        HGETexture& t = *kv.second;
        if (t.sdl)
            SDL_DestroyTexture(t.sdl);
        if (t.silhouette)
            SDL_DestroyTexture(t.silhouette);
        t.sdl = t.silhouette = nullptr;
        t.dirty = t.silhouetteDirty = true;
    }
}

HTEXTURE HGE::Texture_Create(int width, int height)
{
    if (width <= 0 || height <= 0 || width > HGE_MAX_TEXTURE_SIDE || height > HGE_MAX_TEXTURE_SIDE) {
        System_Log("Texture_Create: bad size %dx%d", width, height);
        return 0;
    }
    auto t = std::make_unique<HGETexture>();
    t->w = width;
    t->h = height;
    // Zero is transparent black. The product is taken in size_t, so it can't overflow an int.
    t->pixels.assign(size_t(width) * size_t(height), 0);
    return m_pImpl->AddTexture(std::move(t));
}

namespace {

// With a size, filename points at raw bytes and must not be printed as text.
void LogLoadFailure(HGE* hge, const char* filename, DWORD size, const std::string& why)
{
    if (size)
        hge->System_Log("Can't load texture from memory: %s", why.c_str());
    else
        hge->System_Log("Can't load texture: %s%s%s", filename ? filename : "(null)", why.empty() ? "" : ": ",
                        why.c_str());
}

}  // namespace

HTEXTURE HGE::Texture_Load(const char* filename, DWORD size, bool /*bMipmap*/)
{
    // With a size, `filename` points at the file's bytes already in memory.
    const unsigned char* data = nullptr;
    // Set only for bytes read here, so memory passed in by the caller is not freed.
    void* owned = nullptr;
    DWORD len = size;
    if (size) {
        data = reinterpret_cast<const unsigned char*>(filename);
    } else {
        owned = Resource_Load(filename, &len);
        data = static_cast<const unsigned char*>(owned);
    }
    auto t = std::make_unique<HGETexture>();
    std::string why;
    bool ok = data && hgeDecodeImage(data, len, t->pixels, t->w, t->h, why);
    // Decoding is over by now, so the file's bytes can go whether it worked or not.
    if (owned)
        Resource_Free(owned);
    if (!ok) {
        LogLoadFailure(this, filename, size, why);
        return 0;
    }
    return m_pImpl->AddTexture(std::move(t));
}

// Returns when all files are done. out[i] belongs to files[i] and is 0 where loading failed.
void HGE::Texture_LoadMany(const std::vector<std::string>& files, std::vector<HTEXTURE>& out)
{
    struct Job {
        void* data = nullptr;
        DWORD len = 0;
        std::unique_ptr<HGETexture> tex;
        std::string why;
        bool ok = false;
    };
    // Files are read here and textures added here, in order; only the decoding, which
    // touches nothing but its own job, runs on the workers.
    std::vector<Job> jobs(files.size());
    for (size_t i = 0; i < files.size(); ++i)
        jobs[i].data = Resource_Load(files[i].c_str(), &jobs[i].len);
    // Each worker takes the next index in one atomic step, so no job is decoded twice and a slow
    // image does not hold up the others.
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next++) < jobs.size();) {
            Job& j = jobs[i];
            j.tex = std::make_unique<HGETexture>();
            j.ok = j.data && hgeDecodeImage(static_cast<const unsigned char*>(j.data), j.len, j.tex->pixels, j.tex->w,
                                            j.tex->h, j.why);
        }
    };
    // Three workers take most of the gain; every further one holds its own decoding
    // buffers (a few MB at the peak of the start-up) for little more speed.
    const size_t workers = std::min<size_t>(jobs.size(), std::clamp(std::thread::hardware_concurrency(), 1u, 3u));
    std::vector<std::thread> pool;
    // Counting starts at 1 because the calling thread works too: three workers mean two new
    // threads. With no files none is started.
    for (size_t w = 1; w < workers; ++w)
        pool.emplace_back(work);
    work();
    // The threads use the local jobs by reference, so all must have ended before the results are
    // read or the function returns.
    for (std::thread& t : pool)
        t.join();
    out.assign(files.size(), 0);
    for (size_t i = 0; i < jobs.size(); ++i) {
        Job& j = jobs[i];
        if (j.data)
            Resource_Free(j.data);
        if (j.ok)
            out[i] = m_pImpl->AddTexture(std::move(j.tex));
        else
            LogLoadFailure(this, files[i].c_str(), 0, j.why);
    }
}

// Unknown handles and the built-in white texture are left alone.
void HGE::Texture_Free(HTEXTURE tex)
{
    HGEImpl& s = *m_pImpl;
    auto it = s.textures.find(tex);
    if (it == s.textures.end() || tex == s.white)
        return;
    HGETexture& t = *it->second;
    // Quads still waiting use this texture, so they are drawn before it goes.
    if (s.batchOwner == &t) {
        s.Flush();
        s.DiscardBatch();
    }
    if (t.sdl)
        SDL_DestroyTexture(t.sdl);
    if (t.silhouette)
        SDL_DestroyTexture(t.silhouette);
    s.textures.erase(it);
    // The remembered last texture may be the one just erased, so it is forgotten.
    s.lastTex = nullptr;
    s.lastTexHandle = 0;
}

int HGE::Texture_GetWidth(HTEXTURE tex, bool /*bOriginal*/)
{
    HGETexture* t = m_pImpl->Tex(tex);
    return t ? t->w : 0;
}

int HGE::Texture_GetHeight(HTEXTURE tex, bool /*bOriginal*/)
{
    HGETexture* t = m_pImpl->Tex(tex);
    return t ? t->h : 0;
}

// The pointer is to the area's first pixel, but rows stay the full texture width apart: left 2 and
// top 3 in a texture 100 wide start at pixel 302. A second lock before the unlock gives null.
DWORD* HGE::Texture_Lock(HTEXTURE tex, bool bReadOnly, int left, int top, int width, int height)
{
    HGETexture* t = m_pImpl->Tex(tex);
    if (!t || t->locked)
        return nullptr;
    if (width == 0 && height == 0) {
        left = top = 0;
        width = t->w;
        height = t->h;
    }
    if (left < 0 || top < 0 || width <= 0 || height <= 0 || left + width > t->w || top + height > t->h)
        return nullptr;
    // Pending quads drawn with the old pixels go out first.
    if (!bReadOnly && m_pImpl->batchOwner == t)
        m_pImpl->Flush();
    t->locked = true;
    t->lockWrite = !bReadOnly;
    return t->pixels.data() + size_t(top) * size_t(t->w) + size_t(left);
}

void HGE::Texture_Unlock(HTEXTURE tex)
{
    HGETexture* t = m_pImpl->Tex(tex);
    if (!t || !t->locked)
        return;
    t->locked = false;
    // A write outdates three copies: the SDL texture, the silhouette and the software one. Each is
    // rebuilt when next needed.
    if (t->lockWrite) {
        t->dirty = true;
        t->silhouetteDirty = true;
        t->softDirty = true;
    }
    t->lockWrite = false;
}
