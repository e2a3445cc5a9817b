// Window boxes and formatted text of a Font.
#include <cstdarg>
#include <string>

#include "base/format_string.h"
#include "gfx/font.h"

int Font::DrawF(DDSURFACEDATA* dst, int x, int y, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = StringPrintfV(format, args);
    va_end(args);
    return Draw(dst, x, y, text, 0);
}

void Font::DrawWindow(DDSURFACEDATA* dst, int x, int y, int w, int h) {
    if (!m_lpBox) return;
    if (x == DRAW_CENTER) x = m_lpBox->nWidth / 2 - w / 2;
    if (y == DRAW_CENTER) y = m_lpBox->nHeight / 2 - h / 2;
    DDBltFramed(dst, x, y, w, h, m_lpBox, m_nFrame, static_cast<uint32_t>(m_nFrameColor));
}

void Font::DrawBoxEx(DDSURFACEDATA* dst, int x, int y, int w, int h, std::string_view text,
                     int margin) {
    if (w == 0 || h == 0) {
        int tw = 0, th = 0;
        MeasureText(&tw, &th, text);
        if (w == 0) w = margin + tw;
        if (h == 0) h = th;
    }
    if (m_lpBox) {
        if (x == DRAW_CENTER) x = m_lpBox->nWidth / 2 - w / 2;
        if (y == DRAW_CENTER) y = m_lpBox->nHeight / 2 - h / 2;
    }
    DrawWindow(dst, x, y, w, h);
    Draw(dst, x + margin, y, text, 0);
}

void Font::DrawBox(DDSURFACEDATA* dst, int x, int y, int w, int h, std::string_view text,
                   int margin) {
    DrawBoxEx(dst, x, y, w, h, text, margin);
}

void Font::DrawBoxF(DDSURFACEDATA* dst, int x, int y, int w, int h, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = StringPrintfV(format, args);
    va_end(args);
    DrawBoxEx(dst, x, y, w, h, text, 0);
}
