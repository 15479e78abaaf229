// The data generator's modules. Each module is one source file that registers
// itself with REGISTER_GEN; Main.cpp runs every module in name order.
#pragma once

#include <string>

struct GenContext {
    std::string buildDir;  // <build>
    std::string dataDir;   // <build>/data
    // <build>/data/<rel>, creating the folders on the way.
    std::string Out(const std::string& rel) const;
};

typedef bool (*GenFunc)(const GenContext& ctx);

// Writes the whole file at `path`; false (with a line on stderr) when it fails.
bool WriteWholeFile(const std::string& path, const void* data, size_t size);
inline bool WriteWholeFile(const std::string& path, const std::string& text)
{
    return WriteWholeFile(path, text.data(), text.size());
}

struct GenRegistrar {
    GenRegistrar(const char* name, GenFunc fn);
};

#define REGISTER_GEN(name, fn) static GenRegistrar s_genRegistrar_##fn(name, fn)
