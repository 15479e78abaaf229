// The ini file: Windows-profile style ([SECTION], key=value), names compared
// without case, numbers read and written the same in every locale. Each change
// is written at once (a temporary file renamed over the old one).
#include "platform/HGEImpl.h"

// Plain bytes in, plain bytes out: the file's text is taken as it is.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <climits>
#include <cstring>
#include "platform/GamePath.h"

// An ini file bigger than this is not a settings file: it is ignored.
#define HGE_MAX_INI_SIZE (1u << 20)

struct HGEImpl::IniCache {
    std::string path;  // mapped path
    bool stamped = false;
    struct timespec mtime = {};
    off_t size = -1;
    CSimpleIniA data{false, false, false};
};

HGEImpl::HGEImpl() {}

HGEImpl::~HGEImpl()
{
    textures.clear();
    if (log)
        std::fclose(log);
}

void HGEImpl::ResetIni()
{
    ini.reset();
}

namespace {

bool Stamp(const std::string& path, struct timespec& mtime, off_t& size)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return false;
    mtime = st.st_mtim;
    size = st.st_size;
    return true;
}

}  // namespace

HGEImpl::IniCache* HGEImpl::LoadIni()
{
    if (iniFile.empty())
        return nullptr;
    if (!ini) {
        std::string mapped;
        if (!MapGamePath(hgeProgramFile(iniFile).c_str(), mapped))
            return nullptr;
        ini = std::make_unique<IniCache>();
        ini->path = mapped;
        ini->data.SetSpaces(false);
    }
    IniCache& c = *ini;
    struct timespec mtime = {};
    off_t size = -1;
    bool exists = Stamp(c.path, mtime, size);
    if (c.stamped && exists && mtime.tv_sec == c.mtime.tv_sec && mtime.tv_nsec == c.mtime.tv_nsec &&
        size == c.size)
        return &c;
    if (!exists) {
        if (c.stamped || c.size != -1) {
            c.data.Reset();
            c.stamped = false;
            c.size = -1;
        }
        return &c;
    }
    // (Re)read the file: it is new or changed on disk.
    c.data.Reset();
    c.stamped = true;
    c.mtime = mtime;
    c.size = size;
    if (size_t(size) > HGE_MAX_INI_SIZE) {
        std::string line = "Ini file is too big, using defaults: " + iniFile;
        Log(line.c_str());
        return &c;
    }
    FILE* f = std::fopen(c.path.c_str(), "rb");
    if (!f)
        return &c;
    std::string text(size_t(size), '\0');
    size_t got = std::fread(&text[0], 1, text.size(), f);
    std::fclose(f);
    text.resize(got);
    if (c.data.LoadData(text) < 0) {
        c.data.Reset();
        std::string line = "Ini file can't be read, using defaults: " + iniFile;
        Log(line.c_str());
    }
    return &c;
}

bool HGEImpl::SaveIni()
{
    if (!ini)
        return false;
    IniCache& c = *ini;
    std::string text;
    if (c.data.Save(text) < 0)
        return false;
    std::string tmp = c.path + ".tmp" + std::to_string(getpid());
    FILE* f = std::fopen(tmp.c_str(), "wb");
    bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if (f)
        ok = (std::fclose(f) == 0) && ok;
    if (ok)
        ok = std::rename(tmp.c_str(), c.path.c_str()) == 0;
    if (!ok) {
        std::remove(tmp.c_str());
        std::string line = "Can't write the ini file: " + iniFile + " (" + std::strerror(errno) + ")";
        Log(line.c_str());
        return false;
    }
    c.stamped = Stamp(c.path, c.mtime, c.size);
    return true;
}

namespace {

// The value of a key, without one pair of surrounding quotes (as the Windows
// profile calls read them); false when there is no ini file or no such key.
bool Lookup(HGEImpl& impl, const char* section, const char* name, std::string& out)
{
    HGEImpl::IniCache* c = impl.LoadIni();
    if (!c || !section || !name)
        return false;
    const char* v = c->data.GetValue(section, name, nullptr);
    if (!v)
        return false;
    out = v;
    if (out.size() >= 2 && out.front() == '"' && out.back() == '"')
        out = out.substr(1, out.size() - 2);
    return true;
}

// Where a number starts: after leading blanks and one '+'.
const char* NumberStart(const std::string& v)
{
    const char* p = v.c_str();
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p == '+')
        ++p;
    return p;
}

}  // namespace

void HGE::Ini_SetInt(const char* section, const char* name, int value)
{
    Ini_SetString(section, name, std::to_string(value).c_str());
}

int HGE::Ini_GetInt(const char* section, const char* name, int def_val)
{
    std::string v;
    if (!Lookup(*m_pImpl, section, name, v))
        return def_val;
    const char* p = NumberStart(v);
    long long n = 0;
    auto res = std::from_chars(p, v.c_str() + v.size(), n);
    if (res.ptr == p)
        return def_val;  // not a number
    if (res.ec == std::errc::result_out_of_range)
        n = (*p == '-') ? INT_MIN : INT_MAX;
    return int(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, n)));
}

void HGE::Ini_SetFloat(const char* section, const char* name, float value)
{
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf - 1, value);
    *res.ptr = 0;
    Ini_SetString(section, name, buf);
}

float HGE::Ini_GetFloat(const char* section, const char* name, float def_val)
{
    std::string v;
    if (!Lookup(*m_pImpl, section, name, v))
        return def_val;
    const char* p = NumberStart(v);
    float f = 0;
    auto res = std::from_chars(p, v.c_str() + v.size(), f);
    if (res.ptr == p || res.ec != std::errc() || !std::isfinite(f))
        return def_val;
    return f;
}

void HGE::Ini_SetString(const char* section, const char* name, const char* value)
{
    if (!section || !name || !*section || !*name)
        return;
    HGEImpl::IniCache* c = m_pImpl->LoadIni();
    if (!c) {
        if (!m_pImpl->iniFile.empty())
            System_Log("Ini file refused: %s", m_pImpl->iniFile.c_str());
        return;
    }
    // Keys and values are single lines.
    std::string v = value ? value : "";
    for (char& ch : v)
        if (ch == '\n' || ch == '\r')
            ch = ' ';
    c->data.SetValue(section, name, v.c_str());
    m_pImpl->SaveIni();
}

const char* HGE::Ini_GetString(const char* section, const char* name, const char* def_val)
{
    // def_val may be our own previous result: copy it before the buffer changes.
    std::string def = def_val ? def_val : "";
    std::string v;
    if (!Lookup(*m_pImpl, section, name, v)) {
        if (!def_val)
            return nullptr;
        v = def;
    }
    m_pImpl->iniValue = v;
    return m_pImpl->iniValue.c_str();
}
