// The high-score table and its file.
#include "GameDataTestUtil.h"

#include <algorithm>

using namespace CORVFramework;
using gdtest::Bytes;

class Scores : public gdtest::GameDataFileTest {
protected:
    void SetTable(std::initializer_list<int> scores) {
        data.ClearScores();
        int i = 0;
        for (int s : scores) {
            SScoreRecord* r = new SScoreRecord();
            r->name = "E" + std::to_string(++i);
            r->score = s;
            data.m_Scores.push_back(r);
        }
    }
    std::vector<int> Table() const {
        std::vector<int> out;
        for (SScoreRecord* r : data.m_Scores) out.push_back(r->score);
        return out;
    }
};

TEST_F(Scores, InsertPlacesTheCurrentPlayersScore) {
    struct Case {
        int score;
        int place;
        std::vector<int> table;
    };
    const Case cases[] = {
        {450, 4, {200, 300, 400, 450, 500, 600, 700}},
        {700, 1, {200, 300, 400, 500, 600, 700, 700}},
        {800, 1, {200, 300, 400, 500, 600, 700, 800}},
        {100, 7, {100, 200, 300, 400, 500, 600, 700}},
        {50, 8, {100, 200, 300, 400, 500, 600, 700}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        data.ClearPlayers();
        data.AddPlayer("Ana");
        data.m_pCurrentPlayer = data.m_Players[0];
        data.m_pCurrentPlayer->score = c.score;
        SetTable({100, 200, 300, 400, 500, 600, 700});
        EXPECT_EQ(data.InsertScore(), c.place);
        EXPECT_EQ(Table(), c.table);
    }
    // An equal score goes above the one it equals.
    SetTable({100, 200, 300, 400, 500, 600, 700});
    data.m_pCurrentPlayer->score = 700;
    data.InsertScore();
    EXPECT_EQ(data.m_Scores[6]->name, "Ana");
    EXPECT_EQ(data.m_Scores[5]->name, "E7");

    data.ClearScores();
    data.LoadScores();  // no file: seven empty entries
    data.m_pCurrentPlayer->score = 0;
    EXPECT_EQ(data.InsertScore(), 1);
    EXPECT_EQ(data.m_Scores[6]->name, "Ana");
    EXPECT_EQ(data.m_Scores[0]->name, "- empty -");

    data.m_pCurrentPlayer = nullptr;
    std::vector<int> before = Table();
    EXPECT_EQ(data.InsertScore(), -1);
    EXPECT_EQ(Table(), before);
}

TEST_F(Scores, FileRoundTrip) {
    EXPECT_FALSE(data.LoadScores());
    ASSERT_EQ(data.m_Scores.size(), 7u);
    ASSERT_TRUE(data.SaveScores());
    Bytes empty;
    for (int i = 0; i < 7; ++i) empty.text("- empty -", 128).i32(0);
    EXPECT_EQ(ReadFile("scores.dat"), empty.b);

    SetTable({1, 2, 3, 4, 5, 6, 70000});
    data.m_Scores[6]->name = std::string(200, 'w');
    ASSERT_TRUE(data.SaveScores());
    std::vector<uint8_t> bytes = ReadFile("scores.dat");
    ASSERT_EQ(bytes.size(), 924u);
    EXPECT_EQ(bytes[6 * 132 + 127], 0);  // the long name is cut and terminated

    CGameData again;
    again.m_sScoresPath = data.m_sScoresPath;
    ASSERT_TRUE(again.LoadScores());
    ASSERT_EQ(again.m_Scores.size(), 7u);
    EXPECT_EQ(again.m_Scores[0]->name, "E1");
    EXPECT_EQ(again.m_Scores[6]->score, 70000);
    EXPECT_EQ(again.m_Scores[6]->name, std::string(127, 'w'));
}

TEST_F(Scores, ShortFileFillsTheRestWithEmptyEntries) {
    Bytes file;
    file.text("Ana", 128).i32(10).text("Bo", 128).i32(20).text("Cy", 128).i32(30);
    for (size_t cut : {size_t(0), size_t(60), size_t(132 * 2 + 130), size_t(132 * 3)}) {
        SCOPED_TRACE(cut);
        Bytes part = file;
        part.b.resize(cut);
        WriteFile("scores.dat", part.b);
        Log().clear();
        EXPECT_FALSE(data.LoadScores());
        ExpectOnlyWarnings();
        ASSERT_EQ(data.m_Scores.size(), 7u);
        // The table stays lowest first: the empty entries below the ones read whole.
        const size_t empty = 7 - cut / 132;
        for (size_t i = 0; i < 7; ++i) {
            if (i >= empty) {
                EXPECT_EQ(data.m_Scores[i]->score, (int)(10 * (i - empty + 1)));
            } else {
                EXPECT_EQ(data.m_Scores[i]->name, "- empty -");
                EXPECT_EQ(data.m_Scores[i]->score, 0);
            }
        }
        // A new score then pushes out an empty entry, never one read from the file.
        data.ClearPlayers();
        data.AddPlayer("Dee");
        data.m_pCurrentPlayer = data.m_Players[0];
        data.m_pCurrentPlayer->score = 5;
        data.InsertScore();
        const std::vector<int> after = Table();
        EXPECT_TRUE(std::is_sorted(after.begin(), after.end()));
        int real = 0;
        for (SScoreRecord* r : data.m_Scores) real += r->name != "- empty -";
        EXPECT_EQ(real, (int)(cut / 132) + 1);
    }
    // An unterminated name stops at the end of its field.
    Bytes full;
    full.text(std::string(128, 'z'), 128);
    full.i32(5);
    for (int i = 0; i < 6; ++i) full.text("x", 128).i32(6 + i);
    WriteFile("scores.dat", full.b);
    EXPECT_TRUE(data.LoadScores());
    EXPECT_EQ(data.m_Scores[0]->name, std::string(128, 'z'));
    EXPECT_EQ(data.m_Scores[0]->score, 5);
}
