#include "data/behaviour/move_shot.h"

#include "data/shot_kinds.h"

int ResolveDirCode(int code, int facing) {
    const bool right = facing != 0;
    switch (code) {
        case DIR_FRONT:
            return right ? DIR_RIGHT : DIR_LEFT;
        case DIR_BACK:
            return right ? DIR_LEFT : DIR_RIGHT;
        case DIR_FRONT_Y:
            return right ? DIR_DOWN : DIR_UP;
        case DIR_BACK_Y:
            return right ? DIR_UP : DIR_DOWN;
        default:
            return code;
    }
}

int DirCodeAngle(int code) {
    switch (code) {
        case DIR_LEFT:
            return 0;
        case DIR_RIGHT:
            return 180;
        case DIR_UP:
            return 90;
        case DIR_DOWN:
            return 270;
        case DIR_UP_LEFT:
            return 45;
        case DIR_DOWN_LEFT:
            return 315;
        case DIR_UP_RIGHT:
            return 135;
        case DIR_DOWN_RIGHT:
            return 225;
        default:
            return -1;
    }
}

int ToDirCode(int input, int choiceFlag, int facing, int rulesVersion) {
    static const int kInputCodes[9] = {
        -1,          DIR_LEFT,      DIR_RIGHT,    DIR_UP,        DIR_DOWN,
        DIR_UP_LEFT, DIR_DOWN_LEFT, DIR_UP_RIGHT, DIR_DOWN_RIGHT};
    const int facingCode = facing != 0 ? DIR_RIGHT : DIR_LEFT;
    if (input >= 1 && input <= 8) return kInputCodes[input];
    if (input == 9) {
        if (rulesVersion <= 777) return DIR_FRONT;
        if (rulesVersion == 778 || rulesVersion == 779) return facingCode;
        return choiceFlag != 0 ? DIR_FRONT : facingCode;
    }
    // Input 0 (and anything a damaged state could hold) faces the way the object faces.
    return facingCode;
}

namespace {

// Values the engine uses to index its tables: an out-of-range one from a file is set to 0.
template <class T>
void ClampIndex(T& value, int max, const char* what, const ReadContext& ctx) {
    const int stored = value;
    if (stored < 0 || stored > max) {
        ctx.NoteRepair("%s %d outside 0..%d", what, stored, max);
        value = 0;
    }
}

}  // namespace

void cEdMove::AfterRead(const ReadContext& ctx) {
    const int32_t v = ctx.version;
    if (v < 158) bMirrorAngle = 0;
    if (v < 159) bDistanceDots = 0;
    if (v < 162) {
        bKeepFacing = 0;
        nAnimeMode = 0;
    }
    if (v < 830 && nAnimeMode == 1) nAnimeMode = 2;
    KeepInRange(ctx);
}

void cEdMove::KeepInRange(const ReadContext& ctx) {
    ClampIndex(nDirection, kDirCodeCount - 1, "movement direction", ctx);
    // A warp has the most movement modes; its last is the largest any movement takes.
    ClampIndex(nMoveMode, WARP_TO_POINT, "movement mode", ctx);
    ClampIndex(nTargetSlot, 3, "movement target slot", ctx);
}

void cEdShot::AfterRead(const ReadContext& ctx) {
    const int32_t v = ctx.version;
    if (v < DATA_VERSION) {
        if (v < 158) bMirrorAngle = 0;
        if (v < 197) bClearOfChars = bClearOfHero;
        // Below 212, not 211: a version-211 file's stored value is replaced too.
        if (v < 212) bAutoScrollSync = IsHomingTrajectory(nTrajectory) ? 1 : 0;
        if (v < 213) {
            bAccelOn = 0;
            nAccel = 0;
            nAccelCopy = 0;
        }
        if (v < 636) bPierceBlockChars = bPierceChars;
        if (v <= 670) nPlaceRef = 0;
    }
    Clamp(ctx.Refs().db);
    KeepInRange(ctx);
}

void cEdShot::KeepInRange(const ReadContext& ctx) {
    ClampIndex(nDirection, kDirCodeCount - 1, "shot direction", ctx);
    ClampIndex(nFormation, kFormationCount - 1, "shot formation", ctx);
    ClampIndex(nPlaceRef, 2, "shot placement reference", ctx);
    ClampIndex(nAimSlot, 3, "shot aim target slot", ctx);
    ClampIndex(nAttackSlot, 3, "shot attack target slot", ctx);
    ClampIndex(nZ, 7, "shot Z order", ctx);
    ClampIndex(nSide, 7, "shot side", ctx);
    ClampIndex(nSummonedSide, 2, "summoned side", ctx);
    ClampIndex(nItemSource, 2, "shot item source", ctx);
    ClampIndex(nSummonPalette, 1, "summon palette", ctx);
    ClampIndex(nBlockSummonMode, 2, "block summon mode", ctx);
    ClampIndex(nGraphic, 119, "shot graphic", ctx);
    // A volley is at most 127 shots fired 21 times; more would freeze a frame.
    if (nCount > 127) {
        ctx.NoteRepair("shot count %d above 127", nCount);
        nCount = 127;
    }
    if (nCopies > 20) {
        ctx.NoteRepair("shot copies %d above 20", nCopies);
        nCopies = 20;
    }
    if (nSize > 10) {
        ctx.NoteRepair("shot size %d above 10", nSize);
        nSize = 10;
    }
}

void cEdShot::Clamp(const DbCounts& db) {
    if (nSize <= 0) nSize = 1;
    if (db.bKnown && !IndexInRange(nHitEffect, db.nEffect)) nHitEffect = 0;
}

double cEdShot::GetOffsetX(int i, int facing) const {
    const double offset = static_cast<double>(i) * nOffsetXCopy + nOffsetX;
    return (facing == 1 && bMirrorX) ? -offset : offset;
}

double cEdShot::GetOffsetY(int i, int facing) const {
    const double offset = static_cast<double>(i) * nOffsetYCopy + nOffsetY;
    return (facing == 1 && bMirrorY) ? -offset : offset;
}
