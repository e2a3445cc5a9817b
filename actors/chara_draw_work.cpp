#include "actors/chara_draw_work.h"

#include <algorithm>
#include <array>

#include "gfx/dd.h"

namespace {

// The layer a surface was made for: a restarted layer (another mode, another device) cannot
// draw with the old one's surfaces.
struct LayerIdentity {
    const void* device = nullptr;
    bool d3d = false;
    int depth = 0;
    bool operator==(const LayerIdentity&) const = default;
};

LayerIdentity CurrentLayer() {
    return {DDIsD3D() ? static_cast<const void*>(lpDevice) : static_cast<const void*>(lpDD),
            DDIsD3D(), nDDBpp};
}

struct WorkSurface {
    DDSURFACEDATA surface;
    LayerIdentity layer;
    bool made = false;
};

std::array<WorkSurface, CHARA_WORK_COUNT>& Surfaces() {
    static auto* surfaces = new std::array<WorkSurface, CHARA_WORK_COUNT>();
    return *surfaces;
}

// Work surfaces grow in steps so that a character changing size does not remake them often.
int Rounded(int n) {
    return (n + 63) & ~63;
}

}  // namespace

DDSURFACEDATA* CharaWorkSurface(int slot, int w, int h) {
    if (slot < 0 || slot >= CHARA_WORK_COUNT || w <= 0 || h <= 0 || !bDDInitialized) return nullptr;
    WorkSurface& work = Surfaces()[static_cast<size_t>(slot)];
    const LayerIdentity layer = CurrentLayer();
    const bool fits =
        work.made && work.layer == layer && work.surface.nWidth >= w && work.surface.nHeight >= h;
    if (!fits) {
        const int width =
            std::max(Rounded(w), work.made && work.layer == layer ? work.surface.nWidth : 0);
        const int height =
            std::max(Rounded(h), work.made && work.layer == layer ? work.surface.nHeight : 0);
        if (work.made && work.layer == layer) DDReleaseSurface(&work.surface);
        // A surface of a layer already gone is only forgotten: its device objects went with it.
        if (work.made && !(work.layer == layer)) work.surface = DDSURFACEDATA{};
        work.made = false;
        if (!DDCreateSurface(&work.surface, width, height, 1, DDMEMORY_VIDEO, DTMEMORYTYPE_VIDEO_RT,
                             0, 0))
            return nullptr;
        work.made = true;
        work.layer = layer;
    }
    DDFillRect(&work.surface, 0, 0, w, h, 0);
    return &work.surface;
}

void ReleaseCharaWorkSurfaces() {
    for (WorkSurface& work : Surfaces()) {
        if (work.made && work.layer == CurrentLayer()) DDReleaseSurface(&work.surface);
        work.surface = DDSURFACEDATA{};
        work.made = false;
    }
}
