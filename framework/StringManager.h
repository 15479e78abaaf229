// Holder of the current string table (the texts of one language).
#pragma once

class hgeStringTable;

namespace CORVFramework {

class CStringManager {
public:
    CStringManager();
    ~CStringManager();
    CStringManager(const CStringManager&) = delete;
    CStringManager& operator=(const CStringManager&) = delete;

    // Replaces the current table with the one read from the file (a game path).
    void Load(const char* path);
    // As Load, but a file that cannot be read leaves the current table in
    // place (a missing language must not blank every text); false then.
    bool TryLoad(const char* path);
    // The text of the key; null when no table is loaded or the key is absent.
    const char* GetString(const char* key) const;

    hgeStringTable* m_pTable;  // owned; null = none loaded
};

}  // namespace CORVFramework
