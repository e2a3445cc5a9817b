// Surface records: blank surfaces in both back ends, release, the surface containers and the
// loading of the fixed set.
#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "base/close_request.h"
#include "base/message_box.h"
#include "base/report_log.h"
#include "gfx/dd.h"
#include "gfx/dd_internal.h"
#include "gfx/soft_device.h"
#include "platform/text_encoding.h"

PixelFormat DDTextureFormat() {
    return DDIsD3D() && lpDTCon->TextureFormat == D3DFMT_A1R5G5B5 ? PixelFormat::A1R5G5B5
                                                                  : PixelFormat::A8R8G8B8;
}

PixelFormat DDDisplayFormat() {
    return nDDBpp == 8    ? PixelFormat::Index8
           : nDDBpp == 16 ? PixelFormat::R5G6B5
                          : PixelFormat::X8R8G8B8;
}

uint32_t DDTransmitFor(const DDSURFACEDATA* sd) {
    if (!DDIsD3D()) return dwDDTransmit;
    if (sd == &BackBuffer)
        return nDDBpp == 16 ? lpDTCon->wTransmitBack_16 : lpDTCon->dwTransmitBack;
    return nDDBpp == 16 ? lpDTCon->wTransmit_16 : lpDTCon->dwTransmit;
}

void DDAllocSurfaceBody(DDSURFACEDATA* sd) {
    if (!sd) return;
    if (DDIsD3D()) {
        if (!sd->lpDT) sd->lpDT = std::make_unique<DTSURFACEDATA>();
    } else if (!sd->lpDDS) {
        sd->lpDDS = std::make_unique<DDRAWSURFACEDATA>();
    }
}

PixelBuffer* DDSurfacePixels(DDSURFACEDATA* sd) {
    if (!sd) return nullptr;
    if (DDIsD3D()) {
        DDResolveAlias(&sd);
        DDRedirectBackBuffer(&sd);
        if (!sd->lpDT || !sd->lpDT->lpSurface || sd->lpDT->lpSurface->Empty()) return nullptr;
        return sd->lpDT->lpSurface;
    }
    if (!sd->lpDDS || !sd->lpDDS->lpSurface || sd->lpDDS->lpSurface->Empty()) return nullptr;
    return sd->lpDDS->lpSurface.get();
}

void DDAdjustTextureSize(int* width, int* height) {
    if (!DDIsD3D() || !width || !height) return;
    auto pow2 = [](int v) {
        if (v <= 0 || (v & (v - 1)) == 0) return v;
        int high = 1;
        while (high <= v / 2) high <<= 1;
        return high * 2;
    };
    if (lpDTCon->bPow2) {
        *width = pow2(*width);
        *height = pow2(*height);
    }
    if (lpDTCon->bSquare) {
        const int side = std::max(*width, *height);
        *width = *height = side;
    }
}

bool DDCheckTextureSize(int width, int height) {
    if (!DDIsD3D()) return true;
    bool ok = true;
    if (width > lpDTCon->Caps.MaxTextureWidth) {
        WriteGameLogF(
            SJ("このビデオカードでは横幅%dを超える画像はサポートされていません！").c_str(),
            lpDTCon->Caps.MaxTextureWidth);
        ok = false;
    }
    if (height > lpDTCon->Caps.MaxTextureHeight) {
        WriteGameLogF(
            SJ("このビデオカードでは縦幅%dを超える画像はサポートされていません！").c_str(),
            lpDTCon->Caps.MaxTextureHeight);
        ok = false;
    }
    return ok;
}

DTSURFACEDATA& DDStartTextureSurface(DDSURFACEDATA* sd, const std::string& name,
                                     const std::string& file, int memoryType, int colorKey,
                                     int alias, int restore) {
    DDAllocSurfaceBody(sd);
    DTSURFACEDATA& dt = *sd->lpDT;
    if (!restore) {
        sd->strName = name;
        sd->strFile = file;
        dt.nMemoryType = memoryType;
        dt.lpTexture.reset();
        dt.lpSurface = nullptr;
        dt.bColorKey = colorKey == 1;
        if (!alias) {
            dt.nVertexBufferId = lpDTCon->nNextVertexBufferId++;
            dt.bHasVertexBuffer = true;
        }
    }
    return dt;
}

void DDShowPendingMessageAndClose() {
    if (DDIsD3D() && !lpDTCon->strPendingMessage.empty()) ErrorBox(lpDTCon->strPendingMessage);
    RequestAppCloseForFailure();
}

namespace {

// A surface filled at once takes the heap's memory whatever `pages` asks (see PixelPages).
bool CreateBlankDirectDraw(DDSURFACEDATA* sd, int width, int height, int colorKey, int memory,
                           bool fill, PixelPages pages) {
    DDAllocSurfaceBody(sd);
    // The buffer starts zero: a fill with colour 0 that packs to zero would write nothing new.
    fill = fill && PalNumToRGB(0) != 0;
    auto buffer = std::make_unique<PixelBuffer>();
    if (!buffer->Allocate(DDDisplayFormat(), width, height, fill ? PixelPages::Heap : pages)) {
        WriteGameLog(memory == DDMEMORY_SYSTEM ? "CreateSurface System Err"
                                               : "CreateSurface Video -> System Err");
        return false;
    }
    sd->lpDDS->lpSurface = std::move(buffer);
    sd->lpDDS->bLostSurface = 0;
    sd->lpDDS->bHasColorKey = colorKey == 1;
    sd->lpDDS->dwColorKey = dwDDTransmit;
    sd->nWidth = sd->nTexWidth = width;
    sd->nHeight = sd->nTexHeight = height;
    sd->nMemory = memory;
    if (fill) DDFillRect(sd, 0, 0, width, height, 0);
    return true;
}

}  // namespace

namespace {

// A surface needs at least one pixel; sizes from data can be anything.
bool SurfaceSizeOk(int width, int height) {
    if (width > 0 && height > 0 && width <= kMaxSurfaceSide && height <= kMaxSurfaceSide)
        return true;
    WriteGameLogF("CreateSurface Err size %d x %d", width, height);
    return false;
}

}  // namespace

bool DDCreateSurfaceBlank(DDSURFACEDATA* sd, int width, int height, int colorKey, int memory,
                          bool fill) {
    if (DDIsD3D()) return DDCreateSurface(sd, width, height, colorKey, memory, 0, 0, 0);
    return sd && SurfaceSizeOk(width, height) &&
           CreateBlankDirectDraw(sd, width, height, colorKey, memory, fill, PixelPages::Heap);
}

bool DDCreateSurface(DDSURFACEDATA* sd, int width, int height, int colorKey, int memory,
                     int memoryType, int alias, int restore) {
    return DDCreateSurfaceOn(PixelPages::Heap, sd, width, height, colorKey, memory, memoryType,
                             alias, restore);
}

bool DDCreateSurfaceOn(PixelPages pages, DDSURFACEDATA* sd, int width, int height, int colorKey,
                       int memory, int memoryType, int alias, int restore) {
    if (!sd || !SurfaceSizeOk(width, height)) return false;
    if (!DDIsD3D()) return CreateBlankDirectDraw(sd, width, height, colorKey, memory, true, pages);

    DTSURFACEDATA& dt =
        DDStartTextureSurface(sd, "OffScreen", DD_NOFILE, memoryType, colorKey, alias, restore);
    if (alias) {
        sd->nWidth = sd->nTexWidth = width;
        sd->nHeight = sd->nTexHeight = height;
        sd->nMemory = memory;
        return true;
    }
    int texWidth = width, texHeight = height;
    DDAdjustTextureSize(&texWidth, &texHeight);
    if (!DDCheckTextureSize(texWidth, texHeight))
        WriteGameLog(SJ("上記の理由でテクスチャの描画が失敗する可能性があります。(空)"));
    int type = memoryType == DTMEMORYTYPE_VIDEO_NORT ? DTMEMORYTYPE_VIDEO_RT : memoryType;
    // The texture starts zero; only a render target whose back colour packs to another value is
    // written at once.
    const bool renderTarget = type == DTMEMORYTYPE_VIDEO_RT;
    const uint32_t back = ArgbToPixel(DDTextureFormat(), lpDTCon->dwTransmitBack);
    const bool fill = renderTarget && back != 0;
    auto texture = std::make_unique<PixelBuffer>();
    if (!texture->Allocate(DDTextureFormat(), texWidth, texHeight,
                           fill ? PixelPages::Heap : pages)) {
        WriteGameLogF("D3DXCreateTexture Err hr = %x", 0x8876017Cu);
        DDShowPendingMessageAndClose();
        return false;
    }
    dt.bRenderTarget = renderTarget;
    dt.nMemoryType = restore ? dt.nMemoryType : memoryType;
    dt.lpTexture = std::move(texture);
    dt.lpSurface = dt.lpTexture.get();
    dt.Desc = {lpDTCon->TextureFormat, dt.bRenderTarget ? 1 : 0x200, dt.bRenderTarget ? 0 : 2,
               texWidth, texHeight};
    sd->nWidth = width;
    sd->nHeight = height;
    sd->nTexWidth = texWidth;
    sd->nTexHeight = texHeight;
    sd->nMemory = memory;
    if (fill) DDFillPixels(*dt.lpSurface, 0, 0, texWidth, texHeight, back);
    if (!restore &&
        std::find(LiveSurfaceList.begin(), LiveSurfaceList.end(), sd) == LiveSurfaceList.end())
        LiveSurfaceList.push_back(sd);
    return true;
}

bool DDKeepOrCreateSurface(DDSURFACEDATA* sd, int width, int height, int colorKey, int memory) {
    // A blank surface names no file (DirectDraw leaves the name empty).
    const bool blank = sd && (sd->strFile == DD_NOFILE || sd->strFile.empty());
    if (blank && !sd->lpAlias && sd->nWidth == width && sd->nHeight == height &&
        sd->nMemory == memory) {
        if (DDIsD3D()) {
            const DTSURFACEDATA* dt = sd->lpDT.get();
            if (dt && dt->lpSurface && !dt->lpSurface->Empty() && dt->nMemoryType == 0 &&
                dt->bColorKey == (colorKey == 1))
                return true;
        } else {
            DDRAWSURFACEDATA* dds = sd->lpDDS.get();
            if (dds && dds->lpSurface && !dds->lpSurface->Empty() && !dds->bLostSurface &&
                dds->bHasColorKey == (colorKey == 1)) {
                dds->dwColorKey = dwDDTransmit;
                return true;
            }
        }
    }
    DDReleaseSurface(sd);
    return DDCreateSurface(sd, width, height, colorKey, memory, 0, 0, 0);
}

void DDReleaseSurface(DDSURFACEDATA* sd) {
    if (!sd) return;
    if (sd->lpDT) {
        LiveSurfaceList.remove(sd);
        sd->lpDT.reset();
    }
    if (sd->lpDDS) sd->lpDDS.reset();
}

void DDReleaseSurfaces(cSurfaceVector& surfaces) {
    for (DDSURFACEDATA& sd : surfaces) DDReleaseSurface(&sd);
}

void DDReleaseSurfaceList(cSurfaceList& surfaces) {
    for (DDSURFACEDATA& sd : surfaces) DDReleaseSurface(&sd);
}

namespace {

DDSURFACEFILE CreationRecord(int colorKey, int memory, int memoryType, int alias) {
    DDSURFACEFILE file;
    file.nColorKey = colorKey;
    file.nMemory = memory;
    file.nMemoryType = memoryType;
    file.nAlias = alias;
    return file;
}

}  // namespace

bool DDAddSurface(cSurfaceVector& surfaces, cSurfaceFileVector& files, int width, int height,
                  int colorKey, int memory, int memoryType, int alias) {
    surfaces.emplace_back();
    files.push_back(CreationRecord(colorKey, memory, memoryType, alias));
    return DDCreateSurface(&surfaces.back(), width, height, colorKey, memory, memoryType, alias, 0);
}

bool DDAddSurfaceToList(cSurfaceList& surfaces, cSurfaceFileList& files, int width, int height,
                        int colorKey, int memory, int memoryType, int alias) {
    surfaces.emplace_back();
    files.push_back(CreationRecord(colorKey, memory, memoryType, alias));
    return DDCreateSurface(&surfaces.back(), width, height, colorKey, memory, memoryType, alias, 0);
}

bool DDInsertSurface(cSurfaceList& surfaces, cSurfaceFileList& files, int position, int width,
                     int height, int colorKey, int memory, int memoryType, int alias) {
    if (position < 0) position = 0;
    if (static_cast<size_t>(position) >= surfaces.size())
        return DDAddSurfaceToList(surfaces, files, width, height, colorKey, memory, memoryType,
                                  alias);
    auto it = std::next(surfaces.begin(), position);
    auto fileIt = files.begin();
    std::advance(fileIt, std::min<size_t>(static_cast<size_t>(position), files.size()));
    auto inserted = surfaces.emplace(it);
    files.insert(fileIt, CreationRecord(colorKey, memory, memoryType, alias));
    return DDCreateSurface(&*inserted, width, height, colorKey, memory, memoryType, alias, 0);
}

int DDRemoveSurface(cSurfaceList& surfaces, cSurfaceFileList& files, DDSURFACEDATA* sd) {
    size_t index = 0;
    for (auto it = surfaces.begin(); it != surfaces.end(); ++it, ++index) {
        if (&*it != sd) continue;
        DDReleaseSurface(&*it);
        surfaces.erase(it);
        if (index < files.size()) files.erase(std::next(files.begin(), static_cast<long>(index)));
        return 1;
    }
    return 0;
}

bool DDSurfaceErrorName(int code) {
    switch (code) {
        case 4:
            WriteGameLog("CREATESURFACE_ERR");
            return false;
        case 8:
            WriteGameLog("LOADIMAGE_ERR");
            return false;
        case 9:
            WriteGameLog("SETCOLORKEY_ERR");
            return false;
        default:
            return true;
    }
}

namespace {

// The fixed set's blank surfaces of the screen's size or more (the sight mask and its pattern,
// the work surfaces, the spare ones) are drawn into by some stages only, if at all: they take
// fresh pages, which cost nothing until then. The smaller ones (the spaced shot sheets) are
// drawn whole as soon as play starts, best in the heap's memory.
PixelPages BlankEntryPages(const DDSURFACEFILE& entry) {
    const int64_t pixels = int64_t{entry.nBlankWidth} * entry.nBlankHeight;
    return pixels >= int64_t{nScreenWidth} * nScreenHeight ? PixelPages::FreshPages
                                                           : PixelPages::Heap;
}

}  // namespace

bool DDLoadSurfaces(DDSURFACEDATA* surfaces, const int* entries, int count) {
    const auto [table, tableCount] = FixedSurfaceTable();
    if (!surfaces || !entries) return false;
    std::vector<DDSurfaceJob> jobs(static_cast<size_t>(std::max(count, 0)));
    for (size_t k = 0; k < jobs.size(); ++k) {
        const int n = entries[k];
        if (n >= 0 && n < tableCount) jobs[k] = {&surfaces[n], &table[n]};
    }
    std::vector<MadeAhead> ahead = TakeSurfacesMadeAhead(jobs, entries);
    MakePictureSurfacesAhead(jobs, ahead, 2);
    // In entry order, as if each were made here: its log lines, then its failure.
    for (int k = 0; k < count; ++k) {
        const int n = entries[k];
        if (n < 0 || n >= tableCount) continue;
        DDSURFACEDATA* sd = &surfaces[n];
        const DDSURFACEFILE& entry = table[n];
        MadeAhead& m = ahead[static_cast<size_t>(k)];
        if (!m.made) DDReleaseSurface(sd);
        if (entry.szFile != DD_NOFILE) {
            // An optional entry without a picture (a stage with fewer backgrounds) stays empty.
            if (entry.szFile.empty() && entry.nOptional) continue;
            for (const std::string& line : m.lines) WriteGameLog(line);
            const int code = m.made ? m.code : CreateEntrySurface(sd, entry);
            if (!DDSurfaceErrorName(code) && !entry.nOptional) {
                ErrorBoxF(SJ("%s の読み込みに失敗！").c_str(), entry.szFile.c_str());
                // The entries after a failed one stay unloaded, as if never reached.
                for (int later = k + 1; later < count; ++later)
                    if (ahead[static_cast<size_t>(later)].made)
                        DDReleaseSurface(&surfaces[entries[later]]);
                return false;
            }
        } else if (!DDCreateSurfaceOn(BlankEntryPages(entry), sd, entry.nBlankWidth,
                                      entry.nBlankHeight, entry.nColorKey, entry.nMemory,
                                      entry.nMemoryType, entry.nAlias, 0) &&
                   !entry.nOptional) {
            OutOfMemoryQuit();
            return false;
        }
    }
    return true;
}

void LinkSurfaceAliases() {
    if (!DDIsD3D()) return;
    static const int kPairs[][2] = {
        {3, 2},   {5, 4},   {7, 6},   {9, 8},   {11, 10}, {13, 12}, {15, 14}, {17, 16},
        {19, 18}, {21, 20}, {22, 4},  {23, 4},  {24, 6},  {25, 6},  {26, 8},  {27, 8},
        {28, 10}, {29, 10}, {30, 12}, {31, 12}, {32, 14}, {33, 14}, {34, 16}, {35, 16},
        {36, 18}, {37, 18}, {38, 20}, {39, 20}, {41, 40}, {44, 43}, {68, 67},
    };
    DDSURFACEDATA* set = lpFixedSurfaces ? lpFixedSurfaces : FixedSurface;
    for (const auto& pair : kPairs) set[pair[0]].lpAlias = &set[pair[1]];
}
