// Surfaces from bitmap files, in both back ends, with mirror cells and palette index maps.
#include <algorithm>
#include <cstring>
#include <memory>

#include "base/message_box.h"
#include "base/report_log.h"
#include "gfx/bitmap_cache.h"
#include "gfx/bitmap_file.h"
#include "gfx/dd.h"
#include "gfx/dd_internal.h"
#include "gfx/pixel_rules.h"
#include "gfx/soft_device.h"
#include "gfx/surface_lock.h"
#include "platform/text_encoding.h"

namespace {

// Column of the picture shown at column x of a surface whose cells of `cell` pixels are flipped
// in place; -1 when that column lies in a cell the picture's edge cuts.
inline int MirrorColumn(int x, int cell, int size) {
    if (cell <= 0) return x;
    const int m = (x / cell + 1) * cell - (x % cell) - 1;
    return m < size ? m : -1;
}

std::shared_ptr<const BitmapImage> LoadBitmapLogged(const std::string& file) {
    std::string error;
    if (auto image = LoadBitmapShared(file, &error)) return image;
    WriteGameLog(file);
    WriteGameLogF("%s", error.c_str());
    return nullptr;
}

// For each surface column x < w, the picture column shown there (MirrorColumn).
std::vector<int> ColumnMap(int w, int cell, int size) {
    std::vector<int> columns(static_cast<size_t>(std::max(w, 0)));
    for (int x = 0; x < w; ++x) columns[static_cast<size_t>(x)] = MirrorColumn(x, cell, size);
    return columns;
}

// Calls put(row, x, bx, by) for every pixel of the w x h corner of `dst` whose picture row by
// and column bx the mirror cells give; with `skipCut`, pixels in cells the picture's edge cuts
// (-1) are passed over. `row` is the surface row's first pixel, typed to its pixel size.
template <typename Pixel, typename Put>
void EachPixel(PixelBuffer& dst, int w, int h, const std::vector<int>& columns, int mirrorHeight,
               int bmpHeight, bool skipCut, Put put) {
    for (int y = 0; y < h; ++y) {
        const int by = MirrorColumn(y, mirrorHeight, bmpHeight);
        if (by < 0 && skipCut) continue;
        Pixel* row = reinterpret_cast<Pixel*>(dst.Row(y));
        for (int x = 0; x < w; ++x) {
            const int bx = columns[static_cast<size_t>(x)];
            if (bx < 0 && skipCut) continue;
            put(row, x, bx, by);
        }
    }
}

// Whether CopyPicture writes every pixel of a surface of the picture's own size, so the surface
// needs no fill before it.
bool CopyCoversSurface(const BitmapImage& bmp, int depth, int mirrorWidth, int mirrorHeight) {
    if (mirrorWidth > 0 || mirrorHeight > 0) return false;
    return depth != 8 || bmp.bitCount <= 8;
}

bool CopyPicture(DDSURFACEDATA* sd, const BitmapImage& bmp, const std::string& file, int depth,
                 int indexMap, int mirrorWidth, int mirrorHeight) {
    if (!sd || !sd->lpDDS || !sd->lpDDS->lpSurface) return false;
    PixelBuffer& dst = *sd->lpDDS->lpSurface;
    const int w = std::min(bmp.width, dst.width), h = std::min(bmp.height, dst.height);
    const bool whole = mirrorWidth > 0 || mirrorHeight > 0;
    const std::vector<int> columns = ColumnMap(w, mirrorWidth, bmp.width);
    const size_t bw = static_cast<size_t>(bmp.width);
    const auto at = [bw](int x, int y) {
        return static_cast<size_t>(y) * bw + static_cast<size_t>(x);
    };
    if (depth == 8) {
        if (dst.width != bmp.width || dst.height != bmp.height) {
            WriteGameLogF("CopyBitmap Err %s Surface(%d,%d) Bmp(%d,%d)", file.c_str(), dst.width,
                          dst.height, bmp.width, bmp.height);
            return true;
        }
        // Indices only mean something when the picture has a colour table.
        if (bmp.bitCount > 8) {
            WriteGameLogF("CopyBitmap Err %s %dbit", file.c_str(), bmp.bitCount);
            return false;
        }
        if (dst.bytesPerPixel != 1) return false;
        EachPixel<uint8_t>(
            dst, w, h, columns, mirrorHeight, bmp.height, true,
            [&](uint8_t* row, int x, int bx, int by) { row[x] = bmp.indices[at(bx, by)]; });
    } else if (depth == 16 && bmp.bitCount >= 24) {
        if (dst.bytesPerPixel != 2) return false;
        const RGBTRIPLE key = lpDDCon ? lpDDCon->rgbTransmit16 : RGBTRIPLE{};
        const uint32_t keyRgb =
            (uint32_t{key.rgbtRed} << 16) | (uint32_t{key.rgbtGreen} << 8) | key.rgbtBlue;
        const PixelLayout& l = SurfaceLayout;
        EachPixel<uint16_t>(
            dst, w, h, columns, mirrorHeight, bmp.height, true,
            [&](uint16_t* row, int x, int bx, int by) {
                const uint32_t p = bmp.pixels[at(bx, by)];
                if (p == keyRgb) {
                    row[x] = static_cast<uint16_t>(dwDDTransmit);
                    return;
                }
                const int r = static_cast<int>(p >> 16) & 255, g = static_cast<int>(p >> 8) & 255,
                          b = static_cast<int>(p) & 255;
                int cb = b * l.nBMax / 255;
                uint32_t v =
                    static_cast<uint32_t>((cb << l.nBShift) | ((g * l.nGMax / 255) << l.nGShift) |
                                          ((r * l.nRMax / 255) << l.nRShift));
                if (v == dwDDTransmit) {
                    // A colour that packs to the key must stay visible: one blue step away.
                    cb = cb == l.nBMax ? cb - 1 : cb + 1;
                    v = (v & ~(static_cast<uint32_t>(l.nBMax) << l.nBShift)) |
                        (static_cast<uint32_t>(cb) << l.nBShift);
                }
                row[x] = static_cast<uint16_t>(v);
            });
    } else if (depth == 16) {
        // The plain copy of other depths: 8 bits per channel cut to the surface's channel bits.
        if (dst.bytesPerPixel != 2) return false;
        EachPixel<uint16_t>(dst, w, h, columns, mirrorHeight, bmp.height, whole,
                            [&](uint16_t* row, int x, int bx, int by) {
                                const uint32_t p = bmp.pixels[at(bx, by)];
                                row[x] = static_cast<uint16_t>(
                                    ((p >> 19 & 31) << 11) | ((p >> 10 & 63) << 5) | (p >> 3 & 31));
                            });
    } else {
        if (dst.bytesPerPixel != 4) return false;
        EachPixel<uint32_t>(dst, w, h, columns, mirrorHeight, bmp.height, whole,
                            [&](uint32_t* row, int x, int bx, int by) {
                                row[x] = bmp.pixels[at(bx, by)] & 0xFFFFFF;
                            });
    }
    sd->nWidth = bmp.width;
    sd->nHeight = bmp.height;
    sd->nMirrorWidth = mirrorWidth;
    sd->nMirrorHeight = mirrorHeight;
    sd->strFile = file;
    if (indexMap && depth != 8) return DDBuildIndexMap(&sd->lpDDS->IndexMap, sd);
    sd->lpDDS->IndexMap.clear();
    return true;
}

}  // namespace

bool CopyBitmap(DDSURFACEDATA* sd, const std::string& file, int depth, int indexMap,
                int mirrorWidth, int mirrorHeight) {
    if (DDIsD3D()) return true;
    if (!sd || !sd->lpDDS || !sd->lpDDS->lpSurface) return false;
    const auto bmp = LoadBitmapLogged(file);
    if (!bmp) return false;
    return CopyPicture(sd, *bmp, file, depth, indexMap, mirrorWidth, mirrorHeight);
}

int DDCreateSurfaceFromFile(DDSURFACEDATA* sd, const std::string& file, int colorKey, int depth,
                            int memory, int memoryType, int alias, int indexMap, int mirrorWidth,
                            int mirrorHeight, int restore) {
    if (!sd) return DDCSF_LOADIMAGE_ERR;
    if (!DDIsD3D()) {
        const auto image = LoadBitmapLogged(file);
        if (!image) return DDCSF_LOADIMAGE_ERR;
        const BitmapImage& bmp = *image;
        // A surface the picture covers whole is not filled first.
        const bool filled = !CopyCoversSurface(bmp, depth, mirrorWidth, mirrorHeight);
        if (!DDCreateSurfaceBlank(sd, bmp.width, bmp.height, colorKey, memory, filled))
            return DDCSF_CREATESURFACE_ERR;
        if (!CopyPicture(sd, bmp, file, depth, indexMap, mirrorWidth, mirrorHeight))
            return DDCSF_LOADIMAGE_ERR;
        sd->nMirrorWidth = mirrorWidth;
        sd->nMirrorHeight = mirrorHeight;
        sd->nWidth = sd->nTexWidth = bmp.width;
        sd->nHeight = sd->nTexHeight = bmp.height;
        sd->strFile = file;
        sd->nMemory = memory;
        return DDCSF_OK;
    }

    DTSURFACEDATA& dt =
        DDStartTextureSurface(sd, "OffScreenFromFile", file, memoryType, colorKey, alias, restore);
    std::string error;
    const auto image = LoadBitmapShared(file, &error);
    if (!image) {
        if (!file.empty()) WriteReport("LoadImage Err %s", file.c_str());
        return DDCSF_LOADIMAGE_ERR;
    }
    const BitmapImage& bmp = *image;
    if (alias) {
        sd->nWidth = sd->nTexWidth = bmp.width;
        sd->nHeight = sd->nTexHeight = bmp.height;
    } else {
        int texWidth = bmp.width, texHeight = bmp.height;
        DDAdjustTextureSize(&texWidth, &texHeight);
        if (!DDCheckTextureSize(texWidth, texHeight))
            WriteGameLogF(
                SJ("上記の理由でテクスチャの描画が失敗する可能性があります。(%s)").c_str(),
                file.c_str());
        if (memoryType == DTMEMORYTYPE_VIDEO_NORT) {
            WriteGameLog(
                SJ("DDCreateSurfaceFromFile Err DTMEMORYTYPE_VIDEO_NORTの指定は未対応です。"
                   "DTMEMORYTYPE_VIDEO_RTでテクスチャを作成します。"));
        }
        // Every file texture takes the transmit colour as its key, whatever the colour-key flag:
        // keyed texels become transparent black.
        const RGBTRIPLE& key = nDDBpp == 16 ? lpDTCon->rgbTransmit16 : lpDTCon->rgbTransmit;
        const uint32_t keyRgb =
            (uint32_t{key.rgbtRed} << 16) | (uint32_t{key.rgbtGreen} << 8) | key.rgbtBlue;
        auto texture = std::make_unique<PixelBuffer>();
        if (!texture->Allocate(DDTextureFormat(), texWidth, texHeight)) {
            WriteGameLogF("D3DXCreateTextureFromFileEx Err %x %s", 0x8876017Cu, file.c_str());
            DDShowPendingMessageAndClose();
            return -2005532292;  // out of video memory
        }
        for (int y = 0; y < bmp.height; ++y) {
            const uint32_t* src =
                bmp.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(bmp.width);
            uint8_t* row = texture->Row(y);
            if (texture->format == PixelFormat::A1R5G5B5) {
                for (int x = 0; x < bmp.width; ++x) {
                    const uint32_t p = src[x];
                    // Channels cut to five bits, as the texture loader converts.
                    const uint16_t v =
                        p == keyRgb ? 0
                                    : static_cast<uint16_t>(0x8000u | ((p >> 19 & 31) << 10) |
                                                            ((p >> 11 & 31) << 5) | (p >> 3 & 31));
                    std::memcpy(row + x * 2, &v, 2);
                }
            } else {
                for (int x = 0; x < bmp.width; ++x) {
                    const uint32_t v = src[x] == keyRgb ? 0 : (0xFF000000u | src[x]);
                    std::memcpy(row + x * 4, &v, 4);
                }
            }
        }
        dt.bRenderTarget = 0;
        dt.lpTexture = std::move(texture);
        dt.lpSurface = dt.lpTexture.get();
        dt.Desc = {lpDTCon->TextureFormat, memoryType == DTMEMORYTYPE_SYSTEM ? 0x200 : 0,
                   memoryType == DTMEMORYTYPE_SYSTEM ? 2 : 1, texWidth, texHeight};
        sd->nWidth = bmp.width;
        sd->nHeight = bmp.height;
        sd->nTexWidth = texWidth;
        sd->nTexHeight = texHeight;
        if (mirrorWidth > 0 || mirrorHeight > 0) {
            DDSURFACEDATA plain;
            const int code = DDCreateSurfaceFromFile(&plain, file, colorKey, depth, memory,
                                                     memoryType, 0, 0, 0, 0, 1);
            const bool ok =
                code == DDCSF_OK && DDMirrorStrips(sd, &plain, mirrorWidth, mirrorHeight);
            DDReleaseSurface(&plain);
            if (!ok) {
                WriteGameLog("CreateMirror Err");
                return DDCSF_MIRROR_ERR;
            }
        }
        if (!restore &&
            std::find(LiveSurfaceList.begin(), LiveSurfaceList.end(), sd) == LiveSurfaceList.end())
            LiveSurfaceList.push_back(sd);
    }
    sd->nMirrorWidth = mirrorWidth;
    sd->nMirrorHeight = mirrorHeight;
    sd->nMemory = memory;
    if (indexMap && depth != 8 && !alias) {
        if (!DDBuildIndexMap(&dt.IndexMap, sd)) return DDCSF_LOADIMAGE_ERR;
    } else {
        dt.IndexMap.clear();
    }
    return DDCSF_OK;
}

bool DDMirrorStrips(DDSURFACEDATA* dst, DDSURFACEDATA* src, int cellWidth, int cellHeight) {
    if (!DDIsD3D() || cellWidth <= 0 || cellHeight != 0) return true;
    if (!dst || !src) return false;
    PixelBuffer* pixels = DDSurfacePixels(dst);
    if (!pixels) return false;
    // The cells are drawn over a cleared texture, so a cell the edge cuts stays empty.
    const uint32_t clear = ArgbToPixel(pixels->format, lpDTCon->dwTransmit);
    for (int y = 0; y < pixels->height; ++y)
        for (int x = 0; x < pixels->width; ++x) pixels->Set(x, y, clear);
    const int cells = src->nWidth / cellWidth;
    for (int k = 0; k < cells; ++k)
        DDBltCore(dst, k * cellWidth, 0, cellWidth, src->nHeight, src, k * cellWidth + cellWidth, 0,
                  -cellWidth, src->nHeight, 0);
    return true;
}

bool DDBuildIndexMap(std::vector<uint8_t>* map, DDSURFACEDATA* sd) {
    if (!map || !sd) return false;
    cSurfaceLock lock;
    if (!lock.Lock(sd)) {
        OutOfMemoryQuit();
        return false;
    }
    // Pixels that match no palette colour read as index 0.
    map->assign(static_cast<size_t>(lock.Pitch()) * static_cast<size_t>(lock.Height()), 0);
    const bool keyed = DDIsD3D() && lock.Surface()->lpDT && lock.Surface()->lpDT->bColorKey;
    for (int y = 0; y < lock.Height(); ++y) {
        for (int x = 0; x < lock.Width(); ++x) {
            const uint32_t p = lock.Get(x, y);
            int found = -1;
            if (nDDBpp == 16 && !DDIsD3D()) {
                for (int i = 0; i < 256 && found < 0; ++i)
                    if (DDPalToRGB16(PaletteTable[i]) == p) found = i;
            } else if (nDDBpp == 16 && keyed && p == 0) {
                found = 0;
            } else if (nDDBpp == 16 || nDDBpp == 24 || nDDBpp == 32) {
                // The colour as 0..255 channels, matched against the palette.
                int r, g, b;
                if (nDDBpp == 16) {
                    Split16(p, &r, &g, &b);
                    r = ScaleTo255(r, SurfaceLayout.nRMax);
                    g = ScaleTo255(g, SurfaceLayout.nGMax);
                    b = ScaleTo255(b, SurfaceLayout.nBMax);
                } else {
                    r = static_cast<int>((p >> 16) & 255);
                    g = static_cast<int>((p >> 8) & 255);
                    b = static_cast<int>(p & 255);
                }
                for (int i = 0; i < 256 && found < 0; ++i)
                    if (PaletteTable[i].peRed == r && PaletteTable[i].peGreen == g &&
                        PaletteTable[i].peBlue == b)
                        found = i;
            }
            if (found >= 0)
                (*map)[static_cast<size_t>(y) * static_cast<size_t>(lock.Pitch()) +
                       static_cast<size_t>(x)] = static_cast<uint8_t>(found);
        }
    }
    return true;
}

const std::vector<uint8_t>* DDGetIndexMap(DDSURFACEDATA* sd) {
    if (!sd) return nullptr;
    if (DDIsD3D()) DDResolveAlias(&sd);
    const std::vector<uint8_t>* map = sd->lpDT    ? &sd->lpDT->IndexMap
                                      : sd->lpDDS ? &sd->lpDDS->IndexMap
                                                  : nullptr;
    return map && !map->empty() ? map : nullptr;
}

bool DDReloadSurface(DDSURFACEDATA* sd, int depth) {
    if (DDIsD3D()) return true;
    if (!sd || !sd->lpDDS) return false;
    return CopyBitmap(sd, sd->strFile, depth, !sd->lpDDS->IndexMap.empty(), sd->nMirrorWidth,
                      sd->nMirrorHeight);
}

int DDIsBitmapTooLarge(int* result, const std::string& file, int width, int height) {
    if (DDIsD3D()) return 1;
    BitmapImage bmp;
    std::string error;
    if (!LoadBitmapFile(file, &bmp, &error)) {
        if (result) *result = 0;
        return 0;
    }
    if (result) *result = (bmp.width > width || bmp.height > height) ? 1 : 0;
    return 1;
}
