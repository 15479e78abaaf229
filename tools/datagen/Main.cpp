// Data generator: writes the game's generated data into <build>/data.
#include <cstdio>
#include <map>
#include <string>
#include <sys/stat.h>
#include "Gen.h"

namespace {
// A static local is built on first use, so registrars running before main find the map ready.
std::map<std::string, GenFunc>& Modules()
{
    static std::map<std::string, GenFunc> modules;
    return modules;
}

void MakeDirs(const std::string& path)
{
    // For a/b/c.png this makes a, then a/b; the last part is left alone. mkdir results are
    // ignored, so existing directories do no harm.
    for (size_t i = 1; i < path.size(); ++i)
        if (path[i] == '/')
            mkdir(path.substr(0, i).c_str(), 0755);
}
}  // namespace

GenRegistrar::GenRegistrar(const char* name, GenFunc fn)
{
    Modules()[name] = fn;
}

std::string GenContext::Out(const std::string& rel) const
{
    std::string path = dataDir + "/" + rel;
    MakeDirs(path);
    return path;
}

bool WriteWholeFile(const std::string& path, const void* data, size_t size)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f && std::fwrite(data, 1, size, f) == size;
    // fclose comes before ok in the condition, so the file is closed even after a short write.
    ok = f && std::fclose(f) == 0 && ok;
    if (!ok)
        std::fprintf(stderr, "datagen: cannot write %s\n", path.c_str());
    return ok;
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <build-dir>\n", argv[0]);
        return 2;
    }
    GenContext ctx;
    ctx.buildDir = argv[1];
    ctx.dataDir = ctx.buildDir + "/data";
    // The trailing slash makes MakeDirs create data itself.
    MakeDirs(ctx.dataDir + "/");
    int failed = 0;
    // Modules run in name order, and a failed one doesn't stop the rest.
    for (auto& [name, fn] : Modules()) {
        if (!fn(ctx)) {
            std::fprintf(stderr, "datagen: module %s failed\n", name.c_str());
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
