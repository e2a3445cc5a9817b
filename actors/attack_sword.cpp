// A sword slash: each step it finds its wielder, takes the current frame of its sword type,
// sits against the wielder where the frame says and moves on to the next frame when the
// frame's time is up.
#include "actors/actor_world.h"
#include "actors/attack.h"
#include "actors/scroll_axis.h"
#include "data/database/database.h"
#include "data/stage/stage.h"

namespace {

const cDbSwordFrame* SwordFrame(int type, int index) {
    const auto& types = Database.SwordType;
    if (type < 0 || static_cast<size_t>(type) >= types.size()) return nullptr;
    const auto& frames = types[static_cast<size_t>(type)].Frames;
    if (index < 0 || static_cast<size_t>(index) >= frames.size()) return nullptr;
    return &frames[static_cast<size_t>(index)];
}

size_t SwordFrameCount(int type) {
    const auto& types = Database.SwordType;
    if (type < 0 || static_cast<size_t>(type) >= types.size()) return 0;
    return types[static_cast<size_t>(type)].Frames.size();
}

}  // namespace

int cAttack::SwordStep() {
    cCharaBase* wielder = FindCharaByObjId(at.nWielderId);
    if (!wielder) return 1;  // the slash ends with its wielder
    wielder->CalcScreenRect();
    mv.nFacing = wielder->mv.nFacing;
    const int type = shotRec.nTrajectory;
    // A type without frames (or a frame index past them) has nothing to show: it ends.
    const cDbSwordFrame* frame = SwordFrame(type, at.nFrame);
    if (!frame) return 1;
    const int scale = shotRec.nSize <= 0 ? 1 : shotRec.nSize;

    if (at.nStepCount == 0) {
        mv.nBaseCellW = mv.nBaseHitW = at.nBaseBoxW = frame->nWidth;
        mv.nBaseCellH = mv.nBaseHitH = at.nBaseBoxH = frame->nHeight;
        mv.nCellW = mv.nHitW = at.nBoxW = scale * frame->nWidth;
        mv.nCellH = mv.nHitH = at.nBoxH = scale * frame->nHeight;
    }

    // The wielder's sprite cell in map dots.
    const double sx = World().AxisX().dPos;
    const double sy = World().AxisY().dPos;
    const double left = wielder->mv.nScrLeft + sx;
    const double right = wielder->mv.nScrRight + sx;
    const double top = wielder->mv.nScrTop + sy;
    const double bottom = wielder->mv.nScrBottom + sy;
    const double centreX = wielder->CentreScreenX() + sx;
    const double centreY = wielder->CentreScreenY() + sy;
    const int32_t w = mv.nCellW, h = mv.nCellH;
    const bool facingRight = wielder->mv.nFacing != 0;
    switch (frame->nAttach) {
        case SWORD_ATTACH_BACK:
            mv.nFacing = facingRight ? 0 : 1;
            mv.dX = facingRight ? left - w : right + 1;
            mv.dY = centreY - h / 2;
            break;
        case SWORD_ATTACH_ABOVE:
            mv.dX = centreX - w / 2;
            mv.dY = top - h;
            break;
        case SWORD_ATTACH_BELOW:
            mv.dX = centreX - w / 2;
            mv.dY = bottom + 1;
            break;
        default:
            // In front; a position kind the tool never writes is placed in front as well.
            mv.dX = facingRight ? right + 1 : left - w;
            mv.dY = centreY - h / 2;
            break;
    }
    const double ox = static_cast<double>(scale) * frame->nOffsetX;
    const double oy = static_cast<double>(scale) * frame->nOffsetY;
    mv.dX += facingRight && frame->bMirrorX ? -ox : ox;
    mv.dY += facingRight && frame->bMirrorY ? -oy : oy;
    ClampX();
    ClampY(CLAMP_MAP);

    ++at.nStepCount;
    const int64_t frameSteps =
        static_cast<int64_t>(frame->nDuration) * World().Stage().StepsPerFrame * 6;
    if (at.nStepCount > frameSteps) {
        at.nStepCount = 0;
        ++at.nFrame;
        if (static_cast<size_t>(at.nFrame) >= SwordFrameCount(type)) return 1;
    }
    return 0;
}
