// A folder of the fuzz run's own in the system's temporary folder ($TMPDIR,
// else /tmp), removed with all it holds when the run ends.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace fuzzfolder {

inline std::string Make(const char* kind) {
    static std::string s_Folder;  // made before the exit hook below, so gone after it
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/corv-fuzz-" + kind + "-XXXXXX";
    if (!mkdtemp(&pattern[0])) std::abort();
    s_Folder = pattern;
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(s_Folder, ec);
    });
    return pattern;
}

}  // namespace fuzzfolder
