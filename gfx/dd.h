#pragma once
// The drawing layer: one procedure-style interface (DD...) over two back ends, chosen once by
// DDInit. DDIsD3D() (lpDTCon non-null) means the Direct3D back end (a software device drawing
// textured quads into textures), otherwise DirectDraw (surfaces in the display format: 8-bit
// indices, 16-bit 565 or 32-bit XRGB). Both draw in software; platform/video shows the finished
// frame.
//
// How to use it:
//  - Start: DDInit(useD3D, 640, 480, depth, vsync, windowMode, 1, 60, vsync, FixedSurface,
//    SurfaceFileTable, FIXED_SURFACE_COUNT); then DDLoadPaletteFromFile(PaletteTable, file),
//    DDSetTransmitFromFile(file), LinkSurfaceAliases() in Direct3D, DDLoadSurfaces(...).
//  - Surfaces are DDSURFACEDATA records the caller owns (move-only). Make one blank with
//    DDCreateSurface or from a bitmap with DDCreateSurfaceFromFile; DDReleaseSurface empties it.
//  - Colours are palette indices (PaletteTable) unless a function says ARGB.
//  - Blits: DDBlt(dst, x, y, w, h, src, sx, sy, 1 = colour key on / 0 = opaque).
//  - Pixels: cSurfaceLock lock; if (lock.Lock(&surface)) { lock.Bits(), lock.Pitch() (in pixels),
//    lock.BytesPerPixel() } — unlocked when the guard dies. Pixel rules per mode:
//    gfx/pixel_rules.h.
//  - End of frame: DDFlip(fps, 0, 0) presents BackBuffer through platform/video.
// Everything runs on the drawing thread; nothing here locks.
#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gfx/dd_types.h"

class SoftDevice;

// ---- Layer state ---------------------------------------------------------------------------
constexpr int FIXED_SURFACE_COUNT = 71;
// The gauges of the accessory sheet (a character's HP and SP bars, the status bar's gauges).
inline constexpr int kGaugeWidth = 50;

// Our stand-in for the DirectDraw object: the display palette and the primary's state.
struct DirectDrawObject {
    PALETTEENTRY Palette[256];
    int bPaletteAttached = 0;
    int bPrimaryLost = 0;
};

extern DTCONDATA* lpDTCon;
extern DDRAWCONDATA* lpDDCon;
extern SoftDevice* lpDevice;
extern DirectDrawObject* lpDD;

extern int bDDUseD3D;       // DDInit was asked for Direct3D
extern int bDDInitialized;  // DDInit succeeded and DDRelease has not run
// The doubled fixed sheets (plain and second set) are drawn from the first set: on in
// DirectDraw at 16 and 32 bits, off at 8 bits and in Direct3D, which draw the second set.
extern int bDDFirstSet;
extern int bDDInitOnce;
extern int nScreenWidth, nScreenHeight;
extern int nDDBpp;            // layer depth: 8, 16 or 32
extern int nDDBytesPerPixel;  // nDDBpp / 8
extern int nDDWindowMode;     // 0 full screen, 1 window
extern int nDDBackBufferCount;
extern int bDDVSync;
extern int nDDRefreshRate;
extern int bDDVSync2;
extern uint32_t dwDDTransmit;  // DirectDraw transmit pixel value (colour key)
extern DDSURFACEDATA* lpFixedSurfaces;
extern DDSURFACEFILE* lpSurfaceFileTable;
extern int nFixedSurfaceCount;

extern PixelLayout SurfaceLayout;
extern PixelLayout BackBufferLayout;

extern DDSURFACEDATA PrimarySD, BackBuffer, FadeSD, VirBackBuffer, WorkSD;
extern DDSURFACEDATA FixedSurface[FIXED_SURFACE_COUNT];
extern DDSURFACEFILE SurfaceFileTable[FIXED_SURFACE_COUNT];
// The fixed surfaces' creation records in use: the table DDInit was given, else the program's.
struct DDFixedTable {
    DDSURFACEFILE* records;
    int count;
};
inline DDFixedTable FixedSurfaceTable() {
    return lpSurfaceFileTable ? DDFixedTable{lpSurfaceFileTable, nFixedSurfaceCount}
                              : DDFixedTable{SurfaceFileTable, FIXED_SURFACE_COUNT};
}

// The fixed surfaces by what they hold, in SurfaceFileTable order. "_SYS" is the system-memory
// copy of a bitmap (an alias of the first in Direct3D), "_MIRROR" its cells mirrored.
enum FixedSurfaceId : int {
    FS_PALETTE,       // bmp\plt\Palette.bmp: read by the palette loaders, never as a surface
    FS_DEBUG_GLYPHS,  // bmp\Debug.bmp: 8 x 16 glyphs of the frame-rate lines
    FS_BLOCK,
    FS_BLOCK_SYS,
    FS_CHARA1,
    FS_CHARA1_MIRROR,
    FS_CHARA2,
    FS_CHARA2_MIRROR,
    FS_CHARA3,
    FS_CHARA3_MIRROR,
    FS_CHARA4,
    FS_CHARA4_MIRROR,
    FS_CHARA5,
    FS_CHARA5_MIRROR,
    FS_CHARA6,
    FS_CHARA6_MIRROR,
    FS_CHARA7,
    FS_CHARA7_MIRROR,
    FS_CHARA8,
    FS_CHARA8_MIRROR,
    FS_SHOT,
    FS_SHOT_MIRROR,
    FS_CHARA1_SYS,
    FS_CHARA1_MIRROR_SYS,
    FS_CHARA2_SYS,
    FS_CHARA2_MIRROR_SYS,
    FS_CHARA3_SYS,
    FS_CHARA3_MIRROR_SYS,
    FS_CHARA4_SYS,
    FS_CHARA4_MIRROR_SYS,
    FS_CHARA5_SYS,
    FS_CHARA5_MIRROR_SYS,
    FS_CHARA6_SYS,
    FS_CHARA6_MIRROR_SYS,
    FS_CHARA7_SYS,
    FS_CHARA7_MIRROR_SYS,
    FS_CHARA8_SYS,
    FS_CHARA8_MIRROR_SYS,
    FS_SHOT_SYS,
    FS_SHOT_MIRROR_SYS,
    FS_ITEM,
    FS_ITEM_SYS,
    FS_ITEM_MINI,
    FS_MARK,
    FS_MARK_SYS,
    FS_WINDOW,         // window frames of the fonts' boxes
    FS_STATUS_WINDOW,  // the play screen's status bar
    FS_TITLE,
    FS_GAME_MODE,  // title items drawn as pictures
    FS_ACCESSORY,  // cursor, icons, gauges (kGaugeWidth dots wide)
    FS_SYMBOL,     // symbol cells of the fonts
    FS_WORD,       // big digits and words
    FS_WORLD_MAP_CHIP,
    FS_WORLD_EVENT,
    FS_WORLD_BACK,   // the world map's picture
    FS_BACKGROUND1,  // the stage's eight backgrounds
    FS_BACKGROUND2,
    FS_BACKGROUND3,
    FS_BACKGROUND4,
    FS_BACKGROUND5,
    FS_BACKGROUND6,
    FS_BACKGROUND7,
    FS_BACKGROUND8,
    FS_SHOT_SHEET,  // blank: shot cells spaced for scaling
    FS_SHOT_SHEET_MIRROR,
    FS_SIGHT_MASK,     // blank: the sight mask
    FS_SIGHT_PATTERN,  // blank: the shape cut into the sight mask
    FS_WORK,           // blank: work surface of screen effects
    FS_WORK_SYS,
    FS_SPARE_1024,  // blank 1024 x 1024 surfaces nothing draws into
    FS_SPARE_1024_SYS,
    FS_COUNT
};
static_assert(FS_COUNT == FIXED_SURFACE_COUNT, "one name per fixed surface");
extern std::list<DDSURFACEDATA*>& LiveSurfaceList;

extern PALETTEENTRY PaletteTable[256];
extern PALETTEENTRY BasePaletteTable[256];

// ---- Start-up and shut-down ---------------------------------------------------------------
// The window itself belongs to platform/video; DDInit opens it when none is open.
bool DDInit(int useD3D, int width, int height, int depth, int vsync, int windowMode,
            int backBufferCount, int refreshRate, int vsync2, DDSURFACEDATA* surfaces,
            DDSURFACEFILE* table, int count);
void DDRelease();
void DDEnd();
bool DDErrorName(int code);
void DDSetDefaultRenderStates();
int DDInitD3D(int width, int height, int depth, int backBufferCount);
int DDInitFullScreen(int width, int height, int depth, int backBufferCount);
int DDInitWindow();
int DDGetDepth();
// The Direct3D back end is in use (else DirectDraw, or nothing before DDInit).
inline bool DDIsD3D() {
    return lpDTCon != nullptr;
}

// Test hooks for conditions this platform never produces: device capabilities (power-of-two
// and square-only textures, maximum size), a failing device creation, a refresh rate.
struct DDTestCaps {
    int bPow2 = 0;
    int bSquare = 0;
    int nMaxTexture = 8192;
    int bFailDevice = 0;
    int nFailDirectDrawCode = 0;  // DirectDraw start fails with this code (0: none)
    int nRefreshRate = 60;
};
void DDSetTestCaps(const DDTestCaps& caps);

// ---- Surfaces -----------------------------------------------------------------------------
void DDAllocSurfaceBody(DDSURFACEDATA* sd);
bool DDCreateSurface(DDSURFACEDATA* sd, int width, int height, int colorKey, int memory,
                     int memoryType, int alias, int restore);
// A blank surface of width x height made with DDCreateSurface (memory type 0, no alias), or the
// one `sd` already holds when it is such a surface of that size: its pixels stay as they were,
// for a caller that fills it whole at once (the sight mask, made anew at every stage set-up).
bool DDKeepOrCreateSurface(DDSURFACEDATA* sd, int width, int height, int colorKey, int memory);
void DDAdjustTextureSize(int* width, int* height);
bool DDCheckTextureSize(int width, int height);
void DDReleaseSurface(DDSURFACEDATA* sd);
void DDReleaseSurfaces(cSurfaceVector& surfaces);
void DDReleaseSurfaceList(cSurfaceList& surfaces);
bool DDAddSurface(cSurfaceVector& surfaces, cSurfaceFileVector& files, int width, int height,
                  int colorKey, int memory, int memoryType, int alias);
bool DDAddSurfaceToList(cSurfaceList& surfaces, cSurfaceFileList& files, int width, int height,
                        int colorKey, int memory, int memoryType, int alias);
bool DDInsertSurface(cSurfaceList& surfaces, cSurfaceFileList& files, int position, int width,
                     int height, int colorKey, int memory, int memoryType, int alias);
int DDRemoveSurface(cSurfaceList& surfaces, cSurfaceFileList& files, DDSURFACEDATA* sd);
bool DDLoadSurfaces(DDSURFACEDATA* surfaces, const int* entries, int count);
// One surface to make from the picture its creation record names.
struct DDSurfaceJob {
    DDSURFACEDATA* surface = nullptr;
    const DDSURFACEFILE* record = nullptr;
};
// Makes each job's surface from its record, side by side on helper threads where they can be,
// with the same pixels and game-log lines as one by one in job order: for each job in turn its
// lines are written, then `done(index, code)` is told its DDCreateSurfaceFromFile result.
void DDCreateSurfacesFromFiles(const std::vector<DDSurfaceJob>& jobs,
                               const std::function<void(size_t, int)>& done);
// A fixed entry and the creation record it is to be made from; or, with kNoFixedEntry, a record
// that a DDCreateSurfacesFromFiles job is to be made from.
inline constexpr int kNoFixedEntry = -1;
struct DDEntryRecord {
    int entry = 0;
    DDSURFACEFILE record;
};
// Makes the DirectDraw surfaces of these entries from copies of their records, on the calling
// thread (a worker, while another scene still shows) and helpers, and keeps them for the loads
// that follow: the next DDLoadSurfaces takes each surface whose entry asks for the same record in
// the same display (depth, key colour, colour 0) instead of making it again, and releases the
// rest of the fixed entries'; a DDCreateSurfacesFromFiles job takes one made for kNoFixedEntry
// with the same record the same way, and those not taken stay until the next making ahead or
// drop. Direct3D textures are not made ahead: they take numbers in load order. They replace the
// ones kept, each kept as soon as it is made; once `stop` is set none is begun, and one finished
// after is released (the load that set it makes its own).
void DDMakeSurfacesAhead(const std::vector<DDEntryRecord>& entries,
                         const std::atomic<bool>* stop = nullptr);
// Releases the surfaces made ahead (the player chose otherwise or quits, or the loads that were
// to take them are done).
void DDDropSurfacesMadeAhead();
void LinkSurfaceAliases();
bool DDSurfaceErrorName(int code);
// The surface's pixels (after alias and virtual back buffer), or null when it has none.
PixelBuffer* DDSurfacePixels(DDSURFACEDATA* sd);

// ---- Bitmaps ------------------------------------------------------------------------------
enum : int {
    DDCSF_OK = 0,
    DDCSF_MIRROR_ERR = 1,
    DDCSF_CREATESURFACE_ERR = 4,
    DDCSF_LOADIMAGE_ERR = 8
};
int DDCreateSurfaceFromFile(DDSURFACEDATA* sd, const std::string& file, int colorKey, int depth,
                            int memory, int memoryType, int alias, int indexMap, int mirrorWidth,
                            int mirrorHeight, int restore);
bool CopyBitmap(DDSURFACEDATA* sd, const std::string& file, int depth, int indexMap,
                int mirrorWidth, int mirrorHeight);
bool DDMirrorStrips(DDSURFACEDATA* dst, DDSURFACEDATA* src, int cellWidth, int cellHeight);
bool DDBuildIndexMap(std::vector<uint8_t>* map, DDSURFACEDATA* sd);
// The palette index map of a surface (one byte per pixel, row length = pitch in pixels).
const std::vector<uint8_t>* DDGetIndexMap(DDSURFACEDATA* sd);
bool DDReloadSurface(DDSURFACEDATA* sd, int depth);
int DDIsBitmapTooLarge(int* result, const std::string& file, int width, int height);

// ---- Palette and transmit colour ----------------------------------------------------------
bool DDLoadPaletteFromFile(PALETTEENTRY* table, const std::string& file);
int DDSetTransmitFromFile(const std::string& file);
void DDSetTransmit(uint8_t red, uint8_t green, uint8_t blue);
uint32_t PalNumToRGB(uint32_t index);
// The display palette of 8-bit DirectDraw mode (what the screen shows for each index).
void DDSetPaletteEntries(int first, int count, const PALETTEENTRY* table);
void DDGetPaletteEntries(int first, int count, PALETTEENTRY* table);

// ---- Blits, fills, batches ----------------------------------------------------------------
struct DDBLTOPS {
    uint32_t dwDrawColor = 0xFFFFFFFF;
    int nColorOp = D3DTOP_MODULATE;
};
int DDBlt(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy,
          int flags);
int DDBltCore(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy,
              int sw, int sh, int flags);
int DDBltOp(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy,
            int flags, const DDBLTOPS* ops);
int DDBltWithOps(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy,
                 int sw, int sh, int flags, const DDBLTOPS* ops);
void DDSetDrawColor(uint32_t argb);
void DDResetDrawColor();
void DDSetColorOp(int op);
void DDResetColorOp();
void DDSetAlphaOp(int op);
void DDResetAlphaOp();
int DDClipBlt(DDSURFACEDATA* dst, int* x, int* y, int* w, int* h, DDSURFACEDATA* src, int* sx,
              int* sy, int* sw, int* sh);
void DDResolveAlias(DDSURFACEDATA** sd);
void DDWrapTileRect(DDSURFACEDATA* src, int* sx, int* sy, int* sw, int* sh);
void DDFillRect(DDSURFACEDATA* sd, int x, int y, int w, int h, uint32_t index);
void DDClear(DDSURFACEDATA* sd, uint32_t index);
// Palette colour 16: what a cleared screen, a stage without background and the dark of a
// sight show.
inline constexpr uint32_t kClearColour = 16;
void DDFillRectEx(DDSURFACEDATA* sd, int x, int y, int w, int h, uint32_t argb);
void DDClearEx(DDSURFACEDATA* sd, uint32_t argb);
void DDSetPixel(DDSURFACEDATA* sd, int x, int y, uint32_t index);
void DDBeginQuadBatch();
void DDFlushQuadBatch();
void DDBeginSpriteBatch(int sort);
int DDFlushSpriteBatch();
int DDGetBatchKey(DDSURFACEDATA* src);
int DDBeginScene();
void DDEndScene();
int DDSetRenderTarget(int ignored, DDSURFACEDATA* sd);

// ---- Present, lost surfaces, restore ------------------------------------------------------
int DDFlip(int fps, int arg1, int arg2);
void DDSetVirtualBackBuffer(int on);
int DDRedirectBackBuffer(DDSURFACEDATA** sd);
void DDCopyVirtualBackBuffer(DDSURFACEDATA* dst, DDSURFACEDATA* src);
int DDRestoreSurface();
bool DDRestore();
// DirectDraw presentation of the frame: BackBuffer (with the display palette at 8 bits) to the
// window. The frame loop calls it after drawing; DDFlip calls it in DirectDraw mode as well.
bool DDPresent();
// The frame wait of the frame timer: called until it returns true when VSync is off. Installs
// `fn` (null: no wait) and returns the previous one.
using DDFrameWaitFn = bool (*)(int fps, int arg1, int arg2);
DDFrameWaitFn DDSetFrameWait(DDFrameWaitFn fn);
// Fonts drop and rebuild their device objects around a device reset. Installs both (a null
// member: nothing at that moment) and returns the previous pair.
using DDFontHookFn = void (*)();
struct DDFontHooks {
    DDFontHookFn onLost = nullptr;
    DDFontHookFn onRestore = nullptr;
};
DDFontHooks DDSetFontRestoreHooks(DDFontHooks hooks);
// Test hooks: the device (Direct3D) or the primary surface and every fixed surface (DirectDraw)
// become lost; `resettable` says whether a Direct3D restore can reset the device now.
void DDSimulateDeviceLost(bool resettable);
void DDSetDeviceResettable(bool resettable);

// ---- Locks, glyph text, circles, message box ----------------------------------------------
struct DDSURFACEDESC2 {
    int dwSize = 124;
    int dwWidth = 0, dwHeight = 0;
    int lPitch = 0;
};
bool DDLock(DDSURFACEDATA* sd, DDSURFACEDESC2* desc, uint8_t** bits, int depth);
int DDDrawGlyphText(DDSURFACEDATA* dst, int x, int y, int cellWidth, int cellHeight,
                    DDSURFACEDATA* sheet, const std::string& text);
int DDDrawGlyphTextF(DDSURFACEDATA* dst, int x, int y, int cellWidth, int cellHeight,
                     DDSURFACEDATA* sheet, const char* format, ...)
    __attribute__((format(printf, 7, 8)));
void DDCircle(DDSURFACEDATA* sd, int cx, int cy, int radius, uint32_t index);
int DDMesBox(const std::string& text, const std::string& caption, int type);
int DDSetDialogMode(int on);

// ---- Helpers, fades, palette operations ---------------------------------------------------
void DDDrawFrame(DDSURFACEDATA* sd, int x, int y, int w, int h, int thickness, uint32_t index);
void DDBltFramed(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int thickness,
                 uint32_t index);
void DDDrawNumber(DDSURFACEDATA* dst, int x, int y, int cellWidth, int cellHeight,
                  DDSURFACEDATA* src, int srcX, int srcY, int colorKey, int32_t number,
                  int minDigits, int centre);
void DDTintPalette(PALETTEENTRY* out, int first, int last, int level, uint8_t red, uint8_t green,
                   uint8_t blue, const PALETTEENTRY* in);
void DDRotatePalette(PALETTEENTRY* out, int first, int last, int count, int direction,
                     const PALETTEENTRY* in);
bool DDSetPalette_UnPal(PALETTEENTRY* table, DDSURFACEDATA* sd);
void DDGetMaskShifts(PixelLayout* layout);
uint16_t DDPalToRGB16(const PALETTEENTRY& entry);
bool DDFadeOut(PALETTEENTRY* out, int first, int last, uint8_t red, uint8_t green, uint8_t blue,
               double step, const PALETTEENTRY* in, bool finish);
bool DDFadeIn(PALETTEENTRY* out, int first, int last, uint8_t red, uint8_t green, uint8_t blue,
              double step, const PALETTEENTRY* in, bool finish);
bool DDFade_UnPal(DDSURFACEDATA* dst, int level, uint8_t red, uint8_t green, uint8_t blue,
                  DDSURFACEDATA* src);
// Puts both fade angles back to their starting values (a new start of the layer).
void DDResetFades();
bool DDIsFullScreenBackBuffer(const DDSURFACEDATA* sd);
// One quad through the device with the given stage states: the pass the fades and the
// Direct3D effects share. `texture` may be null. False when nothing could be drawn.
bool DDDrawQuadPass(DDSURFACEDATA* dst, DDSURFACEDATA* texture, const D3DVERTEX v[4], int colorOp,
                    int colorArg1, int colorArg2, int alphaOp, int alphaArg1, int alphaArg2,
                    uint32_t textureFactor);
