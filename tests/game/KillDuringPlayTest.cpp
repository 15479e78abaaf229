// The game killed in the middle of play while it saves: a child process runs
// the real game over a folder of its own, through the menus and the map into a
// level that it wins with the mouse; the win saves the players and the high
// scores. The parent sees the save's temporary file appear in the data folder
// and kills the child a random few microseconds later. After every kill the
// player file reads whole, as the save before or as this one, with every
// profile in it, and what killed saves leave behind is gone by the next start.
// CORV_KILL_ROUNDS sets how many kills (a few by default; the long run makes 100).
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>
#include "framework/EntityManager.h"
#include "framework/ScreenEntity.h"
#include "game/PlayScreen.h"
#include "gamedata/FieldRecords.h"
#include "gamedata/GameData.h"
#include "match3/Match3Field.h"
#include "platform/TestControl.h"
#include "support/AppHarness.h"

namespace fs = std::filesystem;
using namespace CORVFramework;
using namespace corvtest;

namespace {


const int kPlayers = 4;
const int kCurrent = 1;       // the profile that plays
const int kFrameCap = 6000;   // a child that has not saved by then is stuck
const int kDefaultRounds = 10;

// What the child tells the parent, in memory both see.
struct SShared {
    std::atomic<int> armed;      // a win is being counted that will raise the stored score
    std::atomic<int> score;      // the running score after the last frame
    std::atomic<int> lastScore;  // and after the frame before
};

std::vector<char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool IsTemporary(const std::string& name) {
    return name.rfind("users.dat.tmp-", 0) == 0 || name.rfind("scores.dat.tmp-", 0) == 0;
}

std::set<std::string> Temporaries(const std::string& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
        if (IsTemporary(e.path().filename().string())) names.insert(e.path().filename().string());
    return names;
}

bool Shown(CScreenEntity* s, const char* name) { return s && s->m_sName == name && s->m_fAlpha >= 1.0f; }

// The child: the game as a player plays it, until it is killed.
[[noreturn]] void PlayUntilKilled(AppHarness& h, SShared* shared) {
    if (!h.Start()) _exit(2);
    hgeTest::SetRenderEvery(8);
    CGameData* data = GetGameData();
    CFieldScreen* clicked = nullptr;
    for (int frame = 0; frame < kFrameCap; ++frame) {
        CScreenEntity* top = h.TopScreen();
        CMatch3Field* board = dynamic_cast<CMatch3Field*>(MainField());
        if (h.Find("DistrLogoScreen") || h.Find("StudioLogoScreen")) {
            h.Key(HGEK_SPACE);
        } else if (Shown(top, "MenuScreen")) {
            h.ClickWidget("1");  // PLAY
            h.Frames(20);
        } else if (Shown(top, "CONT") || Shown(top, "HintScreen")) {
            h.Key(HGEK_ENTER);  // continue the level left in the file; a hint's OK
            h.Frames(20);
        } else if (Shown(top, "MermaidScreen") || Shown(top, "ScoresScreen")) {
            h.Key(HGEK_ESCAPE);
            h.Frames(20);
        } else if (Shown(top, "MapScreen")) {
            h.ClickWidget("PL");
            h.Frames(20);
        } else if (Shown(top, "PlayScreen") && board && board != clicked && board->m_bPlaying &&
                   !board->IsAnimating() && !board->IsOutcomeReported()) {
            h.Click(550, 300);
            clicked = board;
        } else {
            h.Frames(1);
        }
        // Armed once a win is counting a score above the stored one: its save
        // is one the parent can tell from the last.
        CPlayScreen* play = data->m_pPlayScreen;
        SPlayerRecord* p = data->m_pCurrentPlayer;
        shared->lastScore.store(shared->score.load());
        shared->score.store(data->m_Progress.score);
        if (play && p && play->m_nPending == PENDING_TIME_BONUS && data->m_Progress.score > p->score)
            shared->armed.store(1);
    }
    _exit(3);
}

// The players the game starts from: four profiles, the second one current, two
// with saved fields so that a save writes a file of some size.
void WriteStartingFiles(AppHarness& h) {
    CGameData start;
    start.m_sUsersPath = "data\\users.dat";
    start.m_sScoresPath = "data\\scores.dat";
    const char* names[kPlayers] = {"Ada", "Ann", "Bo", "Cy"};
    for (int i = 0; i < kPlayers; ++i) {
        start.AddPlayer(names[i]);
        SPlayerRecord* p = start.m_Players.back();
        p->welcomeShown = 1;
        p->score = 1000 * (i + 1);
        p->reachedStop = p->selectedStop = 1;
        if (i == 0 || i == 3) {
            SBricksRecord* rec = new SBricksRecord;
            rec->name = "BgKelp";
            for (int b = 0; b < 150; ++b) rec->bricks.push_back(SBrickEntry{'A', float(b), 1.0f, 0.5f, 0});
            p->SetField(FIELD_BRICKS, rec);
        }
    }
    start.m_pCurrentPlayer = start.m_Players[kCurrent];
    ASSERT_TRUE(start.SaveUsers());
    start.LoadScores();  // seven empty entries
    ASSERT_TRUE(start.SaveScores());
    start.Clear();
    (void)h;
}

// The player file as a fresh game data reads it, from a copy (a load of the
// file itself would take away what the killed save left, which is the game's to do).
struct SLoaded {
    bool whole = false;
    std::vector<std::string> names;
    std::vector<int> scores, lives, kinds, bricks;
    int current = -1;
};

SLoaded LoadCopy(AppHarness& h) {
    fs::create_directories(h.FsPath("check"));
    std::error_code ec;
    fs::copy_file(h.FsPath("data/users.dat"), h.FsPath("check/users.dat"), fs::copy_options::overwrite_existing, ec);
    SLoaded out;
    CGameData d;
    d.m_sUsersPath = "check\\users.dat";
    out.whole = !ec && d.LoadUsers();
    for (size_t i = 0; i < d.m_Players.size(); ++i) {
        const SPlayerRecord* p = d.m_Players[i];
        out.names.push_back(p->name);
        out.scores.push_back(p->score);
        out.lives.push_back(p->lives);
        out.kinds.push_back(p->fieldKind);
        const SBricksRecord* b = dynamic_cast<const SBricksRecord*>(p->field);
        out.bricks.push_back(b ? int(b->bricks.size()) : -1);
        if (p == d.m_pCurrentPlayer) out.current = int(i);
    }
    d.Clear();
    return out;
}

// How long the game's save after a win (players, then high scores) takes on
// this disk, the median of a few, in microseconds; it only spreads the kills.
int SaveMicroseconds(AppHarness& h) {
    fs::create_directories(h.FsPath("check"));
    CGameData d;
    d.m_sUsersPath = "data\\users.dat";
    d.m_sScoresPath = "data\\scores.dat";
    d.LoadUsers();
    d.LoadScores();
    d.m_sUsersPath = "check\\users.dat";
    d.m_sScoresPath = "check\\scores.dat";
    std::vector<long> took;
    for (int i = 0; i < 5; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        d.SaveUsers();
        d.SaveScores();
        took.push_back(long(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count()));
    }
    d.Clear();
    std::sort(took.begin(), took.end());
    return int(std::min(took[2], 200000L));
}

int Rounds() {
    const char* v = std::getenv("CORV_KILL_ROUNDS");
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : kDefaultRounds;
}

}  // namespace

TEST(KillDuringPlay, PlayerFileIsAlwaysTheOldOrTheNewOneAndNoProfileIsLost) {
    // One stop of many levels: a child killed after its save comes back to the won
    // level (stored with the win), sees it won again and plays the next one, so
    // every round may take a level further; the stop never ends.
    const int rounds = Rounds();
    AppHarness h;
    h.UseFixtureWorld({std::vector<std::string>(size_t(rounds + 3), kOneClickLevel)});
    ASSERT_NO_FATAL_FAILURE(WriteStartingFiles(h));
    const std::string dataFolder = h.FsPath("data");
    const std::vector<char> scores = ReadBytes(h.FsPath("data/scores.dat"));
    ASSERT_EQ(scores.size(), 924u);

    SShared* shared = static_cast<SShared*>(
        mmap(nullptr, sizeof(SShared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(shared, MAP_FAILED);
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, dataFolder.c_str(), IN_CREATE | IN_MOVED_TO), 0);

    // The kill falls anywhere from the first byte to a little after the last (a
    // save of these players here takes about this long), more often early on,
    // where the file's first bytes are written.
    std::mt19937 rng(20261219);
    const float saveUs = float(SaveMicroseconds(h) * 5 / 4 + 50);
    std::uniform_real_distribution<float> spread(0.0f, 1.0f);
    auto delayUs = [&](std::mt19937& g) {
        const float u = spread(g);
        return int(saveUs * u * u);
    };
    int keptOld = 0, tookNew = 0, leftHalf = 0;
    std::set<std::string> leftBefore;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        SLoaded before = LoadCopy(h);
        ASSERT_TRUE(before.whole);
        std::vector<char> oldBytes = ReadBytes(h.FsPath("data/users.dat"));
        shared->armed.store(0);
        shared->score.store(0);
        shared->lastScore.store(0);
        char drain[4096];
        while (read(watch, drain, sizeof drain) > 0) {
        }

        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) PlayUntilKilled(h, shared);

        // The moment: the save's temporary file appears while a win is counted.
        bool caught = false;
        int status = 0;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(3);
        while (!caught && std::chrono::steady_clock::now() < giveUp) {
            pollfd pfd{watch, POLLIN, 0};
            if (poll(&pfd, 1, 100) > 0) {
                alignas(inotify_event) char buf[4096];
                const ssize_t n = read(watch, buf, sizeof buf);
                for (ssize_t at = 0; n > 0 && at < n && !caught;) {
                    const inotify_event* ev = reinterpret_cast<const inotify_event*>(buf + at);
                    const std::string name = ev->len ? ev->name : "";
                    if (name == "users.dat" && (ev->mask & IN_MOVED_TO)) {
                        // A save before the win (the level continued from the file, won
                        // again): what it wrote is the old file of the save to come.
                        before = LoadCopy(h);
                        ASSERT_TRUE(before.whole);
                        oldBytes = ReadBytes(h.FsPath("data/users.dat"));
                    } else if (name.rfind("users.dat.tmp-", 0) == 0 && shared->armed.load()) {
                        usleep(useconds_t(delayUs(rng)));
                        ASSERT_EQ(kill(child, SIGKILL), 0);
                        caught = true;
                    }
                    at += ssize_t(sizeof(inotify_event) + ev->len);
                }
            }
            if (!caught && waitpid(child, &status, WNOHANG) == child) break;
        }
        if (!caught) kill(child, SIGKILL);
        waitpid(child, &status, 0);
        ASSERT_TRUE(caught) << "the child saved a win (exit status " << status << ")";
        ASSERT_TRUE(WIFSIGNALED(status));

        // Old or new, whole, with every profile.
        const std::vector<char> nowBytes = ReadBytes(h.FsPath("data/users.dat"));
        const SLoaded after = LoadCopy(h);
        ASSERT_TRUE(after.whole) << "the file left behind reads whole";
        ASSERT_EQ(after.names, before.names) << "no profile is lost";
        EXPECT_EQ(after.current, kCurrent);
        if (nowBytes == oldBytes) {
            ++keptOld;
        } else {
            ++tookNew;
            // The new save holds exactly the score the child was counting.
            const int s1 = shared->score.load(), s0 = shared->lastScore.load();
            EXPECT_GT(after.scores[kCurrent], before.scores[kCurrent]) << "saves differ: the score grows";
            EXPECT_TRUE(after.scores[kCurrent] == s1 || after.scores[kCurrent] == s1 + (s1 - s0))
                << after.scores[kCurrent] << " saved while counting " << s0 << ", " << s1;
            for (int i = 0; i < kPlayers; ++i) {
                if (i == kCurrent) continue;
                EXPECT_EQ(after.scores[i], before.scores[i]);
                EXPECT_EQ(after.lives[i], before.lives[i]);
                EXPECT_EQ(after.kinds[i], before.kinds[i]);
                EXPECT_EQ(after.bricks[i], before.bricks[i]);
            }
        }
        EXPECT_EQ(ReadBytes(h.FsPath("data/scores.dat")), scores) << "the high scores are the same in every save";

        // What the killed save left is its own; the game's start took away the earlier ones.
        const std::set<std::string> left = Temporaries(dataFolder);
        EXPECT_LE(left.size(), 2u);
        if (!left.empty()) ++leftHalf;
        for (const std::string& name : leftBefore) EXPECT_EQ(left.count(name), 0u) << name << " stayed";
        leftBefore = left;
    }
    std::printf("%d kills: %d kept the old file, %d found the new one in place, %d left a temporary file\n", rounds,
                keptOld, tookNew, leftHalf);

    // The next start of the game removes what the last kill left.
    ASSERT_TRUE(h.Start());
    h.Frames(2);
    EXPECT_TRUE(Temporaries(dataFolder).empty());
    if (!leftBefore.empty()) {
        EXPECT_NE(h.Log().find("was left by a save that was cut off; removed"), std::string::npos);
    }
    h.Stop();
    close(watch);
    munmap(shared, sizeof(SShared));
}
