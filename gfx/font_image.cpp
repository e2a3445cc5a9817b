// Glyph sheets: equal cells on one surface, filled by the font that owns them.
#include <cstring>

#include "gfx/font.h"

cImageFont::cImageFont(int kind, int cellWidth, int cellHeight, int columns, int rows)
    : m_nKind(kind),
      m_nCellWidth(cellWidth),
      m_nCellHeight(cellHeight),
      m_nColumns(columns),
      m_nRows(rows),
      m_nCapacity(columns * rows) {}

cImageFont::~cImageFont() {
    DDReleaseSurface(&m_Sheet);
}

bool cImageFont::CreateSheet() {
    if (m_nColumns <= 0 || m_nRows <= 0 || m_nCellWidth <= 0 || m_nCellHeight <= 0) return false;
    return DDCreateSurface(&m_Sheet, m_nColumns * m_nCellWidth, m_nRows * m_nCellHeight, 1,
                           DDMEMORY_VIDEO, DTMEMORYTYPE_VIDEO_RT, 0, 0);
}

int cImageFont::AddChar(const char* ch) {
    if (m_nUsed >= m_nCapacity) return 0;
    Cell cell{};
    cell.szChar[0] = ch[0];
    cell.szChar[1] = ch[1];
    cell.nIndex = m_nUsed;
    cell.nX = (m_nUsed % m_nColumns) * m_nCellWidth;
    cell.nY = (m_nUsed / m_nColumns) * m_nCellHeight;
    m_Cells.push_back(cell);
    // The first cell of a character is the one drawn, as a walk from the front finds it.
    m_Lookup.emplace(Key(ch), m_nUsed);
    ++m_nUsed;
    return 1;
}

const cImageFont::Cell* cImageFont::FindChar(const char* ch) const {
    const auto it = m_Lookup.find(Key(ch));
    return it == m_Lookup.end() ? nullptr : &m_Cells[static_cast<size_t>(it->second)];
}

int cImageFont::DrawIndex(DDSURFACEDATA* dst, int x, int y, int code, int colorKey) {
    const int n = code & 0xFF;
    return DDBlt(dst, x, y, m_nCellWidth, m_nCellHeight, &m_Sheet, (n % m_nColumns) * m_nCellWidth,
                 (n / m_nColumns) * m_nCellHeight, colorKey);
}

int cImageFont::DrawChar(DDSURFACEDATA* dst, int x, int y, const char* ch, int colorKey) {
    const Cell* cell = FindChar(ch);
    if (!cell) return 0;
    DDBlt(dst, x, y, m_nCellWidth, m_nCellHeight, &m_Sheet, cell->nX, cell->nY, colorKey);
    return 1;
}
