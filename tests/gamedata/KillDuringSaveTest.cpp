// The player file survives the game being killed while it saves: a child
// process writes the players over and over and is killed at random moments;
// every time the file left behind reads whole, as one save or the next,
// with every player in it, and the next load removes the temporary file that
// the killed save left.
#include "GameDataTestUtil.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <random>

using namespace CORVFramework;

namespace {

class KillDuringSave : public gdtest::GameDataFileTest {};

const int kPlayers = 4;
const int kBricksKind = 4;  // the saved-field kind of a bricks field

// Every player's score and lives carry the save's generation; a bricks field
// rides along so that a save takes more than one write.
void Stamp(CGameData& data, int generation) {
    for (SPlayerRecord* p : data.m_Players) {
        p->score = generation;
        p->lives = generation % 7;
    }
}

}  // namespace

TEST_F(KillDuringSave, PlayerFileIsAlwaysTheOldOrTheNewOne) {
    for (int i = 0; i < kPlayers; ++i) {
        data.AddPlayer("Player " + std::to_string(i));
        SBricksRecord* rec = new SBricksRecord;
        rec->name = "BgReef";
        for (int b = 0; b < 200; ++b) rec->bricks.push_back(SBrickEntry{'A', float(b), 1.0f, 0.5f, 0});
        data.m_Players.back()->SetField(kBricksKind, rec);
    }
    data.m_pCurrentPlayer = data.m_Players[2];
    Stamp(data, 0);
    ASSERT_TRUE(data.SaveUsers());

    std::mt19937 rng(20261219);
    std::uniform_int_distribution<int> delayUs(0, 25000);
    int lastSeen = 0;
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves until killed, each one a generation further.
            for (int g = lastSeen + 1;; ++g) {
                Stamp(data, g);
                data.SaveUsers();
            }
        }
        usleep(useconds_t(delayUs(rng)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        CGameData reread;
        reread.m_sUsersPath = data.m_sUsersPath;
        ASSERT_TRUE(reread.LoadUsers()) << "the file left behind reads whole";
        ASSERT_EQ(int(reread.m_Players.size()), kPlayers) << "no player is lost";
        const int generation = reread.m_Players[0]->score;
        for (int i = 0; i < kPlayers; ++i) {
            const SPlayerRecord* p = reread.m_Players[i];
            EXPECT_EQ(p->name, "Player " + std::to_string(i));
            EXPECT_EQ(p->score, generation) << "one save, not a mix of two";
            EXPECT_EQ(p->lives, generation % 7);
            ASSERT_EQ(p->fieldKind, kBricksKind);
            ASSERT_NE(dynamic_cast<SBricksRecord*>(p->field), nullptr);
            EXPECT_EQ(static_cast<SBricksRecord*>(p->field)->bricks.size(), 200u);
        }
        ASSERT_NE(reread.m_pCurrentPlayer, nullptr);
        EXPECT_EQ(reread.m_pCurrentPlayer->name, "Player 2");
        EXPECT_GE(generation, lastSeen) << "never an older save than one already read";
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(FsPathOf("")), {}), 1)
            << "the load took away what the killed save left";
        lastSeen = generation;
    }
    EXPECT_GT(lastSeen, 0) << "the children got to save at all";
    ExpectOnlyWarnings();
}
