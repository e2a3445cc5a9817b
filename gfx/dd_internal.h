#pragma once
// Pieces the drawing layer's own files share; not for callers outside gfx/.
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "gfx/dd.h"

// Empties both batches (start, release).
void DDResetBatches();
// Pixel format of Direct3D textures and of DirectDraw surfaces at the current depth.
PixelFormat DDTextureFormat();
PixelFormat DDDisplayFormat();
// The transmit value a Direct3D surface is cleared to (BackBuffer: the opaque form).
uint32_t DDTransmitFor(const DDSURFACEDATA* sd);
// Sets the pixels x0 <= x < x1, y0 <= y < y1 of `p` (already inside it) to the raw `value`.
void DDFillPixels(PixelBuffer& p, int x0, int y0, int x1, int y1, uint32_t value);
// DDCreateSurface of a DirectDraw surface that is filled with palette colour 0 only when `fill`
// is set: a surface about to be covered whole by a picture skips the fill. In Direct3D mode
// (textures) it is DDCreateSurface.
bool DDCreateSurfaceBlank(DDSURFACEDATA* sd, int width, int height, int colorKey, int memory,
                          bool fill);
// DDCreateSurface with the pixel memory from `pages` where the surface is not filled at once
// (DDCreateSurface takes the heap's, for surfaces drawn into as soon as they are made).
bool DDCreateSurfaceOn(PixelPages pages, DDSURFACEDATA* sd, int width, int height, int colorKey,
                       int memory, int memoryType, int alias, int restore);
// The Direct3D body of a surface being made (allocated when missing). Unless restoring, it is
// named, takes its memory type and key flag, drops any old texture, and gets a vertex buffer of
// its own (an alias draws with the one of the surface it stands for).
DTSURFACEDATA& DDStartTextureSurface(DDSURFACEDATA* sd, const std::string& name,
                                     const std::string& file, int memoryType, int colorKey,
                                     int alias, int restore);
// After a failed texture allocation: the message the device left, if any, then a close as
// after an internal error.
void DDShowPendingMessageAndClose();
// The restore target becomes the render target again after a device operation.
void DDRestoreRenderTarget();
// A message box shown with the full screen left for it; the button pressed (IDOK 1, IDCANCEL 2,
// IDYES 6, IDNO 7), or kMesBoxNotShown when the dialog mode could not be entered or,
// `desktopOnly`, no desktop box could show it (otherwise a box only stderr shows answers its
// default); kMesBoxUnanswered when a close ended the box.
int DDShowBoxInDialogMode(const std::string& text, const std::string& caption, int type,
                          bool desktopOnly);

// A surface made from its picture away from the loop that loads it: its result and the game-log
// lines the making wrote, which the load writes when it reaches the entry.
struct MadeAhead {
    bool made = false;
    int code = DDCSF_OK;
    std::vector<std::string> lines;
};
// DDCreateSurfaceFromFile of an entry's record at the current depth.
int CreateEntrySurface(DDSURFACEDATA* sd, const DDSURFACEFILE& entry);
// Makes the surfaces of the jobs that can be made off the calling thread and are not made yet
// (`made`, indexed like `jobs`, grown to it), each surface once, spread over helper threads with
// the calling thread: most of a load's time is new memory written once, page by page, and the
// threads take their page faults side by side. Nothing is made for fewer than `fewest` jobs;
// once `stop` is set, jobs not begun are left. `onMade(k)` runs on the thread that made job k's
// surface, as soon as it is made.
void MakePictureSurfacesAhead(const std::vector<DDSurfaceJob>& jobs, std::vector<MadeAhead>& made,
                              size_t fewest, const std::atomic<bool>* stop = nullptr,
                              const std::function<void(size_t)>& onMade = {});
// The surfaces DDMakeSurfacesAhead made for the jobs' entries and records in the display of
// now, moved into the jobs' surfaces (indexed like `jobs`). A load of fixed entries releases the
// rest made for fixed entries; without `entries` the jobs take those made for kNoFixedEntry, and
// the rest stay.
std::vector<MadeAhead> TakeSurfacesMadeAhead(const std::vector<DDSurfaceJob>& jobs,
                                             const int* entries);
