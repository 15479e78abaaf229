// The screenshot check: the pictures the bot saved at each screen's first
// frame, and the log lines it wrote beside each (those since the picture
// before). A picture of one colour shows nothing; a log line of a missing
// resource means a screen drew without one of its pictures, fonts or sounds.
#include <stb_image.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include "tools/bot/Bot.h"

namespace fs = std::filesystem;

namespace bot {

bool IsMissingResourceLine(const std::string& line) {
    return line.find("Resource manager: no ") != std::string::npos || line.find("can't be loaded") != std::string::npos;
}

bool CheckShots(const std::string& folder, std::vector<std::string>& problems) {
    const size_t before = problems.size();
    std::vector<fs::path> pictures;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
        if (e.path().extension() == ".png") pictures.push_back(e.path());
    if (ec || pictures.empty()) {
        problems.push_back(folder + ": no screenshots");
        return false;
    }
    std::sort(pictures.begin(), pictures.end());
    for (const fs::path& png : pictures) {
        const std::string name = png.filename().string();
        std::ifstream file(png, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        int w = 0, h = 0, comp = 0;
        unsigned char* rgba = bytes.empty() ? nullptr
                                            : stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                                    int(bytes.size()), &w, &h, &comp, 4);
        if (!rgba || w <= 0 || h <= 0) {
            problems.push_back(name + ": the picture cannot be read");
        } else {
            const uint32_t* px = reinterpret_cast<const uint32_t*>(rgba);
            const size_t n = size_t(w) * size_t(h);
            if (std::all_of(px, px + n, [&](uint32_t p) { return p == px[0]; }))
                problems.push_back(name + ": the picture is a single colour");
        }
        if (rgba) stbi_image_free(rgba);

        fs::path log = png;
        log.replace_extension(".log");
        std::ifstream in(log);
        if (!in) {
            problems.push_back(name + ": no log lines beside it");
            continue;
        }
        std::string line;
        while (std::getline(in, line))
            if (IsMissingResourceLine(line)) problems.push_back(name + ": " + line);
    }
    return problems.size() == before;
}

}  // namespace bot
