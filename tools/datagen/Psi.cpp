/*
 * Packs a particle preset field by field into a byte buffer, checks its length and writes it in
 * one go, so the order of the Put calls is the file format.
 */
#include "Psi.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>
#include "Gen.h"

namespace {
void PutInt(std::vector<unsigned char>& out, int32_t v)
{
    // Unsigned shifts give the low byte first on any machine: 50 becomes 32 00 00 00 in hex.
    uint32_t u = (uint32_t)v;
    for (int i = 0; i < 4; ++i)
        out.push_back((unsigned char)(u >> (8 * i)));
}

void PutFloat(std::vector<unsigned char>& out, float f)
{
    uint32_t u;
    // Copies the float's bits unchanged; a cast would convert the value.
    std::memcpy(&u, &f, 4);
    PutInt(out, (int32_t)u);
}
}  // namespace

bool WritePsi(const std::string& path, const PsiPreset& p)
{
    std::vector<unsigned char> b;
    PutInt(b, p.emission);
    PutFloat(b, p.lifetime);
    PutFloat(b, p.lifeMin);
    PutFloat(b, p.lifeMax);
    PutFloat(b, p.direction);
    PutFloat(b, p.spread);
    PutInt(b, p.relative ? 1 : 0);
    PutFloat(b, p.speedMin);
    PutFloat(b, p.speedMax);
    PutFloat(b, p.gravityMin);
    PutFloat(b, p.gravityMax);
    PutFloat(b, p.radialMin);
    PutFloat(b, p.radialMax);
    PutFloat(b, p.tangentialMin);
    PutFloat(b, p.tangentialMax);
    PutFloat(b, p.sizeStart);
    PutFloat(b, p.sizeEnd);
    PutFloat(b, p.sizeVar);
    PutFloat(b, p.spinStart);
    PutFloat(b, p.spinEnd);
    PutFloat(b, p.spinVar);
    for (float c : p.colStart)
        PutFloat(b, c);
    for (float c : p.colEnd)
        PutFloat(b, c);
    PutFloat(b, p.colorVar);
    PutFloat(b, p.alphaVar);
    PutInt(b, p.blend);
    // 3 ints and 29 floats make 32 fields of 4 bytes, 128 in all; a field added or dropped fails
    // here, before the file is opened.
    if (b.size() != PSI_RECORD_SIZE) {
        std::fprintf(stderr, "datagen: particle record is %zu bytes\n", b.size());
        return false;
    }
    return WriteWholeFile(path, b.data(), b.size());
}
