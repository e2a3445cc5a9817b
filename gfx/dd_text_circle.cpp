// Surface locks of DirectDraw, text from a glyph sheet, circle outlines and the message box
// shown while the layer holds the full screen.
#include <cstdarg>
#include <string>

#include "base/format_string.h"
#include "base/message_box.h"
#include "base/report_log.h"
#include "gfx/dd.h"
#include "gfx/dd_internal.h"
#include "platform/text_encoding.h"
#include "platform/video/video.h"

bool DDLock(DDSURFACEDATA* sd, DDSURFACEDESC2* desc, uint8_t** bits, int depth) {
    if (DDIsD3D()) {
        // Direct3D pixels are reached through cSurfaceLock; a lock that locks nothing must
        // not report success.
        WriteGameLog(SJ("D3DではDDLockは未対応"));
        return false;
    }
    if (!sd || !sd->lpDDS || !sd->lpDDS->lpSurface || sd->lpDDS->lpSurface->Empty() ||
        sd->lpDDS->bLostSurface)
        return false;
    PixelBuffer& p = *sd->lpDDS->lpSurface;
    if (desc) {
        desc->dwSize = 124;
        desc->dwWidth = p.width;
        desc->dwHeight = p.height;
        desc->lPitch = p.pitch;
    }
    if (bits)
        *bits = (depth == 8 || depth == 16 || depth == 24 || depth == 32) ? p.data.data() : nullptr;
    return true;
}

int DDDrawGlyphText(DDSURFACEDATA* dst, int x, int y, int cellWidth, int cellHeight,
                    DDSURFACEDATA* sheet, const std::string& text) {
    if (DDIsD3D()) DDBeginSpriteBatch(0);
    int offset = 0;
    for (unsigned char c : text) {
        if (c == 10) {
            offset = 0;
            y += cellHeight;
            continue;
        }
        int row = (c >> 4) & 15;
        if (c >= 0xA6 && c <= 0xBF)
            row -= 10;  // half-width kana share rows 0-1 and 8-9
        else if (c >= 0xC0 && c <= 0xDD)
            row -= 4;
        DDBlt(dst, x + offset, y, cellWidth, cellHeight, sheet, (c & 15) * cellWidth,
              row * cellHeight, 1);
        offset += cellWidth;
        if (offset >= nScreenWidth) {
            y += cellHeight;
            offset = 0;
        }
    }
    return DDIsD3D() ? DDFlushSpriteBatch() : 0;
}

int DDDrawGlyphTextF(DDSURFACEDATA* dst, int x, int y, int cellWidth, int cellHeight,
                     DDSURFACEDATA* sheet, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = StringPrintfV(format, args);
    va_end(args);
    return DDDrawGlyphText(dst, x, y, cellWidth, cellHeight, sheet, text);
}

void DDCircle(DDSURFACEDATA* sd, int cx, int cy, int radius, uint32_t index) {
    if (!sd || radius < 1) return;
    auto plot = [&](int px, int py) {
        if (px < 0 || py < 0 || px >= sd->nWidth || py >= sd->nHeight) return;
        if (DDIsD3D())
            DDFillRect(sd, px, py, 1, 1, index);
        else
            DDFillRectEx(sd, px, py, 1, 1, PalNumToRGB(index));
    };
    int d = 3 - 2 * radius;
    for (int dx = 0, dy = radius; dx <= dy; ++dx) {
        plot(cx + dy, cy + dx);
        plot(cx - dy, cy + dx);
        plot(cx + dy, cy - dx);
        plot(cx - dy, cy - dx);
        plot(cx + dx, cy + dy);
        plot(cx - dx, cy + dy);
        plot(cx + dx, cy - dy);
        plot(cx - dx, cy - dy);
        if (d < 0) {
            d += 4 * dx + 6;
        } else {
            d += 4 * (dx - dy) + 10;
            --dy;
        }
    }
}

int DDSetDialogMode(int on) {
    if (nDDWindowMode != 0) return 1;
    if (on) {
        if (DDIsD3D()) DDEndScene();
        platform::video::SetFullScreen(false);
        platform::video::ShowCursor(true);
    } else {
        platform::video::ShowCursor(false);
        platform::video::SetFullScreen(true);
    }
    return 1;
}

int DDShowBoxInDialogMode(const std::string& text, const std::string& caption, int type,
                          bool desktopOnly) {
    if (!DDSetDialogMode(1)) {
        WriteGameLogF(SJ("DDMesBox 失敗! %s, %s").c_str(), text.c_str(), caption.c_str());
        return kMesBoxNotShown;
    }
    const int answer =
        desktopOnly ? DesktopMesBox(text, caption, type) : MesBoxBesideTheGame(text, caption, type);
    DDSetDialogMode(0);
    return answer;
}

int DDMesBox(const std::string& text, const std::string& caption, int type) {
    return DDShowBoxInDialogMode(text, caption, type, false) < 0 ? 0 : 1;
}
