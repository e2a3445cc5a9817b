// A character's per-stage reset, its boxes, size changes, animation set and placement.
#include <algorithm>
#include <span>

#include "actors/actor_math.h"
#include "actors/actor_world.h"
#include "actors/chara_base.h"
#include "actors/chara_boxes.h"
#include "actors/scroll_axis.h"
#include "base/guarded_access.h"
#include "data/behaviour/flow_bounds.h"
#include "data/database/database.h"
#include "data/system/behaviour_switches.h"

void cCharaBase::ResetForStage(const cEdChara* d, double startX, double startY, int16_t clone) {
    mv.nClone = clone;
    // Both ends of every link go, so nobody keeps pointing at the old stage's character.
    UnlinkAll();
    flow.vGroupRunning.assign(kFlowGroupCount, 0);
    flow.vGroupEnded.assign(kFlowGroupCount, 0);
    flow.vGroupStarted.assign(kFlowGroupCount, 0);
    flow.bGroupEnded = 0;
    flow.bFlowDeletePending = 0;
    // Motion, HP and SP, flags: everything per stage starts afresh.
    const CharaState fresh{};
    ch = fresh;
    ch.dStartX = startX;
    ch.dStartY = startY;
    vars.assign(kCharaVarCount, 0);
    if (d) {
        def = *d;
        ch.nMaxHp = def.nMaxHp;
        ch.nMaxSp = def.nMaxSp;
        ch.nHp = ch.nMaxHp;
        ch.nSp = ch.nMaxSp;
    } else {
        ch.nMaxHp = def.nMaxHp;
        ch.nMaxSp = def.nMaxSp;
    }
    mv.bAutoScrollSync = def.bAutoScrollSync;
    ch.nViewRange = HblToDots(static_cast<int8_t>(def.nSightRange));
    mv.dFriction = ToAccelPerStep(def.nStopEase);
    effect.Reset();
    if (def.nCharaEffect != 0) effect.Start(def.nCharaEffect, def.nEffectDir, def.bEffectRepeat);
    ch.nInvincible = 0;
    immunity.clear();
    // Room for a few attackers at once, so the first hits of a busy stage take no allocation.
    immunity.reserve(4);
    ch.nAnimeSet = def.nAnimeSet;
    SetAnimeSet(def.nAnimeSet, 1);
    flow.animeReqs.clear();
    Recount(flow);
}

void cCharaBase::SetHitInsets(CharaBox& box, int bottomAligned, int32_t width, int32_t height) {
    box.nInsetX = box.nBaseInsetX = 16 - mv.nInsetX - (width >> 1);
    box.nInsetY = box.nBaseInsetY =
        bottomAligned ? 32 - mv.nInsetY - height : 16 - mv.nInsetY - (height >> 1);
    box.nW = box.nBaseW = width;
    box.nH = box.nBaseH = height;
}

namespace {

// The hit-range choices of a definition for its body box.
enum : int { HITBOX_BODY = 0, HITBOX_CHARA_VS_SHOT = 1, HITBOX_SHOT_VS_CHARA = 2, HITBOX_CELL = 3 };

}  // namespace

void cCharaBase::SetBodyByHitRange(int hitRange, const BodyBoxChoice& choice) {
    switch (static_cast<int8_t>(hitRange)) {
        case HITBOX_CHARA_VS_SHOT:
            SetHitInsets(body, 0, choice.charaVsShot.w, choice.charaVsShot.h);
            break;
        case HITBOX_SHOT_VS_CHARA:
            SetHitInsets(body, 0, choice.shotVsChara.w, choice.shotVsChara.h);
            break;
        case HITBOX_CELL:
            SetHitInsets(body, 0, 32, 32);
            break;
        default:
            // Kind 0, and any value a damaged file holds: the recommended body size.
            SetHitInsets(body, choice.bodyBottomAligned, choice.body.w, choice.body.h);
            break;
    }
}

MoverInit cCharaBase::MoverInitFor(int32_t id, BoxSize hit, bool bottomAligned) const {
    MoverInit in;
    in.id = id;
    in.op = def.nOperator;
    in.player = def.nPlayer;
    in.side = def.nSide;
    in.value = def.nGraphic;
    in.animeSet = -1;
    in.insetX = (32 - hit.w) >> 1;
    in.insetY = bottomAligned ? 32 - hit.h : (32 - hit.h) >> 1;
    in.hitW = hit.w;
    in.hitH = hit.h;
    in.cellW = 32;
    in.cellH = 32;
    return in;
}

void cCharaBase::UpdateHitBoxX() {
    const int32_t x = TruncToInt(mv.dX);
    PlaceBoxX(body, x);
    PlaceBoxX(shot, x);
}

void cCharaBase::UpdateHitBoxY() {
    const int32_t y = TruncToInt(mv.dY);
    PlaceBoxY(body, y);
    PlaceBoxY(shot, y);
}

void cCharaBase::AdjustForResize(int scaleNew, int scaleOld, int flag) {
    const int d = scaleNew - scaleOld;
    if (d == 0) return;
    // The sprite's bottom edge stays, or the hit box's bottom edge stays.
    bool keepSpriteBottom = flag != 0;
    if (SysResizeKeepFeet()) keepSpriteBottom = !SysResizeByHitBox();
    if (keepSpriteBottom) {
        mv.dY = mv.dY - d * mv.nBaseCellH + d * mv.nBaseInsetY;
    } else {
        mv.dY = mv.dY - d * mv.nBaseHitH;
    }
    BoundY();
}

void cCharaBase::SetAnimeSet(int32_t n, int force) {
    if (!force && n == ch.nAnimeSet) return;
    ch.nAnimeSet = static_cast<int16_t>(n);
    anime.Clear();
    const cDbAnimeSet& set = cVector::At(Database.AnimeSet, static_cast<int16_t>(n));
    // One row per animation: {pattern, duration x 6 frames, 1} per frame, then the loop end.
    std::vector<std::vector<AnimeFrameRecord>> rows;
    rows.reserve(set.Motions.size());
    for (const cDbAnime& motion : set.Motions) {
        std::vector<AnimeFrameRecord> row;
        row.reserve(motion.Frames.size() + 1);
        for (const cDbAnimeFrame& frame : motion.Frames) {
            row.push_back({frame.nCell, ClampFrameTenths(frame.nDuration) * 6, 1});
        }
        row.push_back({kAnimeEndLoop, 0, 1});
        rows.push_back(std::move(row));
    }
    std::vector<std::span<const AnimeFrameRecord>> views(rows.begin(), rows.end());
    anime.SetPatternTable(views);
    if (anime.PatternCount() > 0) anime.SetPattern(0, 1);
}

void cCharaBase::PlaceAtCell(int column, int row, int flag) {
    PlaceAtColumn(column);
    PlaceAtRow(row, flag);
}

namespace {
int SizeOf(const cEdChara& def) {
    return std::clamp<int>(def.nSize, 1, 127);
}
}  // namespace

void cCharaBase::PlaceAtColumn(int column) {
    const int margin = World().AxisX().nMargin;
    mv.dX = (static_cast<double>(column) + margin) * 32 + mv.nBaseInsetX + 0.5;
    mv.dX -= (SizeOf(def) - 1) * (mv.nBaseHitW >> 1);
    ClampX(CLAMP_MAP);
    BoundX();
}

void cCharaBase::PlaceAtRow(int row, int flag) {
    const int margin = World().AxisY().nMargin;
    mv.dY = (static_cast<double>(row) + margin) * 32 + mv.nBaseInsetY;
    AdjustForResize(SizeOf(def), 1, flag);
    BoundY();
}

void cCharaBase::MoveCentreX(double x) {
    const int32_t c = mv.nScrLeft + (mv.nCellW >> 1);
    mv.dX += x - c;
    BoundX();
}

void cCharaBase::MoveCentreY(double y) {
    const int32_t c = mv.nScrTop + (mv.nCellH >> 1);
    mv.dY += y - c;
    BoundY();
}

void cCharaBase::MoveTo(double x, double y) {
    MoveCentreX(x);
    MoveCentreY(y);
}

void cCharaBase::MoveCentreXCmd(double x, cCmdInst* cmd) {
    MoveCentreX(x);
    if (cmd) cmd->dVelX = cmd->dVelY = 0;
}

void cCharaBase::MoveCentreYCmd(double y, cCmdInst* cmd) {
    MoveCentreY(y);
    if (cmd) cmd->dVelX = cmd->dVelY = 0;
}

void cCharaBase::MoveToCmd(double x, double y, cCmdInst* cmd) {
    MoveTo(x, y);
    if (cmd) cmd->dVelX = cmd->dVelY = 0;
}
