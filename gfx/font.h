#pragma once
// The game's three text fonts (0 small, 1 medium, 2 large). A Font draws code page 932 text
// on a fixed grid (every character, half- or full-width, advances one cell width; every line
// one line height) into any surface in both back ends, measures text, and draws the framed
// window box menus and messages sit in. A font can cache its glyphs in two sheets: all single
// bytes, and double-byte characters that start from a preloaded list and grow as new ones
// are drawn. With the symbol flag on, "a".."z" draw cells of a symbol bitmap instead.
//
// Glyph shapes come from platform/text (the IPA Gothic stand-ins); the cell layout is the
// game's own. DirectDraw draws glyphs two-level in the font's palette colour; Direct3D draws
// their coverage as alpha (one alpha bit at 16 bits).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "gfx/dd.h"
#include "platform/text/text_face.h"

// A coordinate the box functions read as "centred on the box surface".
constexpr int DRAW_CENTER = 10000;

// One entry of FontTable: the face and the ten creation values, in creation order.
struct FontDef {
    std::string szFace;  // CP932
    int32_t nGdiWidth;   // 0: the face's own width
    int32_t nHeight;     // character height (cell height of the face)
    int32_t nCellWidth;  // grid advance; 0 lays lines out by the face's own widths
    int32_t nLineHeight;
    int32_t nColor;       // palette index
    int32_t nBoxSurface;  // index into the fixed surfaces
    int32_t nFrame;       // frame thickness
    int32_t nFrameColor;  // palette index
    int32_t nSymbolSurface;
    int32_t nCacheMode;  // 0 off, 1 on, 2 the back end's System.ini switch
};

constexpr int FONT_COUNT = 3;
extern FontDef FontTable[FONT_COUNT];

// A sheet of equal cells holding rendered glyphs.
class cImageFont {
public:
    enum Kind { HALF = 0, FULL = 1 };
    struct Cell {
        char szChar[4];  // the two bytes of a double-byte character and a zero
        int nIndex;
        int nX, nY;
    };

    cImageFont(int kind, int cellWidth, int cellHeight, int columns, int rows);
    ~cImageFont();
    cImageFont(const cImageFont&) = delete;
    cImageFont& operator=(const cImageFont&) = delete;

    // Makes the blank sheet (colour key on); false when the surface cannot be made.
    bool CreateSheet();
    // Appends a cell for a two-byte character: 0 when the sheet is full.
    int AddChar(const char* ch);
    // Blits the cell of a single-byte code (half sheet).
    int DrawIndex(DDSURFACEDATA* dst, int x, int y, int code, int colorKey);
    // Blits the cell of a two-byte character: 1 when it has one, else 0.
    int DrawChar(DDSURFACEDATA* dst, int x, int y, const char* ch, int colorKey);
    // The cell of a character, or null.
    const Cell* FindChar(const char* ch) const;

    int m_nKind;
    int m_nCellWidth, m_nCellHeight;
    int m_nColumns, m_nRows;
    int m_nCapacity;
    DDSURFACEDATA m_Sheet;
    std::vector<Cell> m_Cells;
    int m_nUsed = 0;

private:
    static uint16_t Key(const char* ch) {
        return static_cast<uint16_t>(static_cast<unsigned char>(ch[0]) << 8 |
                                     static_cast<unsigned char>(ch[1]));
    }
    std::unordered_map<uint16_t, int> m_Lookup;  // character -> cell, for every draw
};

class Font {
public:
    Font() = default;
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Sets the font up; false (after the game-log line and the close request) when its face,
    // its work surface or a glyph sheet cannot be made.
    bool Create(const std::string& face, int gdiWidth, int height, int cellWidth, int lineHeight,
                int color, DDSURFACEDATA* box, int frame, int frameColor, DDSURFACEDATA* symbol,
                int cacheMode);
    void Release();
    // After a device or surface loss: recreated sheets are drawn again.
    void Restore();

    int Draw(DDSURFACEDATA* dst, int x, int y, std::string_view text, int symbolsOff = 0);
    int DrawF(DDSURFACEDATA* dst, int x, int y, const char* format, ...)
        __attribute__((format(printf, 5, 6)));
    void DrawWindow(DDSURFACEDATA* dst, int x, int y, int w, int h);
    void DrawBox(DDSURFACEDATA* dst, int x, int y, int w, int h, std::string_view text,
                 int margin = 0);
    void DrawBoxEx(DDSURFACEDATA* dst, int x, int y, int w, int h, std::string_view text,
                   int margin);
    void DrawBoxF(DDSURFACEDATA* dst, int x, int y, int w, int h, const char* format, ...)
        __attribute__((format(printf, 7, 8)));
    void MeasureText(int* width, int* height, std::string_view text);
    // The face's own extent of one line (GetTextExtentPoint32): width, height.
    void GetTextSize(int* width, int* height, std::string_view line);

    // The stand-in text face (both back ends), for callers measuring by the face itself.
    platform::TextFace* Face() const { return m_lpFace.get(); }
    int CellWidth() const { return m_nCellWidth; }
    bool Cached() const { return m_lpFastFont_Half != nullptr; }

    // Fields, in the order the game keeps them.
    std::unique_ptr<platform::TextFace> m_lpFace;  // stands in for the GDI / Direct3D font
    std::string m_strFace;
    int m_nGdiWidth = 0, m_nHeight = 0, m_nCellWidth = 0, m_nLineHeight = 0;
    int m_nColor = 0;
    uint32_t m_dwColor = 0;  // ARGB in Direct3D, the pixel value in DirectDraw
    int m_bCentre = 0;
    DDSURFACEDATA Work;
    DDSURFACEDATA* m_lpBox = nullptr;
    int m_nFrame = 0, m_nFrameColor = 0;
    DDSURFACEDATA* m_lpSymbol = nullptr;
    int m_bSymbol = 0;
    int m_nCacheMode = 0;
    std::unique_ptr<cImageFont> m_lpFastFont_Half;
    std::unique_ptr<cImageFont> m_lpFastFont_FullAdd;

private:
    friend class FontTestAccess;
    bool BuildHalfSheet();
    bool BuildFullSheet(bool first);
    // Walks the text onto `target` (Work or the destination) at (tx, ty); cached cells go to
    // `cellDst` at (cx, cy).
    void Render(DDSURFACEDATA* target, int tx, int ty, DDSURFACEDATA* cellDst, int cx, int cy,
                std::string_view text, int symbolsOff, bool cached);
    void DrawGlyph(DDSURFACEDATA* target, int x, int y, platform::Cp932Code code);
    void DrawSymbols(DDSURFACEDATA* target, int x, int y, std::string_view text);
    // A glyph rendered into its new cell of the full sheet.
    void RenderIntoCell(const cImageFont::Cell& cell, platform::Cp932Code code);
    bool SymbolsShown() const;
};

// The three fonts; they live for the whole process. Scenes that speak of the "first" and the
// "second" font mean SysFont[1] (16-dot rows: menus, messages, options, save slots; the one
// whose symbol switch the project sets) and SysFont[2] (32-dot headings and title captions).
// The 20-dot status bar is the exception: its "second" font is SysFont[1] for the entries and
// its "first" is SysFont[0] for the values inside the 16-dot gauges, since nothing larger fits.
extern Font SysFont[FONT_COUNT];
// Every created font, for the device-loss handling.
extern std::vector<Font*>& FontList;
// "0123456789" of each font, one cell width per digit, and their blank descriptors.
extern DDSURFACEDATA DigitSheet[FONT_COUNT];
extern DDSURFACEFILE DigitSheetFile[FONT_COUNT];

// The 258 characters the full-width sheets start with.
extern const char* const FullSheetPreloadUtf8;

bool CreateFonts(Font* fonts, const FontDef* table, int count);
bool CreateDigitFonts(DDSURFACEDATA* sheets, DDSURFACEFILE* files, int count, Font* fonts,
                      const FontDef* table);
bool CreateDigitFont(DDSURFACEDATA* sheet, Font* font);
// Start-up's font step: the project's face for all three, cache mode 2 from the back end's
// switch, then the fonts, their symbol and centring flags, and the digit sheets.
bool SetupFonts(const std::string& faceCp932, int d3dFontCache, int ddFontCache, int fontSymbols,
                int fontCentre);
// Shut-down, while the layer is up: the cells in use in the full-width sheets of fonts 0 and
// 1 to the report log ("Font10 : %d", "Font16 : %d"), for those that cache.
void ReportFontCaches();
// Shut-down: the three fonts and the digit sheets released.
void ReleaseFonts();
// Every created font's Restore (the layer calls it after a device reset).
void RestoreFonts();
