// The audio manager: registration by name, sound and music volumes, the music
// cross-fade stepped with a fixed time step, and silence without a device.
// The manager's device is the layer's "null" output with manual decoding, so
// what plays can be read back from the mix.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>
#include "framework/AudioManager.h"
#include "support/AudioTestFiles.h"
#include "support/EngineTestEnv.h"

using namespace CORVFramework;

namespace {

class AudioManagerTest : public EngineTestEnv {
protected:
    AudioManagerTest() : EngineTestEnv(false) {}

    void SetUp() override
    {
        EngineTestEnv::SetUp();
        m_nTracksBefore = g_LiveTrackCount;
        m_Music = TempFile("music.ogg");
        m_Sound = TempFile("sound.ogg");
        ASSERT_TRUE(audiotest::WriteOgg(TempFsPath("music.ogg"), 2, 22050, 22050,
                                        audiotest::Tone(220, 0.5, 22050, 22050)));
        ASSERT_TRUE(audiotest::WriteOgg(TempFsPath("sound.ogg"), 1, 44100, 4410,
                                        audiotest::Tone(880, 0.5, 44100, 4410)));
    }
    void TearDown() override
    {
        am.Clear();
        am.m_pDevice = nullptr;
        EXPECT_EQ(g_LiveTrackCount, m_nTracksBefore);
        EngineTestEnv::TearDown();
    }

    // A manager on the null device with the game's kind of registrations.
    void Open()
    {
        am.m_pDevice = AdrOpenDevice("null", "global=false,decode=manual");
        ASSERT_TRUE(am.m_pDevice);
        for (const char* name : {"Track01", "Track02", "Relax"})
            ASSERT_TRUE(am.AddMusic(name, m_Music.c_str()));
        ASSERT_TRUE(am.AddSound("BtnOver", m_Sound.c_str()));
        ASSERT_TRUE(am.AddSound("BtnPress", m_Sound.c_str()));
    }
    CMusicTrack* Music(const char* name)
    {
        for (CMusicTrack* t : am.m_MusicTracks)
            if (std::string(t->m_szName) == name)
                return t;
        return nullptr;
    }
    CSoundTrack* Sound(const char* name)
    {
        for (CSoundTrack* t : am.m_SoundTracks)
            if (std::string(t->m_szName) == name)
                return t;
        return nullptr;
    }
    float Vol(const char* name) { return Music(name)->Stream()->getVolume(); }
    bool Playing(const char* name) { return Music(name)->Stream()->isPlaying(); }
    // `seconds` of frames at 10 updates per second, mixing the output as the game would hear it.
    void Step(double seconds)
    {
        std::vector<float> out(4410 * 2);
        for (int i = 0; i < int(std::lround(seconds * 10)); ++i) {
            am.Update(0.1f);
            am.m_pDevice->mix(out.data(), 4410);
        }
    }

    CAudioManager am;
    std::string m_Music, m_Sound;
    int m_nTracksBefore = 0;
};

TEST_F(AudioManagerTest, DefaultsAndRegistration)
{
    EXPECT_FLOAT_EQ(am.m_fSoundVolume, 1.0f);
    EXPECT_FLOAT_EQ(am.m_fMusicVolume, 0.8f);
    EXPECT_EQ(am.m_pCurrentMusic, nullptr);
    Open();
    ASSERT_EQ(am.m_MusicTracks.size(), 3u);
    EXPECT_STREQ(am.m_MusicTracks[2]->m_szName, "Relax");
    EXPECT_FLOAT_EQ(am.m_MusicTracks[0]->m_fVolume, 0.8f);
    EXPECT_FLOAT_EQ(am.m_SoundTracks[0]->m_fVolume, 1.0f);
    EXPECT_EQ(g_LiveTrackCount, m_nTracksBefore + 5);
    EXPECT_FALSE(Music("Track01")->m_bFadingIn || Music("Track01")->m_bFadingOut);
    am.Clear();
    EXPECT_TRUE(am.m_MusicTracks.empty() && am.m_SoundTracks.empty());
    EXPECT_EQ(am.m_pCurrentMusic, nullptr);
    EXPECT_EQ(g_LiveTrackCount, m_nTracksBefore);
}

// "Track01" to "Track02" at music volume 0.8: the first falls to 0 in 4 s and
// stops, the second rises from 0 to 0.8 at the same time.
TEST_F(AudioManagerTest, CrossFade)
{
    Open();
    am.PlayMusic("Track01");
    EXPECT_EQ(am.m_pCurrentMusic, Music("Track01"));
    EXPECT_TRUE(Playing("Track01"));
    EXPECT_FLOAT_EQ(Vol("Track01"), 0.0f);
    Step(4.0);
    EXPECT_NEAR(Vol("Track01"), 0.8f, 1e-5f);
    Step(1.0);
    EXPECT_NEAR(Vol("Track01"), 0.8f, 1e-5f);  // stays at the target

    am.PlayMusic("Track02");
    EXPECT_EQ(am.m_pCurrentMusic, Music("Track02"));
    EXPECT_TRUE(Music("Track01")->m_bFadingOut && !Music("Track01")->m_bFadingIn);
    struct Point {
        double at;
        float oldVol, newVol;
    } points[] = {{1.0, 0.6f, 0.2f}, {2.0, 0.4f, 0.4f}, {3.0, 0.2f, 0.6f}, {4.0, 0.0f, 0.8f}};
    double t = 0;
    for (const Point& p : points) {
        Step(p.at - t);
        t = p.at;
        EXPECT_NEAR(Vol("Track01"), p.oldVol, 1e-4f) << "at " << p.at;
        EXPECT_NEAR(Vol("Track02"), p.newVol, 1e-4f) << "at " << p.at;
    }
    Step(0.1);  // float steps of 0.02 may leave a last crumb above 0
    EXPECT_FALSE(Playing("Track01"));
    EXPECT_FALSE(Music("Track01")->m_bFadingOut);
    EXPECT_TRUE(Playing("Track02"));
    EXPECT_FALSE(Playing("Relax"));
}

// Naming the current track again changes nothing; taking back a track that is
// still fading out turns it round where it is, without a restart.
TEST_F(AudioManagerTest, CurrentTrackIsNotRestarted)
{
    Open();
    am.PlayMusic("Track01");
    Step(4.0);
    long long pos = Music("Track01")->Stream()->getPosition();
    am.PlayMusic("Track01");
    EXPECT_NEAR(Vol("Track01"), 0.8f, 1e-5f);
    EXPECT_GE(Music("Track01")->Stream()->getPosition(), pos);
    EXPECT_FALSE(Music("Track01")->m_bFadingOut);

    am.PlayMusic("Track02");
    Step(1.0);
    EXPECT_NEAR(Vol("Track01"), 0.6f, 1e-4f);
    pos = Music("Track01")->Stream()->getPosition();
    am.PlayMusic("Track01");
    EXPECT_TRUE(Playing("Track01"));
    EXPECT_NEAR(Vol("Track01"), 0.6f, 1e-4f);  // not back to silence
    EXPECT_GE(Music("Track01")->Stream()->getPosition(), pos);
    Step(1.0);
    EXPECT_NEAR(Vol("Track01"), 0.8f, 1e-4f);
    EXPECT_NEAR(Vol("Track02"), 0.0f, 1e-4f);
    EXPECT_FALSE(Playing("Track02"));
}

// A new music volume is reached through the fade; a new sound volume is used at
// the next play.
TEST_F(AudioManagerTest, VolumeChanges)
{
    Open();
    am.PlayMusic("Relax");
    Step(4.0);
    am.SetMusicVolume(0.3f);
    for (CMusicTrack* t : am.m_MusicTracks)
        EXPECT_FLOAT_EQ(t->m_fVolume, 0.3f);
    Step(1.0);
    EXPECT_NEAR(Vol("Relax"), 0.6f, 1e-4f);
    Step(2.0);
    EXPECT_NEAR(Vol("Relax"), 0.3f, 1e-4f);
    am.SetMusicVolume(0.5f);
    Step(0.5);
    EXPECT_NEAR(Vol("Relax"), 0.4f, 1e-4f);

    am.SetSoundVolume(0.25f);
    EXPECT_FLOAT_EQ(Sound("BtnOver")->m_fVolume, 0.25f);
    am.PlaySound("BtnOver");
    EXPECT_TRUE(Sound("BtnOver")->Effect()->isPlaying());
    EXPECT_FLOAT_EQ(Sound("BtnOver")->Effect()->getVolume(), 0.25f);
    EXPECT_FALSE(Sound("BtnPress")->Effect()->isPlaying());

    // Volumes from a hand-edited ini stay in 0..1; a value that is no number is ignored.
    am.SetSoundVolume(7.0f);
    EXPECT_FLOAT_EQ(am.m_fSoundVolume, 1.0f);
    am.SetMusicVolume(-2.0f);
    EXPECT_FLOAT_EQ(am.m_fMusicVolume, 0.0f);
    am.SetMusicVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(am.m_fMusicVolume, 0.0f);
}

// Names are compared exactly: other letter case or unknown names play nothing.
TEST_F(AudioManagerTest, UnknownNamesAreSilent)
{
    Open();
    am.PlayMusic("Track01");
    const char* names[] = {"btnover", "BTNOVER", "BtnOver ", "Btn", "", "Nothing"};
    for (const char* name : names) {
        am.PlaySound(name);
        am.PlayMusic(name);
    }
    am.PlaySound(nullptr);
    am.PlayMusic(nullptr);
    for (CSoundTrack* t : am.m_SoundTracks)
        EXPECT_FALSE(t->Effect()->isPlaying());
    EXPECT_EQ(am.m_pCurrentMusic, Music("Track01"));
    EXPECT_FALSE(Music("Track01")->m_bFadingOut);
    std::vector<float> out(2000);
    am.m_pDevice->mix(out.data(), 1000);
    for (float v : out)
        ASSERT_EQ(v, 0.0f);  // Track01 is still at volume 0, nothing else plays
}

// Without a device every call returns at once; the adds report success.
TEST_F(AudioManagerTest, SilentWithoutDevice)
{
    EXPECT_TRUE(am.AddMusic("Track01", m_Music.c_str()));
    EXPECT_TRUE(am.AddSound("BtnOver", "data\\sound\\no_such_file.ogg"));
    EXPECT_TRUE(am.AddSound(std::string(300, 'x').c_str(), m_Sound.c_str()));
    EXPECT_TRUE(am.m_SoundTracks.empty() && am.m_MusicTracks.empty());
    am.SetSoundVolume(0.5f);
    am.SetMusicVolume(0.5f);
    EXPECT_FLOAT_EQ(am.m_fSoundVolume, 1.0f);
    EXPECT_FLOAT_EQ(am.m_fMusicVolume, 0.8f);
    am.PlaySound("BtnOver");
    am.PlayMusic("Track01");
    am.Update(0.1f);
    am.Clear();
    EXPECT_EQ(am.m_pCurrentMusic, nullptr);
    EXPECT_EQ(g_LiveTrackCount, m_nTracksBefore);
}

// A name is stored whole or not at all: one that does not fit the name field is
// refused, so it can never be cut into another track's name.
TEST_F(AudioManagerTest, OverLongNamesAreRefused)
{
    Open();
    std::string fits(CTrack::kMaxNameLength, 'a');
    std::string tooLong = fits + "b";
    EXPECT_TRUE(am.AddSound(fits.c_str(), m_Sound.c_str()));
    EXPECT_FALSE(am.AddSound(tooLong.c_str(), m_Sound.c_str()));
    EXPECT_FALSE(am.AddMusic(tooLong.c_str(), m_Music.c_str()));
    EXPECT_FALSE(am.AddSound(nullptr, m_Sound.c_str()));
    EXPECT_EQ(am.m_SoundTracks.size(), 3u);
    EXPECT_EQ(am.m_MusicTracks.size(), 3u);
    am.PlaySound(tooLong.c_str());
    EXPECT_FALSE(am.m_SoundTracks.back()->Effect()->isPlaying());
    am.PlaySound(fits.c_str());
    EXPECT_TRUE(am.m_SoundTracks.back()->Effect()->isPlaying());
    EXPECT_TRUE(LogHas("name is too long"));
}

// Files that can't be played are not registered: a false add and one log line
// naming the sound and the reason.
TEST_F(AudioManagerTest, BadFilesAreNotAdded)
{
    Open();
    std::string bytes = audiotest::ReadBytes(TempFsPath("music.ogg"));
    audiotest::WriteBytes(TempFsPath("text.ogg"), "not a sound");
    audiotest::WriteBytes(TempFsPath("cut.ogg"), bytes.substr(0, 100));
    struct Case {
        const char* name;
        std::string file;
    } cases[] = {{"Missing", TempFile("missing.ogg")}, {"Text", TempFile("text.ogg")}, {"Cut", TempFile("cut.ogg")}};
    for (const Case& c : cases) {
        EXPECT_FALSE(am.AddSound(c.name, c.file.c_str())) << c.name;
        EXPECT_FALSE(am.AddMusic(c.name, c.file.c_str())) << c.name;
        EXPECT_TRUE(LogHas(std::string("Sound ") + c.name + " is not loaded")) << c.name;
        EXPECT_TRUE(LogHas(std::string("Music ") + c.name + " is not loaded")) << c.name;
        am.PlaySound(c.name);
        am.PlayMusic(c.name);
    }
    EXPECT_EQ(am.m_SoundTracks.size(), 2u);
    EXPECT_EQ(am.m_MusicTracks.size(), 3u);
    EXPECT_EQ(am.m_pCurrentMusic, nullptr);
}

// The real default output (SDL's dummy driver in the tests) opens, plays the
// game's own files and closes again.
TEST_F(AudioManagerTest, OpensTheDefaultOutput)
{
    ASSERT_TRUE(am.OpenDevice());
    EXPECT_TRUE(am.AddMusic("Track01", "data\\music\\track01.ogg"));
    EXPECT_TRUE(am.AddSound("BtnOver", "data\\sound\\button_over.ogg"));
    am.PlayMusic("Track01");
    am.PlaySound("BtnOver");
    am.Update(0.1f);
    EXPECT_TRUE(Music("Track01")->Stream()->isPlaying());
}

}  // namespace
