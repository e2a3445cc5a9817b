// The palette of the program (PaletteTable), the display palette of 8-bit DirectDraw, the
// transmit colour in its forms and the conversion of a palette index into a pixel.
#include <algorithm>
#include <cstring>

#include "base/message_box.h"
#include "base/report_log.h"
#include "gfx/bitmap_file.h"
#include "gfx/dd.h"
#include "gfx/dd_internal.h"
#include "gfx/pixel_rules.h"
#include "gfx/surface_lock.h"
#include "platform/text_encoding.h"

void DDSetPaletteEntries(int first, int count, const PALETTEENTRY* table) {
    if (!lpDD || !table) return;
    for (int i = std::max(first, 0); i < first + count && i < 256; ++i) lpDD->Palette[i] = table[i];
}

void DDGetPaletteEntries(int first, int count, PALETTEENTRY* table) {
    if (!lpDD || !table) return;
    for (int i = std::max(first, 0); i < first + count && i < 256; ++i) table[i] = lpDD->Palette[i];
}

bool DDLoadPaletteFromFile(PALETTEENTRY* table, const std::string& file) {
    if (!table) return false;
    BitmapImage bmp;
    std::string error;
    if (!LoadBitmapFile(file, &bmp, &error)) {
        WriteGameLogF("%s", error.c_str());
        return false;
    }
    const bool indexed = bmp.bitCount == 8;
    if (DDIsD3D() && indexed) {
        for (int i = 0; i < 256; ++i) {
            const uint32_t c = i < static_cast<int>(bmp.colorTable.size())
                                   ? bmp.colorTable[static_cast<size_t>(i)]
                                   : 0;
            table[i] = {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                        static_cast<uint8_t>(c), 255};
        }
    }
    if (!DDIsD3D() && nDDBpp == 8) {
        // The 8-bit screen takes its colours from the colour table; a picture without one
        // gives no palette at all.
        if (!indexed) {
            WriteGameLogF("%s : no colour table", file.c_str());
            return false;
        }
        for (int i = 0; i < 256; ++i) {
            const uint32_t c = i < static_cast<int>(bmp.colorTable.size())
                                   ? bmp.colorTable[static_cast<size_t>(i)]
                                   : 0;
            table[i] = {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                        static_cast<uint8_t>(c),
                        static_cast<uint8_t>((i >= 10 && i <= 245) ? 1 : 2)};
        }
        DDSetPaletteEntries(0, 256, table);
        return true;
    }
    DDSURFACEDATA swatch;
    const int code = DDCreateSurfaceFromFile(&swatch, file, 0, nDDBpp, DDMEMORY_SYSTEM,
                                             DTMEMORYTYPE_SYSTEM, 0, 0, 0, 0, 0);
    const bool ok = code == DDCSF_OK && DDSetPalette_UnPal(table, &swatch);
    DDReleaseSurface(&swatch);
    return ok;
}

int DDSetTransmitFromFile(const std::string& file) {
    DDSURFACEDATA sd;
    if (DDCreateSurfaceFromFile(&sd, file, 0, nDDBpp, DDMEMORY_SYSTEM, DTMEMORYTYPE_SYSTEM, 0, 0, 0,
                                0, 0) != DDCSF_OK) {
        WriteGameLogF(SJ("%s 作成失敗！").c_str(), file.c_str());
        DDReleaseSurface(&sd);
        return 0;
    }
    int result = 1;
    {
        cSurfaceLock lock;
        if (!lock.Lock(&sd)) {
            WriteGameLog(SJ("Lock 失敗！"));
            result = 0;
        } else {
            const uint32_t p = lock.Get(0, 0);
            if (!DDIsD3D()) {
                dwDDTransmit = p;
                if (nDDBpp == 32 && lpDDCon)
                    lpDDCon->rgbTransmit = {static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 8),
                                            static_cast<uint8_t>(p >> 16)};
            } else if (nDDBpp == 16) {
                dwDDTransmit = p;
                BitmapImage bmp;
                if (!LoadBitmapFile(file, &bmp)) {
                    result = 0;
                } else {
                    if (bmp.bitCount == 8 && !bmp.colorTable.empty()) {
                        const uint32_t c = bmp.colorTable[0];
                        lpDTCon->rgbTransmit16 = {static_cast<uint8_t>(c),
                                                  static_cast<uint8_t>(c >> 8),
                                                  static_cast<uint8_t>(c >> 16)};
                    }
                    const PixelLayout& l = SurfaceLayout;
                    DDSetTransmit(
                        static_cast<uint8_t>((p >> l.nRShift) & static_cast<uint32_t>(l.nRMax)),
                        static_cast<uint8_t>((p >> l.nGShift) & static_cast<uint32_t>(l.nGMax)),
                        static_cast<uint8_t>((p >> l.nBShift) & static_cast<uint32_t>(l.nBMax)));
                    WriteGameLogF("SetTrans(%s) lpDTCon->wTransmit_16 = (%x)", file.c_str(),
                                  lpDTCon->wTransmit_16);
                }
            } else {
                DDSetTransmit(static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                              static_cast<uint8_t>(p));
            }
        }
    }
    DDReleaseSurface(&sd);
    return result;
}

void DDSetTransmit(uint8_t red, uint8_t green, uint8_t blue) {
    if (DDIsD3D()) {
        DTCONDATA& c = *lpDTCon;
        c.rgbTransmit = {blue, green, red};
        WriteGameLogF(
            "SetTrans lpDTCon->rgbTransmit.rgbtRed = %d,lpDTCon->rgbTransmit.rgbtGreen = %d,"
            "lpDTCon->rgbTransmit.rgbtBlue = %d",
            red, green, blue);
        c.dwTransmit = 0;
        c.dwTransmitBack = 0xFF000000u | (uint32_t{red} << 16) | (uint32_t{green} << 8) | blue;
        c.wTransmit_16 = 0;
        if (nDDBpp == 32) {
            c.wTransmitBack_16 = 0;
            dwDDTransmit = c.dwTransmit;
        } else {
            const PixelLayout& l = SurfaceLayout;
            c.wTransmitBack_16 = static_cast<uint16_t>(
                ((blue & l.nBMax) << l.nBShift) | ((green & l.nGMax) << l.nGShift) |
                ((red & l.nRMax) << l.nRShift) | ((l.nAMax & 1) << l.nAShift));
        }
        return;
    }
    if (nDDBpp == 32) {
        dwDDTransmit = (uint32_t{red} << 16) | (uint32_t{green} << 8) | blue;
        if (lpDDCon) lpDDCon->rgbTransmit = {blue, green, red};
    } else if (nDDBpp == 16) {
        const PixelLayout& l = SurfaceLayout;
        const int r = red * l.nRMax / 255, g = green * l.nGMax / 255, b = blue * l.nBMax / 255;
        dwDDTransmit =
            static_cast<uint32_t>((g << l.nGShift) | (b << l.nBShift) | (r << l.nRShift)) & 0xFFFF;
        WriteGameLog(
            SJ("※16bit色で　DDSetTransmit(BYTE cbRed,BYTE cbGreen,BYTE cbBlue)　は未対応！"));
        DebugBoxF("Tr %d RGB32(%d,%d,%d) -> RGB16(%d,%d,%d)", dwDDTransmit, red, green, blue,
                  l.nRMax ? r * 255 / l.nRMax : 0, l.nGMax ? g * 255 / l.nGMax : 0,
                  l.nBMax ? b * 255 / l.nBMax : 0);
    }
}

uint32_t PalNumToRGB(uint32_t index) {
    // Indices come from data; one past the table reads nothing.
    if (index > 255) {
        WriteGameLogF("PalNumToRGB(DWORD dwPalNum) Err dwPalNum = %d", index);
        return 0;
    }
    const PALETTEENTRY& e = PaletteTable[index];
    if (DDIsD3D()) {
        if (index == 0) return lpDTCon->dwTransmit;
        return 0xFF000000u | (uint32_t{e.peRed} << 16) | (uint32_t{e.peGreen} << 8) | e.peBlue;
    }
    if (nDDBpp == 8) return index;
    if (nDDBpp == 16) return DDPalToRGB16(e);
    return (uint32_t{e.peRed} << 16) | (uint32_t{e.peGreen} << 8) | e.peBlue;
}

uint16_t DDPalToRGB16(const PALETTEENTRY& e) {
    if (DDIsD3D()) {
        WriteGameLog(SJ("DDPalToRGB16はDirect3Dでは未対応"));
        return 0;
    }
    const PixelLayout& l = SurfaceLayout;
    return static_cast<uint16_t>(((e.peBlue & l.nBMax) << l.nBShift) |
                                 ((e.peGreen & l.nGMax) << l.nGShift) |
                                 ((e.peRed & l.nRMax) << l.nRShift));
}

bool DDSetPalette_UnPal(PALETTEENTRY* table, DDSURFACEDATA* sd) {
    if (!table || !sd) return false;
    cSurfaceLock lock;
    if (!lock.Lock(sd)) {
        if (DDIsD3D()) WriteGameLog("DDSetPalette_UnPal Lock Err");
        return false;
    }
    // The swatch is the 16 x 16 block at (0, 8): a smaller picture has no palette to read.
    if (lock.Width() < 16 || lock.Height() < 24) {
        WriteGameLogF("DDSetPalette_UnPal Err size %d x %d", lock.Width(), lock.Height());
        return false;
    }
    const PixelLayout& l = SurfaceLayout;
    for (int row = 0; row < 16; ++row) {
        for (int col = 0; col < 16; ++col) {
            const uint32_t p = lock.Get(col, 8 + row);
            PALETTEENTRY& e = table[row * 16 + col];
            if (nDDBpp == 16) {
                int r, g, b;
                Split16(p, &r, &g, &b);
                if (DDIsD3D()) {
                    if (Channel(p, l.nAShift, l.nAMax) == 0) continue;
                    e.peRed = static_cast<uint8_t>(ScaleTo255(r, l.nRMax));
                    e.peGreen = static_cast<uint8_t>(ScaleTo255(g, l.nGMax));
                    e.peBlue = static_cast<uint8_t>(ScaleTo255(b, l.nBMax));
                } else {
                    e.peRed = static_cast<uint8_t>(r);
                    e.peGreen = static_cast<uint8_t>(g);
                    e.peBlue = static_cast<uint8_t>(b);
                }
            } else if (nDDBpp == 32) {
                if (DDIsD3D() && (p >> 24) == 0) continue;
                e = {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                     static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 24)};
            }
        }
    }
    return true;
}
