/*
 * Simulates and draws the particles of one emitter and converts its preset to and from the file
 * record. Fire, Stop and MoveTo set the emitter's state, and Update then ages the emitter, moves
 * the live particles and adds new ones, in that order; Render draws what Update left, through a
 * sprite the system does not own. Live particles fill the first m_nAlive slots of a fixed array,
 * in no lasting order. The sign of m_fAge is the emitter's state: zero or more means emitting,
 * negative means not.
 */
#include "platform/hgeParticleSystem.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include "platform/GamePath.h"

namespace {

// Turns preset angles, where 0 is up, into those of cos and sin, where 0 is right: 0 - pi/2 gives
// (0, -1), up the screen because y grows downwards.
const float kHalfPi = 1.57079632679489662f;
const float kValueLimit = 1e6f;

// Joins single bytes, so the result depends neither on the machine's byte order nor on the
// alignment of p. Bytes 01 02 00 00 give 513.
uint32_t ReadLE32(const unsigned char* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

void WriteLE32(unsigned char* p, uint32_t v)
{
    p[0] = BYTE(v);
    p[1] = BYTE(v >> 8);
    p[2] = BYTE(v >> 16);
    p[3] = BYTE(v >> 24);
}

// The record's fields in file order, as a visitor over one hgeParticleSystemInfo.
template <typename Info, typename IntFn, typename FloatFn, typename BoolFn>
void VisitFields(Info& i, IntFn onInt, FloatFn onFloat, BoolFn onBool)
{
    // The order of these calls is the file layout for both LoadInfo and SaveInfo. There are 32
    // calls of 4 bytes each, which must add up to HGE_PSI_FILE_SIZE because the buffers have that
    // size.
    onInt(i.nEmission);
    onFloat(i.fLifetime);
    onFloat(i.fParticleLifeMin);
    onFloat(i.fParticleLifeMax);
    onFloat(i.fDirection);
    onFloat(i.fSpread);
    onBool(i.bRelative);
    onFloat(i.fSpeedMin);
    onFloat(i.fSpeedMax);
    onFloat(i.fGravityMin);
    onFloat(i.fGravityMax);
    onFloat(i.fRadialAccelMin);
    onFloat(i.fRadialAccelMax);
    onFloat(i.fTangentialAccelMin);
    onFloat(i.fTangentialAccelMax);
    onFloat(i.fSizeStart);
    onFloat(i.fSizeEnd);
    onFloat(i.fSizeVar);
    onFloat(i.fSpinStart);
    onFloat(i.fSpinEnd);
    onFloat(i.fSpinVar);
    onFloat(i.colColorStart.r);
    onFloat(i.colColorStart.g);
    onFloat(i.colColorStart.b);
    onFloat(i.colColorStart.a);
    onFloat(i.colColorEnd.r);
    onFloat(i.colColorEnd.g);
    onFloat(i.colColorEnd.b);
    onFloat(i.colColorEnd.a);
    onFloat(i.fColorVar);
    onFloat(i.fAlphaVar);
    onInt(i.nBlend);
}

DWORD ToARGB(const hgeColorRGB& c)
{
    // Clamps, since colours need not stay within 0..1; 0.5 gives 127. The negated test also sends
    // a NaN to 0.
    auto byte = [](float v) -> DWORD {
        if (!(v > 0.0f)) return 0;
        if (v >= 1.0f) return 255;
        return DWORD(v * 255.0f);
    };
    return (byte(c.a) << 24) | (byte(c.r) << 16) | (byte(c.g) << 8) | byte(c.b);
}

}  // namespace

// The other constructors delegate to this one, so each object takes exactly one interface
// reference and starts inert.
hgeParticleSystem::hgeParticleSystem()
    : info(),
      m_pHGE(hgeCreate(HGE_VERSION)),
      m_fAge(-1.0f),
      m_fEmissionResidue(0.0f),
      m_fLocX(0.0f), m_fLocY(0.0f),
      m_fTx(0.0f), m_fTy(0.0f),
      m_fScale(1.0f),
      m_nAlive(0),
      m_bFreshlyFired(false)
{
    info.sprite = nullptr;
    // Zero would count as a blend mode in Render; -1 leaves the sprite's own mode in force.
    info.nBlend = -1;
}

hgeParticleSystem::hgeParticleSystem(const char* filename, hgeSprite* sprite) : hgeParticleSystem()
{
    // On failure the sprite stays null, and that null is what IsInert reports.
    if (LoadInfo(filename, &info))
        info.sprite = sprite;
}

hgeParticleSystem::hgeParticleSystem(const hgeParticleSystemInfo* psi) : hgeParticleSystem()
{
    if (psi)
        info = *psi;
}

hgeParticleSystem::hgeParticleSystem(const hgeParticleSystem& ps) : hgeParticleSystem()
{
    *this = ps;
}

hgeParticleSystem& hgeParticleSystem::operator=(const hgeParticleSystem& ps)
{
    // Besides saving work, this keeps memcpy from being given overlapping memory.
    if (this == &ps)
        return *this;
    // m_pHGE stays: each system holds its own reference to the interface.
    info = ps.info;
    m_fAge = ps.m_fAge;
    m_fEmissionResidue = ps.m_fEmissionResidue;
    m_vPrevLocation = ps.m_vPrevLocation;
    m_fLocX = ps.m_fLocX;
    m_fLocY = ps.m_fLocY;
    m_fTx = ps.m_fTx;
    m_fTy = ps.m_fTy;
    m_fScale = ps.m_fScale;
    m_nAlive = ps.m_nAlive;
    m_bFreshlyFired = ps.m_bFreshlyFired;
    // Slots from m_nAlive on hold nothing of use; Update fills a slot before counting it.
    std::memcpy(m_Particles, ps.m_Particles, sizeof(Particle) * size_t(ps.m_nAlive));
    return *this;
}

hgeParticleSystem::~hgeParticleSystem()
{
    m_pHGE->Release();
}

bool hgeParticleSystem::LoadInfo(const char* filename, hgeParticleSystemInfo* out)
{
    if (!out)
        return false;
    HGE* hge = hgeCreate(HGE_VERSION);
    const char* name = filename ? filename : "(null)";
    DWORD size = 0;
    unsigned char* data = filename ? static_cast<unsigned char*>(hge->Resource_Load(filename, &size)) : nullptr;
    if (!data) {
        hge->System_Log("Particle preset can't be read: %s", name);
        hge->Release();
        return false;
    }
    if (size != HGE_PSI_FILE_SIZE) {
        hge->System_Log("Particle preset %s has %u bytes instead of %d, not used", name, unsigned(size),
                        HGE_PSI_FILE_SIZE);
        hge->Resource_Free(data);
        hge->Release();
        return false;
    }

    // Fields are read into a copy, so *out changes only after all checks pass. Starting from *out
    // keeps its sprite, which VisitFields doesn't touch.
    hgeParticleSystemInfo in = *out;
    const unsigned char* p = data;
    bool ok = true;
    VisitFields(
        in,
        [&](int& v) { v = int(int32_t(ReadLE32(p))); p += 4; },
        [&](float& v) {
            // A bad value only clears ok; reading goes on so that p stays in step with the fields.
            uint32_t bits = ReadLE32(p);
            p += 4;
            std::memcpy(&v, &bits, 4);
            if (!std::isfinite(v) || std::fabs(v) > kValueLimit)
                ok = false;
        },
        [&](bool& v) { v = ReadLE32(p) != 0; p += 4; });
    hge->Resource_Free(data);

    if (ok && (in.nEmission < 0 || in.nEmission > int(kValueLimit)))
        ok = false;
    if (ok && (in.nBlend < -1 || in.nBlend > 7))
        ok = false;
    if (!ok) {
        hge->System_Log("Particle preset %s holds values out of range, not used", name);
        hge->Release();
        return false;
    }
    *out = in;
    hge->Release();
    return true;
}

bool hgeParticleSystem::SaveInfo(const char* filename, const hgeParticleSystemInfo* in)
{
    if (!in)
        return false;
    std::string path;
    if (!MapGamePath(filename, path))
        return false;
    unsigned char buf[HGE_PSI_FILE_SIZE];
    unsigned char* p = buf;
    hgeParticleSystemInfo copy = *in;
    VisitFields(
        copy,
        [&](int& v) { WriteLE32(p, uint32_t(int32_t(v))); p += 4; },
        [&](float& v) { uint32_t bits; std::memcpy(&bits, &v, 4); WriteLE32(p, bits); p += 4; },
        [&](bool& v) { WriteLE32(p, v ? 1u : 0u); p += 4; });
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(buf, 1, sizeof buf, f) == sizeof buf;
    // fclose comes first in the expression so that the file is closed even after a short write.
    // Its result counts because buffered bytes may fail to reach the disk only now.
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

// Live particles are kept. The fresh flag makes the next Update start its path at the current
// position, so moves made before that update leave no trail.
void hgeParticleSystem::Fire()
{
    m_fAge = 0.0f;
    m_fEmissionResidue = 0.0f;
    m_bFreshlyFired = true;
}

void hgeParticleSystem::FireAt(float x, float y)
{
    // Stop must precede MoveTo: with m_fAge negative, MoveTo also resets the previous location,
    // and no particles are strewn between the old place and the new.
    Stop(false);
    MoveTo(x, y, false);
    Fire();
}

void hgeParticleSystem::Stop(bool bKillParticles)
{
    m_fAge = -2.0f;
    m_fEmissionResidue = 0.0f;
    m_bFreshlyFired = false;
    if (bKillParticles)
        m_nAlive = 0;
}

// While emitting, a plain move leaves m_vPrevLocation behind, and the next Update spreads new
// particles over that gap. With bMoveParticles the whole cloud shifts instead and no gap arises.
void hgeParticleSystem::MoveTo(float x, float y, bool bMoveParticles)
{
    if (bMoveParticles) {
        hgeVector d(x - m_fLocX, y - m_fLocY);
        for (int i = 0; i < m_nAlive; i++)
            m_Particles[i].pos += d;
        m_vPrevLocation += d;
    } else if (m_fAge < 0.0f) {
        // Not emitting: nothing is spread along the way.
        m_vPrevLocation = hgeVector(x, y);
    }
    m_fLocX = x;
    m_fLocY = y;
}

void hgeParticleSystem::Update(float fDeltaTime)
{
    hgeVector loc(m_fLocX, m_fLocY);
    // The negated comparison also catches a NaN step. The previous location still follows, so no
    // gap builds up while nothing is simulated.
    if (IsInert() || !(fDeltaTime > 0.0f)) {
        m_vPrevLocation = loc;
        return;
    }
    const float dt = fDeltaTime;

    if (m_fAge >= 0.0f) {
        m_fAge += dt;
        // The step that reaches the lifetime emits nothing: with a lifetime of 1, age 0.95 plus
        // 0.1 becomes -2 before the emission test below.
        if (info.fLifetime >= 0.0f && m_fAge >= info.fLifetime)
            m_fAge = -2.0f;
    }

    // Live particles: age, move, grow, turn, fade; the dead ones are replaced by the last.
    for (int i = 0; i < m_nAlive; i++) {
        Particle& p = m_Particles[i];
        p.age += dt;
        if (p.age >= p.terminalAge) {
            // The particle moved into this slot hasn't been updated yet, so i steps back to handle
            // it in the same pass.
            m_Particles[i] = m_Particles[--m_nAlive];
            i--;
            continue;
        }
        hgeVector radial = p.pos - loc;
        radial.Normalize();
        // The outward direction turned a quarter: (1, 0) becomes (0, 1), which is clockwise on
        // screen.
        hgeVector tangential(-radial.y, radial.x);
        hgeVector accel = radial * p.radialAccel + tangential * p.tangentialAccel;
        p.vel += accel * dt;
        p.vel.y += p.gravity * dt;
        p.pos += p.vel * dt;
        p.angle += p.spin * dt;
        p.spin += p.spinDelta * dt;
        p.size += p.sizeDelta * dt;
        p.col.r += p.colDelta.r * dt;
        p.col.g += p.colDelta.g * dt;
        p.col.b += p.colDelta.b * dt;
        p.col.a += p.colDelta.a * dt;
    }

    // New particles while emitting, spread along the way the emitter moved this frame.
    if (m_fAge >= 0.0f) {
        if (m_bFreshlyFired)
            m_vPrevLocation = loc;
        m_bFreshlyFired = false;
        float needed = float(info.nEmission) * dt + m_fEmissionResidue;
        int count = int(needed);
        // The fraction carries over, so slow rates still emit: 100 per second at 0.016 s gives
        // 1.6, one particle and 0.6 left; the next step gives 2.2, two particles and 0.2 left.
        m_fEmissionResidue = needed - float(count);
        if (count > MAX_PARTICLES - m_nAlive)
            count = MAX_PARTICLES - m_nAlive;
        hgeVector motion = m_vPrevLocation - loc;
        // The added quarter turn cancels the one subtracted from the direction below, leaving the
        // angle of the backward motion plus fDirection.
        float relAngle = motion.Angle() + kHalfPi;
        for (int n = 0; n < count; n++) {
            float life = m_pHGE->Random_Float(info.fParticleLifeMin, info.fParticleLifeMax);
            if (!(life > 0.0f))
                continue;  // a particle without a life would never be seen
            Particle& p = m_Particles[m_nAlive];
            p.age = 0.0f;
            p.terminalAge = life;
            p.pos = m_vPrevLocation + (loc - m_vPrevLocation) * m_pHGE->Random_Float(0.0f, 1.0f);
            p.pos.x += m_pHGE->Random_Float(-2.0f, 2.0f);
            p.pos.y += m_pHGE->Random_Float(-2.0f, 2.0f);
            // Centres the spread on the direction: a spread of 1 gives offsets from -0.5 to 0.5.
            float ang = info.fDirection - kHalfPi + m_pHGE->Random_Float(0.0f, info.fSpread) - info.fSpread / 2.0f;
            if (info.bRelative)
                ang += relAngle;
            float speed = m_pHGE->Random_Float(info.fSpeedMin, info.fSpeedMax);
            p.vel = hgeVector(std::cos(ang) * speed, std::sin(ang) * speed);
            p.gravity = m_pHGE->Random_Float(info.fGravityMin, info.fGravityMax);
            p.radialAccel = m_pHGE->Random_Float(info.fRadialAccelMin, info.fRadialAccelMax);
            p.tangentialAccel = m_pHGE->Random_Float(info.fTangentialAccelMin, info.fTangentialAccelMax);
            // var is the share of the way from start to end that the draw may cover: 1 to 3 with
            // 0.5 draws between 1 and 2.
            auto toward = [&](float start, float end, float var) {
                return m_pHGE->Random_Float(start, start + (end - start) * var);
            };
            p.size = toward(info.fSizeStart, info.fSizeEnd, info.fSizeVar);
            // Rates are set so that the end value is reached at death: size 1.5 with end 3 and
            // life 2 grows by 0.75 per second. Life is above zero here, so the divisions hold.
            p.sizeDelta = (info.fSizeEnd - p.size) / life;
            p.spin = toward(info.fSpinStart, info.fSpinEnd, info.fSpinVar);
            p.spinDelta = (info.fSpinEnd - p.spin) / life;
            p.angle = 0.0f;
            p.col.r = toward(info.colColorStart.r, info.colColorEnd.r, info.fColorVar);
            p.col.g = toward(info.colColorStart.g, info.colColorEnd.g, info.fColorVar);
            p.col.b = toward(info.colColorStart.b, info.colColorEnd.b, info.fColorVar);
            p.col.a = toward(info.colColorStart.a, info.colColorEnd.a, info.fAlphaVar);
            p.colDelta.r = (info.colColorEnd.r - p.col.r) / life;
            p.colDelta.g = (info.colColorEnd.g - p.col.g) / life;
            p.colDelta.b = (info.colColorEnd.b - p.col.b) / life;
            p.colDelta.a = (info.colColorEnd.a - p.col.a) / life;
            m_nAlive++;
        }
    }
    m_vPrevLocation = loc;
}

void hgeParticleSystem::Render()
{
    if (IsInert() || m_nAlive == 0)
        return;
    hgeSprite* spr = info.sprite;
    // The sprite may be shared, so its four corner colours and blend mode are saved here and put
    // back after drawing.
    DWORD cols[4];
    for (int i = 0; i < 4; i++)
        cols[i] = spr->GetColor(i);
    int blend = spr->GetBlendMode();
    if (info.nBlend >= 0)
        spr->SetBlendMode(info.nBlend);
    for (int i = 0; i < m_nAlive; i++) {
        const Particle& p = m_Particles[i];
        spr->SetColor(ToARGB(p.col));
        // Scaling is about the coordinate origin and comes before the shift: x = 10 with scale 2
        // and m_fTx = 5 is drawn at 25.
        spr->RenderEx(p.pos.x * m_fScale + m_fTx, p.pos.y * m_fScale + m_fTy, p.angle, p.size * m_fScale);
    }
    for (int i = 0; i < 4; i++)
        spr->SetColor(cols[i], i);
    spr->SetBlendMode(blend);
}
