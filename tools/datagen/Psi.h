// Particle presets: the emitter settings written as the game's 128-byte .psi
// record (little-endian int32/float32 fields in the engine's order).
#pragma once

#include <string>

struct PsiPreset {
    int emission = 50;            // particles per second
    float lifetime = -1.0f;       // seconds the system emits, -1 endless
    float lifeMin = 1.0f, lifeMax = 1.0f;
    float direction = 0.0f;       // radians, 0 up the screen, clockwise
    float spread = 0.5f;
    bool relative = false;
    float speedMin = 0.0f, speedMax = 0.0f;
    float gravityMin = 0.0f, gravityMax = 0.0f;
    float radialMin = 0.0f, radialMax = 0.0f;
    float tangentialMin = 0.0f, tangentialMax = 0.0f;
    float sizeStart = 1.0f, sizeEnd = 1.0f, sizeVar = 0.0f;
    float spinStart = 0.0f, spinEnd = 0.0f, spinVar = 0.0f;
    float colStart[4] = {1, 1, 1, 1};  // r, g, b, a
    float colEnd[4] = {1, 1, 1, 0};
    float colorVar = 0.0f, alphaVar = 0.0f;
    int blend = -1;               // -1 keeps the sprite's blend mode
};

#define PSI_RECORD_SIZE 128

// Writes the preset; false (with a line on stderr) when the file cannot be written.
bool WritePsi(const std::string& path, const PsiPreset& p);
