#include "tools/qvgame/sheets.h"

#include <cmath>
#include <numbers>

#include "tools/qvgame/palette.h"

namespace qvgame {
namespace {

using namespace cells;

uint8_t S(Ramp r, int s) {
    return Shade(r, s);
}

// Looks a sprite up; records the first missing name.
struct SpriteLookup {
    const SpriteSet& set;
    std::string missing;
    const Image& Get(const std::string& name) {
        static const Image empty(16, 16);
        auto it = set.find(name);
        if (it == set.end()) {
            if (missing.empty()) missing = name;
            return empty;
        }
        return it->second;
    }
};

// A dithered two-shade fill: checkerboard of a and b.
void Dither(Image& img, int x, int y, int w, int h, uint8_t a, uint8_t b) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) img.Set(x + i, y + j, ((i + j) & 1) ? b : a);
}

// Raised tile edge: light top-left, dark bottom-right.
void Bevel(Image& img, int x, int y, int w, int h, uint8_t light, uint8_t dark) {
    for (int i = 0; i < w; ++i) {
        img.Set(x + i, y, light);
        img.Set(x + i, y + h - 1, dark);
    }
    for (int j = 0; j < h; ++j) {
        img.Set(x, y + j, light);
        img.Set(x + w - 1, y + j, dark);
    }
}

// Small deterministic noise for speckles, so every build draws the same pixels.
uint32_t Hash(uint32_t a, uint32_t b, uint32_t c = 0) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ c * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

void Speckle(Image& img, int x, int y, int w, int h, uint8_t c, int perMille, uint32_t seed) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (int(Hash(uint32_t(i), uint32_t(j), seed) % 1000) < perMille)
                img.Set(x + i, y + j, c);
}

// ---------------------------------------------------------------------------------------------
// Palette and debug font

Image PaletteSheet() {
    Image img(16, 24, 0);
    // Rows 0..7 keep the transparent colour at (0, 0) and show the interface colours.
    for (int i = 0; i < 16; ++i) img.FillRect(i, 2, 1, 5, static_cast<uint8_t>(240 + i));
    for (int n = 0; n < 256; ++n) img.Set(n % 16, 8 + n / 16, static_cast<uint8_t>(n));
    return img;
}

Image DebugFont() {
    Image img(128, 256, 0);
    for (int c = 32; c < 127; ++c) {
        std::string s(1, static_cast<char>(c));
        int x = (c % 16) * 8, y = (c / 16) * 16;
        DrawText(img, x + 2, y + 5, s, kOutline);
        DrawText(img, x + 1, y + 4, s, kText);
    }
    return img;
}

// ---------------------------------------------------------------------------------------------
// Blocks

void DrawBlock(Image& img, int n, int x, int y) {
    switch (n) {
        case kGrassTop:
            img.FillRect(x, y, 32, 32, S(Ramp::Orange, 3));
            Speckle(img, x, y + 10, 32, 22, S(Ramp::Orange, 2), 120, 1);
            Speckle(img, x, y + 10, 32, 22, S(Ramp::Orange, 5), 60, 2);
            img.FillRect(x, y, 32, 9, S(Ramp::Green, 8));
            img.FillRect(x, y, 32, 2, S(Ramp::Lime, 11));
            for (int i = 0; i < 32; i += 4)
                img.FillRect(x + i, y + 9, 2, 2 + (i / 4) % 2 * 2, S(Ramp::Green, 6));
            break;
        case kDirt:
            img.FillRect(x, y, 32, 32, S(Ramp::Orange, 3));
            Speckle(img, x, y, 32, 32, S(Ramp::Orange, 2), 120, 3);
            Speckle(img, x, y, 32, 32, S(Ramp::Orange, 5), 60, 4);
            break;
        case kBrick:
            img.FillRect(x, y, 32, 32, S(Ramp::Red, 4));
            for (int row = 0; row < 4; ++row) {
                int off = (row % 2) * 8;
                img.FillRect(x, y + row * 8, 32, 1, S(Ramp::Red, 2));
                for (int k = -1; k < 3; ++k) {
                    int bx = x + off + k * 16;
                    if (bx >= x && bx < x + 32)
                        img.FillRect(bx, y + row * 8, 1, 8, S(Ramp::Red, 2));
                    for (int i = 1; i < 15; ++i)
                        if (bx + i >= x && bx + i < x + 32)
                            img.Set(bx + i, y + row * 8 + 1, S(Ramp::Red, 7));
                }
            }
            break;
        case kStone:
            img.FillRect(x, y, 32, 32, S(Ramp::Grey, 8));
            Bevel(img, x, y, 32, 32, S(Ramp::Grey, 12), S(Ramp::Grey, 4));
            Bevel(img, x + 1, y + 1, 30, 30, S(Ramp::Grey, 10), S(Ramp::Grey, 6));
            Speckle(img, x + 3, y + 3, 26, 26, S(Ramp::Grey, 6), 50, 5);
            break;
        case kPrize:
        case kUsedPrize: {
            bool used = n == kUsedPrize;
            Ramp r = used ? Ramp::Orange : Ramp::Yellow;
            img.FillRect(x, y, 32, 32, S(r, used ? 4 : 8));
            Bevel(img, x, y, 32, 32, S(r, used ? 6 : 12), S(r, 2));
            img.Frame(x + 1, y + 1, 30, 30, kOutline);
            for (int cx : {4, 27})
                for (int cy : {4, 27}) img.FillRect(x + cx, y + cy, 2, 2, S(r, 3));
            if (!used) {
                DrawText(img, x + 12, y + 10, "?", S(Ramp::Orange, 4), 2);
                DrawText(img, x + 11, y + 9, "?", kText, 2);
            }
            break;
        }
        case kCloud:
            img.FillRect(x, y + 4, 32, 12, S(Ramp::Sky, 14));
            img.Disc(x + 8, y + 8, 7, S(Ramp::Sky, 15));
            img.Disc(x + 21, y + 7, 8, S(Ramp::Sky, 15));
            img.FillRect(x, y + 14, 32, 3, S(Ramp::Sky, 11));
            break;
        case kSpikes:
            for (int k = 0; k < 4; ++k) {
                int bx = x + k * 8;
                for (int j = 0; j < 16; ++j) {
                    int half = j / 4;
                    img.FillRect(bx + 4 - half, y + 16 + j, half * 2, 1, S(Ramp::Grey, 11 - half));
                }
                img.Line(bx, y + 31, bx + 3, y + 16, kOutline);
                img.Line(bx + 4, y + 16, bx + 7, y + 31, kOutline);
            }
            img.FillRect(x, y + 30, 32, 2, S(Ramp::Grey, 4));
            break;
        case kIce:
            img.FillRect(x, y, 32, 32, S(Ramp::Cyan, 12));
            Bevel(img, x, y, 32, 32, kText, S(Ramp::Cyan, 8));
            img.Line(x + 5, y + 24, x + 14, y + 6, kText);
            img.Line(x + 16, y + 26, x + 25, y + 10, S(Ramp::Cyan, 14));
            break;
        case kWood:
            img.FillRect(x, y, 32, 12, 249);
            img.FillRect(x, y, 32, 2, S(Ramp::Skin, 9));
            img.FillRect(x, y + 11, 32, 1, 250);
            for (int i : {2, 29}) img.FillRect(x + i, y + 4, 2, 2, 250);
            break;
        case kWater:
            for (int j = 0; j < 32; ++j)
                for (int i = 0; i < 32; ++i)
                    img.Set(x + i, y + j, static_cast<uint8_t>(208 + ((i / 4 + j / 6) % 4)));
            break;
        case kLava:
            for (int j = 0; j < 32; ++j)
                for (int i = 0; i < 32; ++i)
                    img.Set(x + i, y + j, static_cast<uint8_t>(212 + ((i / 5 + j / 4) % 4)));
            break;
        case kSpring:
            img.FillRect(x + 4, y + 26, 24, 6, S(Ramp::Grey, 6));
            for (int k = 0; k < 4; ++k)
                img.Line(x + 8, y + 25 - k * 4, x + 24, y + 23 - k * 4, S(Ramp::Grey, 12));
            img.FillRect(x + 2, y + 8, 28, 5, S(Ramp::Red, 9));
            img.Frame(x + 2, y + 8, 28, 5, kOutline);
            break;
        case kCaveWall:
            img.FillRect(x, y, 32, 32, S(Ramp::Purple, 2));
            Speckle(img, x, y, 32, 32, S(Ramp::Purple, 4), 150, 6);
            Speckle(img, x, y, 32, 32, S(Ramp::Blue, 1), 80, 7);
            break;
        case kCaveFloor:
            img.FillRect(x, y, 32, 32, S(Ramp::Purple, 3));
            img.FillRect(x, y, 32, 4, S(Ramp::Purple, 7));
            img.FillRect(x, y, 32, 1, S(Ramp::Purple, 10));
            Speckle(img, x, y + 5, 32, 27, S(Ramp::Purple, 1), 100, 8);
            break;
        case kBush:
            img.Disc(x + 9, y + 22, 9, S(Ramp::Green, 6));
            img.Disc(x + 22, y + 21, 10, S(Ramp::Green, 7));
            img.Disc(x + 15, y + 15, 9, S(Ramp::Green, 8));
            img.FillRect(x, y + 29, 32, 3, S(Ramp::Green, 5));
            Speckle(img, x + 6, y + 8, 22, 14, S(Ramp::Lime, 11), 40, 9);
            break;
        case kFlowers:
            for (int k = 0; k < 4; ++k) {
                int fx = x + 4 + k * 8, fy = y + 20 + (k % 2) * 4;
                img.FillRect(fx, fy, 1, 32 - (fy - y), S(Ramp::Green, 7));
                uint8_t petal = k % 2 ? S(Ramp::Red, 11) : S(Ramp::Yellow, 11);
                img.Set(fx - 1, fy, petal);
                img.Set(fx + 1, fy, petal);
                img.Set(fx, fy - 1, petal);
                img.Set(fx, fy + 1, petal);
                img.Set(fx, fy, kText);
            }
            break;
        case kGoalPost:
            img.FillRect(x + 13, y, 6, 32, S(Ramp::Grey, 13));
            img.FillRect(x + 13, y, 2, 32, kText);
            img.FillRect(x + 17, y, 2, 32, S(Ramp::Grey, 8));
            break;
        default:
            break;
    }
}

Image BlockSheet() {
    Image img(320, 480, 0);
    for (int n = 1; n < kBlockCount; ++n) DrawBlock(img, n, (n / 15) * 32, (n % 15) * 32);
    return img;
}

// ---------------------------------------------------------------------------------------------
// Characters: patterns are columns of 32 dots, characters rows of 32 dots.

Image CharacterSheet(SpriteLookup& sprites) {
    Image img(640, 480, 0);
    auto put = [&](int row, int pattern, const std::string& name) {
        img.Stamp(sprites.Get(name), pattern * 32, row * 32, 2);
    };
    // Hero: 0 stand, 1-2 walk, 3 jump, 4 fall, 5 shoot, 6 hurt, 7 stand (blink spare).
    const char* hero[] = {"hero.stand", "hero.walk1", "hero.walk2", "hero.jump",
                          "hero.jump",  "hero.shoot", "hero.hurt",  "hero.stand"};
    for (int p = 0; p < 8; ++p) put(kHero, p, hero[p]);
    put(kSlime, 0, "enemies.slime1");
    put(kSlime, 1, "enemies.slime2");
    put(kBat, 0, "enemies.bat1");
    put(kBat, 1, "enemies.bat2");
    put(kFlagChara, 0, "items.flag");
    return img;
}

// Moves every pixel of one shade row to the same shade of another row.
Image Recolour(const Image& src, Ramp from, Ramp to) {
    Image out = src;
    for (uint8_t& p : out.pixels)
        if (p >= Shade(from, 0) && p <= Shade(from, 15))
            p = static_cast<uint8_t>(p - Shade(from, 0) + Shade(to, 0));
    return out;
}

// The second page: recoloured foes (a red slime, a blue bat) for later stages.
Image CharacterPage2(SpriteLookup& sprites) {
    Image img(640, 480, 0);
    // Row 0 is graphic number 15 (page 1, row 0); rows 1 and 2 are numbers 16 and 17.
    img.Stamp(Recolour(sprites.Get("enemies.slime1"), Ramp::Green, Ramp::Red), 0, 0, 2);
    img.Stamp(Recolour(sprites.Get("enemies.slime2"), Ramp::Green, Ramp::Red), 32, 0, 2);
    img.Stamp(Recolour(sprites.Get("enemies.bat1"), Ramp::Purple, Ramp::Blue), 0, 32, 2);
    img.Stamp(Recolour(sprites.Get("enemies.bat2"), Ramp::Purple, Ramp::Blue), 32, 32, 2);
    return img;
}

// Pages 3..8 are not used by the game; each holds one cell with a placeholder sign, so that
// the sheet exists and a stray reference shows something recognisable.
Image CharacterSpare(int page) {
    Image img(32, 32, 0);
    img.FillRect(4, 4, 24, 24, S(Ramp::Grey, 6));
    img.Frame(4, 4, 24, 24, kOutline);
    DrawText(img, 14, 13, std::to_string(page), kText);
    return img;
}

// ---------------------------------------------------------------------------------------------
// Shots: 16 x 16 cells; two animation frames side by side.

Image ShotSheet(SpriteLookup& sprites) {
    Image img(128, 480, 0);
    auto put = [&](int n, const std::string& a, const std::string& b) {
        int x = (n / 30) * 32, y = (n % 30) * 16;
        img.Stamp(sprites.Get(a), x, y);
        img.Stamp(sprites.Get(b), x + 16, y);
    };
    put(kHeroBall, "shots.ball1", "shots.ball2");
    put(kSeed, "shots.seed1", "shots.seed2");
    put(kStar, "shots.star1", "shots.star2");
    return img;
}

// ---------------------------------------------------------------------------------------------
// Items

const char* ItemSprite(int n, int frame) {
    switch (n) {
        case kCoin:
            return frame ? "items.coin2" : "items.coin1";
        case kHeart:
            return "items.heart";
        case kGem:
            return "items.gem";
        case kGoalFlag:
            return "items.flag";
        default:
            return nullptr;
    }
}

Image ItemSheet(SpriteLookup& sprites) {
    Image img(256, 480, 0);
    for (int n = 1; n < kItemCount; ++n)
        for (int f = 0; f < 2; ++f)
            img.Stamp(sprites.Get(ItemSprite(n, f)), (n / 15) * 64 + f * 32, (n % 15) * 32, 2);
    return img;
}

Image ItemMiniSheet(SpriteLookup& sprites) {
    Image img(128, 240, 0);
    for (int n = 1; n < kItemCount; ++n)
        for (int f = 0; f < 2; ++f)
            img.Stamp(sprites.Get(ItemSprite(n, f)), (n / 15) * 32 + f * 16, (n % 15) * 16);
    return img;
}

// ---------------------------------------------------------------------------------------------
// Emblems: 32 x 32 cells, fifteen per column.

Image MarkSheet() {
    Image img(256, 480, 0);
    const char* labels[] = {"",  "!", "?", "1", "2", "3", "A", "B",
                            "<", ">", "^", "v", "*", "+", "x"};
    for (int m = 1; m < 15; ++m) {
        int x = (m / 15) * 32, y = (m % 15) * 32;
        img.Disc(x + 16, y + 16, 12, S(Ramp::Blue, 7));
        img.Ring(x + 16, y + 16, 12, kOutline);
        img.Ring(x + 16, y + 16, 11, S(Ramp::Sky, 12));
        DrawText(img, x + 11, y + 10, labels[m], kOutline, 2);
        DrawText(img, x + 10, y + 9, labels[m], kText, 2);
    }
    return img;
}

// ---------------------------------------------------------------------------------------------
// Windows and status bar

Image WindowSheet() {
    Image img(640, 480, 0);
    for (int y = 0; y < 480; ++y) {
        // A deep blue that brightens slightly toward the bottom, dithered between two shades.
        int band = y * 3 / 480;
        for (int x = 0; x < 640; ++x) {
            int s = 2 + band + (((x + y) & 1) && (y * 3 % 480) > 240 ? 1 : 0);
            img.Set(x, y, S(Ramp::Blue, s));
        }
    }
    return img;
}

Image StatusBar() {
    Image img(640, 20, 0);
    img.VerticalShades(0, 0, 640, 20, S(Ramp::Blue, 5), S(Ramp::Blue, 1));
    img.FillRect(0, 0, 640, 1, S(Ramp::Sky, 10));
    img.FillRect(0, 19, 640, 1, kOutline);
    return img;
}

// ---------------------------------------------------------------------------------------------
// Title and game-mode captions

// Draws a shape at `x` and one picture width to either side: what leaves the picture at one edge
// comes back at the other, so a background meets itself where the stage repeats it.
template <class Draw>
void AcrossTheEdges(const Image& img, int x, Draw&& draw) {
    for (const int shift : {-img.width, 0, img.width}) draw(x + shift);
}

// Rolling hills of `waves` whole waves across the picture (and a second harmonic of twice as
// many): the outline at the right edge runs on into the one at the left.
void Hills(Image& img, int baseY, int amplitude, int waves, int phase, uint8_t colour) {
    for (int x = 0; x < img.width; ++x) {
        double t = (x + phase) * 6.283185307179586 * waves / img.width;
        int top = baseY - int(amplitude * (0.6 * std::sin(t) + 0.4 * std::sin(t * 2 + 1.0)));
        img.FillRect(x, top, 1, img.height - top, colour);
    }
}

Image SkyBackdrop(int width, int height, Ramp sky, int topShade, int bottomShade) {
    Image img(width, height, 0);
    img.VerticalShades(0, 0, width, height, Shade(sky, topShade), Shade(sky, bottomShade));
    return img;
}

void Clouds(Image& img, uint32_t seed, int count, int maxY) {
    for (int k = 0; k < count; ++k) {
        int cx = int(Hash(uint32_t(k), seed) % uint32_t(img.width));
        int cy = 20 + int(Hash(uint32_t(k), seed, 1) % uint32_t(maxY));
        int w = 40 + int(Hash(uint32_t(k), seed, 2) % 50);
        AcrossTheEdges(img, cx, [&](int x) {
            img.FillRect(x - w / 2, cy, w, 8, S(Ramp::Sky, 15));
            img.Disc(x - w / 4, cy + 1, 8, S(Ramp::Sky, 15));
            img.Disc(x + w / 6, cy - 2, 11, S(Ramp::Sky, 15));
            img.FillRect(x - w / 2, cy + 7, w, 2, S(Ramp::Sky, 12));
        });
    }
}

Image TitleSheet(SpriteLookup& sprites) {
    Image img = SkyBackdrop(640, 480, Ramp::Sky, 6, 13);
    Clouds(img, 11, 7, 160);
    Hills(img, 330, 40, 2, 0, S(Ramp::Green, 4));
    Hills(img, 380, 26, 2, 90, S(Ramp::Green, 6));
    Hills(img, 430, 14, 3, 30, S(Ramp::Green, 8));
    img.FillRect(0, 448, 640, 32, S(Ramp::Orange, 3));
    img.FillRect(0, 448, 640, 4, S(Ramp::Green, 9));
    // Title lettering with a thick outline.
    const std::string title = "STARLEAF";
    const std::string sub = "ADVENTURE";
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) DrawText(img, 104 + dx, 56 + dy, title, kOutline, 9);
    DrawText(img, 104, 56, title, S(Ramp::Yellow, 10), 9);
    DrawText(img, 104, 56, std::string(), kText, 9);
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) DrawText(img, 188 + dx, 136 + dy, sub, kOutline, 5);
    DrawText(img, 188, 136, sub, kText, 5);
    img.Stamp(sprites.Get("hero.jump"), 64, 300, 4);
    img.Stamp(sprites.Get("enemies.slime1"), 512, 384, 4);
    img.Stamp(sprites.Get("items.coin1"), 168, 250, 2);
    img.Stamp(sprites.Get("items.coin1"), 212, 228, 2);
    DrawTextCentred(img, 0, 462, 640, "(C) THE QUORVEX PLAYER AUTHORS - MADE FOR THE DEFAULT GAME",
                    S(Ramp::Orange, 9), kOutline);
    return img;
}

Image GameModeSheet() {
    const char* captions[] = {"NEW GAME", "CONTINUE", "CHALLENGE", "FREE PLAY",
                              "REPLAY",   "OPTION",   "EXIT"};
    Image img(192, 224, 0);
    for (int i = 0; i < 7; ++i) {
        int y = i * 32;
        img.FillRect(8, y + 4, 176, 24, S(Ramp::Blue, 4));
        img.Frame(8, y + 4, 176, 24, kWindowFrame);
        img.FillRect(9, y + 5, 174, 1, S(Ramp::Sky, 9));
        DrawTextCentred(img, 8, y + 9, 176, captions[i], kText, kOutline, 2);
    }
    return img;
}

// ---------------------------------------------------------------------------------------------
// Accessory sheet: cursors, icons, map hero and gauges.

void Arrow(Image& img, int x, int y, int size, uint8_t fill) {
    // Right-pointing triangle inside a size x size cell.
    for (int j = 0; j < size; ++j) {
        int len = j < size / 2 ? j + 1 : size - j;
        img.FillRect(x + size / 4, y + j, len, 1, fill);
    }
}

Image AccessorySheet(SpriteLookup& sprites) {
    Image img(128, 224, 0);
    // (0, 0) 32 x 32 menu cursor: a glowing hand-drawn arrow.
    Arrow(img, 2, 4, 24, kOutline);
    Arrow(img, 4, 6, 20, S(Ramp::Yellow, 11));
    Arrow(img, 6, 10, 12, kText);
    // (48, 0) 16 x 16 message icon: a speech balloon.
    img.FillRect(49, 2, 14, 9, kText);
    img.Frame(48, 1, 16, 11, kOutline);
    img.Line(52, 12, 50, 15, kOutline);
    DrawText(img, 51, 3, "...", kDarkText);
    // (64, 0) 16 x 16 menu pointer.
    Arrow(img, 64, 1, 14, kOutline);
    Arrow(img, 65, 3, 10, S(Ramp::Yellow, 11));
    // (80, 0) 16 x 16 selection mark, beside the row being edited and on the slot chosen for a
    // save: a green tick with an outline.
    for (int dy = -1; dy <= 2; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            img.Line(82 + dx, 8 + dy, 86 + dx, 12 + dy, kOutline);
            img.Line(86 + dx, 12 + dy, 93 + dx, 3 + dy, kOutline);
        }
    for (int dy = 0; dy <= 1; ++dy) {
        img.Line(82, 8 + dy, 86, 12 + dy, S(Ramp::Lime, 11));
        img.Line(86, 12 + dy, 93, 3 + dy, S(Ramp::Lime, 11));
    }
    // (0..64, 32) 16 x 16 status icons: total score, stage score, HP, SP, lives.
    img.Disc(7, 39, 6, S(Ramp::Yellow, 9));
    img.Ring(7, 39, 6, kOutline);
    DrawText(img, 5, 36, "$", S(Ramp::Orange, 4));
    img.Stamp(sprites.Get("items.coin1"), 16, 32);
    img.Stamp(sprites.Get("items.heart"), 32, 32);
    img.Stamp(sprites.Get("items.gem"), 48, 32);
    img.Stamp(sprites.Get("hero.stand"), 64, 32);
    // (0, 48) life icon, (16, 48) rank icon.
    img.Stamp(sprites.Get("hero.stand"), 0, 48);
    img.FillRect(19, 51, 10, 7, S(Ramp::Yellow, 10));
    img.Frame(18, 50, 12, 9, kOutline);
    img.FillRect(21, 59, 6, 3, S(Ramp::Yellow, 7));
    img.FillRect(19, 62, 10, 2, S(Ramp::Orange, 5));
    // (96, 0) 32 x 32 clear mark of the challenge list: a gold medal with a star.
    img.Disc(112, 16, 13, kOutline);
    img.Disc(112, 16, 12, S(Ramp::Yellow, 9));
    img.Ring(112, 16, 9, S(Ramp::Orange, 6));
    DrawText(img, 107, 10, "*", kText, 2);
    // Map hero, 32 x 32 by facing: down (0, 64), up (64, 64), left (64, 96), right (0, 96);
    // the second walking frame 32 dots to the right.
    for (int f = 0; f < 2; ++f) {
        const std::string n = std::to_string(f + 1);
        img.Stamp(sprites.Get("hero.front" + n), 0 + f * 32, 64, 2);
        img.Stamp(sprites.Get("hero.back" + n), 64 + f * 32, 64, 2);
        const Image& left = sprites.Get(f ? "hero.walk2" : "hero.walk1");
        img.Stamp(left, 64 + f * 32, 96, 2);
        img.Stamp(left.MirroredX(), 0 + f * 32, 96, 2);
    }
    // Status-bar gauges: 50 x 16 frames at (0, 128) for HP and (64, 128) for SP, the fill at
    // row 144 and, below the warning threshold, at row 160.
    for (int g = 0; g < 2; ++g) {
        const int x = g * 64;
        img.FillRect(x, 128, 50, 16, kOutline);
        img.FillRect(x + 1, 131, 48, 10, S(Ramp::Grey, 3));
        img.Frame(x, 128, 50, 16, kWindowFrame);
        const Ramp ok = g ? Ramp::Sky : Ramp::Green;
        const Ramp low = g ? Ramp::Purple : Ramp::Red;
        // Fills keep the frame's top and bottom edge, so a short fill still looks framed.
        img.FillRect(x, 144, 50, 16, kWindowFrame);
        img.VerticalShades(x, 146, 50, 12, Shade(ok, 12), Shade(ok, 6));
        img.FillRect(x, 160, 50, 16, kWindowFrame);
        img.VerticalShades(x, 162, 50, 12, Shade(low, 12), Shade(low, 6));
    }
    // Gauges over characters: frame, bar, low bar, loss and gain parts, rows of 2 dots from
    // row 208 (the sheet is taller than 208 dots, so that layout is the one read).
    const uint8_t hp[5] = {kOutline, S(Ramp::Green, 9), S(Ramp::Red, 9), S(Ramp::Red, 6), kText};
    const uint8_t sp[5] = {kOutline, S(Ramp::Sky, 10), S(Ramp::Purple, 9), S(Ramp::Purple, 5),
                           kText};
    for (int k = 0; k < 5; ++k) {
        img.FillRect(0, 208 + 2 * k, 50, 2, hp[k]);
        img.FillRect(64, 208 + 2 * k, 50, 2, sp[k]);
    }
    return img;
}

// ---------------------------------------------------------------------------------------------
// Symbol cells "a".."z" of the 16-dot font, and the banner sheet.

Image SymbolSheet() {
    Image img(416, 16, 0);
    for (int k = 0; k < 26; ++k) {
        int x = k * 16;
        img.Disc(x + 7, 7, 7, kOutline);
        img.Disc(x + 7, 7, 6, k < 4 ? S(Ramp::Blue, 8) : S(Ramp::Green, 8));
        img.Disc(x + 6, 5, 2, k < 4 ? S(Ramp::Sky, 12) : S(Ramp::Lime, 12));
        if (k < 4) {
            // a..d: arrows left, right, up, down.
            static const char* arrows[] = {"<", ">", "^", "v"};
            DrawText(img, x + 5, 4, arrows[k], kText);
        } else {
            DrawText(img, x + 5, 4, std::string(1, static_cast<char>('A' + k)), kText);
        }
    }
    return img;
}

void Banner(Image& img, int x, int y, int w, const std::string& text, uint8_t colour, int scale) {
    int h = 7 * scale;
    int ty = y + (32 - h) / 2;
    int tx = x + (w - TextWidth(text, scale)) / 2;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) DrawText(img, tx + dx, ty + dy, text, kOutline, scale);
    DrawText(img, tx, ty, text, colour, scale);
    // Lighter top half of each letter.
    for (int j = ty; j < ty + h / 2; ++j)
        for (int i = tx; i < tx + TextWidth(text, scale); ++i)
            if (img.At(i, j) == colour) img.Set(i, j, kText);
}

Image WordSheet() {
    Image img(320, 192, 0);
    Banner(img, 0, 0, 128, "STAGE", S(Ramp::Yellow, 10), 3);
    Banner(img, 160, 0, 80, "GO!", S(Ramp::Lime, 10), 3);
    Banner(img, 0, 32, 128, "REPLAY", S(Ramp::Sky, 10), 3);
    Banner(img, 0, 64, 128, "CLEAR!", S(Ramp::Yellow, 10), 3);
    Banner(img, 0, 96, 144, "GAME OVER", S(Ramp::Red, 9), 2);
    for (int d = 0; d < 10; ++d) {
        std::string digit(1, static_cast<char>('0' + d));
        Banner(img, d * 32, 128, 32, digit, S(Ramp::Yellow, 10), 3);
        Banner(img, d * 32, 160, 32, digit, kText, 3);
    }
    return img;
}

// ---------------------------------------------------------------------------------------------
// World map: chips, node icons, backdrop.

Image WorldChipSheet() {
    Image img(160, 96, 0);
    auto cell = [](int c, int& x, int& y) {
        x = (c % 5) * 32;
        y = (c / 5) * 32;
    };
    int x, y;
    // 0 grass
    cell(0, x, y);
    Dither(img, x, y, 32, 32, S(Ramp::Green, 8), S(Ramp::Green, 7));
    // 1 path
    cell(1, x, y);
    Dither(img, x, y, 32, 32, S(Ramp::Green, 8), S(Ramp::Green, 7));
    img.FillRect(x, y + 8, 32, 16, S(Ramp::Skin, 8));
    img.FillRect(x + 8, y, 16, 32, S(Ramp::Skin, 8));
    Speckle(img, x + 8, y + 8, 16, 16, S(Ramp::Skin, 6), 80, 20);
    // 2 water (cycling blues)
    cell(2, x, y);
    for (int j = 0; j < 32; ++j)
        for (int i = 0; i < 32; ++i)
            img.Set(x + i, y + j, static_cast<uint8_t>(208 + ((i / 6 + j / 5) % 4)));
    // 3 tree
    cell(3, x, y);
    Dither(img, x, y, 32, 32, S(Ramp::Green, 8), S(Ramp::Green, 7));
    img.FillRect(x + 14, y + 20, 4, 10, 250);
    img.Disc(x + 16, y + 13, 10, S(Ramp::Green, 4));
    img.Disc(x + 14, y + 11, 6, S(Ramp::Green, 6));
    // 4 mountain
    cell(4, x, y);
    Dither(img, x, y, 32, 32, S(Ramp::Green, 8), S(Ramp::Green, 7));
    for (int j = 0; j < 26; ++j) {
        int half = j * 15 / 25;
        img.FillRect(x + 16 - half, y + 4 + j, half * 2 + 1, 1, S(Ramp::Grey, 7));
        img.FillRect(x + 16, y + 4 + j, half + 1, 1, S(Ramp::Grey, 5));
    }
    for (int j = 0; j < 7; ++j)
        img.FillRect(x + 16 - j * 15 / 25, y + 4 + j, j * 30 / 25 + 1, 1, kText);
    // 5 sand
    cell(5, x, y);
    Dither(img, x, y, 32, 32, S(Ramp::Yellow, 12), S(Ramp::Yellow, 11));
    // 6 bridge
    cell(6, x, y);
    for (int j = 0; j < 32; ++j)
        for (int i = 0; i < 32; ++i)
            img.Set(x + i, y + j, static_cast<uint8_t>(208 + ((i / 6 + j / 5) % 4)));
    img.FillRect(x, y + 8, 32, 16, 249);
    for (int i = 0; i < 32; i += 6) img.FillRect(x + i, y + 8, 1, 16, 250);
    // 7 flowers
    cell(7, x, y);
    Dither(img, x, y, 32, 32, S(Ramp::Green, 8), S(Ramp::Green, 7));
    for (int k = 0; k < 6; ++k) {
        int fx = x + 3 + int(Hash(uint32_t(k), 30) % 26),
            fy = y + 3 + int(Hash(uint32_t(k), 31) % 26);
        img.Set(fx, fy, k % 2 ? S(Ramp::Red, 11) : S(Ramp::Yellow, 12));
    }
    // 8 rock wall (impassable)
    cell(8, x, y);
    img.FillRect(x, y, 32, 32, S(Ramp::Grey, 6));
    Bevel(img, x, y, 32, 32, S(Ramp::Grey, 9), S(Ramp::Grey, 3));
    Speckle(img, x + 2, y + 2, 28, 28, S(Ramp::Grey, 4), 90, 21);
    return img;
}

Image WorldEventSheet() {
    Image img(64, 128, 0);
    // Row 0: stage node, open (x 0) and cleared (x 32).
    for (int f = 0; f < 2; ++f) {
        int x = f * 32;
        img.Disc(x + 16, 16, 11, kOutline);
        img.Disc(x + 16, 16, 10, f ? S(Ramp::Sky, 9) : S(Ramp::Red, 9));
        img.Disc(x + 13, 12, 3, f ? S(Ramp::Sky, 13) : S(Ramp::Red, 13));
        if (f) DrawText(img, x + 14, 12, "*", kText);
    }
    // Row 1: castle (the last stage).
    for (int f = 0; f < 2; ++f) {
        int x = f * 32, y = 32;
        uint8_t wall = f ? S(Ramp::Sky, 11) : S(Ramp::Grey, 10);
        img.FillRect(x + 6, y + 10, 20, 20, wall);
        for (int k = 0; k < 3; ++k) img.FillRect(x + 6 + k * 8, y + 6, 4, 4, wall);
        img.Frame(x + 6, y + 10, 20, 20, kOutline);
        img.FillRect(x + 13, y + 20, 6, 10, kOutline);
        img.FillRect(x + 15, y + 1, 1, 6, kOutline);
        img.FillRect(x + 16, y + 1, 6, 3, S(Ramp::Red, 9));
    }
    // Row 2: cave entrance.
    for (int f = 0; f < 2; ++f) {
        int x = f * 32, y = 64;
        img.Disc(x + 16, y + 20, 12, f ? S(Ramp::Sky, 7) : S(Ramp::Grey, 7));
        img.FillRect(x + 4, y + 24, 25, 8, 0);
        img.Disc(x + 16, y + 22, 6, kOutline);
        img.FillRect(x + 10, y + 22, 13, 6, kOutline);
    }
    // Row 3: start house.
    for (int f = 0; f < 2; ++f) {
        int x = f * 32, y = 96;
        img.FillRect(x + 8, y + 14, 16, 14, S(Ramp::Skin, 11));
        for (int j = 0; j < 10; ++j)
            img.FillRect(x + 16 - j - 2, y + 4 + j, 2 * j + 4, 1, S(Ramp::Red, 7));
        img.FillRect(x + 14, y + 20, 4, 8, 250);
        img.Frame(x + 8, y + 14, 16, 14, kOutline);
    }
    return img;
}

Image WorldBackdrop() {
    Image img(640, 480, 0);
    for (int j = 0; j < 480; ++j)
        for (int i = 0; i < 640; ++i) {
            int wave = int(4 * std::sin((i + j * 2) * 0.05));
            img.Set(i, j, S(Ramp::Blue, 5 + ((j + wave) / 24) % 2));
        }
    return img;
}

// ---------------------------------------------------------------------------------------------
// Stage backgrounds (640 x 480, colour-keyed: the stage's background colour shows through 0).

Image MeadowBack() {
    Image img = SkyBackdrop(640, 480, Ramp::Sky, 7, 14);
    Clouds(img, 21, 6, 180);
    Hills(img, 360, 50, 1, 0, S(Ramp::Teal, 7));
    Hills(img, 410, 30, 2, 120, S(Ramp::Green, 7));
    return img;
}

Image CaveBack() {
    Image img(640, 480, 0);
    img.VerticalShades(0, 0, 640, 480, S(Ramp::Purple, 1), S(Ramp::Purple, 3));
    for (int k = 0; k < 24; ++k) {
        // Stalactites and glowing crystals.
        int x = int(Hash(uint32_t(k), 40) % 640), len = 30 + int(Hash(uint32_t(k), 41) % 90);
        AcrossTheEdges(img, x, [&](int at) {
            for (int j = 0; j < len; ++j) {
                int half = (len - j) * 8 / len;
                img.FillRect(at - half, j, half * 2 + 1, 1, S(Ramp::Purple, 4));
            }
        });
        int cx = int(Hash(uint32_t(k), 42) % 640), cy = 200 + int(Hash(uint32_t(k), 43) % 260);
        AcrossTheEdges(img, cx,
                       [&](int at) { img.Disc(at, cy, 2, static_cast<uint8_t>(228 + k % 4)); });
    }
    return img;
}

Image SkyBack() {
    Image img = SkyBackdrop(640, 480, Ramp::Blue, 4, 12);
    Clouds(img, 51, 10, 400);
    for (int k = 0; k < 40; ++k) {
        int x = int(Hash(uint32_t(k), 50) % 640), y = int(Hash(uint32_t(k), 51) % 200);
        img.Set(x, y, kText);
    }
    return img;
}

// Sword slash pictures: one 64 x 32 arc per frame, three frames side by side, facing left
// (the right-facing file is its mirror).
Image SwordSheet() {
    Image img(192, 32, 0);
    for (int f = 0; f < 3; ++f) {
        const int cx = f * 64 + 48, cy = 16;
        for (int r = 10 + f * 4; r < 14 + f * 4; ++r)
            for (int a = 100; a <= 260; a += 2) {
                double t = a * std::numbers::pi / 180.0;
                img.Set(cx + int(std::lround(r * 1.6 * std::cos(t))),
                        cy + int(std::lround(r * std::sin(t))),
                        r == 10 + f * 4 ? kText : S(Ramp::Sky, 12 - (r - 10 - f * 4)));
            }
    }
    return img;
}

// Effect strips: cells side by side, 32 x 32 each.
Image HitEffect() {
    Image img(128, 32, 0);
    for (int k = 0; k < 4; ++k) {
        const int cx = k * 32 + 16, r = 4 + k * 3;
        for (int a = 0; a < 8; ++a) {
            double t = a * std::numbers::pi / 4.0;
            int x1 = cx + int(std::lround(r * std::cos(t))),
                y1 = 16 + int(std::lround(r * std::sin(t)));
            int x0 = cx + int(std::lround((r / 2) * std::cos(t))),
                y0 = 16 + int(std::lround((r / 2) * std::sin(t)));
            img.Line(x0, y0, x1, y1, k < 2 ? kText : S(Ramp::Yellow, 12 - k));
        }
        if (k < 2) img.Disc(cx, 16, 3 - k, S(Ramp::Yellow, 13));
    }
    return img;
}

Image SmokeEffect() {
    Image img(128, 32, 0);
    for (int k = 0; k < 4; ++k) {
        const int cx = k * 32 + 16;
        for (int p = 0; p < 5; ++p) {
            double t = p * 1.2566370614359172 + k * 0.3;
            int x = cx + int(std::lround((3 + k * 3) * std::cos(t))),
                y = 16 + int(std::lround((3 + k * 3) * std::sin(t)));
            img.Disc(x, y, 5 - k, S(Ramp::Grey, 13 - k * 2));
        }
    }
    return img;
}

Image SparkleEffect() {
    Image img(128, 32, 0);
    for (int k = 0; k < 4; ++k) {
        const int cx = k * 32 + 16, cy = 16 - k * 3, r = 3 + k * 2;
        img.Line(cx - r, cy, cx + r, cy, S(Ramp::Yellow, 13));
        img.Line(cx, cy - r, cx, cy + r, S(Ramp::Yellow, 13));
        img.Set(cx, cy, kText);
        if (k > 0) {
            img.Set(cx - r / 2, cy - r / 2, kText);
            img.Set(cx + r / 2, cy + r / 2, kText);
        }
    }
    return img;
}

// The dedicated-bitmap sheet of the character bitmap database: a large bat, 64 x 64 cells.
Image SpecialCharacter(SpriteLookup& sprites) {
    Image img(128, 64, 0);
    img.Stamp(Recolour(sprites.Get("enemies.bat1"), Ramp::Purple, Ramp::Red), 0, 0, 4);
    img.Stamp(Recolour(sprites.Get("enemies.bat2"), Ramp::Purple, Ramp::Red), 64, 0, 4);
    return img;
}

Image SignPicture() {
    Image img(192, 64, 0);
    img.FillRect(0, 0, 192, 64, S(Ramp::Blue, 4));
    img.Frame(0, 0, 192, 64, kWindowFrame);
    img.Frame(2, 2, 188, 60, S(Ramp::Sky, 9));
    DrawTextCentred(img, 0, 14, 192, "WELL DONE!", S(Ramp::Yellow, 11), kOutline, 3);
    DrawTextCentred(img, 0, 44, 192, "ON TO THE NEXT STAGE", kText, kOutline);
    return img;
}

}  // namespace

bool BuildSheets(const SpriteSet& spriteSet, std::vector<SheetFile>& out, std::string& error) {
    SpriteLookup sprites{spriteSet, {}};
    out.clear();
    out.push_back({"bmp/plt/Palette.bmp", PaletteSheet()});
    out.push_back({"bmp/Debug.bmp", DebugFont()});
    out.push_back({"bmp/Block.bmp", BlockSheet()});
    out.push_back({"bmp/Character1.bmp", CharacterSheet(sprites)});
    out.push_back({"bmp/Character2.bmp", CharacterPage2(sprites)});
    for (int page = 3; page <= 8; ++page)
        out.push_back({"bmp/Character" + std::to_string(page) + ".bmp", CharacterSpare(page)});
    out.push_back({"bmp/Shot.bmp", ShotSheet(sprites)});
    out.push_back({"bmp/Item.bmp", ItemSheet(sprites)});
    out.push_back({"bmp/Item_Mini.bmp", ItemMiniSheet(sprites)});
    out.push_back({"bmp/Mark.bmp", MarkSheet()});
    out.push_back({"bmp/Window.bmp", WindowSheet()});
    out.push_back({"bmp/StatusWindow.bmp", StatusBar()});
    out.push_back({"bmp/Title.bmp", TitleSheet(sprites)});
    out.push_back({"bmp/GameMode.bmp", GameModeSheet()});
    out.push_back({"bmp/Accessory.bmp", AccessorySheet(sprites)});
    out.push_back({"bmp/Symbol.bmp", SymbolSheet()});
    out.push_back({"bmp/Word.bmp", WordSheet()});
    out.push_back({"bmp/WorldMapChip.bmp", WorldChipSheet()});
    out.push_back({"bmp/WorldEvent.bmp", WorldEventSheet()});
    out.push_back({"bmp/WorldBack.bmp", WorldBackdrop()});
    out.push_back({"bmp/back/Meadow.bmp", MeadowBack()});
    out.push_back({"bmp/back/Cave.bmp", CaveBack()});
    out.push_back({"bmp/back/Sky.bmp", SkyBack()});
    out.push_back({"bmp/picture/WellDone.bmp", SignPicture()});
    out.push_back({"bmp/sword/SwordLeft.bmp", SwordSheet()});
    out.push_back({"bmp/sword/SwordRight.bmp", SwordSheet().MirroredX()});
    out.push_back({"bmp/effect/Hit.bmp", HitEffect()});
    out.push_back({"bmp/effect/Smoke.bmp", SmokeEffect()});
    out.push_back({"bmp/effect/Sparkle.bmp", SparkleEffect()});
    out.push_back({"bmp/chara_sp/BigBat.bmp", SpecialCharacter(sprites)});
    if (!sprites.missing.empty()) {
        error = "sprite '" + sprites.missing + "' is missing from the pixel maps";
        return false;
    }
    return true;
}

}  // namespace qvgame
