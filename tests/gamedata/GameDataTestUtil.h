// Helpers of the game-data tests: byte-exact fixtures, a folder per test under
// the game root, and the game data's log lines.
#pragma once

#include <gtest/gtest.h>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gamedata/FieldRecords.h"
#include "gamedata/GameData.h"
#include "gamedata/GameDataLog.h"
#include "platform/GamePath.h"
#include "gamedata/SaveFile.h"

namespace gdtest {

// Little-endian fixture bytes, laid out by hand after the file tables.
struct Bytes {
    std::vector<uint8_t> b;
    Bytes& u8(int v) { b.push_back((uint8_t)v); return *this; }
    Bytes& i32(int32_t v) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        for (int i = 0; i < 4; ++i) b.push_back((uint8_t)(u >> (8 * i)));
        return *this;
    }
    Bytes& f32(float v) {
        int32_t i;
        std::memcpy(&i, &v, 4);
        return i32(i);
    }
    // A fixed text field: the text, a zero, then `fill` up to the size.
    Bytes& text(const std::string& s, size_t size, uint8_t fill = 0) {
        size_t start = b.size();
        for (char c : s) b.push_back((uint8_t)c);
        if (b.size() - start < size) b.push_back(0);
        while (b.size() - start < size) b.push_back(fill);
        return *this;
    }
    Bytes& zeros(size_t n) { b.insert(b.end(), n, 0); return *this; }
    Bytes& append(const std::vector<uint8_t>& more) { b.insert(b.end(), more.begin(), more.end()); return *this; }
    size_t size() const { return b.size(); }
};

// A record's bytes as Write lays them out.
inline std::vector<uint8_t> WriteToBytes(const CORVFramework::SFieldRecord& rec) {
    std::FILE* f = std::tmpfile();
    CORVFramework::CSaveWriter w(f);
    EXPECT_TRUE(rec.Write(w));
    std::fflush(f);
    long n = std::ftell(f);
    std::vector<uint8_t> out((size_t)n);
    std::rewind(f);
    EXPECT_EQ(std::fread(out.data(), 1, out.size(), f), out.size());
    std::fclose(f);
    return out;
}

// Reads a record from bytes; the reader's result.
inline bool ReadFromBytes(const std::vector<uint8_t>& bytes, CORVFramework::SFieldRecord& rec) {
    std::FILE* f = std::tmpfile();
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::rewind(f);
    CORVFramework::CSaveReader r(f);
    bool ok = rec.Read(r);
    std::fclose(f);
    return ok;
}

// A folder of the test's own under the game root, with the log lines caught.
class GameDataFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_sRel = std::string("testtmp\\gamedata\\") + info->test_suite_name() + "." + info->name();
        m_sFs = GetGameRoot() + "/testtmp/gamedata/" + info->test_suite_name() + "." + info->name();
        std::filesystem::remove_all(m_sFs);
        std::filesystem::create_directories(m_sFs);
        Log().clear();
        CORVFramework::SetGameDataLogSink(&GameDataFileTest::Catch);
        data.m_sUsersPath = GamePathOf("users.dat");
        data.m_sScoresPath = GamePathOf("scores.dat");
    }
    void TearDown() override {
        CORVFramework::SetGameDataLogSink(nullptr);
        if (!HasFailure()) std::filesystem::remove_all(m_sFs);
    }

    std::string GamePathOf(const std::string& name) const { return m_sRel + "\\" + name; }
    std::string FsPathOf(const std::string& name) const { return m_sFs + "/" + name; }

    void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream out(FsPathOf(name), std::ios::binary | std::ios::trunc);
        out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
    }
    void WriteText(const std::string& name, const std::string& text) {
        std::ofstream out(FsPathOf(name), std::ios::binary | std::ios::trunc);
        out << text;
    }
    std::vector<uint8_t> ReadFile(const std::string& name) const {
        std::ifstream in(FsPathOf(name), std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(FsPathOf(name)); }

    static std::vector<std::string>& Log() {
        static std::vector<std::string> lines;
        return lines;
    }
    // Every line caught so far is a warning in the system's one form.
    static void ExpectOnlyWarnings() {
        for (const std::string& l : Log()) EXPECT_EQ(l.rfind("-WARNING: ", 0), 0u) << l;
    }
    static bool LogHas(const std::string& text) {
        for (const std::string& l : Log())
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

    // Locations 1..stops with `levels` levels each, as the locations file would give them.
    void AddLocations(int stops, int levels) {
        for (int s = 1; s <= stops; ++s) {
            CORVFramework::SLocationRecord* loc = new CORVFramework::SLocationRecord();
            loc->number = s;
            for (int l = 1; l <= levels; ++l) {
                CORVFramework::SLevelRecord* lev = new CORVFramework::SLevelRecord();
                lev->index = l;
                lev->name = "Level " + std::to_string(s) + "." + std::to_string(l);
                loc->levels.push_back(lev);
            }
            data.m_Locations.push_back(loc);
        }
    }

    CORVFramework::CGameData data;

private:
    static void Catch(const std::string& line) { Log().push_back(line); }
    std::string m_sRel, m_sFs;
};

}  // namespace gdtest
