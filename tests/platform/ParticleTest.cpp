// Particle emitters: the .psi record on disk, damaged presets, and the life
// cycle of a system (fire, live counts, lifetime, stop, moves) without and
// with drawing.
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include "support/EngineTestEnv.h"
#include "platform/hgeParticleSystem.h"

namespace {

// Checks particle systems on three levels: the bytes of a saved preset, the number of live
// particles after each update, and the pixels that a drawn frame leaves on a black background.
// Info supplies a preset whose rates and lives fit whole updates of 0.125 s, so counts can be
// predicted exactly. Tests change a few fields, build a system, fire it and step it by hand with
// Update. Firing creates no particles by itself; the next update does.
const DWORD kBack = ARGB(255, 0, 0, 0);

class ParticleTest : public EngineTestEnv {
protected:
    // Still particles that live 0.25 s; 80 a second, so 10 for each 0.125 s update.
    hgeParticleSystemInfo Info(hgeSprite* spr)
    {
        // Fields not set below stay zero, speed among them, so particles rest where they were
        // emitted.
        hgeParticleSystemInfo i{};
        i.sprite = spr;
        // 80 * 0.125 = 10 particles per update, and a life of 0.25 s is two updates. These times
        // are exact in binary, so no rounding shifts a birth or a death into another update.
        i.nEmission = 80;
        i.fLifetime = 0.5f;
        i.fParticleLifeMin = i.fParticleLifeMax = 0.25f;
        i.fSizeStart = i.fSizeEnd = 1.0f;
        i.colColorStart = i.colColorEnd = {1, 1, 1, 1};
        i.nBlend = -1;
        return i;
    }
    // A missing file gives an empty vector, so callers check the size before they index into it.
    std::vector<unsigned char> ReadFile(const std::string& name)
    {
        std::ifstream in(TempFsPath(name), std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void WriteFile(const std::string& name, const std::vector<unsigned char>& b)
    {
        // The temporary stream closes at the end of the statement, so the file is complete when
        // the next line runs.
        std::ofstream(TempFsPath(name), std::ios::binary).write(reinterpret_cast<const char*>(b.data()),
                                                                  std::streamsize(b.size()));
    }
    // Counts pixels that are not black, with both corners included. Alpha is masked out because
    // the background is opaque and would otherwise count everywhere.
    int LitIn(int x1, int y1, int x2, int y2)
    {
        int n = 0;
        for (int y = y1; y <= y2; y++)
            for (int x = x1; x <= x2; x++)
                if ((Pixel(x, y) & 0x00FFFFFF) != 0)
                    n++;
        return n;
    }
};

// Reads four bytes, lowest first, whatever the byte order of the machine. The shifts are done
// unsigned so that the top byte can reach bit 31. The caller must make sure that off + 3 is inside
// the vector.
int32_t Int32At(const std::vector<unsigned char>& b, size_t off)
{
    return int32_t(uint32_t(b[off]) | uint32_t(b[off + 1]) << 8 | uint32_t(b[off + 2]) << 16 |
                   uint32_t(b[off + 3]) << 24);
}

float FloatAt(const std::vector<unsigned char>& b, size_t off)
{
    int32_t i = Int32At(b, off);
    float f;
    // Copies the bit pattern; a plain conversion would turn the integer's value into a float
    // instead.
    std::memcpy(&f, &i, 4);
    return f;
}

TEST_F(ParticleTest, PresetFileHasTheDocumentedLayoutAndReadsBack)
{
    hgeParticleSystemInfo in = Info(nullptr);
    // The fields get different values, so one written at a neighbour's offset would be noticed.
    in.nEmission = 123;
    in.fLifetime = -1;
    in.fDirection = 1.5f;
    in.bRelative = true;
    in.fSpeedMax = 77;
    in.fSizeVar = 0.25f;
    in.colColorStart = {0.1f, 0.2f, 0.3f, 0.4f};
    in.colColorEnd.a = 0;
    in.fAlphaVar = 0.5f;
    in.nBlend = BLEND_COLORADD;
    ASSERT_TRUE(hgeParticleSystem::SaveInfo(TempFile("a.psi").c_str(), &in));

    std::vector<unsigned char> bytes = ReadFile("a.psi");
    // Must hold before the fixed offsets are read: the last field starts at 124 and ends at 128.
    ASSERT_EQ(bytes.size(), size_t(HGE_PSI_FILE_SIZE));
    EXPECT_EQ(Int32At(bytes, 0), 123);
    EXPECT_EQ(FloatAt(bytes, 4), -1.0f);
    EXPECT_EQ(FloatAt(bytes, 16), 1.5f);
    // The flag takes a full four-byte integer in the file, not a single byte.
    EXPECT_EQ(Int32At(bytes, 24), 1);
    EXPECT_EQ(FloatAt(bytes, 32), 77.0f);
    EXPECT_EQ(FloatAt(bytes, 68), 0.25f);
    EXPECT_EQ(FloatAt(bytes, 84), 0.1f);
    EXPECT_EQ(FloatAt(bytes, 96), 0.4f);
    EXPECT_EQ(FloatAt(bytes, 112), 0.0f);
    EXPECT_EQ(FloatAt(bytes, 120), 0.5f);
    EXPECT_EQ(Int32At(bytes, 124), BLEND_COLORADD);

    hgeSprite spr(0, 0, 0, 4, 4);
    hgeParticleSystemInfo out{};
    out.sprite = &spr;
    ASSERT_TRUE(hgeParticleSystem::LoadInfo(TempFile("a.psi").c_str(), &out));
    EXPECT_EQ(out.sprite, &spr);  // the sprite is not in the file
    ASSERT_TRUE(hgeParticleSystem::SaveInfo(TempFile("b.psi").c_str(), &out));
    // Saving what was loaded must give the same bytes, which also covers the fields not checked by
    // offset above.
    EXPECT_EQ(ReadFile("b.psi"), bytes);
}

TEST_F(ParticleTest, DamagedPresetsAndMissingSpritesGiveInertSystems)
{
    hgeSprite spr(0, 0, 0, 4, 4);
    hgeParticleSystemInfo good = Info(&spr);
    // Each bad file is this good one with a single thing wrong, so a refusal can be traced to that
    // one fault.
    ASSERT_TRUE(hgeParticleSystem::SaveInfo(TempFile("good.psi").c_str(), &good));
    std::vector<unsigned char> bytes = ReadFile("good.psi");
    ASSERT_GT(bytes.size(), 36u);
    // Returns a copy with four bytes replaced, lowest first: damaged(12, 0x7FC00000) puts 00 00 C0
    // 7F at offsets 12 to 15.
    auto damaged = [&](size_t off, uint32_t v) {
        std::vector<unsigned char> b = bytes;
        if (b.size() < off + 4)  // never (checked above); tells the optimiser the writes fit
            return b;
        for (int i = 0; i < 4; i++)
            b[off + i] = (unsigned char)(v >> (8 * i));
        return b;
    };
    // One byte too few here and one too many below: the size has to match exactly.
    WriteFile("short.psi", std::vector<unsigned char>(bytes.begin(), bytes.end() - 1));
    std::vector<unsigned char> longer = bytes;
    longer.push_back(0);
    WriteFile("long.psi", longer);
    // NaN compares false with both ends of a range, so a test for "too small or too big" would let
    // it through.
    WriteFile("nan.psi", damaged(12, 0x7FC00000));       // particle life max NaN: particles would never die
    WriteFile("inf.psi", damaged(32, 0x7F800000));       // endless speed
    WriteFile("huge.psi", damaged(0, 0x7FFFFFFF));       // emission
    WriteFile("negative.psi", damaged(0, 0xFFFFFFFF));   // emission -1
    WriteFile("blend.psi", damaged(124, 99));
    WriteFile("empty.psi", {});
    const char* files[] = {"missing.psi", "short.psi", "long.psi", "nan.psi", "inf.psi",
                           "huge.psi", "negative.psi", "blend.psi", "empty.psi"};
    for (const char* f : files) {
        SCOPED_TRACE(f);
        hgeParticleSystemInfo untouched = Info(&spr);
        // 5 marks the record. If a failed load had written even part of the file into it, the
        // emission would have changed.
        untouched.nEmission = 5;
        EXPECT_FALSE(hgeParticleSystem::LoadInfo(TempFile(f).c_str(), &untouched));
        EXPECT_EQ(untouched.nEmission, 5);
        // A constructor cannot return false, so the same failure shows up as an inert system.
        hgeParticleSystem ps(TempFile(f).c_str(), &spr);
        EXPECT_TRUE(ps.IsInert());
        // The whole cycle is run on the inert system: firing, updating and drawing must all do
        // nothing.
        ps.FireAt(100, 100);
        ps.Update(0.125f);
        EXPECT_EQ(ps.GetParticlesAlive(), 0);
        DrawFrame(kBack, [&] { ps.Render(); });
        EXPECT_EQ(LitIn(90, 90, 110, 110), 0);
    }
    EXPECT_TRUE(LogHas("missing.psi"));
    EXPECT_TRUE(LogHas("instead of 128"));
    EXPECT_TRUE(LogHas("out of range"));

    // A good file without a sprite is inert too.
    hgeParticleSystem noSprite(TempFile("good.psi").c_str(), nullptr);
    EXPECT_TRUE(noSprite.IsInert());
    noSprite.Fire();
    noSprite.Update(0.125f);
    EXPECT_EQ(noSprite.GetParticlesAlive(), 0);
    // The same file with a sprite works, so it was the missing sprite that made the one above
    // inert.
    hgeParticleSystem fromGood(TempFile("good.psi").c_str(), &spr);
    EXPECT_FALSE(fromGood.IsInert());
}

TEST_F(ParticleTest, FireEmitsForTheLifetimeAndParticlesRunOut)
{
    hgeSprite spr(0, 0, 0, 4, 4);
    hgeParticleSystemInfo info = Info(&spr);
    hgeParticleSystem ps(&info);
    // -1 stands for a system that was never fired; after a full run the age reads -2.
    EXPECT_EQ(ps.GetAge(), -1.0f);
    ps.Update(0.125f);  // never fired: nothing
    EXPECT_EQ(ps.GetParticlesAlive(), 0);

    ps.FireAt(100, 100);
    EXPECT_EQ(ps.GetParticlesAlive(), 0);  // particles come with the next update
    // Emission in the first three updates; the 0.5 s lifetime ends in the fourth,
    // and each batch lives two updates.
    const int alive[] = {10, 20, 20, 10, 0, 0};
    // With batches A, B and C: A (10), A+B (20), B+C (20) as A dies, then C alone (10) because
    // emission has ended, then nothing.
    for (int i = 0; i < 6; i++) {
        ps.Update(0.125f);
        EXPECT_EQ(ps.GetParticlesAlive(), alive[i]) << "after update " << i + 1;
    }
    EXPECT_EQ(ps.GetAge(), -2.0f);

    // Firing again while particles live keeps them.
    ps.Fire();
    ps.Update(0.125f);
    ps.Update(0.125f);
    ASSERT_EQ(ps.GetParticlesAlive(), 20);
    // Firing at a new place starts the lifetime again but must not clear the 20 particles already
    // flying.
    ps.FireAt(300, 300);
    EXPECT_EQ(ps.GetParticlesAlive(), 20);
    ps.Update(0.125f);
    EXPECT_EQ(ps.GetParticlesAlive(), 20);  // 10 died, 10 new

    // Stop without killing: no new particles, the live ones run out.
    ps.Stop();
    // The older batch of 10 reaches its two updates here, the younger one in the update after.
    ps.Update(0.125f);
    EXPECT_EQ(ps.GetParticlesAlive(), 10);
    ps.Update(0.125f);
    EXPECT_EQ(ps.GetParticlesAlive(), 0);

    // Stop with killing empties the system at once.
    ps.Fire();
    // A stopped system can be fired again; there have to be live particles for the killing stop to
    // remove.
    ps.Update(0.125f);
    ASSERT_GT(ps.GetParticlesAlive(), 0);
    ps.Stop(true);
    EXPECT_EQ(ps.GetParticlesAlive(), 0);
}

TEST_F(ParticleTest, EndlessSystemsKeepEmittingWithinTheParticleCap)
{
    hgeSprite spr(0, 0, 0, 4, 4);
    hgeParticleSystemInfo info = Info(&spr);
    info.fLifetime = -1;
    hgeParticleSystem endless(&info);
    endless.Fire();
    for (int i = 0; i < 100; i++)
        endless.Update(0.125f);
    // Even after 12.5 s only the last two batches are alive, so the count settles at 2 * 10. An
    // age of zero or more means the system is still running.
    EXPECT_EQ(endless.GetParticlesAlive(), 20);
    EXPECT_GE(endless.GetAge(), 0.0f);

    info.nEmission = 1000000;
    info.fParticleLifeMin = info.fParticleLifeMax = 100;
    hgeParticleSystem flood(&info);
    flood.Fire();
    // Two seconds ask for two million particles, and with a life of 100 s none of them die, so the
    // count must stop exactly at the cap.
    flood.Update(1.0f);
    flood.Update(1.0f);
    EXPECT_EQ(flood.GetParticlesAlive(), MAX_PARTICLES);
    // Particles that would have no life are never made.
    info.nEmission = 80;
    info.fParticleLifeMin = info.fParticleLifeMax = 0;
    hgeParticleSystem lifeless(&info);
    lifeless.Fire();
    // At this rate the update would make 10 particles if their life were not zero.
    lifeless.Update(0.125f);
    EXPECT_EQ(lifeless.GetParticlesAlive(), 0);
}

TEST_F(ParticleTest, ParticlesDrawInScreenCoordinatesAndMoveOnlyWhenAsked)
{
    hgeSprite spr(0, 0, 0, 4, 4);
    // The hot spot in the middle of the 4 by 4 sprite centres each particle on its position, so
    // the box of 94 to 106 leaves a margin around (100, 100).
    spr.SetHotSpot(2, 2);
    // A colour unlike the particles' white: the test would see it if it tinted them, or if Render
    // failed to put it back.
    spr.SetColor(ARGB(255, 10, 20, 30));
    hgeParticleSystemInfo info = Info(&spr);
    info.fParticleLifeMin = info.fParticleLifeMax = 10;
    hgeParticleSystem ps(&info);
    ps.FireAt(100, 100);
    ps.Update(0.125f);
    // Stopping keeps the ten particles and prevents new ones, so later frames show the same batch.
    ps.Stop();
    ASSERT_EQ(ps.GetParticlesAlive(), 10);
    DrawFrame(kBack, [&] { ps.Render(); });
    EXPECT_GT(LitIn(94, 94, 106, 106), 0);
    // As many lit pixels on the whole screen as in the box means that nothing was drawn outside
    // it.
    EXPECT_EQ(LitIn(0, 0, 799, 599), LitIn(94, 94, 106, 106));  // nowhere else
    EXPECT_TRUE(ColorNear(Pixel(100, 100), 0xFFFFFFFF));           // the particle's colour
    EXPECT_EQ(spr.GetColor(), ARGB(255, 10, 20, 30));               // the sprite's own is back

    // With true the live particles move along by the same (200, 200) as the emitter.
    ps.MoveTo(300, 300, true);
    DrawFrame(kBack, [&] { ps.Render(); });
    EXPECT_EQ(LitIn(94, 94, 106, 106), 0);
    EXPECT_GT(LitIn(294, 294, 306, 306), 0);

    ps.MoveTo(500, 100);  // the emitter moves, the particles stay
    float x, y;
    ps.GetPosition(&x, &y);
    EXPECT_EQ(x, 500);
    EXPECT_EQ(y, 100);
    DrawFrame(kBack, [&] { ps.Render(); });
    EXPECT_GT(LitIn(294, 294, 306, 306), 0);
    // Nothing shows at the new emitter position, because the stopped system has made no particles
    // there.
    EXPECT_EQ(LitIn(490, 90, 510, 110), 0);

    // Shifts what is drawn: the particles at (300, 300) appear at (300, 400), although the emitter
    // stands at (500, 100).
    ps.Transpose(0, 100);
    DrawFrame(kBack, [&] { ps.Render(); });
    EXPECT_GT(LitIn(294, 394, 306, 406), 0);
}

TEST_F(ParticleTest, DirectionZeroIsUpAndAnglesGrowClockwise)
{
    hgeSprite spr(0, 0, 0, 2, 2);
    spr.SetHotSpot(1, 1);
    const float pi = float(M_PI);
    struct Case {
        const char* what;
        float dir;
        int x, y;  // where the particles are after 0.125 s at 400 px/s
    } cases[] = {{"up", 0, 400, 250}, {"right", pi / 2, 450, 300}, {"down", pi, 400, 350}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hgeParticleSystemInfo info = Info(&spr);
        info.fParticleLifeMin = info.fParticleLifeMax = 10;
        info.fDirection = c.dir;
        info.fSpeedMin = info.fSpeedMax = 400;
        hgeParticleSystem ps(&info);
        ps.FireAt(400, 300);
        ps.Update(0.125f);  // made here
        // Without the stop, the next update would make a second batch at the emitter, and the
        // whole-screen count below would no longer match the box.
        ps.Stop();
        ps.Update(0.125f);  // moved 50 px
        DrawFrame(kBack, [&] { ps.Render(); });
        // The 6 px margin around the expected point is far smaller than the 50 px travelled, so a
        // wrong direction cannot pass.
        EXPECT_GT(LitIn(c.x - 6, c.y - 6, c.x + 6, c.y + 6), 0);
        EXPECT_EQ(LitIn(0, 0, 799, 599), LitIn(c.x - 6, c.y - 6, c.x + 6, c.y + 6));
    }
}

}  // namespace
