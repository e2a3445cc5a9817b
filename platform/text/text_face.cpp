#include "platform/text/text_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>

#include "platform/text/font_faces.h"

namespace platform {
namespace {

// One FreeType library for the process; faces are used by one thread at a time each, but
// creating and dropping them is serialised here.
std::mutex g_libraryMutex;
FT_Library g_library = nullptr;

FT_Library Library() {
    if (!g_library && FT_Init_FreeType(&g_library) != 0) g_library = nullptr;
    return g_library;
}

}  // namespace

struct TextFace::Impl {
    FT_Face face = nullptr;
};

std::unique_ptr<TextFace> TextFace::Open(std::string_view faceCp932, int height, int gdiWidth,
                                         std::string* error) {
    std::unique_ptr<TextFace> text(new TextFace);
    text->m_impl = std::make_unique<Impl>();
    text->m_filePath = FontFileForFace(faceCp932);
    text->m_height = std::max(height, 1);

    std::lock_guard<std::mutex> lock(g_libraryMutex);
    FT_Library library = Library();
    if (!library) {
        if (error) *error = "FreeType could not start";
        return nullptr;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, text->m_filePath.c_str(), 0, &face) != 0) {
        if (error) *error = "cannot open font " + text->m_filePath;
        return nullptr;
    }
    text->m_impl->face = face;

    // GDI sizes a positive height as the Windows ascent + descent of the OS/2 table.
    long ascUnits = face->ascender;
    long cellUnits = face->ascender - face->descender;
    long avgWidthUnits = face->units_per_EM / 2;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
        if (os2->usWinAscent + os2->usWinDescent > 0) {
            ascUnits = os2->usWinAscent;
            cellUnits = os2->usWinAscent + os2->usWinDescent;
        }
        if (os2->xAvgCharWidth > 0) avgWidthUnits = os2->xAvgCharWidth;
    }
    if (cellUnits <= 0) cellUnits = face->units_per_EM;
    // Scales are 16.16 fixed point from font units to 26.6 pixels.
    FT_Size_RequestRec req{};
    req.type = FT_SIZE_REQUEST_TYPE_SCALES;
    req.height = static_cast<FT_Long>(std::llround(65536.0 * 64.0 * text->m_height / cellUnits));
    req.width = gdiWidth > 0
                    ? static_cast<FT_Long>(std::llround(65536.0 * 64.0 * gdiWidth / avgWidthUnits))
                    : req.height;
    if (FT_Request_Size(face, &req) != 0) {
        if (error) *error = "cannot size font " + text->m_filePath;
        FT_Done_Face(face);
        text->m_impl->face = nullptr;
        return nullptr;
    }
    text->m_ascent = static_cast<int>(
        std::lround(static_cast<double>(text->m_height) * static_cast<double>(ascUnits) /
                    static_cast<double>(cellUnits)));
    return text;
}

TextFace::~TextFace() {
    if (m_impl && m_impl->face) {
        std::lock_guard<std::mutex> lock(g_libraryMutex);
        FT_Done_Face(m_impl->face);
    }
}

GlyphImage TextFace::Render(Cp932Code code, GlyphMode mode) {
    GlyphImage image;
    FT_Face face = m_impl->face;
    const char32_t ch = Cp932ToUnicode(code);
    const FT_UInt index = ch ? FT_Get_Char_Index(face, ch) : 0;
    const FT_Int32 flags = mode == GlyphMode::Mono ? (FT_LOAD_RENDER | FT_LOAD_TARGET_MONO)
                                                   : (FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL);
    if (FT_Load_Glyph(face, index, flags) != 0) return image;
    const FT_GlyphSlot slot = face->glyph;
    image.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (index == 0) return image;  // no glyph: an empty cell of the default advance
    const FT_Bitmap& bm = slot->bitmap;
    image.left = slot->bitmap_left;
    image.top = m_ascent - slot->bitmap_top;
    image.width = static_cast<int>(bm.width);
    image.height = static_cast<int>(bm.rows);
    image.coverage.assign(static_cast<size_t>(image.width) * image.height, 0);
    for (int y = 0; y < image.height; ++y) {
        const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        for (int x = 0; x < image.width; ++x) {
            uint8_t v;
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
                v = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            else
                v = row[x];
            image.coverage[static_cast<size_t>(y) * image.width + x] = v;
        }
    }
    return image;
}

const GlyphImage& TextFace::Glyph(Cp932Code code, GlyphMode mode) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const uint32_t key = code | (mode == GlyphMode::Mono ? 0u : 0x10000u);
    auto it = m_cache.find(key);
    if (it == m_cache.end()) it = m_cache.emplace(key, Render(code, mode)).first;
    return it->second;
}

int TextFace::Advance(Cp932Code code) {
    return Glyph(code, GlyphMode::Mono).advance;
}

bool TextFace::HasGlyph(Cp932Code code) {
    const char32_t ch = Cp932ToUnicode(code);
    std::lock_guard<std::mutex> lock(m_mutex);
    return ch != 0 && FT_Get_Char_Index(m_impl->face, ch) != 0;
}

int TextFace::MeasureWidth(std::string_view cp932) {
    int width = 0;
    for (size_t pos = 0; pos < cp932.size();) {
        width += Advance(Cp932CharAt(cp932, pos));
        pos += Cp932CharLength(cp932, pos);
    }
    return width;
}

}  // namespace platform
