#include "tools/qvgame/pixel_map.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/qvgame/palette.h"

namespace qvgame {

bool ParsePixelMaps(const std::string& text, const std::string& prefix,
                    const std::string& sourceName, SpriteSet& out, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    int width = 0, height = 0;
    std::map<char, uint8_t> key;
    std::string current;
    Image image;
    int row = 0;
    auto fail = [&](const std::string& why) {
        error = sourceName + ":" + std::to_string(lineNo) + ": " + why;
        return false;
    };
    auto finish = [&]() -> bool {
        if (current.empty()) return true;
        if (row != height)
            return fail("sprite '" + current + "' has " + std::to_string(row) + " rows, expected " +
                        std::to_string(height));
        out[prefix + "." + current] = image;
        current.clear();
        return true;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!current.empty() && row < height) {
            if (int(line.size()) != width)
                return fail("row of " + std::to_string(line.size()) + " characters, expected " +
                            std::to_string(width));
            for (int x = 0; x < width; ++x) {
                auto it = key.find(line[size_t(x)]);
                if (it == key.end())
                    return fail(std::string("unknown colour character '") + line[size_t(x)] + "'");
                image.Set(x, row, it->second);
            }
            ++row;
            continue;
        }
        std::istringstream words(line);
        std::string word;
        if (!(words >> word) || word[0] == '#') continue;
        if (word == "size") {
            if (!(words >> width >> height) || width <= 0 || height <= 0 || width > 256 ||
                height > 256)
                return fail("bad size");
        } else if (word == "colour") {
            std::string ch, name;
            if (!(words >> ch >> name) || ch.size() != 1) return fail("bad colour line");
            auto index = ColourByName(name);
            if (!index) return fail("unknown colour name '" + name + "'");
            key[ch[0]] = *index;
        } else if (word == "sprite") {
            if (!finish()) return false;
            if (width == 0) return fail("sprite before size");
            if (!(words >> current)) return fail("sprite without a name");
            image = Image(width, height);
            row = 0;
        } else {
            return fail("unknown line '" + word + "'");
        }
    }
    return finish();
}

bool LoadPixelMapFolder(const std::string& folder, SpriteSet& out, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".txt")
            files.push_back(entry.path());
    if (ec) {
        error = folder + ": cannot list sprite folder (" + ec.message() + ")";
        return false;
    }
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        if (!in && !in.eof()) {
            error = f.string() + ": cannot read";
            return false;
        }
        if (!ParsePixelMaps(buffer.str(), f.stem().string(), f.string(), out, error)) return false;
    }
    return true;
}

}  // namespace qvgame
