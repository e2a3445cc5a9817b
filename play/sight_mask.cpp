// The darkness that limits the hero's sight: a mask twice the view plus the sight on each
// side, dark but for a square or a circle of the sight radius at its centre. The hero's front
// overlay draws the part of it around the hero over the view.
#include <algorithm>

#include "actors/hero.h"
#include "base/close_request.h"
#include "base/message_box.h"
#include "data/system/behaviour_switches.h"
#include "gfx/dd.h"
#include "gfx/dd_effects.h"
#include "play/play_scene.h"

namespace {
constexpr int kMaxSight = 640;  // dots: beyond this the view has no dark edge left anyway
constexpr uint8_t kCircleA = 1;
constexpr uint8_t kCircleB = 2;

uint32_t TransmitArgb() {
    if (DDIsD3D()) return lpDTCon->dwTransmit;
    if (!lpDDCon) return 0;
    const RGBTRIPLE& t = lpDDCon->rgbTransmit;
    return 0xFF000000u | (uint32_t{t.rgbtRed} << 16) | (uint32_t{t.rgbtGreen} << 8) | t.rgbtBlue;
}

// The surface of that size kept from the set-up before, or a new one.
bool CreateBlank(DDSURFACEDATA* sd, int w, int h) {
    if (DDKeepOrCreateSurface(sd, w, h, 1, 1)) return true;
    OutOfMemoryQuit();
    RequestAppCloseForFailure();
    return false;
}
}  // namespace

void cPlayScene::BuildSightMask(DDSURFACEDATA* mask, DDSURFACEDATA* pattern) {
    const cHero* hero = HeroObject();
    // A negative range byte or a huge one would make a negative or giant mask.
    const int r = std::clamp(hero ? hero->ch.nViewRange : 0, 0, kMaxSight);
    const uint8_t shape = hero ? hero->def.nSightShape : 0;
    m_nLastSightRange = r;
    // A hero without a sight shape never draws the mask: making it (several megabytes of new
    // memory, dark but for the sight) waits until a hero with a shape draws it.
    m_bSightMaskDeferred = shape == 0;
    if (m_bSightMaskDeferred) return;
    MakeSightMask(mask, pattern, r, r > 0 && (shape == kCircleA || shape == kCircleB));
}

void cPlayScene::MakeDeferredSightMask() {
    if (!m_bSightMaskDeferred) return;
    m_bSightMaskDeferred = false;
    // The mask the hero's shape of that time gave: a plain one of the range of that time.
    MakeSightMask(&FixedSurface[FS_SIGHT_MASK], &FixedSurface[FS_SIGHT_PATTERN],
                  std::max(m_nLastSightRange, 0), false);
}

void cPlayScene::MakeSightMask(DDSURFACEDATA* mask, DDSURFACEDATA* pattern, int r, bool circle) {
    const int w = 1280 + 2 * r, h = 960 + 2 * r;
    if (!circle) DDReleaseSurface(pattern);
    if (!CreateBlank(mask, w, h)) {
        DDReleaseSurface(pattern);
        return;
    }
    DDClear(mask, kClearColour);
    if (r == 0) return;
    if (!circle) {
        DDFillRect(mask, w / 2 - r, h / 2 - r, 2 * r, 2 * r, 0);
        return;
    }
    if (!CreateBlank(pattern, 2 * r, 2 * r)) return;
    if (SightMaskTransmitFill())
        DDFillRectEx(pattern, 0, 0, 2 * r, 2 * r, TransmitArgb());
    else
        DDFillRect(pattern, 0, 0, 2 * r, 2 * r, 0);
    DDCircleBlt(mask, w / 2, h / 2, r, r, r, 1, pattern, r, r, 0);
}
