// The default game folder the build makes: every bitmap, sound and music file it ships has the
// header and size the player's loaders expect.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_io.h"

#ifndef QUORVEX_GAME_DIR
#error "QUORVEX_GAME_DIR names the built default game folder"
#endif

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Load(const std::string& relative) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(
        platform::ReadWholeFile(std::string(QUORVEX_GAME_DIR) + "/" + relative, bytes, &error))
        << error;
    return bytes;
}

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return at + 4 <= b.size() ? uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 |
                                    uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24
                              : 0;
}
uint16_t Le16(const std::vector<uint8_t>& b, size_t at) {
    return at + 2 <= b.size() ? uint16_t(b[at] | b[at + 1] << 8) : 0;
}
uint32_t Be32(const std::vector<uint8_t>& b, size_t at) {
    return at + 4 <= b.size() ? uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 |
                                    uint32_t(b[at + 2]) << 8 | b[at + 3]
                              : 0;
}
bool TagAt(const std::vector<uint8_t>& b, size_t at, const char* tag) {
    size_t n = std::strlen(tag);
    return at + n <= b.size() && std::memcmp(b.data() + at, tag, n) == 0;
}

struct Bmp {
    int width = 0, height = 0, bits = 0;
    std::vector<uint8_t> bytes;
    uint8_t Index(int x, int y) const {  // rows stored bottom-up, padded to 4 bytes
        size_t stride = (size_t(width) + 3) & ~size_t(3);
        return bytes[Le32(bytes, 10) + size_t(height - 1 - y) * stride + size_t(x)];
    }
};

Bmp LoadBmp(const std::string& relative) {
    Bmp bmp;
    bmp.bytes = Load(relative);
    const auto& b = bmp.bytes;
    EXPECT_TRUE(TagAt(b, 0, "BM")) << relative;
    EXPECT_EQ(Le32(b, 2), b.size()) << relative;
    EXPECT_EQ(Le32(b, 14), 40u) << relative;
    bmp.width = int(Le32(b, 18));
    bmp.height = int(Le32(b, 22));
    bmp.bits = Le16(b, 28);
    EXPECT_EQ(Le32(b, 30), 0u) << relative << " is not uncompressed";
    size_t stride = (size_t(bmp.width) + 3) & ~size_t(3);
    EXPECT_EQ(size_t(Le32(b, 10)) + stride * size_t(bmp.height), b.size()) << relative;
    return bmp;
}

// Every bitmap file the fixed surface table names that the game ships, with the least size
// its cell layout needs.
struct SheetCase {
    const char* path;
    int minWidth, minHeight;
};
constexpr SheetCase kSheets[] = {
    {"bmp/plt/Palette.bmp", 16, 24},   {"bmp/Debug.bmp", 128, 256},
    {"bmp/Block.bmp", 64, 480},        {"bmp/Character1.bmp", 64, 480},
    {"bmp/Character2.bmp", 64, 64},    {"bmp/Character8.bmp", 32, 32},
    {"bmp/Shot.bmp", 128, 480},        {"bmp/Item.bmp", 64, 480},
    {"bmp/Item_Mini.bmp", 32, 240},    {"bmp/Mark.bmp", 32, 480},
    {"bmp/Window.bmp", 640, 480},      {"bmp/StatusWindow.bmp", 640, 20},
    {"bmp/Title.bmp", 640, 480},       {"bmp/GameMode.bmp", 32, 224},
    {"bmp/Accessory.bmp", 128, 224},   {"bmp/Symbol.bmp", 416, 16},
    {"bmp/Word.bmp", 320, 192},        {"bmp/WorldMapChip.bmp", 160, 32},
    {"bmp/WorldEvent.bmp", 64, 32},    {"bmp/WorldBack.bmp", 640, 480},
    {"bmp/back/Meadow.bmp", 640, 480}, {"bmp/back/Cave.bmp", 640, 480},
    {"bmp/back/Sky.bmp", 640, 480},
};

TEST(GameAssets, EveryFixedSheetIsAnIndexedBitmapOfItsLayoutSize) {
    for (const SheetCase& c : kSheets) {
        SCOPED_TRACE(c.path);
        Bmp bmp = LoadBmp(c.path);
        EXPECT_EQ(bmp.bits, 8);
        EXPECT_GE(bmp.width, c.minWidth);
        EXPECT_GE(bmp.height, c.minHeight);
        // Every sheet shares the palette bitmap's colour table, so 8-bit mode shows it as drawn.
        EXPECT_EQ(Le32(bmp.bytes, 46), 256u);
    }
    // Character and shot cells are mirrored per cell: whole cells only.
    EXPECT_EQ(LoadBmp("bmp/Character1.bmp").width % 32, 0);
    EXPECT_EQ(LoadBmp("bmp/Shot.bmp").width % 16, 0);
}

TEST(GameAssets, PaletteBitmapKeysIndexZeroAndHoldsTheSwatch) {
    Bmp palette = LoadBmp("bmp/plt/Palette.bmp");
    Bmp title = LoadBmp("bmp/Title.bmp");
    ASSERT_GE(palette.height, 24);
    EXPECT_EQ(palette.Index(0, 0), 0) << "the transparent colour is read from pixel (0, 0)";
    for (int n = 0; n < 256; ++n)
        ASSERT_EQ(palette.Index(n % 16, 8 + n / 16), n) << "swatch entry " << n;
    // Same colour table in every sheet; the opaque title never uses the transparent index.
    EXPECT_EQ(std::memcmp(palette.bytes.data() + 54, title.bytes.data() + 54, 1024), 0);
    for (int y = 0; y < title.height; y += 7)
        for (int x = 0; x < title.width; x += 5) ASSERT_NE(title.Index(x, y), 0) << x << "," << y;
}

TEST(GameAssets, SoundsArePcmWaveFilesThePlayerAccepts) {
    const char* kSystemSounds[] = {
        "Cursor",       "Decide",      "Cancel",     "Buzzer",    "MenuOpen", "Save",
        "Page",         "Hit",         "Miss",       "Defeat",    "Spring",   "MessageOpen",
        "MessageClose", "TimeWarning", "StageClear", "ExtraLife", "Ranking",  "Jump",
        "Shot",         "Coin",        "Heal",       "Gem",       "EnemyShot"};
    for (const char* name : kSystemSounds) {
        SCOPED_TRACE(name);
        std::vector<uint8_t> b = Load(std::string("wave/") + name + ".wav");
        ASSERT_TRUE(TagAt(b, 0, "RIFF") && TagAt(b, 8, "WAVE") && TagAt(b, 12, "fmt "));
        EXPECT_EQ(Le32(b, 4), b.size() - 8);
        EXPECT_EQ(Le32(b, 16), 16u) << "a plain 16-byte format chunk";
        EXPECT_EQ(Le16(b, 20), 1) << "PCM";
        EXPECT_EQ(Le16(b, 22), 1);
        EXPECT_EQ(Le32(b, 24), 22050u);
        EXPECT_EQ(Le16(b, 34), 16);
        ASSERT_TRUE(TagAt(b, 36, "data"));
        EXPECT_GT(Le32(b, 40), 0u);
        EXPECT_EQ(44 + Le32(b, 40), b.size());
    }
}

TEST(GameAssets, MusicIsStandardMidiAndOggVorbis) {
    for (const char* name : {"Title", "WorldMap", "Meadow", "Cave", "SkyTower"}) {
        SCOPED_TRACE(name);
        std::vector<uint8_t> b = Load(std::string("bgm/") + name + ".mid");
        ASSERT_TRUE(TagAt(b, 0, "MThd"));
        ASSERT_EQ(Be32(b, 4), 6u);
        EXPECT_EQ(b[8] << 8 | b[9], 1) << "format 1";
        const int tracks = b[10] << 8 | b[11];
        EXPECT_GE(tracks, 2);
        EXPECT_EQ(b[12] << 8 | b[13], 480);
        size_t at = 14;
        int seen = 0;
        while (at < b.size()) {
            ASSERT_TRUE(TagAt(b, at, "MTrk")) << "chunk at " << at;
            uint32_t len = Be32(b, at + 4);
            ASSERT_LE(at + 8 + len, b.size());
            ASSERT_GE(len, 3u);
            // Every track closes with the end-of-track meta event.
            EXPECT_TRUE(b[at + 8 + len - 3] == 0xFF && b[at + 8 + len - 2] == 0x2F &&
                        b[at + 8 + len - 1] == 0);
            at += 8 + len;
            ++seen;
        }
        EXPECT_EQ(seen, tracks);
    }
    std::vector<uint8_t> ogg = Load("bgm/WorldMap.ogg");
    ASSERT_TRUE(TagAt(ogg, 0, "OggS"));
    EXPECT_EQ(ogg[5], 0x02) << "first page begins the stream";
    EXPECT_TRUE(TagAt(ogg, 28, "\x01vorbis"));
    EXPECT_GT(ogg.size(), 10000u);
}

TEST(GameAssets, SystemIniAndBlendTables) {
    std::vector<uint8_t> ini = Load("System.ini");
    std::string text(ini.begin(), ini.end());
    EXPECT_EQ(text.find('\r'), std::string::npos) << "a carriage return would stay in a text value";
    EXPECT_NE(text.find("\nExit\n"), std::string::npos) << "the reader needs a final Exit line";
    for (const char* key :
         {"Direct3D=", "WindowMode=", "Bpp=", "VSync=", "ShowFps=", "Midi_DirectMusic="})
        EXPECT_NE(text.find(key), std::string::npos) << key;

    // Colour set 0 is the palette as drawn: mixing a colour with itself gives that colour.
    Bmp palette = LoadBmp("bmp/plt/Palette.bmp");
    auto colour = [&](int i) { return Le32(palette.bytes, 54 + size_t(i) * 4) & 0xFFFFFFu; };
    std::vector<uint8_t> set0 = Load("bmp/hbt/hbt00.dat");
    ASSERT_EQ(set0.size(), 65536u);
    EXPECT_EQ(set0[0], 0);
    for (int a = 1; a < 256; ++a) ASSERT_EQ(colour(set0[size_t(a) * 257]), colour(a)) << a;

    for (int set = 0; set < 24; ++set) {
        char name[32];
        std::snprintf(name, sizeof name, "bmp/hbt/hbt%02d.dat", set);
        std::vector<uint8_t> table = Load(name);
        ASSERT_EQ(table.size(), 65536u) << name;
        for (int a = 0; a < 256; a += 17) {
            for (int b = 1; b < 256; b += 23) {
                EXPECT_EQ(table[size_t(a) * 256 + size_t(b)], table[size_t(b) * 256 + size_t(a)])
                    << name;
                EXPECT_NE(table[size_t(a) * 256 + size_t(b)], 0) << "a mix never turns transparent";
            }
        }
    }
}

}  // namespace
