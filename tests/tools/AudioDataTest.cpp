// The generated sounds and music: every file the game registers is there and
// decodes; sounds are short and start and end at rest (no clicks); the music
// tracks are loops of 40 to 90 seconds whose end runs smoothly into their start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>
#include "support/AudioTestFiles.h"

namespace {

const std::string kData = std::string(CORV_BUILD_DIR) + "/data/";

const char* const kSounds[] = {
    "button_over", "button_press", "life_lost", "level_complete", "score_counter", "lock_open",
    "stone_dead", "item_select", "item_mismatch", "item_dead", "magic_activate", "magic_use",
    "magic_fill", "field_open", "field_close", "chest_open", "artefact_find", "artefact_inposition",
    "life_find", "life_inposition", "puzzle_find", "puzzle_inposition", "jewel_find", "jewel_inposition",
    "fish_find", "crab_walk", "crab_scratch", "crab_voice_1", "crab_voice_2", "crab_voice_3",
    "crab_blink", "crab_look", "blink"};

float Peak(const std::vector<float>& v)
{
    float m = 0;
    for (float x : v)
        m = std::max(m, std::fabs(x));
    return m;
}

TEST(AudioDataTest, SoundsAreShortAndClickFree)
{
    ASSERT_EQ(sizeof kSounds / sizeof kSounds[0], 33u);
    int underOneSecond = 0;
    for (const char* name : kSounds) {
        int channels = 0, rate = 0;
        std::vector<float> w = audiotest::DecodeOgg(kData + "sound/" + name + ".ogg", &channels, &rate);
        ASSERT_FALSE(w.empty()) << name;
        EXPECT_EQ(channels, 1) << name;
        EXPECT_EQ(rate, 44100) << name;
        double seconds = double(w.size()) / rate;
        EXPECT_GT(seconds, 0.03) << name;
        EXPECT_LT(seconds, 2.0) << name;
        underOneSecond += seconds < 1.0;
        float peak = Peak(w);
        EXPECT_GT(peak, 0.2f) << name;
        EXPECT_LT(peak, 0.95f) << name;
        // Each end starts from / comes back to rest: no step out of or into silence.
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_LT(std::fabs(w[i]), 0.01f) << name << " start " << i;
            EXPECT_LT(std::fabs(w[w.size() - 1 - i]), 0.01f) << name << " end " << i;
        }
    }
    EXPECT_GE(underOneSecond, 28);
}

TEST(AudioDataTest, MusicLoopsJoinSmoothly)
{
    const char* tracks[] = {"track01", "track02", "track03", "track04"};
    double unrest[4];
    for (int t = 0; t < 4; ++t) {
        int channels = 0, rate = 0;
        std::vector<float> w = audiotest::DecodeOgg(kData + "music/" + tracks[t] + ".ogg", &channels, &rate);
        ASSERT_EQ(channels, 2) << tracks[t];
        ASSERT_GT(rate, 0);
        size_t frames = w.size() / 2;
        double seconds = double(frames) / rate;
        EXPECT_GE(seconds, 40.0) << tracks[t];
        EXPECT_LE(seconds, 90.0) << tracks[t];
        float peak = Peak(w);
        EXPECT_GT(peak, 0.3f) << tracks[t];
        EXPECT_LT(peak, 0.95f) << tracks[t];

        // Sample-to-sample steps: the one across the join is no larger than the
        // ordinary ones (a seam would stand out far above them).
        std::vector<float> steps;
        for (size_t i = 1; i < frames; ++i)
            for (int c = 0; c < 2; ++c)
                steps.push_back(std::fabs(w[2 * i + c] - w[2 * (i - 1) + c]));
        std::nth_element(steps.begin(), steps.begin() + long(steps.size() * 999 / 1000), steps.end());
        float typical = steps[steps.size() * 999 / 1000];
        for (int c = 0; c < 2; ++c) {
            float seam = std::fabs(w[size_t(c)] - w[2 * (frames - 1) + size_t(c)]);
            EXPECT_LE(seam, typical) << tracks[t] << " channel " << c;
        }
        // Unrest: how much the loudness moves from one 50 ms to the next
        // (struck notes, bubbles, beating), relative to the mean loudness.
        size_t win = size_t(rate) / 20;
        std::vector<double> level;
        for (size_t a = 0; a + win <= frames; a += win) {
            double sq = 0;
            for (size_t k = 2 * a; k < 2 * (a + win); ++k)
                sq += double(w[k]) * w[k];
            level.push_back(std::sqrt(sq / double(2 * win)));
        }
        double moved = 0, mean = 0;
        for (size_t k = 0; k < level.size(); ++k) {
            mean += level[k];
            if (k)
                moved += std::fabs(level[k] - level[k - 1]);
        }
        unrest[t] = moved / mean;
    }
    // "Relax" (track04) is the calmest.
    for (int t = 0; t < 3; ++t)
        EXPECT_LT(unrest[3], unrest[t] * 0.85) << tracks[t];
}

}  // namespace
