#include "gamedata/SaveFile.h"

#include <cerrno>
#include <cstring>
#include <vector>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include "gamedata/GameDataLog.h"

namespace CORVFramework {

CSaveReader::CSaveReader(std::FILE* f) : m_pFile(f), m_nRemaining(0), m_bFailed(f == nullptr) {
    if (!f) return;
    long here = std::ftell(f);
    if (here < 0 || std::fseek(f, 0, SEEK_END) != 0) {
        m_bFailed = true;
        return;
    }
    long end = std::ftell(f);
    if (end < here || std::fseek(f, here, SEEK_SET) != 0) {
        m_bFailed = true;
        return;
    }
    m_nRemaining = (int64_t)end - (int64_t)here;
}

bool CSaveReader::ReadBytes(void* dst, size_t n) {
    if (m_bFailed) return false;
    if ((int64_t)n > m_nRemaining) {
        m_bFailed = true;
        return false;
    }
    if (n == 0) return true;
    if (std::fread(dst, 1, n, m_pFile) != n) {
        m_bFailed = true;
        return false;
    }
    m_nRemaining -= (int64_t)n;
    return true;
}

bool CSaveReader::Skip(size_t n) {
    unsigned char buf[256];
    while (n > 0) {
        size_t part = n < sizeof(buf) ? n : sizeof(buf);
        if (!ReadBytes(buf, part)) return false;
        n -= part;
    }
    return true;
}

bool CSaveReader::ReadU8(uint8_t& v) {
    return ReadBytes(&v, 1);
}

bool CSaveReader::ReadInt32(int32_t& v) {
    unsigned char b[4];
    if (!ReadBytes(b, 4)) return false;
    uint32_t u = (uint32_t)b[0] | ((uint32_t)b[1] << 8) | ((uint32_t)b[2] << 16) | ((uint32_t)b[3] << 24);
    std::memcpy(&v, &u, 4);
    return true;
}

bool CSaveReader::ReadFloat(float& v) {
    int32_t i;
    if (!ReadInt32(i)) return false;
    std::memcpy(&v, &i, 4);
    return true;
}

bool CSaveReader::ReadName(std::string& out, size_t size) {
    std::vector<char> buf(size);
    if (!ReadBytes(buf.data(), size)) return false;
    size_t len = 0;
    while (len < size && buf[len] != 0) ++len;
    out.assign(buf.data(), len);
    return true;
}

bool CSaveReader::ReadText(char* dst, size_t size) {
    if (size == 0) return true;
    if (!ReadBytes(dst, size)) {
        dst[0] = 0;
        return false;
    }
    size_t len = 0;
    while (len < size - 1 && dst[len] != 0) ++len;
    std::memset(dst + len, 0, size - len);
    return true;
}

bool CSaveReader::CanHold(int64_t count, int64_t bytesEach) const {
    if (m_bFailed || count < 0) return false;
    if (count == 0) return true;
    if (bytesEach <= 0) return true;
    return count <= m_nRemaining / bytesEach;
}

CSaveWriter::CSaveWriter(std::FILE* f) : m_pFile(f), m_nWritten(0), m_bFailed(f == nullptr) {}

bool CSaveWriter::WriteBytes(const void* src, size_t n) {
    if (m_bFailed) return false;
    if (n == 0) return true;
    if (std::fwrite(src, 1, n, m_pFile) != n) {
        m_bFailed = true;
        return false;
    }
    m_nWritten += (int64_t)n;
    return true;
}

bool CSaveWriter::WriteU8(uint8_t v) {
    return WriteBytes(&v, 1);
}

bool CSaveWriter::WriteInt32(int32_t v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    unsigned char b[4] = {(unsigned char)(u & 0xFF), (unsigned char)((u >> 8) & 0xFF),
                          (unsigned char)((u >> 16) & 0xFF), (unsigned char)((u >> 24) & 0xFF)};
    return WriteBytes(b, 4);
}

bool CSaveWriter::WriteFloat(float v) {
    int32_t i;
    std::memcpy(&i, &v, 4);
    return WriteInt32(i);
}

bool CSaveWriter::WriteName(const std::string& text, size_t size) {
    if (size == 0) return true;
    std::vector<char> buf(size, 0);
    size_t len = text.size() < size - 1 ? text.size() : size - 1;
    // A zero inside the text ends it, as the reader would see it.
    for (size_t i = 0; i < len; ++i) {
        if (text[i] == 0) break;
        buf[i] = text[i];
    }
    return WriteBytes(buf.data(), size);
}

bool CSaveWriter::WriteText(const char* text, size_t size) {
    size_t len = 0;
    while (len < size && text[len] != 0) ++len;
    return WriteName(std::string(text, len), size);
}

bool CSaveWriter::WriteZeros(size_t n) {
    static const unsigned char zeros[64] = {0};
    while (n > 0) {
        size_t part = n < sizeof(zeros) ? n : sizeof(zeros);
        if (!WriteBytes(zeros, part)) return false;
        n -= part;
    }
    return true;
}

namespace {

// The folder part of a file-system path ("." for a bare name).
std::string FolderOf(const std::string& fsPath) {
    size_t slash = fsPath.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return fsPath.substr(0, slash);
}

// A rename or a new name reaches the disk only with its folder.
void SyncFolder(const std::string& fsPath) {
    int fd = ::open(FolderOf(fsPath).c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Writes everything `body` writes into the open descriptor, flushes and syncs
// it and closes it; false on any failure (the descriptor is closed either way).
bool WriteAndClose(int fd, const std::function<bool(CSaveWriter&)>& body) {
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        ::close(fd);
        return false;
    }
    CSaveWriter writer(f);
    bool ok = body(writer) && !writer.Failed();
    if (ok && std::fflush(f) != 0) ok = false;
    if (ok && ::fsync(fileno(f)) != 0) ok = false;
    if (std::fclose(f) != 0) ok = false;
    return ok;
}

}  // namespace

bool SaveFileAtomically(const std::string& fsPath, const std::function<bool(CSaveWriter&)>& body) {
    if (fsPath.empty()) return false;
    // A name of its own in the same folder: two savers never write into, or
    // rename, each other's half-written file.
    std::string tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 3 && fd < 0; ++attempt) {
        tmp = fsPath + ".tmp-XXXXXX";
        fd = ::mkstemp(&tmp[0]);
        if (fd < 0) return false;
        // Locked at once (a file system without locks saves all the same, and
        // its cleaners take nothing). A cleaner that took the new file in the
        // moment before has unlinked it: then another name.
        (void)::flock(fd, LOCK_EX);
        struct stat made;
        if (::fstat(fd, &made) == 0 && made.st_nlink == 0) {
            ::close(fd);
            fd = -1;
        }
    }
    if (fd < 0) return false;
    // The lock lives on with this second descriptor until the rename is done
    // (without one, it ends when the file is closed).
    const int lockFd = ::dup(fd);
    // The new file keeps the old one's permissions (a new one is readable by all).
    struct stat old;
    ::fchmod(fd, ::stat(fsPath.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
    bool ok = WriteAndClose(fd, body);
    if (ok && std::rename(tmp.c_str(), fsPath.c_str()) != 0) ok = false;
    if (!ok) std::remove(tmp.c_str());
    if (lockFd >= 0) ::close(lockFd);
    if (!ok) return false;
    SyncFolder(fsPath);
    return true;
}

namespace {

// fsPath's file name + ".tmp-" + the six letters or digits that mkstemp puts in.
bool IsTemporaryOf(const std::string& entry, const std::string& leaf) {
    const std::string stem = leaf + ".tmp-";
    if (entry.size() != stem.size() + 6 || entry.compare(0, stem.size(), stem) != 0) return false;
    for (size_t i = stem.size(); i < entry.size(); ++i) {
        const char c = entry[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

}  // namespace

int RemoveLeftTemporaries(const std::string& fsPath, const std::function<void(const std::string&)>& removed) {
    if (fsPath.empty()) return 0;
    const std::string folder = FolderOf(fsPath);
    const size_t slash = fsPath.find_last_of('/');
    const std::string leaf = slash == std::string::npos ? fsPath : fsPath.substr(slash + 1);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(dir))
        if (IsTemporaryOf(e->d_name, leaf)) names.push_back(e->d_name);
    ::closedir(dir);

    int count = 0;
    for (const std::string& name : names) {
        const std::string path = folder + "/" + name;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st;
        // A save that still runs holds its lock: its file stays.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::unlink(path.c_str()) == 0) {
            ++count;
            if (removed) removed(name);
        }
        ::close(fd);
    }
    if (count > 0) SyncFolder(fsPath);
    return count;
}

void RemoveLeftTemporariesLogged(const std::string& gamePath, const std::string& fsPath) {
    const size_t slash = fsPath.find_last_of('/');
    const size_t leafSize = slash == std::string::npos ? fsPath.size() : fsPath.size() - slash - 1;
    RemoveLeftTemporaries(fsPath, [&](const std::string& name) {
        const std::string shown = gamePath + name.substr(leafSize);
        GameDataLog("-WARNING: (%s) was left by a save that was cut off; removed", shown.c_str());
    });
}

std::string KeepCopy(const std::string& fromFsPath, const std::string& stemFsPath) {
    std::FILE* in = std::fopen(fromFsPath.c_str(), "rb");
    if (!in) return std::string();
    std::string name;
    int fd = -1;
    for (int n = 1; n <= kMaxCopies && fd < 0; ++n) {
        name = n == 1 ? stemFsPath : stemFsPath + std::to_string(n);
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        std::fclose(in);
        return std::string();
    }
    bool ok = WriteAndClose(fd, [in](CSaveWriter& w) {
        unsigned char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof(buf), in)) > 0)
            if (!w.WriteBytes(buf, n)) return false;
        return !std::ferror(in);
    });
    std::fclose(in);
    if (!ok) {
        std::remove(name.c_str());
        return std::string();
    }
    SyncFolder(name);
    return name;
}

}  // namespace CORVFramework
