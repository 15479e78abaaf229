// Image file decoding and PNG writing (the only place the image codecs are compiled).
#include "platform/HGEImpl.h"

#include <climits>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
// stb_image reads these settings while its implementation is being compiled, so they have to stand
// before the include.
#define STBI_MAX_DIMENSIONS HGE_MAX_TEXTURE_SIDE
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

// On every failure path pixels is empty, w and h are 0 and why holds a reason; on success why is
// left as it was.
bool hgeDecodeImage(const unsigned char* data, size_t size, std::vector<DWORD>& pixels, int& w, int& h,
                    std::string& why)
{
    pixels.clear();
    w = h = 0;
    // The decoder takes its length as an int, so a larger size would be mangled by the casts
    // below.
    if (!data || size == 0 || size > size_t(INT_MAX)) {
        why = "empty or too big";
        return false;
    }
    int comp = 0;
    // Look at the header first: a file may claim a size we won't allocate.
    if (!stbi_info_from_memory(data, int(size), &w, &h, &comp)) {
        // The reason can be null, and a std::string must not be assigned a null pointer.
        why = stbi_failure_reason() ? stbi_failure_reason() : "unknown format";
        w = h = 0;
        return false;
    }
    if (w <= 0 || h <= 0 || w > HGE_MAX_TEXTURE_SIDE || h > HGE_MAX_TEXTURE_SIDE) {
        why = "image size " + std::to_string(w) + "x" + std::to_string(h) + " out of range";
        w = h = 0;
        return false;
    }
    // The final 4 forces four bytes per pixel whatever the file holds, which the p += 4 step below
    // relies on; comp still receives the file's own channel count.
    unsigned char* rgba = stbi_load_from_memory(data, int(size), &w, &h, &comp, 4);
    if (!rgba) {
        why = stbi_failure_reason() ? stbi_failure_reason() : "decoding failed";
        w = h = 0;
        return false;
    }
    pixels.resize(size_t(w) * size_t(h));
    const unsigned char* p = rgba;
    for (DWORD& px : pixels) {
        px = ARGB(p[3], p[0], p[1], p[2]);
        p += 4;
    }
    stbi_image_free(rgba);
    return true;
}

bool hgeWritePNG(const std::string& path, const DWORD* pixels, int w, int h)
{
    if (!pixels || w <= 0 || h <= 0)
        return false;
    // Widening before multiplying keeps the byte count from overflowing int.
    std::vector<unsigned char> rgba(size_t(w) * size_t(h) * 4);
    unsigned char* p = rgba.data();
    for (size_t i = 0; i < size_t(w) * size_t(h); ++i) {
        DWORD c = pixels[i];
        *p++ = GETR(c);
        *p++ = GETG(c);
        *p++ = GETB(c);
        *p++ = GETA(c);
    }
    // Rows are packed without padding, so the stride is w * 4 bytes: 400 for a width of 100.
    return stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4) != 0;
}
