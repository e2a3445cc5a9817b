// Drawing a shot from the shot sheet of its facing and a slash from its sword type's
// surfaces, at the attack's screen rectangle, stretched from the base cell above scale 1.
#include "actors/attack.h"
#include "actors/obj_graphic.h"
#include "data/database/database.h"
#include "gfx/dd.h"

namespace {

void BltCell(DDSURFACEDATA* target, const cMover& m, DDSURFACEDATA* src, int sx, int sy,
             int scale) {
    if (!target || !src) return;
    if (scale == 1) {
        DDBlt(target, m.mv.nScrLeft, m.mv.nScrTop, m.mv.nCellW, m.mv.nCellH, src, sx, sy, 1);
    } else {
        DDBltCore(target, m.mv.nScrLeft, m.mv.nScrTop, m.mv.nCellW, m.mv.nCellH, src, sx, sy,
                  m.mv.nBaseCellW, m.mv.nBaseCellH, 1);
    }
}

}  // namespace

void cAttack::Draw(DDSURFACEDATA* target, bool hold) {
    if (shotRec.bHidden) return;
    const int scale = shotRec.nSize <= 0 ? 1 : shotRec.nSize;
    if (at.bShot) {
        const int a = hold ? anime.GetFrameValue() : anime.Update();
        if (!target) return;
        const int second = scale == 1 || UseFirstSurfaceSet() ? 0 : 1;
        const int sheet = SelectAttackSurface(mv.nFacing != 0 ? FS_SHOT_MIRROR : FS_SHOT, second);
        const int g = shotRec.nGraphic;
        BltCell(target, *this, &FixedSurface[sheet], (a + (g / 30) * 2) * 16, (g % 30) * 16, scale);
        return;
    }
    if (!target) return;
    const auto& types = Database.SwordType;
    const int type = shotRec.nTrajectory;
    if (type < 0 || static_cast<size_t>(type) >= types.size()) return;
    const auto& frames = types[static_cast<size_t>(type)].Frames;
    if (at.nFrame < 0 || static_cast<size_t>(at.nFrame) >= frames.size()) return;
    const cDbSwordFrame& frame = frames[static_cast<size_t>(at.nFrame)];
    const int pair = scale == 1 || UseFirstSurfaceSet() ? 0 : 2;
    DDSURFACEDATA* src = StageSurfaces().Sword(type, pair + (mv.nFacing != 0 ? 1 : 0));
    BltCell(target, *this, src, frame.nSrcX, frame.nSrcY, scale);
}
