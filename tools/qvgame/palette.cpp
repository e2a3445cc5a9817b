#include "tools/qvgame/palette.h"

#include <algorithm>
#include <cstdlib>

namespace qvgame {
namespace {

// The pure hue of each ramp, reached at shade 9; darker shades fall toward a cool near-black,
// lighter ones rise toward white.
constexpr Rgb kRampHue[kRampCount] = {
    {128, 128, 136},  // grey
    {220, 40, 40},    // red
    {236, 128, 32},   // orange
    {240, 216, 48},   // yellow
    {152, 220, 48},   // lime
    {40, 168, 64},    // green
    {32, 160, 144},   // teal
    {48, 200, 224},   // cyan
    {96, 152, 240},   // sky
    {48, 72, 200},    // blue
    {152, 64, 200},   // purple
    {232, 176, 128},  // skin
};

uint8_t Lerp(int a, int b, int num, int den) {
    return static_cast<uint8_t>(a + (b - a) * num / den);
}

Rgb Mix(Rgb a, Rgb b, int num, int den) {
    return {Lerp(a.r, b.r, num, den), Lerp(a.g, b.g, num, den), Lerp(a.b, b.b, num, den)};
}

Palette Build() {
    Palette p{};
    p[0] = {0, 0, 0};
    // 1..15: a neutral ramp for outlines and shading, never pure black.
    for (int i = 1; i < 16; ++i) {
        uint8_t v = static_cast<uint8_t>(12 + (i - 1) * 243 / 14);
        p[i] = {v, v, static_cast<uint8_t>(std::min(255, v + 8))};
    }
    const Rgb dark{6, 6, 14};
    const Rgb light{252, 252, 252};
    for (int row = 0; row < kRampCount; ++row) {
        for (int s = 0; s < 16; ++s) {
            Rgb c =
                s <= 9 ? Mix(dark, kRampHue[row], s + 1, 10) : Mix(kRampHue[row], light, s - 9, 7);
            p[16 + row * 16 + s] = c;
        }
    }
    // Grey row runs straight from near-black to white.
    for (int s = 0; s < 16; ++s) {
        uint8_t v = static_cast<uint8_t>(6 + s * 249 / 15);
        p[16 + s] = {v, v, static_cast<uint8_t>(std::min(255, v + 4))};
    }
    // Eight cycling groups of four: water, lava, glow, grass, sky, magic, ice, fire.
    constexpr Rgb kCycle[8][4] = {
        {{24, 64, 168}, {40, 96, 200}, {72, 136, 232}, {40, 96, 200}},
        {{168, 32, 16}, {216, 72, 24}, {248, 144, 40}, {216, 72, 24}},
        {{200, 176, 40}, {232, 216, 72}, {255, 248, 160}, {232, 216, 72}},
        {{32, 120, 40}, {56, 160, 56}, {104, 200, 80}, {56, 160, 56}},
        {{96, 160, 232}, {128, 184, 240}, {168, 208, 248}, {128, 184, 240}},
        {{120, 40, 168}, {168, 72, 216}, {216, 136, 248}, {168, 72, 216}},
        {{160, 216, 240}, {200, 236, 248}, {240, 252, 255}, {200, 236, 248}},
        {{240, 96, 24}, {252, 160, 32}, {255, 224, 96}, {252, 160, 32}},
    };
    for (int g = 0; g < 8; ++g)
        for (int k = 0; k < 4; ++k) p[208 + g * 4 + k] = kCycle[g][k];
    p[kWindowFrame] = {224, 228, 248};
    p[kText] = {255, 255, 255};
    p[kDarkText] = {20, 20, 32};
    p[kWindowBody] = {24, 36, 104};
    p[kGold] = {255, 208, 64};
    p[kAlarm] = {240, 56, 48};
    p[246] = {64, 200, 80};
    p[247] = {120, 184, 255};
    p[248] = {255, 136, 200};
    p[249] = {160, 96, 48};
    p[250] = {96, 56, 24};
    p[251] = {200, 200, 216};
    p[252] = {112, 112, 128};
    p[253] = {48, 48, 64};
    p[254] = {255, 248, 224};
    p[255] = {255, 255, 255};
    return p;
}

struct RampName {
    const char* name;
    Ramp ramp;
};
constexpr RampName kRampNames[] = {
    {"grey", Ramp::Grey},     {"red", Ramp::Red},       {"orange", Ramp::Orange},
    {"yellow", Ramp::Yellow}, {"lime", Ramp::Lime},     {"green", Ramp::Green},
    {"teal", Ramp::Teal},     {"cyan", Ramp::Cyan},     {"sky", Ramp::Sky},
    {"blue", Ramp::Blue},     {"purple", Ramp::Purple}, {"skin", Ramp::Skin},
};

bool ParseInt(const std::string& s, int& out) {
    if (s.empty() || s.size() > 3) return false;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

}  // namespace

const Palette& GamePalette() {
    static const Palette palette = Build();
    return palette;
}

std::optional<uint8_t> ColourByName(const std::string& name) {
    struct Fixed {
        const char* name;
        uint8_t index;
    };
    static constexpr Fixed kFixed[] = {
        {"clear", kTransparent}, {"outline", kOutline},   {"frame", kWindowFrame},
        {"text", kText},         {"darktext", kDarkText}, {"window", kWindowBody},
        {"gold", kGold},         {"alarm", kAlarm},       {"leaf", 246},
        {"pale", 247},           {"pink", 248},           {"wood", 249},
        {"bark", 250},           {"silver", 251},         {"stone", 252},
        {"shadow", 253},         {"cream", 254},          {"white", 255},
    };
    for (const auto& f : kFixed)
        if (name == f.name) return f.index;
    int n = 0;
    if (ParseInt(name, n))
        return n <= 255 ? std::optional<uint8_t>(static_cast<uint8_t>(n)) : std::nullopt;
    size_t dot = name.find('.');
    if (dot == std::string::npos) return std::nullopt;
    std::string head = name.substr(0, dot);
    int shade = 0;
    if (!ParseInt(name.substr(dot + 1), shade)) return std::nullopt;
    if (head == "cycle")
        return shade < 32 ? std::optional<uint8_t>(static_cast<uint8_t>(208 + shade))
                          : std::nullopt;
    if (head == "neutral")
        return shade >= 1 && shade < 16 ? std::optional<uint8_t>(static_cast<uint8_t>(shade))
                                        : std::nullopt;
    if (shade > 15) return std::nullopt;
    for (const auto& r : kRampNames)
        if (head == r.name) return Shade(r.ramp, shade);
    return std::nullopt;
}

Palette PaletteForColourSet(int colourSet) {
    Palette p = GamePalette();
    const Palette& base = GamePalette();
    if (colourSet <= 0) return p;
    if (colourSet < 12) {
        // Entry i moves down by set x 16 places inside 16..207, wrapping.
        const int span = 192;
        for (int i = 0; i < span; ++i)
            p[16 + (i - colourSet * 16 % span + span) % span] = base[16 + i];
    } else {
        int src = (colourSet - 11) * 16;
        if (src + 16 > 208) src = 192;
        for (int row = 0; row < kRampCount; ++row)
            for (int s = 0; s < 16; ++s) p[16 + row * 16 + s] = base[src + s];
    }
    return p;
}

}  // namespace qvgame
