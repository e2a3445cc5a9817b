// Setting fonts up, their glyph sheets and digit sheets, restores and release.
#include <algorithm>
#include <string>

#include "base/cp932_text.h"
#include "base/report_log.h"
#include "gfx/font.h"
#include "platform/text_encoding.h"

Font SysFont[FONT_COUNT];
// Never destroyed: a font left over at the program's end (SysFont above is destroyed after
// anything defined below it) still takes itself off the list in its destructor.
std::vector<Font*>& FontList = *new std::vector<Font*>();
DDSURFACEDATA DigitSheet[FONT_COUNT];

namespace {

// The Direct3D font takes at most 31 bytes of the face name; cut on a character boundary.
std::string BoundFaceName(const std::string& face) {
    size_t end = 0;
    for (size_t pos = 0; pos < face.size();) {
        const size_t len = platform::Cp932CharLength(face, pos);
        if (pos + len > 31) break;
        pos += len;
        end = pos;
    }
    return face.substr(0, end);
}

DDSURFACEDATA* FixedSurfaceAt(int index) {
    return index >= 0 && index < FIXED_SURFACE_COUNT ? &FixedSurface[index] : nullptr;
}

const std::string& PreloadCp932() {
    static const std::string text = platform::Utf8ToCp932(FullSheetPreloadUtf8);
    return text;
}

}  // namespace

Font::~Font() {
    std::erase(FontList, this);
}

bool Font::Create(const std::string& face, int gdiWidth, int height, int cellWidth, int lineHeight,
                  int color, DDSURFACEDATA* box, int frame, int frameColor, DDSURFACEDATA* symbol,
                  int cacheMode) {
    m_strFace = face;
    m_nGdiWidth = gdiWidth;
    m_nHeight = height;
    m_nCellWidth = cellWidth;
    m_nLineHeight = lineHeight;
    m_nColor = std::clamp(color, 0, 255);
    m_lpBox = box;
    m_nFrame = frame;
    m_nFrameColor = frameColor;
    m_lpSymbol = symbol;
    m_bSymbol = symbol ? 1 : 0;
    m_nCacheMode = cacheMode;

    const PALETTEENTRY& pe = PaletteTable[m_nColor];
    std::string error;
    if (DDIsD3D()) {
        m_dwColor = 0xFF000000u | static_cast<uint32_t>(pe.peRed) << 16 |
                    static_cast<uint32_t>(pe.peGreen) << 8 | pe.peBlue;
        m_lpFace = platform::TextFace::Open(BoundFaceName(face), height, 0, &error);
    } else {
        m_dwColor = PalNumToRGB(static_cast<uint32_t>(m_nColor));
        m_lpFace = platform::TextFace::Open(face, height, gdiWidth, &error);
    }
    if (!m_lpFace) {
        WriteReport("Font : %s", error.c_str());
        FatalErrorF("Font : %s", error.c_str());
        return false;
    }
    if (!DDSurfacePixels(&Work) && !DDCreateSurface(&Work, nScreenWidth, nScreenHeight, 1,
                                                    DDMEMORY_VIDEO, DTMEMORYTYPE_VIDEO_RT, 0, 0)) {
        FatalErrorF("DDCreateSurface Font::Work");
        return false;
    }
    if (std::find(FontList.begin(), FontList.end(), this) == FontList.end())
        FontList.push_back(this);

    m_lpFastFont_Half.reset();
    m_lpFastFont_FullAdd.reset();
    if (cacheMode == 0) return true;
    if (cellWidth <= 0 || lineHeight <= 0) {
        WriteGameLog(SJ("※フォントクラスで文字間が未設定！"));
        return true;
    }
    const int maxX = DDIsD3D() ? 1024 : nScreenWidth;
    const int maxY = DDIsD3D() ? 1024 : nScreenHeight;
    const int maxRows = DDIsD3D() ? 32 : 30;
    m_lpFastFont_Half =
        std::make_unique<cImageFont>(cImageFont::HALF, cellWidth, lineHeight, 16, 16);
    if (!m_lpFastFont_Half->CreateSheet()) {
        m_lpFastFont_Half.reset();
        FatalErrorF("m_lpFastFont_Half Err");
        return false;
    }
    m_lpFastFont_FullAdd = std::make_unique<cImageFont>(cImageFont::FULL, cellWidth, lineHeight,
                                                        std::min(maxX / cellWidth, 32),
                                                        std::min(maxY / lineHeight, maxRows));
    if (!m_lpFastFont_FullAdd->CreateSheet()) {
        m_lpFastFont_Half.reset();
        m_lpFastFont_FullAdd.reset();
        FatalErrorF("m_lpFastFont_FullAdd Err");
        return false;
    }
    BuildHalfSheet();
    BuildFullSheet(true);
    return true;
}

bool Font::BuildHalfSheet() {
    // Line r holds the codes 16r .. 16r + 15; line 0 stays empty, so codes 0..15 draw nothing.
    std::string text;
    for (int r = 1; r < 16; ++r) {
        text += '\n';
        for (int c = 0; c < 16; ++c) text += static_cast<char>(16 * r + c);
    }
    DDSURFACEDATA* sheet = &m_lpFastFont_Half->m_Sheet;
    DDFillRect(sheet, 0, 0, sheet->nWidth, sheet->nHeight, 0);
    Render(sheet, 0, 0, nullptr, 0, 0, text, 1, false);
    return true;
}

bool Font::BuildFullSheet(bool first) {
    cImageFont& full = *m_lpFastFont_FullAdd;
    if (first) {
        const std::string& list = PreloadCp932();
        for (size_t pos = 0; pos + 1 < list.size(); pos += 2)
            if (!full.AddChar(list.data() + pos)) break;
    }
    std::string text;
    for (size_t i = 0; i < full.m_Cells.size(); ++i) {
        if (i > 0 && i % static_cast<size_t>(full.m_nColumns) == 0) text += '\n';
        text += full.m_Cells[i].szChar[0];
        text += full.m_Cells[i].szChar[1];
    }
    DDSURFACEDATA* sheet = &full.m_Sheet;
    DDFillRect(sheet, 0, 0, sheet->nWidth, sheet->nHeight, 0);
    Render(sheet, 0, 0, nullptr, 0, 0, text, 1, false);
    return true;
}

void Font::Restore() {
    for (cImageFont* sheet : {m_lpFastFont_Half.get(), m_lpFastFont_FullAdd.get()}) {
        if (!sheet) continue;
        if (DDIsD3D() && !sheet->m_Sheet.bLost) continue;
        if (sheet == m_lpFastFont_Half.get())
            BuildHalfSheet();
        else
            BuildFullSheet(false);
        sheet->m_Sheet.bLost = 0;
    }
    Work.bLost = 0;
}

void Font::Release() {
    m_lpFace.reset();
    m_lpFastFont_Half.reset();
    m_lpFastFont_FullAdd.reset();
    DDReleaseSurface(&Work);
    std::erase(FontList, this);
}

bool CreateFonts(Font* fonts, const FontDef* table, int count) {
    for (int i = 0; i < count; ++i) {
        const FontDef& d = table[i];
        if (!fonts[i].Create(d.szFace, d.nGdiWidth, d.nHeight, d.nCellWidth, d.nLineHeight,
                             d.nColor, FixedSurfaceAt(d.nBoxSurface), d.nFrame, d.nFrameColor,
                             FixedSurfaceAt(d.nSymbolSurface), d.nCacheMode))
            return false;
    }
    return true;
}

bool CreateDigitFont(DDSURFACEDATA* sheet, Font* font) {
    if (!DDSurfacePixels(sheet)) return false;
    DDFillRect(sheet, 0, 0, sheet->nWidth, sheet->nHeight, 0);
    font->Draw(sheet, 0, 0, "0123456789", 0);
    return true;
}

bool CreateDigitFonts(DDSURFACEDATA* sheets, DDSURFACEFILE* files, int count, Font* fonts,
                      const FontDef* table) {
    for (int i = 0; i < count; ++i) {
        const DDSURFACEFILE& f = files[i];
        if (!DDCreateSurface(&sheets[i], 10 * table[i].nCellWidth, table[i].nLineHeight,
                             f.nColorKey, f.nMemory, f.nMemoryType, f.nAlias, 0))
            return false;
        if (!CreateDigitFont(&sheets[i], &fonts[i])) return false;
    }
    return true;
}

bool SetupFonts(const std::string& faceCp932, int d3dFontCache, int ddFontCache, int fontSymbols,
                int fontCentre) {
    for (FontDef& d : FontTable) {
        d.szFace = faceCp932;
        if (d.nCacheMode == 2) d.nCacheMode = DDIsD3D() ? d3dFontCache : ddFontCache;
    }
    if (!CreateFonts(SysFont, FontTable, FONT_COUNT)) return false;
    DDSetFontRestoreHooks({.onRestore = RestoreFonts});
    SysFont[0].m_bSymbol = 0;
    SysFont[2].m_bSymbol = 0;
    SysFont[1].m_bSymbol = fontSymbols;
    SysFont[1].m_bCentre = fontCentre;
    return CreateDigitFonts(DigitSheet, DigitSheetFile, FONT_COUNT, SysFont, FontTable);
}

void RestoreFonts() {
    for (Font* font : FontList) font->Restore();
}

void ReportFontCaches() {
    // Only fonts that cache have a sheet to count (and never before the fonts exist).
    if (const cImageFont* full = SysFont[0].m_lpFastFont_FullAdd.get())
        WriteReport("Font10 : %d", full->m_nUsed);
    if (const cImageFont* full = SysFont[1].m_lpFastFont_FullAdd.get())
        WriteReport("Font16 : %d", full->m_nUsed);
}

void ReleaseFonts() {
    for (Font& f : SysFont) f.Release();
    for (DDSURFACEDATA& sheet : DigitSheet) DDReleaseSurface(&sheet);
}
