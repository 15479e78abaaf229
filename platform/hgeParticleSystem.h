// A 2D particle emitter. Presets are read from our own .psi file: a fixed
// little-endian binary record, exactly sizeof(hgeParticleSystemInfo) less the
// sprite pointer, i.e. the fields below from nEmission on, in order, each 4 bytes
// (ints as int32, bools as int32 0/1, floats as IEEE float32), 128 bytes in all:
//
//   off  field
//     0  nEmission            int    particles per second
//     4  fLifetime            float  system lifetime in seconds, -1 endless
//     8  fParticleLifeMin     float
//    12  fParticleLifeMax     float
//    16  fDirection           float  radians (see below)
//    20  fSpread              float  radians
//    24  bRelative            int32  direction relative to the emitter's motion
//    28  fSpeedMin, 32 fSpeedMax            pixels per second
//    36  fGravityMin, 40 fGravityMax        pixels per second^2 (down is +)
//    44  fRadialAccelMin, 48 fRadialAccelMax
//    52  fTangentialAccelMin, 56 fTangentialAccelMax
//    60  fSizeStart, 64 fSizeEnd, 68 fSizeVar         sprite scale
//    72  fSpinStart, 76 fSpinEnd, 80 fSpinVar         radians per second
//    84  colColorStart r,g,b,a (4 floats 0..1)
//   100  colColorEnd   r,g,b,a (4 floats 0..1)
//   116  fColorVar, 120 fAlphaVar
//   124  nBlend               int    blend mode of the particle sprite (-1 = keep the sprite's)
//
// Direction: 0 points up the screen, angles grow clockwise (so pi/2 is right).
// With bRelative the direction is taken from the emitter's motion instead: 0
// points back along the way it came, so a moving emitter leaves a trail.
// A missing file, a file of any other size than 128 bytes, one holding a value
// that is not a finite number or lies beyond +-1e6, or a null sprite gives an
// inert system (0 alive, draws nothing); the file's fault is logged.
// Particles are made by Update only, so a freshly fired system has no live
// particle until its next update; the system's lifetime counts from the fire,
// and once it has passed no new particles come (the live ones run out).
#pragma once

#include "platform/hgeSprite.h"
#include "platform/hgeRect.h"
#include "platform/hgeVector.h"

#define MAX_PARTICLES 500

struct hgeColorRGB {
    float r, g, b, a;
};

struct hgeParticleSystemInfo {
    hgeSprite* sprite;  // not owned
    int nEmission;
    float fLifetime;
    float fParticleLifeMin, fParticleLifeMax;
    float fDirection, fSpread;
    bool bRelative;
    float fSpeedMin, fSpeedMax;
    float fGravityMin, fGravityMax;
    float fRadialAccelMin, fRadialAccelMax;
    float fTangentialAccelMin, fTangentialAccelMax;
    float fSizeStart, fSizeEnd, fSizeVar;
    float fSpinStart, fSpinEnd, fSpinVar;
    hgeColorRGB colColorStart, colColorEnd;
    float fColorVar, fAlphaVar;
    int nBlend;
};

// Size of a .psi file in bytes.
#define HGE_PSI_FILE_SIZE 128

class hgeParticleSystem {
public:
    hgeParticleSystemInfo info;

    hgeParticleSystem(const char* filename, hgeSprite* sprite);
    hgeParticleSystem(const hgeParticleSystemInfo* psi);
    hgeParticleSystem(const hgeParticleSystem& ps);
    hgeParticleSystem& operator=(const hgeParticleSystem& ps);
    ~hgeParticleSystem();

    void Render();  // screen coordinates
    void FireAt(float x, float y);  // restart emission at (x, y); live particles stay
    void Fire();
    void Stop(bool bKillParticles = false);
    void Update(float fDeltaTime);
    void MoveTo(float x, float y, bool bMoveParticles = false);
    void Transpose(float x, float y) { m_fTx = x; m_fTy = y; }
    void SetScale(float scale) { m_fScale = scale; }

    void GetTransposition(float* x, float* y) const { *x = m_fTx; *y = m_fTy; }
    float GetScale() const { return m_fScale; }
    int GetParticlesAlive() const { return m_nAlive; }
    float GetAge() const { return m_fAge; }   // -2 when stopped, -1 when never fired
    void GetPosition(float* x, float* y) const { *x = m_fLocX; *y = m_fLocY; }
    bool IsInert() const { return info.sprite == 0; }

    // Reads a .psi file into info (sprite left as it was); false (info untouched) for a missing or bad file.
    static bool LoadInfo(const char* filename, hgeParticleSystemInfo* out);
    // Writes info as a .psi file (used by the data generator and tests).
    static bool SaveInfo(const char* filename, const hgeParticleSystemInfo* in);

private:
    struct Particle {
        hgeVector pos, vel;
        float gravity, radialAccel, tangentialAccel;
        float spin, spinDelta;
        float size, sizeDelta;
        hgeColorRGB col, colDelta;
        float age, terminalAge;
        float angle;  // spin integrated over the particle's life
    };

    hgeParticleSystem();
    HGE* m_pHGE;
    float m_fAge;
    float m_fEmissionResidue;
    hgeVector m_vPrevLocation;
    float m_fLocX, m_fLocY;
    float m_fTx, m_fTy;
    float m_fScale;
    int m_nAlive;
    bool m_bFreshlyFired;
    Particle m_Particles[MAX_PARTICLES];
};
