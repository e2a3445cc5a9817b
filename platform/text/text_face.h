#pragma once
// A font face at one pixel size, standing in for a GDI font / Direct3D font of the game:
// renders single code page 932 characters as coverage bitmaps and measures text the way
// GetTextExtentPoint32 does. Positions are relative to the top-left of the character cell
// (the text origin GDI draws at); the baseline lies `Ascent()` below it.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/text/cp932_chars.h"

namespace platform {

// Mono: every pixel on or off (GDI on a palette surface). Coverage: 0..255 anti-aliased.
enum class GlyphMode { Mono, Coverage };

struct GlyphImage {
    int left = 0;  // first column, from the pen position
    int top = 0;   // first row, from the top of the cell
    int width = 0;
    int height = 0;
    int advance = 0;                // pen advance in pixels
    std::vector<uint8_t> coverage;  // width x height, row by row; 0 = empty, 255 = full

    uint8_t At(int x, int y) const { return coverage[static_cast<size_t>(y) * width + x]; }
};

class TextFace {
public:
    // Opens the stand-in for a face (CP932 name) with a cell height of `height` pixels
    // (ascent + descent, as a positive GDI height) and, when `gdiWidth` is not 0, an
    // average character width of that many pixels. Null with `error` set when the font file
    // cannot be opened.
    static std::unique_ptr<TextFace> Open(std::string_view faceCp932, int height, int gdiWidth,
                                          std::string* error);
    ~TextFace();
    TextFace(const TextFace&) = delete;
    TextFace& operator=(const TextFace&) = delete;

    const std::string& FilePath() const { return m_filePath; }
    int Height() const { return m_height; }
    int Ascent() const { return m_ascent; }

    // The image of one character; an empty image with the advance of the missing-glyph
    // shape when the font lacks it. Cached per face.
    const GlyphImage& Glyph(Cp932Code code, GlyphMode mode);
    // Pen advance of one character.
    int Advance(Cp932Code code);
    // True when the font has a real glyph for the code's character.
    bool HasGlyph(Cp932Code code);
    // Width (sum of advances) and height (the cell height) of a line of CP932 text, a
    // double-byte pair counting as one character.
    int MeasureWidth(std::string_view cp932);

private:
    TextFace() = default;
    GlyphImage Render(Cp932Code code, GlyphMode mode);

    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::string m_filePath;
    int m_height = 0;
    int m_ascent = 0;
    std::mutex m_mutex;
    std::unordered_map<uint32_t, GlyphImage> m_cache;
};

}  // namespace platform
