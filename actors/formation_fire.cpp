// The shot command's volleys and the summons, the aim angle and the rotated launch point the
// spawners use, and the making of each object of a formation.
#include <algorithm>
#include <cmath>

#include "actors/actor_math.h"
#include "actors/actor_world.h"
#include "actors/attack.h"
#include "actors/formation.h"
#include "actors/scroll_axis.h"
#include "base/game_random.h"
#include "data/behaviour/command_kinds.h"
#include "data/stage/chara.h"
#include "data/stage/item.h"
#include "data/stage/palette.h"
#include "data/stage/stage.h"

const double kInvSqrt2 = 1.0 / std::sqrt(2.0);

const std::array<int, 13> DirAngleTable = {0, 0, 0, 180, 0, 0, 90, 270, 45, 315, 135, 225, 0};

int DirAngle(int code) {
    return code >= 0 && code < static_cast<int>(DirAngleTable.size())
               ? DirAngleTable[static_cast<size_t>(code)]
               : 0;
}

int ShotDirCode(const cEdShot& rec, int facing, int inputCode) {
    if (rec.nDirection == DIR_INPUT) {
        return inputCode >= 0 ? inputCode : (facing != 0 ? DIR_RIGHT : DIR_LEFT);
    }
    return ResolveDirCode(rec.nDirection, facing);
}

int PlacementCode(int code, int facing) {
    if (code == DIR_LEFT || code == DIR_RIGHT || (code >= DIR_UP && code <= DIR_DOWN_RIGHT)) {
        return code;
    }
    return facing != 0 ? DIR_RIGHT : DIR_LEFT;
}

int FormationAimAngle(double x, double y, cCharaBase& owner, const cEdShot& rec,
                      ShotLaunch& launch) {
    cCharaBase* target = owner.Target(rec.nAimSlot);
    if (!target) return owner.mv.nFacing != 0 ? 180 : 0;
    const cScrollAxis& ax = World().AxisX();
    const cScrollAxis& ay = World().AxisY();
    const double tx = target->CentreScreenX() + ax.dPos;
    const double ty = target->CentreScreenY() + ay.dPos;
    const bool scrolling = ax.IsAutoScrolling() || ay.IsAutoScrolling();
    if (!scrolling || rec.bAutoScrollSync || !target->mv.bAutoScrollSync) {
        return TruncToInt(std::atan2(ty - y, tx - x) / kRadPerDegree + 180 + 0.5);
    }
    // The screen carries the target: aim where the shot meets it, with a trial shot's speed.
    cAttack trial;
    trial.Init(0, &owner, 11, rec, launch);
    const double speed = trial.CalcTrajSpeed();
    trial.Unlink();
    double vx = 0, vy = 0;
    int32_t dir = 0;
    owner.CalcAimVelocity(vx, vy, dir, target, x - ax.dPos, y - ay.dPos, tx - ax.dPos, ty - ay.dPos,
                          speed, rec.bAutoScrollSync, 1, 0);
    launch.dSpeed = std::sqrt(vx * vx + vy * vy) * World().Stage().StepsPerFrameReal;
    return TruncToInt(std::atan2(vy, vx) / kRadPerDegree + 180);
}

void RotatedLaunchPoint(ShotLaunch& l, cCharaBase& owner, double angle) {
    const double sx = World().AxisX().dPos;
    const double sy = World().AxisY().dPos;
    const int32_t lo = owner.mv.nScrLeft, to = owner.mv.nScrTop;
    const int32_t ro = owner.mv.nScrRight, bo = owner.mv.nScrBottom;
    const int32_t bw = ro - lo + 1, bh = bo - to + 1;
    const double o = kInvSqrt2;
    const double r = o * (bo + l.nH / 2 - to - bh / 2 + 1);
    const double t = o * (l.nW / 2 + ro - lo - bw / 2 + 1);
    const double q = (angle + 225) * kRadPerDegree;
    l.dBaseX = TruncToInt(lo + bw / 2 + sx + r * std::sin(q) + t * std::cos(q) - l.nW / 2);
    l.dBaseY = TruncToInt(to + bh / 2 + sy + t * std::sin(q) - r * std::cos(q) - l.nH / 2);
}

namespace {

template <class D>
const D* PaletteEntry(const std::vector<D>& common, const std::vector<D>& stage, int source,
                      int index) {
    const std::vector<D>& list = source == 0 ? common : stage;
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    return &list[static_cast<size_t>(index)];
}

const cEdBlock* SummonedBlock(const cEdShot& rec) {
    return PaletteEntry(CommonPalette().blocks, World().Stage().paletteBlocks, rec.nSummonPalette,
                        rec.nSummonIndex);
}
const cEdChara* SummonedChara(const cEdShot& rec) {
    return PaletteEntry(CommonPalette().charas, World().Stage().paletteCharas, rec.nSummonPalette,
                        rec.nSummonIndex);
}
const cEdItem* SummonedItem(const cEdShot& rec) {
    return PaletteEntry(CommonPalette().items, World().Stage().paletteItems, rec.nSummonPalette,
                        rec.nSummonIndex);
}

int SummonedSide(const cEdShot& rec, const cEdChara& def, const cCharaBase& owner) {
    switch (rec.nSummonedSide) {
        case 1:
            return owner.mv.nSide;
        case 2:
            return rec.nSide;
        default:
            return def.nSide;
    }
}

double MirroredAngle(const cEdShot& rec, int facing, int angle) {
    return rec.bMirrorAngle && facing != 0 ? 360 - angle : angle;
}

}  // namespace

void CreateAttack(const FormationCtx& ctx, ShotLaunch& l) {
    ActorWorld& world = World();
    const int facing = ctx.owner.mv.nFacing;
    switch (ctx.cmdKind) {
        case CCMD_SHOT:
            AddAttack(&ctx.owner, CCMD_SHOT, ctx.rec, l);
            break;
        case CCMD_SUMMON_BLOCK:
            if (const cEdBlock* def = SummonedBlock(ctx.rec))
                world.SpawnBlock(l.nX, l.nY, facing, ctx.rec, *def);
            break;
        case CCMD_SUMMON_CHARA:
            if (const cEdChara* def = SummonedChara(ctx.rec)) {
                const int f = ctx.rec.bReversedFacing ? (facing != 0 ? 0 : 1) : facing;
                world.SpawnChara(l.nX, l.nY, f, SummonedSide(ctx.rec, *def, ctx.owner), ctx.rec,
                                 *def, &ctx.owner);
            }
            break;
        case CCMD_SUMMON_ITEM:
            if (const cEdItem* def = SummonedItem(ctx.rec))
                world.SpawnItem(l.nX, l.nY, facing, ctx.rec, *def);
            break;
        default:
            // A slash is made by the sword command itself, never by a formation.
            break;
    }
}

void FireShot(cCharaBase& owner, const cEdShot& rec, int inputCode) {
    const int facing = owner.mv.nFacing;
    const int scale = rec.nSize <= 0 ? 1 : rec.nSize;
    ShotLaunch l;
    l.nW = l.nH = 16 * scale;
    l.nDir = ShotDirCode(rec, facing, inputCode);
    if (owner.mv.nOperator == 1) {
        owner.CalcScreenRect();
        for (int slot : {static_cast<int>(rec.nAimSlot), static_cast<int>(rec.nAttackSlot)}) {
            cCharaBase* t = owner.Target(slot);
            if (t && t->mv.nOperator == 1) t->CalcScreenRect();
        }
    }
    double v = rec.nSpeed * 0.1;
    double a = MirroredAngle(rec, facing, rec.nAngleOffset);
    if (rec.nSpread != 0) a += GetRand(-rec.nSpread, rec.nSpread);
    int32_t range = rec.nRange, life = rec.nLife;
    const FormationCtx ctx{owner, rec, CCMD_SHOT};
    const int copies = std::min<int>(rec.nCopies, kMaxVolleyCopies);
    for (int i = 0; i <= copies; ++i) {
        l.nVolley = static_cast<int16_t>(i);
        l.dSpeed = v;
        l.nAngle = TruncToInt(a);
        l.nRange = range;
        l.nLife = life;
        l.nDx = TruncToInt(rec.GetOffsetX(i, facing));
        l.nDy = TruncToInt(rec.GetOffsetY(i, facing));
        RunFormation(ctx, l);
        v += rec.nSpeedCopy * 0.1;
        a = MirroredAngle(rec, facing, rec.nAngleOffset + rec.nAngleOffsetCopy * (i + 1));
        if (rec.nSpread != 0) a += GetRand(-rec.nSpread, rec.nSpread);
        range += rec.nRangeCopy;
        life += rec.nLifeCopy;
    }
}

namespace {

void Summon(cCharaBase& owner, const cEdShot& rec, int inputCode, int cmdKind, int32_t size) {
    const int facing = owner.mv.nFacing;
    ShotLaunch l;
    l.nW = l.nH = size;
    l.nDir = ShotDirCode(rec, facing, inputCode);
    l.dSpeed = 1.0;
    l.nAngle = 0;
    l.nVolley = 0;
    l.nRange = rec.nRange;
    l.nLife = rec.nLife;
    owner.CalcScreenRect();
    l.nDx = TruncToInt(rec.GetOffsetX(0, facing));
    l.nDy = TruncToInt(rec.GetOffsetY(0, facing));
    RunFormation(FormationCtx{owner, rec, cmdKind}, l);
}

int32_t SizeOf(int8_t multiplier) {
    return 32 * (multiplier <= 0 ? 1 : multiplier);
}

}  // namespace

void SummonBlock(cCharaBase& owner, const cEdShot& rec, int inputCode) {
    if (!SummonedBlock(rec)) return;
    if (rec.nBlockSummonMode == 2) World().ClearToggledCells();
    Summon(owner, rec, inputCode, CCMD_SUMMON_BLOCK, 32);
}

void SummonChara(cCharaBase& owner, const cEdShot& rec, int inputCode) {
    const cEdChara* def = SummonedChara(rec);
    if (!def || def->nSettingB0 != 1) return;
    Summon(owner, rec, inputCode, CCMD_SUMMON_CHARA, SizeOf(def->nSize));
}

void SummonItem(cCharaBase& owner, const cEdShot& rec, int inputCode) {
    const cEdItem* def = SummonedItem(rec);
    if (!def) return;
    Summon(owner, rec, inputCode, CCMD_SUMMON_ITEM, SizeOf(def->nSize));
}
