/*
 * Turns a game path into a disk path in stages: it unifies the slashes and refuses absolute forms,
 * reduces the path to a list of components while refusing any ".." that would leave the root, then
 * looks for the result on disk, first as spelled and then ignoring case. The root is one shared
 * string, found on first use and kept until SetGameRoot replaces or clears it. Refusals are
 * reported through hgeLogLine, so mapping also works before an engine object exists.
 */
#include "platform/GamePath.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <vector>
#include "platform/HGEImpl.h"

namespace {

std::string& RootStore()
{
    static std::string root;
    return root;
}

std::string StripSlashes(std::string dir)
{
    // Stopping at one character keeps a lone "/" from becoming an empty root.
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir;
}

std::string FindRoot()
{
    const char* home = std::getenv("CORV_HOME");
    if (home && *home)
        return StripSlashes(home);
    std::vector<char> buf(4096);
    ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n > 0) {
        // readlink doesn't terminate what it writes, so the length has to come from its return
        // value.
        std::string exe(buf.data(), size_t(n));
        size_t slash = exe.rfind('/');
        if (slash != std::string::npos)
            return slash == 0 ? std::string("/") : exe.substr(0, slash);
    }
    return ".";
}

bool Exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// The entry of `dir` whose name equals `name` ignoring ASCII case; the smallest
// such name when there are several, so the choice does not depend on the folder order.
bool FindNoCase(const std::string& dir, const std::string& name, std::string& found)
{
    DIR* d = opendir(dir.c_str());
    if (!d)
        return false;
    bool any = false;
    while (dirent* e = readdir(d)) {
        if (strcasecmp(e->d_name, name.c_str()) != 0)
            continue;
        // With both "Main.res" and "main.res" present, the first wins, since capitals sort before
        // small letters.
        if (!any || found > e->d_name)
            found = e->d_name;
        any = true;
    }
    closedir(d);
    return any;
}

void Refuse(const char* why, const char* path)
{
    std::string line = std::string("Path refused (") + why + "): " + path;
    hgeLogLine(line.c_str());
}

}  // namespace

const std::string& GetGameRoot()
{
    std::string& root = RootStore();
    if (root.empty())
        root = FindRoot();
    return root;
}

void SetGameRoot(const std::string& dir)
{
    // An empty argument clears the store, which makes the next GetGameRoot search again.
    RootStore() = dir.empty() ? std::string() : StripSlashes(dir);
}

bool MapGamePath(const char* path, std::string& out)
{
    out.clear();
    if (!path) {
        Refuse("none given", "");
        return false;
    }
    std::string p(path);
    for (char& c : p)
        if (c == '\\')
            c = '/';
    // Catches "C:\x" and "c:x" alike; a leading backslash has already become a slash by now.
    bool drive = p.size() >= 2 && p[1] == ':' && ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'));
    if (!p.empty() && (p[0] == '/' || drive)) {
        Refuse("absolute", path);
        return false;
    }

    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= p.size()) {
        size_t end = p.find('/', start);
        if (end == std::string::npos)
            end = p.size();
        std::string part = p.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".")
            continue;
        // "data\..\Resource" reduces to {Resource}, while "data\..\..\x" finds the list empty at
        // its second ".." and is refused.
        if (part == "..") {
            if (parts.empty()) {
                Refuse("leaves the game folder", path);
                return false;
            }
            parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }

    const std::string& root = GetGameRoot();
    std::string exact = root;
    for (const std::string& part : parts)
        exact += "/" + part;
    // An empty path, or one such as "data\..", leaves no components and maps to the root itself.
    if (parts.empty() || Exists(exact)) {
        out = exact;
        return true;
    }

    // Case-insensitive fallback, one component at a time; once a component is
    // missing altogether, the rest is kept as given (a file about to be created).
    std::string cur = root;
    bool missing = false;
    for (const std::string& part : parts) {
        std::string name = part;
        if (!missing) {
            if (!Exists(cur + "/" + part)) {
                std::string found;
                if (FindNoCase(cur, part, found))
                    name = found;
                else
                    missing = true;
            }
        }
        cur += "/" + name;
    }
    out = cur;
    return true;
}

std::string GamePath(const char* path)
{
    std::string out;
    MapGamePath(path, out);
    return out;
}
