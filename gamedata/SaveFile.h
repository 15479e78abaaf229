// Byte-level access to the save files: little-endian, unaligned fields, fixed
// zero-terminated name fields. The reader knows how many bytes are left, so a
// count read from the file can be checked before anything is allocated from it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace CORVFramework {

class CSaveReader {
public:
    // Reads `f` from its current position to its end (the file stays open and owned by the caller).
    explicit CSaveReader(std::FILE* f);

    bool ReadBytes(void* dst, size_t n);
    bool ReadU8(uint8_t& v);
    bool ReadInt32(int32_t& v);
    bool ReadFloat(float& v);
    // A fixed text field of `size` bytes: the text stops at the first zero or the field's end.
    bool ReadName(std::string& out, size_t size);
    // The same into a char array of `size` bytes, always zero-terminated (at most size-1 characters).
    bool ReadText(char* dst, size_t size);
    bool Skip(size_t n);

    // Bytes left before the end of the file.
    int64_t Remaining() const { return m_nRemaining; }
    // True when `count` entries of at least `bytesEach` bytes can still be in the file.
    bool CanHold(int64_t count, int64_t bytesEach) const;
    // True once any read came up short; every later read fails too.
    bool Failed() const { return m_bFailed; }

private:
    std::FILE* m_pFile;
    int64_t m_nRemaining;
    bool m_bFailed;
};

class CSaveWriter {
public:
    explicit CSaveWriter(std::FILE* f);

    bool WriteBytes(const void* src, size_t n);
    bool WriteU8(uint8_t v);
    bool WriteInt32(int32_t v);
    bool WriteFloat(float v);
    // `text` cut to size-1 bytes, zero-terminated, the rest of the field zero-filled.
    bool WriteName(const std::string& text, size_t size);
    // A char array field: its text up to the first zero, written as WriteName does.
    bool WriteText(const char* text, size_t size);
    bool WriteZeros(size_t n);

    bool Failed() const { return m_bFailed; }
    int64_t Written() const { return m_nWritten; }

private:
    std::FILE* m_pFile;
    int64_t m_nWritten;
    bool m_bFailed;
};

// Writes a file safely: `body` writes into a temporary file of a unique name
// beside `fsPath`; only when every write, the flush, the sync and the close
// succeeded is it renamed over `fsPath`, and the folder is synced so the new
// name is on disk too. On any failure the temporary file is removed, the old
// file is left as it was and false is returned. `fsPath` is a file-system path.
// The temporary file stays locked (flock) from its creation to its rename, so
// that RemoveLeftTemporaries never takes a save that is still running.
bool SaveFileAtomically(const std::string& fsPath, const std::function<bool(CSaveWriter&)>& body);

// Removes the temporary files that saves of `fsPath` cut off midway (a killed
// or crashed program) left beside it: only regular files whose name is exactly
// fsPath's name + ".tmp-" + six letters or digits, and only when no running
// save holds them. `removed` hears the name of each file removed (the file
// name alone); returns how many were removed.
int RemoveLeftTemporaries(const std::string& fsPath, const std::function<void(const std::string&)>& removed);
// The same with a log line for each file removed, named beside `gamePath` (the
// game's own name of the file, for the log).
void RemoveLeftTemporariesLogged(const std::string& gamePath, const std::string& fsPath);

// Copies a file byte for byte under the first free name of `stemFsPath`,
// `stemFsPath` + "2", + "3" ... (an earlier copy is never overwritten). Returns
// the name taken, or "" when the file cannot be read or no copy can be made.
std::string KeepCopy(const std::string& fromFsPath, const std::string& stemFsPath);
const int kMaxCopies = 999;

}  // namespace CORVFramework
