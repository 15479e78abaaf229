// String table: a text file of KEY="text" entries; \n, \" and \\ escapes inside
// the quotes, ';' starts a comment outside them. An unreadable file gives an empty table.
// Keys are exact (case-sensitive); a key given twice keeps its last text. A text
// may run over several lines. A broken line (no '=', no closing quote) is logged
// and skipped.
#pragma once

#include <map>
#include <string>

class hgeStringTable {
public:
    explicit hgeStringTable(const char* filename);
    ~hgeStringTable();

    // Null when the key is absent.
    const char* GetString(const char* name) const;
    size_t Count() const { return m_Strings.size(); }
    // False when the file could not be read.
    bool IsLoaded() const { return m_bLoaded; }

private:
    std::map<std::string, std::string> m_Strings;
    bool m_bLoaded = false;
};
