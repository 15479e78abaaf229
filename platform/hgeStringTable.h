// String table: a text file of KEY="text" entries; \n, \" and \\ escapes inside
// the quotes, ';' starts a comment outside them. An unreadable file gives an empty table.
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

private:
    std::map<std::string, std::string> m_Strings;
};
