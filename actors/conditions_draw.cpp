// Showing distance conditions on the screen: two lines around the judged span, or the circle,
// in the condition's blinking colour, always or only in test play.
#include <algorithm>
#include <atomic>

#include "actors/actor_world.h"
#include "actors/box_colour.h"
#include "actors/box_draw.h"
#include "actors/chara_base.h"
#include "actors/conditions.h"
#include "app/app_globals.h"
#include "data/behaviour/cond.h"
#include "gfx/dd.h"

namespace {

enum : uint8_t { SHOW_NEVER = 0, SHOW_ALWAYS = 1, SHOW_TEST_PLAY = 2 };
// DirectDraw draws big circles small and stretches them.
constexpr int kStretchRadius = 65;
constexpr int kWorkRadius = 64;
constexpr int kWorkSize = 2 * kWorkRadius + 1;

int ToScreen(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, -(int64_t{1} << 20), int64_t{1} << 20));
}

void DrawCircleArea(DDSURFACEDATA* target, int cx, int cy, int64_t radius, uint32_t colour) {
    const int r = ToScreen(radius);
    if (!DDIsD3D() && r >= kStretchRadius) {
        DDSURFACEDATA work;
        if (!DDCreateSurface(&work, kWorkSize, kWorkSize, 1, 1, 0, 0, 0)) return;
        DDFillRectEx(&work, 0, 0, kWorkSize, kWorkSize, dwDDTransmit);
        DDCircle(&work, kWorkRadius, kWorkRadius, kWorkRadius, colour);
        DDBltCore(target, cx - r, cy - r, 2 * r, 2 * r, &work, 0, 0, kWorkSize, kWorkSize, 1);
        DDReleaseSurface(&work);
        return;
    }
    DDCircle(target, cx, cy, r, colour);
}

bool OnScreen(const cCharaBase& c) {
    return c.mv.nOperator != 0 ? c.mv.bOnScreen != 0 : c.IsOnScreen();
}

void DrawCharaAreas(DDSURFACEDATA* target, cCharaBase& c, int32_t counter) {
    const auto drawList = [&](const std::vector<cEdCond>& conds) {
        for (const cEdCond& cond : conds)
            if (cond.nKind == COND_DISTANCE) c.DrawCondArea(target, cond, counter);
    };
    const bool passedOnce = c.mv.bPassedOnce != 0;
    if (!(c.def.bCondLatch && passedOnce)) drawList(c.def.conds);
    for (const cEdFlow& f : c.def.flows.List()) {
        if (f.bCondLatch && passedOnce) continue;
        drawList(f.conds);
    }
}

}  // namespace

void DrawCondAreas(DDSURFACEDATA* target, int32_t& colourCounter) {
    if (!SteadyBoxColour() && ++colourCounter >= 32) colourCounter = 0;
    ActorWorld& world = World();
    for (int side = 0; side < kSideCount; ++side) {
        for (ObjectStore<cCharaBase>* store : {&world.Heroes(), &world.Charas()}) {
            // By index: a drawing never changes the lists, but a removed entry may be null.
            const std::vector<cCharaBase*>& list = store->SideList(side);
            for (size_t i = 0; i < list.size(); ++i) {
                cCharaBase* c = list[i];
                if (!c || c->ch.bDying || !OnScreen(*c)) continue;
                DrawCharaAreas(target, *c, colourCounter);
            }
        }
    }
}

void cCharaBase::DrawCondArea(DDSURFACEDATA* target, const cEdCond& c, int32_t counter) {
    if (c.nLeftSource == SHOW_NEVER) return;
    if (c.nLeftSource == SHOW_TEST_PLAY && bFromTool.load() == 0) return;
    if (!mv.bActive) {
        if (!c.nRightKind) return;
        CalcScreenRect();
    }
    if (!c.nRightOwner && def.bTransparent) return;
    const uint32_t colour = static_cast<uint32_t>(
        BlinkColour(BoxColourIndex(static_cast<int8_t>(c.nLeftStatus)), counter));
    if (!target) return;
    const AreaSpan span = CondAreaSpan(*this, c);
    switch (span.axis) {
        case AREA_X:
            DDFillRect(target, ToScreen(span.lo), 0, 1, 480, colour);
            DDFillRect(target, ToScreen(span.hi), 0, 1, 480, colour);
            break;
        case AREA_Y:
            DDFillRect(target, 0, ToScreen(span.lo), 640, 1, colour);
            DDFillRect(target, 0, ToScreen(span.hi), 640, 1, colour);
            break;
        case AREA_CIRCLE:
            DrawCircleArea(target, CentreScreenX(), CentreScreenY(), CondAreaSize(c), colour);
            break;
        default:
            break;
    }
}
