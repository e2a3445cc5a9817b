// gfxdemo: opens the player's window in one drawing mode, draws a test card from fixed surfaces
// (bitmaps it generates into a scratch game folder) and saves the presented frame.
//
//   gfxdemo MODE OUT.bmp [FADE_STEPS] [--fullscreen] [--text | --effects]
//
// MODE is DD8, DD16, DD32, D3D16 or D3D32. With FADE_STEPS the card is faded out that many
// steps of 10 degrees (as a scene's closing state does) before the frame is saved. --text shows
// the text card instead: the three fonts with Japanese and ASCII text, a window box, a command
// window with its cursor and the digit sheets. --effects draws a sheet of the effect blits on a
// test picture in place of the card.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/menu_commands.h"
#include "gfx/bitmap_file.h"
#include "gfx/dd.h"
#include "gfx/dd_effects.h"
#include "gfx/font.h"
#include "gfx/menu_cursor.h"
#include "platform/text_encoding.h"
#include "platform/video/video.h"
#include "platform/window.h"
#include "tools/checked_number.h"
#include "tools/command_line.h"
#include "tools/file_checks.h"
#include "tools/file_writes.h"
#include "tools/tool_main.h"
#include "tools/tool_usage.h"

namespace gfxdemo {
namespace {

// 3 x 5 pixel letters, rows top to bottom, three bits each.
struct Glyph {
    char c;
    uint16_t rows[5];
};
constexpr Glyph kGlyphs[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 7, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 1, 1}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}},
    {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}}, {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}},
    {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}}, {'I', {7, 2, 2, 2, 7}}, {'K', {5, 5, 6, 5, 5}},
    {'L', {4, 4, 4, 4, 7}}, {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}}, {'O', {2, 5, 5, 5, 2}},
    {'P', {6, 5, 6, 4, 4}}, {'Q', {2, 5, 5, 6, 3}}, {'R', {6, 5, 6, 5, 5}}, {'S', {3, 4, 2, 1, 6}},
    {'T', {7, 2, 2, 2, 2}}, {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}}, {'W', {5, 5, 7, 7, 5}},
    {'X', {5, 5, 2, 5, 5}}, {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}}, {':', {0, 2, 0, 2, 0}},
    {'-', {0, 0, 7, 0, 0}}, {'.', {0, 0, 0, 0, 2}},
};

std::vector<uint32_t> MakePalette() {
    std::vector<uint32_t> table(256, 0);
    table[0] = 0xFF00FF;  // transmit colour
    const uint32_t basics[15] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080,
                                 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0xFF0000,
                                 0x00FF00, 0xFFFF00, 0x0000FF, 0x00FFFF, 0xFFFFFF};
    for (int i = 1; i < 16; ++i) table[static_cast<size_t>(i)] = basics[i - 1];
    for (int i = 16; i < 232; ++i) {
        const int k = i - 16, r = k / 36, g = (k / 6) % 6, b = k % 6;
        table[static_cast<size_t>(i)] =
            static_cast<uint32_t>((r * 51) << 16 | (g * 51) << 8 | (b * 51));
    }
    for (int i = 232; i < 256; ++i) {
        const uint32_t v = static_cast<uint32_t>(8 + (i - 232) * 10);
        table[static_cast<size_t>(i)] = v << 16 | v << 8 | v;
    }
    table[240] = 0xC8C8DC;  // window frames
    table[241] = 0xFFFFFF;  // text
    return table;
}

// A file of the scratch game folder; the demo cannot go on without it.
void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::string problem = tools::WriteWholeFile(path, bytes);
    if (!problem.empty()) throw std::runtime_error(problem);
}

// The scratch game folder: palette, glyph sheet, blocks and a character sheet.
void WriteGameFolder() {
    const std::vector<uint32_t> palette = MakePalette();
    Write("bmp/plt/Palette.bmp", EncodePaletteBitmap(palette));

    // Debug glyphs: 16 x 16 cells of 8 x 16, letters drawn twice their size in white.
    std::vector<uint8_t> debug(128 * 256, 0);
    for (const Glyph& g : kGlyphs) {
        const int cx = (g.c & 15) * 8, cy = ((g.c >> 4) & 15) * 16;
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 3; ++c)
                if (g.rows[r] & (4 >> c))
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx)
                            debug[static_cast<size_t>((cy + 3 + r * 2 + dy) * 128 + cx + 1 + c * 2 +
                                                      dx)] = 15;
    }
    Write("bmp/Debug.bmp", EncodeBitmap8(128, 256, palette, debug));
    Write("bmp/Symbol.bmp", EncodeBitmap8(128, 256, palette, debug));

    // Blocks: a checker and a ringed tile.
    std::vector<uint8_t> block(64 * 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool first = x < 32;
            const int lx = x % 32;
            const int d2 = (lx - 16) * (lx - 16) + (y - 16) * (y - 16);
            block[static_cast<size_t>(y * 64 + x)] =
                static_cast<uint8_t>(first ? (((lx / 8 + y / 8) % 2) ? 172 : 94)
                                           : (d2 < 100   ? 226
                                              : d2 < 196 ? 46
                                                         : 23));
        }
    Write("bmp/Block.bmp", EncodeBitmap8(64, 32, palette, block));

    // Character sheet: two cells of arrows pointing right on the transmit colour.
    std::vector<uint8_t> chara(64 * 32, 0);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            const int lx = x % 32, dy = y < 16 ? 16 - y : y - 15;
            const bool shaft = lx >= 4 && lx < 18 && y >= 12 && y < 20;
            const bool head = lx >= 18 && lx < 30 && lx - 18 < 16 - dy;
            if (shaft || head)
                chara[static_cast<size_t>(y * 64 + x)] = static_cast<uint8_t>(x < 32 ? 196 : 39);
        }
    Write("bmp/Character1.bmp", EncodeBitmap8(64, 32, palette, chara));

    // Window background: a dark blue gradient with faint stripes.
    std::vector<uint8_t> window(640 * 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            window[static_cast<size_t>(y * 640 + x)] =
                static_cast<uint8_t>(16 + 1 + (y / 160) + ((x / 4) % 2 ? 0 : 6));
    Write("bmp/Window.bmp", EncodeBitmap8(640, 480, palette, window));

    // Accessory sheet: the menu pointer (16 x 16 at (64, 0)), a yellow triangle.
    std::vector<uint8_t> accessory(128 * 224, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (x >= 3 && x - 3 <= 7 - std::abs(y - 7) && y >= 1 && y <= 13)
                accessory[static_cast<size_t>(y * 128 + 64 + x)] = 12;
    Write("bmp/Accessory.bmp", EncodeBitmap8(128, 224, palette, accessory));

    // Effect pictures, 128 x 96: colour bands, a ring, diagonal stripes and a transparent
    // corner; the second is the back of the turning card.
    for (int variant = 0; variant < 2; ++variant) {
        std::vector<uint8_t> fx(128 * 96);
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 128; ++x) {
                const int d2 = (x - 64) * (x - 64) + (y - 48) * (y - 48);
                int index = 16 + ((x / 16) % 6) * 36 + ((y / 16) % 6) * 6 + (variant ? 5 : 0);
                if ((x + y) % 24 < 3) index = variant ? 9 : 15;
                if (d2 >= 30 * 30 && d2 < 36 * 36) index = variant ? 12 : 11;
                if (x + y < 20) index = 0;
                fx[static_cast<size_t>(y * 128 + x)] = static_cast<uint8_t>(index);
            }
        Write(variant ? "bmp/FxBack.bmp" : "bmp/Fx.bmp", EncodeBitmap8(128, 96, palette, fx));
    }
    // The 8-bit mix table: for each pair of indices, the entry nearest to their average colour.
    std::vector<uint8_t> blend(256 * 256);
    for (int a = 0; a < 256; ++a)
        for (int b = a; b < 256; ++b) {
            const uint32_t ca = palette[static_cast<size_t>(a)],
                           cb = palette[static_cast<size_t>(b)];
            int best = 0, bestD = 1 << 30;
            for (int k = 1; k < 256; ++k) {
                const uint32_t ck = palette[static_cast<size_t>(k)];
                int d = 0;
                for (int shift = 0; shift < 24; shift += 8) {
                    const int m = static_cast<int>(((ca >> shift & 255) + (cb >> shift & 255)) / 2);
                    const int e = m - static_cast<int>(ck >> shift & 255);
                    d += e * e;
                }
                if (d < bestD) bestD = d, best = k;
            }
            blend[static_cast<size_t>(a * 256 + b)] = blend[static_cast<size_t>(b * 256 + a)] =
                static_cast<uint8_t>(best);
        }
    Write("bmp/hbt/hbt00.dat", blend);
}

// A sheet of 16 panels: every effect blit on the test picture, labelled.
void DrawEffects(int d3d, int depth) {
    DDSURFACEDATA pic, back, sys;
    if (DDCreateSurfaceFromFile(&pic, "bmp\\Fx.bmp", 1, depth, 0, 0, 0, 0, 0, 0, 0) != 0 ||
        DDCreateSurfaceFromFile(&back, "bmp\\FxBack.bmp", 1, depth, 0, 0, 0, 0, 0, 0, 0) != 0 ||
        DDCreateSurfaceFromFile(&sys, "bmp\\Fx.bmp", 1, depth, 1, 1, 0, 0, 0, 0, 0) != 0) {
        std::fprintf(stderr, "gfxdemo: effect pictures failed\n");
        return;
    }
    if (!DDLoadBlendTable(BlendTable, "bmp\\hbt\\hbt00.dat"))
        std::fprintf(stderr, "gfxdemo: no blend table\n");
    DDFillRect(&BackBuffer, 0, 0, 640, 480, 235);
    const char* names[16] = {"PLAIN",     "STRIP ROWS", "STRIP COLS", "WAVE ROWS",
                             "WAVE COLS", "TURN",       "SPLIT",      "MOSAIC 8",
                             "BLUR 3",    "BLEND RED",  "HALF",       "CIRCLE",
                             "BANDS",     "LENS",       "ROTATE 30",  "ROT CPU 45"};
    for (int k = 0; k < 16; ++k) {
        const int px = (k % 4) * 160, py = (k / 4) * 120;
        DDFillRect(&BackBuffer, px + 4, py + 18, 152, 100, 16);
        const int x = px + 16, y = py + 20, cx = x + 64, cy = y + 48;
        switch (k) {
            case 0:
                DDBlt(&BackBuffer, x, y, 128, 96, &pic, 0, 0, 1);
                break;
            case 1:
                DDBltStripShift(&BackBuffer, x, y, 128, 96, 8, 6, &pic, 0, 0, 1, 0);
                break;
            case 2:
                DDBltStripShift(&BackBuffer, x, y, 128, 96, 16, 6, &pic, 0, 0, 1, 1);
                break;
            case 3:
                DDBltWave(&BackBuffer, x, y, 128, 96, 2, 8.0, 0, 1, &pic, 0, 0, 1, 0);
                break;
            case 4:
                DDBltWave(&BackBuffer, x, y, 128, 96, 1, 6.0, 45, 2, &pic, 0, 0, 1, 1);
                break;
            case 5:
                DDBltTurnOver(&BackBuffer, x, y, 128, 96, &pic, 0, 0, &back, 0, 0, 128, 96, 1, 20,
                              0);
                break;
            case 6:
                DDBltSplit4(&BackBuffer, x, y, 128, 96, &pic, 0, 0, 6, 1);
                break;
            case 7:
                DDMosaic(&BackBuffer, x, y, 128, 96, 8, &pic, 0, 0, 1);
                break;
            case 8:
                // 8-bit screens have no channels to average: the game pulls toward grey there.
                if (!d3d && depth == 8)
                    DDBltBlend(&BackBuffer, x, y, 128, 96, &pic, 0, 0, 1, BasePaletteTable,
                               BlendTable, 8, 1);
                else
                    DDBlur(&BackBuffer, x, y, 128, 96, 3, 3, &pic, 0, 0, 1);
                break;
            case 9:
                DDBltBlend(&BackBuffer, x, y, 128, 96, &pic, 0, 0, 1, BasePaletteTable, BlendTable,
                           10, 2);
                break;
            case 10:
                DDFillRect(&BackBuffer, x + 20, y + 10, 40, 76, 14);
                DDBltHalf(&BackBuffer, x, y, 128, 96, &pic, 0, 0, 1, BlendTable);
                break;
            case 11:
                DDCircleBlt(&BackBuffer, cx, cy, 64, 48, 46, 1, &pic, 64, 48, 1);
                break;
            case 12:
                DDCircleBlt(&BackBuffer, cx, cy, 64, 40, 46, 8, &pic, 64, 48, 1);
                break;
            case 13:
                DDBlt(&BackBuffer, x, y, 128, 96, &pic, 0, 0, 1);
                DDBltLens(&BackBuffer, cx, cy, 40, 24, &pic, 64, 48, 1, 0);
                break;
            case 14:
                DDBltRotate(&BackBuffer, cx, cy, 128, 96, 64, 48, 30, &pic, 0, 0, 1);
                break;
            case 15:
                DDBltRotate(&BackBuffer, cx, cy, 128, 96, 64, 48, 45, &sys, 0, 0, 1);
                break;
        }
    }
    // Labels last: the turned pictures reach past their panels.
    for (int k = 0; k < 16; ++k)
        DDDrawGlyphText(&BackBuffer, (k % 4) * 160 + 6, (k / 4) * 120 + 1, 8, 16,
                        &FixedSurface[FS_DEBUG_GLYPHS], names[k]);
    DDReleaseSurface(&pic);
    DDReleaseSurface(&back);
    DDReleaseSurface(&sys);
}

void DrawCard(const char* modeName) {
    // Colour bars of the palette.
    for (int i = 0; i < 16; ++i)
        DDFillRect(&BackBuffer, i * 40, 0, 40, 480, static_cast<uint32_t>(16 + i * 13));
    DDFillRect(&BackBuffer, 16, 40, 608, 400, 235);
    DDDrawFrame(&BackBuffer, 16, 40, 608, 400, 3, 15);
    DDDrawGlyphTextF(&BackBuffer, 32, 56, 8, 16, &FixedSurface[FS_DEBUG_GLYPHS],
                     "QUORVEX TEST CARD - %s", modeName);
    // Blocks, plain and scaled.
    for (int i = 0; i < 8; ++i)
        DDBlt(&BackBuffer, 32 + i * 32, 96, 32, 32, &FixedSurface[FS_BLOCK], (i % 2) * 32, 0, 0);
    DDBltCore(&BackBuffer, 320, 96, 64, 64, &FixedSurface[FS_BLOCK], 32, 0, 32, 32, 0);
    DDBltCore(&BackBuffer, 400, 96, 16, 16, &FixedSurface[FS_BLOCK], 0, 0, 32, 32, 0);
    // Characters: keyed, opaque, and the mirrored cells.
    DDBlt(&BackBuffer, 32, 160, 64, 32, &FixedSurface[FS_CHARA1], 0, 0, 1);
    DDBlt(&BackBuffer, 112, 160, 64, 32, &FixedSurface[FS_CHARA1], 0, 0, 0);
    for (int cell = 0; cell < 2; ++cell)  // mirrored cells are drawn one cell at a time
        DDBlt(&BackBuffer, 192 + cell * 32, 160, 32, 32, &FixedSurface[FS_CHARA1_MIRROR], cell * 32,
              0, 1);
    DDBltCore(&BackBuffer, 272, 160, 128, 64, &FixedSurface[FS_CHARA1], 0, 0, 64, 32, 1);
    // Numbers from the glyph sheet's digit row, circles, a framed picture.
    DDDrawGlyphText(&BackBuffer, 32, 240, 8, 16, &FixedSurface[FS_DEBUG_GLYPHS], "NUMBER:");
    DDDrawNumber(&BackBuffer, 96, 240, 8, 16, &FixedSurface[FS_DEBUG_GLYPHS], 0, 48, 1, 1234567, 9,
                 0);
    for (int r = 4; r <= 64; r += 12)
        DDCircle(&BackBuffer, 520, 200, r, static_cast<uint32_t>(200 + r / 4));
    DDBltFramed(&BackBuffer, 440, 300, 64, 32, &FixedSurface[FS_BLOCK], 2, 9);
    DDDrawGlyphText(&BackBuffer, 32, 280, 8, 16, &FixedSurface[FS_DEBUG_GLYPHS],
                    "0123456789 ABCDEFGHIKLMNOPQRSTUVWXYZ");
    DDSetPixel(&BackBuffer, 320, 400, 10);
}

void DrawTextCard(const char* modeName) {
    DDFillRect(&BackBuffer, 0, 0, 640, 480, 17);
    SysFont[0].DrawF(&BackBuffer, 16, 12, "Font 0 (%s): %s", modeName,
                     SJ("小さい文字 ABCabc 0123 ｱｲｳｴｵ （括弧）").c_str());
    SysFont[1].Draw(&BackBuffer, 16, 32,
                    SJ("フォント１：ゲームを始めます。 Medium {x}(y) ﾊﾝｶｸ　全角空白\n"
                       "二行目：漢字とかなカナ、記号※→↑↓←★ 鬱蒼"));
    SysFont[2].Draw(&BackBuffer, 16, 72, SJ("大きい文字 Large 123"));
    SysFont[1].DrawBox(&BackBuffer, 16, 124, 0, 0, SJ("ウインドウ枠の中の文章です。\nSecond line"),
                       8);

    const std::vector<cCmd> menu = {{1, SJ("はじめから")},
                                    {1, SJ("つづきから")},
                                    {0, SJ("隠し")},
                                    {1, SJ("オプション")},
                                    {1, "Quit"}};
    const int x = GetCmdWindowX(320, menu), y = 200;
    DrawCmdWindow(&BackBuffer, x, y, menu);
    // The cursor after two presses down, in the blank column the window leaves for it.
    MenuCursor.Reset();
    for (int press = 0; press < 2; ++press)
        MenuCursor.Move(8, x, y, 0, 16, 0, CountEnabledCmds(menu));
    DDBlt(&BackBuffer, MenuCursor.Top()->x, MenuCursor.Top()->y, 16, 16,
          &FixedSurface[FS_ACCESSORY], 64, 0, 1);

    for (int i = 0; i < FONT_COUNT; ++i)
        DDBlt(&BackBuffer, 16, 300 + 40 * i, DigitSheet[i].nWidth, DigitSheet[i].nHeight,
              &DigitSheet[i], 0, 0, 1);
    SysFont[2].DrawBoxF(&BackBuffer, DRAW_CENTER, 424, 0, 0, "%s %s", SJ("Ｐゴシック").c_str(),
                        modeName);
}

constexpr char kUsage[] =
    "usage: gfxdemo DD8|DD16|DD32|D3D16|D3D32 OUT.bmp [FADE_STEPS] [--fullscreen] "
    "[--text | --effects]\n"
    "  opens the player's window in that drawing mode, draws a test card and saves the\n"
    "  presented frame as OUT.bmp; FADE_STEPS (0 to 36) fades the card out that many steps of\n"
    "  10 degrees first; --text shows the fonts, a window box and a command window instead,\n"
    "  --effects a sheet of the effect blits; each option at most once; after --, every\n"
    "  argument is a name, one that starts with - too\n"
    "exit status: 0 the frame was saved, 1 the drawing layer did not start or the frame was not\n"
    "saved, 2 a wrong command line\n";

// A full turn of fade steps.
constexpr tools::WholeRange kFadeSteps{0, 36};

int Run(int argc, char** argv) {
    // Options may stand anywhere; the mode, the file and the steps are the other arguments in
    // that order.
    constexpr tools::OptionSpec kOptions[] = {{"--fullscreen", tools::OptionTakes::Nothing},
                                              {"--text", tools::OptionTakes::Nothing},
                                              {"--effects", tools::OptionTakes::Nothing}};
    tools::CommandLine line;
    if (const std::optional<int> stop =
            tools::ReadCommandLine("gfxdemo", kUsage, argc, argv, kOptions, line))
        return *stop;
    const std::vector<std::string>& args = line.operands;
    const bool fullScreen = line.Has("--fullscreen"), textCard = line.Has("--text"),
               effects = line.Has("--effects");
    if (args.size() < 2 || args.size() > 3) return tools::ShowUsage(kUsage, tools::UsageFor::Error);
    const std::string mode = args[0], out = std::filesystem::absolute(args[1]).string();
    int fadeSteps = 0;
    if (args.size() == 3) {
        const std::optional<int64_t> steps = tools::ParseWhole(args[2], kFadeSteps);
        if (!steps) {
            const std::string complaint =
                tools::WholeNumberComplaint("FADE_STEPS", kFadeSteps, args[2]);
            std::fprintf(stderr, "gfxdemo: %s\n", complaint.c_str());
            return 2;
        }
        fadeSteps = static_cast<int>(*steps);
    }
    if (textCard && effects) return tools::ShowUsage(kUsage, tools::UsageFor::Error);
    int d3d, depth;
    if (mode == "DD8")
        d3d = 0, depth = 8;
    else if (mode == "DD16")
        d3d = 0, depth = 16;
    else if (mode == "DD32")
        d3d = 0, depth = 32;
    else if (mode == "D3D16")
        d3d = 1, depth = 16;
    else if (mode == "D3D32")
        d3d = 1, depth = 32;
    else {
        std::fprintf(stderr, "gfxdemo: unknown mode %s (DD8, DD16, DD32, D3D16 or D3D32)\n",
                     mode.c_str());
        return 2;
    }
    // The picture is what the demo is for: a place that cannot take it is said before the work.
    if (const std::string problem = tools::OutputFileProblem(out, tools::WriteKind::InPlace);
        !problem.empty()) {
        std::fprintf(stderr, "gfxdemo: %s: cannot be written: %s\n", out.c_str(), problem.c_str());
        return 1;
    }
    const std::filesystem::path work = std::filesystem::temp_directory_path() / ("gfxdemo-" + mode);
    if (const std::string problem = tools::MakeOutputFolder(work.string()); !problem.empty()) {
        std::fprintf(stderr, "gfxdemo: %s: %s\n", work.c_str(), problem.c_str());
        return 1;
    }
    std::filesystem::current_path(work);
    WriteGameFolder();

    // Through the player's own driver choice: no display to open ends the demo at once, saying
    // so, rather than drawing a card nobody sees.
    if (std::string error; !platform::InitWindowSystem(&error)) {
        std::fprintf(stderr, "gfxdemo: %s\n", error.c_str());
        return 1;
    }
    if (!DDInit(d3d, 640, 480, depth, 0, fullScreen ? 0 : 1, 1, 60, 0, FixedSurface,
                SurfaceFileTable, FIXED_SURFACE_COUNT)) {
        std::fprintf(stderr, "gfxdemo: the drawing layer did not start\n");
        return 1;
    }
    if (d3d) LinkSurfaceAliases();
    if (!DDLoadPaletteFromFile(PaletteTable, "bmp\\plt\\Palette.bmp") ||
        !DDSetTransmitFromFile("bmp\\plt\\Palette.bmp")) {
        std::fprintf(stderr, "gfxdemo: palette failed\n");
        return 1;
    }
    std::copy(PaletteTable, PaletteTable + 256, BasePaletteTable);
    if (!d3d && depth == 8) DDSetPaletteEntries(0, 256, BasePaletteTable);
    const int entries[] = {FS_DEBUG_GLYPHS,  FS_SYMBOL, FS_BLOCK,    FS_CHARA1,
                           FS_CHARA1_MIRROR, FS_WINDOW, FS_ACCESSORY};
    if (!DDLoadSurfaces(FixedSurface, entries, 7)) return 1;
    if (textCard && !SetupFonts(SJ("ＭＳ Ｐゴシック"), 1, 1, 0, 0)) {
        std::fprintf(stderr, "gfxdemo: the fonts did not start\n");
        return 1;
    }

    for (int frame = 0; frame <= fadeSteps; ++frame) {
        if (d3d || depth == 8 || frame == 0) {
            if (effects)
                DrawEffects(d3d, depth);
            else if (textCard)
                DrawTextCard(mode.c_str());
            else
                DrawCard(mode.c_str());
        }
        if (frame > 0) DDFadeOut(BasePaletteTable, 0, 255, 0, 0, 0, 10, PaletteTable, false);
        if (d3d)
            DDFlip(60, 0, 0);
        else
            DDPresent();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    std::string error;
    const bool saved = platform::video::SaveFrameBmp(out, &error);
    if (!saved)
        std::fprintf(stderr, "gfxdemo: %s: cannot be written: %s\n", out.c_str(), error.c_str());
    // Leave the window up a moment so a screen grab sees it.
    for (int i = 0; i < 180; ++i) {
        platform::video::PumpPresent(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    for (Font& font : SysFont) font.Release();
    for (DDSURFACEDATA& sheet : DigitSheet) DDReleaseSurface(&sheet);
    DDRelease();
    platform::video::CloseWindow();
    platform::QuitWindowSystem();
    return saved ? 0 : 1;
}

}  // namespace
}  // namespace gfxdemo

int main(int argc, char** argv) {
    return tools::RunToolMain("gfxdemo", argc, argv, &gfxdemo::Run);
}
