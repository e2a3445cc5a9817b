// Drawing and measuring text with a Font.
#include <algorithm>
#include <cstring>

#include "base/cp932_text.h"
#include "gfx/font.h"
#include "gfx/font_raster.h"
#include "gfx/soft_device.h"
#include "gfx/surface_lock.h"

using platform::Cp932Code;

namespace {

constexpr Cp932Code kFullSpace = 0x8140;

// "ＭＳ Ｐゴシック": its brackets sit a quarter cell further right.
constexpr std::string_view kBracketShiftFace =
    "\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E";

bool IsShiftedBracket(Cp932Code code) {
    switch (code) {
        case '(':
        case ')':
        case '{':
        case '}':
        case 0x8169:
        case 0x816A:
        case 0x816F:
        case 0x8170:  // （ ） ｛ ｝
            return true;
        default:
            return false;
    }
}

bool IsRenderTarget(DDSURFACEDATA* sd) {
    return sd->lpDT && sd->lpDT->nMemoryType == DTMEMORYTYPE_VIDEO_RT;
}

}  // namespace

bool Font::SymbolsShown() const {
    return m_bSymbol && m_lpSymbol && m_nCellWidth != 0;
}

void Font::DrawGlyph(DDSURFACEDATA* target, int x, int y, Cp932Code code) {
    if (!m_lpFace) return;
    const platform::GlyphImage& glyph = m_lpFace->Glyph(code, GlyphModeForLayer());
    int gx, gy;
    if (m_bCentre) {
        gx = x + m_nCellWidth / 2 - glyph.advance / 2;
        gy = y + m_nLineHeight / 2 - m_lpFace->Height() / 2;
    } else if (code > 0xFF) {
        gx = x;
        gy = y;
    } else {
        gx = x + m_nCellWidth / 8;
        gy = y + m_nLineHeight / 16 - 1;
    }
    if (!m_bCentre && m_strFace == kBracketShiftFace && IsShiftedBracket(code))
        gx += m_nCellWidth / 4;
    PutGlyph(target, gx, gy, glyph, m_nColor);
}

void Font::RenderIntoCell(const cImageFont::Cell& cell, Cp932Code code) {
    DrawGlyph(&m_lpFastFont_FullAdd->m_Sheet, cell.nX, cell.nY, code);
}

void Font::DrawSymbols(DDSURFACEDATA* target, int x, int y, std::string_view text) {
    if (!SymbolsShown()) return;
    DDBeginSpriteBatch(0);
    int column = 0, line = 0;
    for (size_t pos = 0; pos < text.size();) {
        const size_t len = platform::Cp932CharLength(text, pos);
        const unsigned char c = static_cast<unsigned char>(text[pos]);
        if (len == 1 && c == '\n') {
            column = 0;
            line += m_nLineHeight;
        } else {
            if (len == 1 && c >= 'a' && c <= 'z')
                DDBlt(target, x + column, y + line, m_nCellWidth, m_nLineHeight, m_lpSymbol,
                      m_nCellWidth * (c - 'a'), 0, 1);
            column += m_nCellWidth;
        }
        pos += len;
    }
    DDFlushSpriteBatch();
}

void Font::Render(DDSURFACEDATA* target, int tx, int ty, DDSURFACEDATA* cellDst, int cx, int cy,
                  std::string_view text, int symbolsOff, bool cached) {
    if (m_nCellWidth == 0) {
        // No grid: each line is drawn whole at the face's own advances.
        int n = 0;
        for (size_t start = 0; start <= text.size(); ++n) {
            const std::string_view line = text.substr(start, LineLength(text.substr(start)));
            int pen = 0;
            for (size_t pos = 0; pos < line.size();) {
                const Cp932Code code = platform::Cp932CharAt(line, pos);
                PutGlyph(target, tx + pen, ty + n * m_nLineHeight,
                         m_lpFace->Glyph(code, GlyphModeForLayer()), m_nColor);
                pen += m_lpFace->Advance(code);
                pos += platform::Cp932CharLength(line, pos);
            }
            start += line.size() + 1;
        }
        return;
    }
    const bool symbols = SymbolsShown() && !symbolsOff;
    int column = 0, line = 0;
    for (size_t pos = 0; pos < text.size();) {
        const size_t len = platform::Cp932CharLength(text, pos);
        const unsigned char c = static_cast<unsigned char>(text[pos]);
        if (len == 2) {
            const Cp932Code code = platform::Cp932CharAt(text, pos);
            if (code != kFullSpace) {
                const char* ch = text.data() + pos;
                char pair[3] = {ch[0], ch[1], 0};
                if (cached && cellDst) {
                    if (!m_lpFastFont_FullAdd->DrawChar(cellDst, cx + column, cy + line, pair, 1)) {
                        if (m_lpFastFont_FullAdd->AddChar(pair)) {
                            RenderIntoCell(m_lpFastFont_FullAdd->m_Cells.back(), code);
                            m_lpFastFont_FullAdd->DrawChar(cellDst, cx + column, cy + line, pair,
                                                           1);
                        } else {
                            DrawGlyph(target, tx + column, ty + line, code);
                        }
                    }
                } else {
                    DrawGlyph(target, tx + column, ty + line, code);
                }
            }
            column += m_nCellWidth;
        } else if (c == ' ') {
            column += m_nCellWidth;
        } else if (symbols && c >= 'a' && c <= 'z') {
            column += m_nCellWidth;  // the symbol pass draws it
        } else if (c == '\n') {
            column = 0;
            line += m_nLineHeight;
        } else {
            if (cached && cellDst)
                m_lpFastFont_Half->DrawIndex(cellDst, cx + column, cy + line, c, 1);
            else
                DrawGlyph(target, tx + column, ty + line, c);
            column += m_nCellWidth;
        }
        pos += len;
    }
}

int Font::Draw(DDSURFACEDATA* dst, int x, int y, std::string_view text, int symbolsOff) {
    if (!dst || !m_lpFace) return 0;
    if (DDIsD3D()) {
        DDResolveAlias(&dst);
        DDRedirectBackBuffer(&dst);
    }
    const bool cached = m_lpFastFont_Half && m_lpFastFont_FullAdd;
    const bool direct = DDIsD3D() && IsRenderTarget(dst);
    if (DDIsD3D() && !cached && DDBeginScene() == 0) return 0;

    if (direct) {
        DDBeginSpriteBatch(1);
        Render(dst, x, y, dst, x, y, text, symbolsOff, cached);
        DDFlushSpriteBatch();
        DrawSymbols(dst, x, y, text);
        return 1;
    }
    int w = 0, h = 0;
    MeasureText(&w, &h, text);
    DDFillRect(&Work, 0, 0, w, h, 0);
    DDBeginSpriteBatch(1);
    Render(&Work, 0, 0, dst, x, y, text, symbolsOff, cached);
    if (DDIsD3D()) {
        DDFlushSpriteBatch();
        DrawSymbols(&Work, 0, 0, text);
        DDBeginSpriteBatch(1);
    }
    DDBlt(dst, x, y, w, h, &Work, 0, 0, 1);
    DDFlushSpriteBatch();
    if (!DDIsD3D()) DrawSymbols(dst, x, y, text);
    return 1;
}

void Font::GetTextSize(int* width, int* height, std::string_view line) {
    *width = m_lpFace ? m_lpFace->MeasureWidth(line) : 0;
    *height = m_lpFace ? m_lpFace->Height() : 0;
}

void Font::MeasureText(int* width, int* height, std::string_view text) {
    int lines = 0, widest = 0;
    for (size_t start = 0;; ++lines) {
        const std::string_view rest = text.substr(std::min(start, text.size()));
        const std::string_view line = rest.substr(0, LineLength(rest));
        int w;
        if (m_nCellWidth != 0) {
            w = CountChars(line) * m_nCellWidth;
        } else {
            int h;
            GetTextSize(&w, &h, line);
        }
        widest = std::max(widest, w);
        if (line.size() == rest.size()) {
            ++lines;
            break;
        }
        start += line.size() + 1;
    }
    *width = widest;
    *height = lines * m_nLineHeight;
}
