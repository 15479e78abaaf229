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

struct GenRegistrar {
    GenRegistrar(const char* name, GenFunc fn);
};

#define REGISTER_GEN(name, fn) static GenRegistrar s_genRegistrar_##fn(name, fn)
