#include "tools/qvgame/contact_sheet.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <vector>

#include "gfx/dd.h"
#include "gfx/surface_lock.h"
#include "platform/file_io.h"
#include "platform/file_path.h"
#include "platform/text_encoding.h"
#include "platform/video/video.h"
#include "tools/qvgame/image.h"
#include "tools/qvgame/palette.h"

namespace fs = std::filesystem;

namespace qvgame {
namespace {

constexpr int kSheetWidth = 1600;
constexpr int kGap = 12;
constexpr int kLabel = 12;

struct Tile {
    std::string file;  // program path (backslashes)
    int width = 0, height = 0;
    std::vector<uint32_t> argb;  // 0xFF000000 set for opaque pixels
};

bool LoadTile(const std::string& file, Tile& tile) {
    DDSURFACEDATA sd;
    if (DDCreateSurfaceFromFile(&sd, file, 1, 32, 1, 1, 0, 0, 0, 0, 0) != DDCSF_OK) return false;
    cSurfaceLock lock;
    if (!lock.Lock(&sd)) return false;
    tile.file = file;
    tile.width = lock.Width();
    tile.height = lock.Height();
    tile.argb.resize(size_t(tile.width) * size_t(tile.height));
    for (int y = 0; y < tile.height; ++y)
        for (int x = 0; x < tile.width; ++x) {
            uint32_t p = lock.Get(x, y) & 0xFFFFFF;
            tile.argb[size_t(y) * size_t(tile.width) + size_t(x)] =
                p == (dwDDTransmit & 0xFFFFFF) ? p : (p | 0xFF000000u);
        }
    lock.Unlock();
    DDReleaseSurface(&sd);
    return true;
}

std::vector<std::string> SheetFiles() {
    std::vector<std::string> files;
    std::set<std::string> seen;
    auto add = [&](const std::string& f) {
        if (!f.empty() && f != DD_NOFILE && seen.insert(f).second && platform::FileExists(f))
            files.push_back(f);
    };
    for (int i = 0; i < FIXED_SURFACE_COUNT; ++i) add(SurfaceFileTable[i].szFile);
    for (const char* folder :
         {"bmp/back", "bmp/picture", "bmp/effect", "bmp/sword", "bmp/chara_sp"}) {
        std::vector<std::string> found;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder, ec))
            if (e.path().extension() == ".bmp")
                found.push_back(std::string(folder) + "/" + e.path().filename().string());
        std::sort(found.begin(), found.end());
        for (std::string f : found) {
            std::replace(f.begin(), f.end(), '/', '\\');
            add(platform::FileSystemNameToCp932(f));
        }
    }
    return files;
}

void PutLe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

std::vector<uint8_t> EncodeBmp24(const std::vector<uint32_t>& argb, int w, int h) {
    const uint32_t stride = (uint32_t(w) * 3 + 3) & ~3u;
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    PutLe(out, 54 + stride * uint32_t(h), 4);
    PutLe(out, 0, 4);
    PutLe(out, 54, 4);
    PutLe(out, 40, 4);
    PutLe(out, uint32_t(w), 4);
    PutLe(out, uint32_t(h), 4);
    PutLe(out, 1, 2);
    PutLe(out, 24, 2);
    for (int i = 0; i < 6; ++i) PutLe(out, 0, 4);
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            uint32_t p = argb[size_t(y) * size_t(w) + size_t(x)];
            out.push_back(uint8_t(p));
            out.push_back(uint8_t(p >> 8));
            out.push_back(uint8_t(p >> 16));
        }
        for (uint32_t k = uint32_t(w) * 3; k < stride; ++k) out.push_back(0);
    }
    return out;
}

}  // namespace

bool WriteContactSheet(const std::string& gameDir, const std::string& outPath, std::string& error) {
    const fs::path out = fs::absolute(outPath);
    std::error_code ec;
    fs::current_path(gameDir, ec);
    if (ec) {
        error = gameDir + ": " + ec.message();
        return false;
    }
    // Every game has its palette: a folder without one is no game, whatever else it holds.
    const char* const palette = "bmp\\plt\\Palette.bmp";
    if (const std::string problem = platform::FileReadProblem(platform::ResolvePath(palette));
        !problem.empty()) {
        error = gameDir + ": not a game folder: bmp/plt/Palette.bmp: " + problem;
        return false;
    }
    platform::video::SetHeadless(true);
    if (!DDInit(0, 640, 480, 32, 0, 1, 1, 60, 0, FixedSurface, SurfaceFileTable,
                FIXED_SURFACE_COUNT)) {
        error = "the drawing layer did not start";
        return false;
    }
    if (!DDLoadPaletteFromFile(PaletteTable, palette) || DDSetTransmitFromFile(palette) != 1) {
        error = gameDir + ": bmp/plt/Palette.bmp does not load as the game's palette";
        DDRelease();
        return false;
    }
    std::vector<Tile> tiles;
    for (const std::string& file : SheetFiles()) {
        Tile t;
        if (!LoadTile(file, t)) {
            error = platform::Cp932ToUtf8(file) + ": the drawing layer cannot load it";
            DDRelease();
            return false;
        }
        tiles.push_back(std::move(t));
    }
    DDRelease();

    // Shelf layout, tallest first.
    std::vector<size_t> order(tiles.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return tiles[a].height > tiles[b].height; });
    struct Place {
        size_t tile;
        int x, y;
    };
    std::vector<Place> places;
    int x = kGap, y = kGap, shelf = 0;
    for (size_t i : order) {
        const Tile& t = tiles[i];
        const int w = std::max(t.width, TextWidth(platform::Cp932ToUtf8(t.file)));
        if (x + w + kGap > kSheetWidth && x > kGap) {
            x = kGap;
            y += shelf + kLabel + kGap;
            shelf = 0;
        }
        places.push_back({i, x, y});
        x += w + kGap;
        shelf = std::max(shelf, t.height);
    }
    const int height = y + shelf + kLabel + kGap;
    std::vector<uint32_t> sheet(size_t(kSheetWidth) * size_t(height), 0x404048);
    const Palette& pal = GamePalette();
    for (const Place& p : places) {
        const Tile& t = tiles[p.tile];
        for (int j = 0; j < t.height; ++j)
            for (int i = 0; i < t.width; ++i) {
                uint32_t c = t.argb[size_t(j) * size_t(t.width) + size_t(i)];
                if (!(c & 0xFF000000u))
                    c = ((i / 8 + j / 8) & 1) ? 0x9898A0 : 0x787880;  // transparent
                sheet[size_t(p.y + kLabel + j) * kSheetWidth + size_t(p.x + i)] = c & 0xFFFFFF;
            }
        const std::string label = platform::Cp932ToUtf8(t.file);
        Image text(TextWidth(label) + 1, 8);
        DrawText(text, 0, 0, label, kText);
        for (int j = 0; j < text.height; ++j)
            for (int i = 0; i < text.width; ++i)
                if (text.At(i, j)) {
                    const Rgb c = pal[text.At(i, j)];
                    sheet[size_t(p.y + j + 1) * kSheetWidth + size_t(p.x + i)] =
                        uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
                }
    }
    return platform::WriteFileAtomically(out.string(), EncodeBmp24(sheet, kSheetWidth, height),
                                         &error);
}

}  // namespace qvgame
