// The audio layer: opening files, sound effects, streams and the mix, checked
// on the mixed samples themselves. Most tests pull the mix by hand from the
// "null" device with manual decoding, so every sample is known; the output
// tests go through SDL's disk driver, which writes the real mix to a file.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>
#include "platform/Audio.h"
#include "support/AudioTestFiles.h"
#include "support/EngineTestEnv.h"

using audiotest::DecodeOgg;
using audiotest::Tone;
using audiotest::WriteOgg;

namespace {

class AudioLayerTest : public EngineTestEnv {
protected:
    AudioLayerTest() : EngineTestEnv(false) {}

    // A file in this test's folder: its game path; the file-system one is TempFsPath(name).
    std::string Write(const std::string& name, int channels, int rate, double seconds,
                      const std::function<float(size_t, int)>& sample, float quality = 0.4f)
    {
        size_t frames = size_t(seconds * rate);
        EXPECT_TRUE(WriteOgg(TempFsPath(name), channels, rate, frames, sample, quality));
        return TempFile(name);
    }
    std::string WriteTone(const std::string& name, double freq, double amp, double seconds, int rate = 44100)
    {
        return Write(name, 1, rate, seconds, Tone(freq, amp, rate, size_t(seconds * rate)));
    }

    static AdrDevicePtr ManualDevice() { return AdrOpenDevice("null", "global=false, decode=manual"); }

    // Pulls `frames` frames from the device in blocks, decoding ahead between blocks.
    static std::vector<float> Pull(AdrDevice* dev, size_t frames, int block = 1000)
    {
        std::vector<float> out(frames * 2);
        for (size_t at = 0; at < frames; at += size_t(block)) {
            int n = int(std::min<size_t>(size_t(block), frames - at));
            dev->mix(out.data() + at * 2, n);
            dev->update();
        }
        return out;
    }
    static float Peak(const std::vector<float>& v, size_t from = 0, size_t to = SIZE_MAX)
    {
        float m = 0;
        for (size_t i = from; i < std::min(to, v.size()); ++i)
            m = std::max(m, std::fabs(v[i]));
        return m;
    }
};

// Broken, missing and foreign files open as nothing, with the reason kept.
TEST_F(AudioLayerTest, BadFilesOpenAsNothing)
{
    std::string good = WriteTone("good.ogg", 440, 0.5, 0.5);
    std::string bytes = audiotest::ReadBytes(TempFsPath("good.ogg"));
    ASSERT_GT(bytes.size(), 1000u);
    audiotest::WriteBytes(TempFsPath("empty.ogg"), "");
    audiotest::WriteBytes(TempFsPath("text.ogg"), "Just some text, not a sound at all.");
    audiotest::WriteBytes(TempFsPath("pageonly.ogg"), bytes.substr(0, 60));
    std::string junk = "OggS";
    for (int i = 0; i < 4000; ++i)
        junk += char(i * 37 + 11);
    audiotest::WriteBytes(TempFsPath("junk.ogg"), junk);

    const char* bad[] = {"missing.ogg", "empty.ogg", "text.ogg", "pageonly.ogg", "junk.ogg"};
    for (const char* name : bad) {
        AdrSampleSourcePtr src = AdrOpenSampleSource(TempFile(name).c_str(), ADR_FF_AUTODETECT);
        EXPECT_FALSE(src) << name;
        EXPECT_STRNE(AdrGetLastError(), "") << name;
    }
    EXPECT_FALSE(AdrSampleSourcePtr(AdrOpenSampleSource(nullptr)));
    EXPECT_FALSE(AdrSampleSourcePtr(AdrOpenSampleSource("..\\..\\etc\\passwd")));

    AdrSampleSourcePtr src = AdrOpenSampleSource(good.c_str());
    ASSERT_TRUE(src) << AdrGetLastError();
    EXPECT_EQ(src->getChannelCount(), 1);
    EXPECT_EQ(src->getSampleRate(), 44100);
    EXPECT_EQ(src->getLength(), 22050);
}

// A file cut short keeps what it has: the effect holds the first part, a
// stream plays it and ends; neither hangs nor reads past the data.
TEST_F(AudioLayerTest, TruncatedFilePlaysItsFirstPart)
{
    // Noise, so that the audio pages, not the headers, make up most of the file.
    unsigned seed = 1;
    Write("long.ogg", 1, 44100, 2.0, [&](size_t, int) {
        seed = seed * 1103515245u + 12345u;
        return float(int(seed >> 16 & 0x7FFF) - 16384) / 65536.0f;
    });
    std::string bytes = audiotest::ReadBytes(TempFsPath("long.ogg"));
    ASSERT_GT(bytes.size(), 20000u);
    audiotest::WriteBytes(TempFsPath("cut.ogg"), bytes.substr(0, bytes.size() / 2));
    AdrDevicePtr dev = ManualDevice();
    ASSERT_TRUE(dev);

    AdrSoundEffectPtr fx = AdrOpenSoundEffect(dev.get(), AdrOpenSampleSource(TempFile("cut.ogg").c_str()), SINGLE);
    ASSERT_TRUE(fx) << AdrGetLastError();
    EXPECT_GT(fx->getLength(), 20000);
    EXPECT_LT(fx->getLength(), 88200);

    AdrStreamPtr stream = AdrOpenSound(dev.get(), AdrOpenSampleSource(TempFile("cut.ogg").c_str()), true);
    ASSERT_TRUE(stream);
    stream->play();
    Pull(dev.get(), 100000);
    EXPECT_FALSE(stream->isPlaying());
    EXPECT_GT(stream->getPosition(), 20000);
    EXPECT_LT(stream->getPosition(), 88200);
}

// Sound effects: the mix is the decoded sound times its volume; play() while
// playing starts over, stop() rewinds, volume 0 is silent, the end stops it.
TEST_F(AudioLayerTest, SoundEffectMixesAtItsVolume)
{
    std::string file = WriteTone("tone.ogg", 441, 0.8, 0.25);
    std::vector<float> ref = DecodeOgg(TempFsPath("tone.ogg"));
    ASSERT_EQ(ref.size(), 11025u);
    AdrDevicePtr dev = ManualDevice();
    AdrSoundEffectPtr fx = AdrOpenSoundEffect(dev.get(), AdrOpenSampleSource(file.c_str()), SINGLE);
    ASSERT_TRUE(fx);
    ASSERT_EQ(fx->getLength(), 11025);

    struct Case {
        float volume;
    } cases[] = {{1.0f}, {0.5f}, {0.0f}};
    for (const Case& c : cases) {
        fx->setVolume(c.volume);
        EXPECT_FLOAT_EQ(fx->getVolume(), c.volume);
        fx->play();
        std::vector<float> out = Pull(dev.get(), 12000);
        EXPECT_FALSE(fx->isPlaying());
        float maxErr = 0;
        for (size_t i = 0; i < 11025; ++i) {
            maxErr = std::max(maxErr, std::fabs(out[2 * i] - ref[i] * c.volume));
            maxErr = std::max(maxErr, std::fabs(out[2 * i + 1] - ref[i] * c.volume));
        }
        EXPECT_LT(maxErr, 1e-6f) << "volume " << c.volume;
        EXPECT_EQ(Peak(out, 2 * 11025), 0.0f);
    }

    // Restart while playing, and stop + play from the start.
    fx->setVolume(1.0f);
    fx->play();
    Pull(dev.get(), 3000);
    fx->play();
    std::vector<float> again = Pull(dev.get(), 100);
    for (size_t i = 0; i < 100; ++i)
        EXPECT_FLOAT_EQ(again[2 * i], ref[i]);
    fx->stop();
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_EQ(Peak(Pull(dev.get(), 500)), 0.0f);
    fx->play();
    std::vector<float> restart = Pull(dev.get(), 100);
    for (size_t i = 0; i < 100; ++i)
        EXPECT_FLOAT_EQ(restart[2 * i], ref[i]);
}

// A volume change while playing glides over a few milliseconds instead of
// jumping (a jump is a click).
TEST_F(AudioLayerTest, VolumeChangeGlides)
{
    AdrDevicePtr dev = ManualDevice();
    AdrSoundEffectPtr fx = AdrOpenSoundEffect(dev.get(), AdrOpenSampleSource(WriteTone("t.ogg", 100, 0.9, 1.0).c_str()), SINGLE);
    ASSERT_TRUE(fx);
    fx->play();
    Pull(dev.get(), 4410);
    fx->setVolume(0.0f);
    std::vector<float> out = Pull(dev.get(), 1000);
    // A 100 Hz tone barely moves between two samples; a jump to 0 would show.
    float maxStep = 0;
    for (size_t i = 1; i < 1000; ++i)
        maxStep = std::max(maxStep, std::fabs(out[2 * i] - out[2 * i - 2]));
    EXPECT_LT(maxStep, 0.02f);
    EXPECT_GT(Peak(out, 0, 2 * 50), 0.1f);   // still sounding just after the change
    EXPECT_EQ(Peak(out, 2 * 300), 0.0f);      // silent after 7 ms
    EXPECT_FLOAT_EQ(fx->getVolume(), 0.0f);
    // Out-of-range volumes are held to 0..1.
    fx->setVolume(3.0f);
    EXPECT_FLOAT_EQ(fx->getVolume(), 1.0f);
    fx->setVolume(-1.0f);
    EXPECT_FLOAT_EQ(fx->getVolume(), 0.0f);
    fx->setVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(fx->getVolume(), 0.0f);
}

// With repeat on the stream's end runs straight into its start: the output is
// the decoded file over and over, sample for sample.
TEST_F(AudioLayerTest, StreamLoopsSeamlessly)
{
    std::string file = Write("loop.ogg", 2, 44100, 0.6, [](size_t i, int c) {
        return float(0.4 * std::sin(i * (c ? 0.031 : 0.017)) + 0.2 * std::sin(i * 0.0021));
    });
    std::vector<float> ref = DecodeOgg(TempFsPath("loop.ogg"));
    size_t n = ref.size() / 2;
    ASSERT_EQ(n, 26460u);
    AdrDevicePtr dev = ManualDevice();
    AdrStreamPtr s = AdrOpenSound(dev.get(), AdrOpenSampleSource(file.c_str()), true);
    ASSERT_TRUE(s);
    s->setRepeat(true);
    s->play();
    std::vector<float> out = Pull(dev.get(), n * 3 + 500, 777);
    EXPECT_TRUE(s->isPlaying());
    float maxErr = 0;
    for (size_t i = 0; i < out.size() / 2; ++i)
        for (int c = 0; c < 2; ++c)
            maxErr = std::max(maxErr, std::fabs(out[2 * i + c] - ref[2 * (i % n) + c]));
    EXPECT_LT(maxErr, 1e-6f);
    EXPECT_EQ(s->getPosition(), (long long)(n * 3 + 500));
}

// Music at another rate (the game's tracks are at 22.05 kHz) is converted as it
// plays; the loop's join is as smooth as the rest of the signal.
TEST_F(AudioLayerTest, ConvertedStreamJoinsSmoothly)
{
    const int rate = 22050;
    const size_t frames = 11025;  // 0.5 s, a whole number of periods of 100 Hz
    std::string file = Write("slow.ogg", 1, rate, 0.5, [&](size_t i, int) {
        return float(0.7 * std::sin(2 * M_PI * 100.0 * double(i) / rate));
    });
    AdrDevicePtr dev = ManualDevice();
    AdrStreamPtr s = AdrOpenSound(dev.get(), AdrOpenSampleSource(file.c_str()), true);
    ASSERT_TRUE(s);
    s->setRepeat(true);
    s->play();
    std::vector<float> out = Pull(dev.get(), 44100 * 2);
    size_t seam = frames * 2;  // output frames per loop
    float maxStep = 0, seamStep = 0;
    for (size_t i = 1; i < out.size() / 2; ++i) {
        float step = std::fabs(out[2 * i] - out[2 * i - 2]);
        if (i % seam < 4 || i % seam > seam - 4)
            seamStep = std::max(seamStep, step);
        else
            maxStep = std::max(maxStep, step);
    }
    EXPECT_GT(maxStep, 0.0f);
    EXPECT_LE(seamStep, maxStep * 1.2f);
    EXPECT_NEAR(Peak(out), 0.7f, 0.05f);
    EXPECT_EQ(out[0], out[1]);  // mono goes to both sides
}

// stop() halts where the stream is and play() goes on from there; without
// repeat the stream ends, and the next play() starts it over.
TEST_F(AudioLayerTest, StreamStopResumesAndEnds)
{
    std::string file = Write("ramp.ogg", 1, 44100, 0.5, [](size_t i, int) { return float(0.5 * std::sin(i * 0.05)); });
    std::vector<float> ref = DecodeOgg(TempFsPath("ramp.ogg"));
    AdrDevicePtr dev = ManualDevice();
    AdrStreamPtr s = AdrOpenSound(dev.get(), AdrOpenSampleSource(file.c_str()), true);
    ASSERT_TRUE(s);
    s->play();
    Pull(dev.get(), 5000);
    s->stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(Peak(Pull(dev.get(), 3000)), 0.0f);
    EXPECT_EQ(s->getPosition(), 5000);
    s->play();
    std::vector<float> out = Pull(dev.get(), 1000);
    for (size_t i = 0; i < 1000; ++i)
        ASSERT_FLOAT_EQ(out[2 * i], ref[5000 + i]) << i;

    Pull(dev.get(), 30000);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->getPosition(), (long long)ref.size());
    s->play();
    out = Pull(dev.get(), 100);
    for (size_t i = 0; i < 100; ++i)
        ASSERT_FLOAT_EQ(out[2 * i], ref[i]) << i;

    s->reset();
    EXPECT_EQ(s->getPosition(), 0);
    EXPECT_TRUE(s->isPlaying());
}

// A long track never sits in memory whole: a minute and a half costs what its
// small decode-ahead costs, not the 30 MB of its decoded frames.
TEST_F(AudioLayerTest, LongStreamStaysSmall)
{
    const int rate = 8000;
    const double seconds = 90.0;
    std::string file = Write("long.ogg", 1, rate, seconds,
                             [&](size_t i, int) { return float(0.3 * std::sin(i * 0.2)); }, 0.0f);
    AdrDevicePtr dev = ManualDevice();
    size_t before = audiotest::AllocatedBytes();
    AdrStreamPtr s = AdrOpenSound(dev.get(), AdrOpenSampleSource(file.c_str()), true);
    ASSERT_TRUE(s);
    s->play();
    size_t peak = 0;
    std::vector<float> block(8192 * 2);
    while (s->isPlaying()) {
        dev->mix(block.data(), 8192);
        dev->update();
        peak = std::max(peak, audiotest::AllocatedBytes());
    }
    EXPECT_NEAR(double(s->getPosition()), seconds * 44100, 44100 * 0.01);
    EXPECT_LT(peak - before, size_t(2) << 20);
}

// The last reference stops and frees: a dropped sound leaves the mix, and a
// sound keeps its device alive after the caller let the device go.
TEST_F(AudioLayerTest, LastReferenceStopsAndFrees)
{
    std::string file = WriteTone("t.ogg", 440, 0.5, 0.5);
    AdrDevicePtr dev = ManualDevice();
    AdrDevice* raw = dev.get();
    AdrSoundEffectPtr fx = AdrOpenSoundEffect(dev.get(), AdrOpenSampleSource(file.c_str()), SINGLE);
    AdrStreamPtr st = AdrOpenSound(dev.get(), AdrOpenSampleSource(file.c_str()), true);
    ASSERT_TRUE(fx && st);
    fx->play();
    st->play();
    EXPECT_GT(Peak(Pull(raw, 1000)), 0.1f);
    fx = nullptr;
    st = nullptr;
    EXPECT_EQ(Peak(Pull(raw, 1000)), 0.0f);

    AdrSoundEffectPtr keep = AdrOpenSoundEffect(dev.get(), AdrOpenSampleSource(file.c_str()), SINGLE);
    dev = nullptr;
    keep->play();
    EXPECT_TRUE(keep->isPlaying());
    EXPECT_GT(Peak(Pull(raw, 1000)), 0.1f);
}

// Two loud sounds at once hit the ceiling and stay there: the mix clamps, it
// never wraps round to the other sign.
TEST_F(AudioLayerTest, LoudMixClamps)
{
    std::string file = WriteTone("loud.ogg", 50, 0.9, 0.3);
    AdrDevicePtr dev = ManualDevice();
    AdrSoundEffectPtr a = AdrOpenSoundEffect(dev.get(), AdrOpenSampleSource(file.c_str()), SINGLE);
    AdrSoundEffectPtr b = AdrOpenSoundEffect(dev.get(), AdrOpenSampleSource(file.c_str()), SINGLE);
    std::vector<float> ref = DecodeOgg(TempFsPath("loud.ogg"));
    a->play();
    b->play();
    std::vector<float> out = Pull(dev.get(), ref.size());
    size_t clamped = 0;
    for (size_t i = 0; i < ref.size(); ++i) {
        float want = std::max(-1.0f, std::min(1.0f, 2 * ref[i]));
        ASSERT_NEAR(out[2 * i], want, 1e-5f) << i;
        clamped += std::fabs(out[2 * i]) == 1.0f;
    }
    EXPECT_GT(clamped, ref.size() / 4);
}

// Several voices, the decoder thread and the game thread's calls all at once,
// over a real (dummy) output.
TEST_F(AudioLayerTest, ThreadedDeviceTakesCallsWhilePlaying)
{
    std::string file = WriteTone("t.ogg", 440, 0.5, 0.3);
    std::string loop = Write("loop.ogg", 2, 22050, 0.4, [](size_t i, int) { return float(0.3 * std::sin(i * 0.05)); });
    AdrDevicePtr dev = AdrOpenDevice(nullptr, "global=false");
    ASSERT_TRUE(dev) << AdrGetLastError();
    std::vector<AdrSoundEffectPtr> fx;
    for (int i = 0; i < 4; ++i)
        fx.push_back(AdrOpenSoundEffect(dev.get(), AdrOpenSampleSource(file.c_str()), SINGLE));
    AdrStreamPtr a = AdrOpenSound(dev.get(), AdrOpenSampleSource(loop.c_str()), true);
    AdrStreamPtr b = AdrOpenSound(dev.get(), AdrOpenSampleSource(loop.c_str()), true);
    ASSERT_TRUE(a && b);
    a->setRepeat(true);
    b->setRepeat(true);
    a->play();
    b->play();
    for (int step = 0; step < 60; ++step) {
        fx[size_t(step % 4)]->play();
        a->setVolume(float(step % 10) / 10.0f);
        if (step % 7 == 0)
            b->stop();
        else if (step % 7 == 3)
            b->play();
        if (step % 13 == 0)
            a->reset();
        dev->update();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(a->isPlaying());
    EXPECT_GT(a->getPosition(), 0);
}

// ---------------------------------------------------------------------------
// Real output through SDL's disk driver

class AudioDiskTest : public AudioLayerTest {
protected:
    void SetUp() override
    {
        AudioLayerTest::SetUp();
        setenv("SDL_AUDIODRIVER", "disk", 1);
    }
    void TearDown() override
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("SDL_DISKAUDIOFILE");
        AudioLayerTest::TearDown();
    }
    // Plays the effects (each at its volume) on a disk device and returns the
    // written output: float stereo frames.
    std::vector<float> Record(const std::string& out, const std::vector<std::pair<std::string, float>>& sounds)
    {
        setenv("SDL_DISKAUDIOFILE", TempFsPath(out).c_str(), 1);
        {
            AdrDevicePtr dev = AdrOpenDevice(nullptr, "global=false");
            EXPECT_TRUE(dev) << AdrGetLastError();
            if (!dev)
                return {};
            std::vector<AdrSoundEffectPtr> fx;
            for (auto& [file, volume] : sounds) {
                fx.push_back(AdrOpenSoundEffect(dev.get(), AdrOpenSampleSource(file.c_str()), SINGLE));
                EXPECT_TRUE(fx.back());
                fx.back()->setVolume(volume);
            }
            for (auto& f : fx)
                f->play();
            for (int wait = 0; wait < 500; ++wait) {
                bool any = false;
                for (auto& f : fx)
                    any |= f->isPlaying();
                if (!any)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            for (auto& f : fx)
                EXPECT_FALSE(f->isPlaying());
        }  // closing the device finishes the file
        std::string bytes = audiotest::ReadBytes(TempFsPath(out));
        std::vector<float> frames(bytes.size() / sizeof(float));
        std::memcpy(frames.data(), bytes.data(), frames.size() * sizeof(float));
        return frames;
    }
};

TEST_F(AudioDiskTest, PlayedSoundsReachTheOutput)
{
    std::string tone = WriteTone("tone.ogg", 440, 0.8, 0.2);
    // Steady full-scale level (two of them overlap whatever the moment each starts).
    std::string loud = Write("loud.ogg", 1, 44100, 0.4, [](size_t i, int) {
        return float(0.8 * std::min({1.0, i / 441.0, (17640 - double(i)) / 441.0}));
    });
    float ref = Peak(DecodeOgg(TempFsPath("tone.ogg")));

    // Audible at the level of its volume.
    std::vector<float> out = Record("half.raw", {{tone, 0.5f}});
    ASSERT_GT(out.size(), 2u * 8820);
    EXPECT_NEAR(Peak(out), ref * 0.5f, 0.01f);

    // Silent at volume 0.
    out = Record("zero.raw", {{tone, 0.0f}});
    ASSERT_GT(out.size(), 2u * 8820);
    EXPECT_EQ(Peak(out), 0.0f);

    // Two loud ones together: pinned at full scale, never wrapped.
    out = Record("two.raw", {{loud, 1.0f}, {loud, 1.0f}});
    ASSERT_GT(out.size(), 2u * 8820);
    EXPECT_LE(Peak(out), 1.0f);
    size_t top = 0;
    for (float v : out)
        top += std::fabs(v) > 0.99f;
    EXPECT_GT(top, 1000u);
}

}  // namespace
