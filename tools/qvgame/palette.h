#pragma once
// The 256-colour palette every bitmap of the default game shares ("bmp\plt\Palette.bmp").
// Index 0 is the transparent colour. Entries 16..207 are twelve rows of sixteen shades (the
// colour sets of 8-bit mode rotate these rows), 208..239 eight groups of four that cycle in
// 8-bit mode, and 240.. the interface colours the fonts and windows name.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace qvgame {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

using Palette = std::array<Rgb, 256>;

// Hue rows of the shade block, in palette order.
enum class Ramp : int {
    Grey,
    Red,
    Orange,
    Yellow,
    Lime,
    Green,
    Teal,
    Cyan,
    Sky,
    Blue,
    Purple,
    Skin
};
constexpr int kRampCount = 12;

// Named interface entries.
constexpr uint8_t kTransparent = 0;
constexpr uint8_t kOutline = 1;        // near-black used for every outline (pure black is the key)
constexpr uint8_t kWindowFrame = 240;  // font box frame colour
constexpr uint8_t kText = 241;         // font colour
constexpr uint8_t kDarkText = 242;
constexpr uint8_t kWindowBody = 243;
constexpr uint8_t kGold = 244;
constexpr uint8_t kAlarm = 245;

// Palette index of shade `shade` (0 darkest .. 15 lightest) of a ramp.
constexpr uint8_t Shade(Ramp ramp, int shade) {
    return static_cast<uint8_t>(16 + static_cast<int>(ramp) * 16 +
                                (shade < 0    ? 0
                                 : shade > 15 ? 15
                                              : shade));
}

const Palette& GamePalette();

// Colour names used by the text pixel maps: "red.9" (ramp and shade), "grey.0", "outline",
// "text", "frame", "window", "gold", "alarm", "cycle.N" (N 0..31) or a plain number 0..255.
std::optional<uint8_t> ColourByName(const std::string& name);

// The palette as 8-bit mode shows it for a colour set (0..23): sets below 12 rotate the shade
// rows by set x 16 entries, from 12 on every row copies row (set - 11).
Palette PaletteForColourSet(int colourSet);

}  // namespace qvgame
