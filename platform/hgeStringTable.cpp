/*
 * Loads a whole text file into memory, parses it once in the constructor and answers lookups from
 * the resulting map. A single pointer moves through the buffer: it passes blanks and comments,
 * cuts a key, then reads a quoted or a bare value. The line counter moves along with it so that
 * log messages can name the place. Both ways out of the constructor release the engine interface
 * taken at its start.
 */
#include "platform/hgeStringTable.h"

#include <cstring>
#include "platform/HGE.h"

namespace {

// A newline is not a blank here, so skipping blanks after '=' stops at the line end and "KEY="
// gets an empty text instead of the next line.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

hgeStringTable::hgeStringTable(const char* filename)
{
    HGE* hge = hgeCreate(HGE_VERSION);
    DWORD size = 0;
    char* data = filename ? static_cast<char*>(hge->Resource_Load(filename, &size)) : nullptr;
    if (!data) {
        hge->System_Log("String table can't be read: %s", filename ? filename : "(null)");
        hge->Release();
        return;
    }
    m_bLoaded = true;

    const char* p = data;
    const char* end = data + size;
    int line = 1;
    // A UTF-8 byte order mark would otherwise become part of the first key.
    if (size >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0)
        p += 3;

    // Stops on the newline, not after it, so that the main loop still counts the line.
    auto skipLine = [&]() {
        while (p < end && *p != '\n')
            p++;
    };

    while (p < end) {
        char c = *p;
        if (c == '\n') { line++; p++; continue; }
        if (IsBlank(c)) { p++; continue; }
        if (c == ';') { skipLine(); continue; }

        // Key up to '='.
        const char* keyStart = p;
        while (p < end && *p != '=' && *p != '\n' && *p != ';')
            p++;
        if (p >= end || *p != '=') {
            hge->System_Log("String table %s, line %d: no '=', line skipped", filename, line);
            skipLine();
            continue;
        }
        const char* keyEnd = p;
        while (keyEnd > keyStart && IsBlank(keyEnd[-1]))
            keyEnd--;
        std::string key(keyStart, keyEnd);
        p++;  // '='
        if (key.empty()) {
            hge->System_Log("String table %s, line %d: empty key, line skipped", filename, line);
            skipLine();
            continue;
        }
        while (p < end && IsBlank(*p))
            p++;

        std::string text;
        if (p < end && *p == '"') {
            // The text may cross lines; the log names the line where the quote opened.
            int startLine = line;
            p++;
            bool closed = false;
            while (p < end) {
                char ch = *p++;
                if (ch == '"') { closed = true; break; }
                if (ch == '\r') continue;
                if (ch == '\n') line++;
                // Other escapes keep their backslash: \t stays as two characters.
                if (ch == '\\' && p < end) {
                    char e = *p;
                    if (e == 'n') { text += '\n'; p++; continue; }
                    if (e == '"' || e == '\\') { text += e; p++; continue; }
                }
                text += ch;
            }
            if (!closed) {
                hge->System_Log("String table %s, line %d: text of %s has no closing quote, skipped",
                                filename, startLine, key.c_str());
                break;
            }
            skipLine();  // anything after the closing quote is a comment
        } else {
            const char* vStart = p;
            while (p < end && *p != '\n' && *p != ';')
                p++;
            const char* vEnd = p;
            while (vEnd > vStart && IsBlank(vEnd[-1]))
                vEnd--;
            text.assign(vStart, vEnd);
            skipLine();
        }
        m_Strings[key] = text;
    }

    hge->Resource_Free(data);
    hge->Release();
}

hgeStringTable::~hgeStringTable() {}

const char* hgeStringTable::GetString(const char* name) const
{
    // The lookup builds a std::string from name, which must not be null.
    if (!name)
        return nullptr;
    auto it = m_Strings.find(name);
    return it == m_Strings.end() ? nullptr : it->second.c_str();
}
