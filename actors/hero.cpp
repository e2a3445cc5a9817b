// Building the hero, its movement-type changes, its boxes and the box list, its contacts.
#include "actors/hero.h"

#include <algorithm>

#include "actors/actor_geometry.h"
#include "actors/actor_math.h"
#include "actors/actor_world.h"
#include "actors/box_colour.h"
#include "actors/chara_boxes.h"
#include "actors/flow_runner.h"
#include "app/input.h"
#include "data/record/record_json.h"
#include "data/stage/stage.h"
#include "data/system/behaviour_switches.h"

namespace {

enum : int32_t { BOX_HIT = 0, BOX_BODY = 1, BOX_EXTRA = 2, BOX_SHOT = 3 };

}  // namespace

std::vector<std::string> cHero::PendingItemTexts() const {
    std::vector<std::string> texts;
    texts.reserve(pendingItemCmds.size());
    for (const cEdCommand& cmd : pendingItemCmds) texts.push_back(rec::RecordToJson(cmd).dump());
    return texts;
}

void cHero::SetHeroHitBox() {
    const ActorGeometry g(World().Stage());
    const bool floating = IsFloatingType(def.nFlight);
    const BoxSize hit = g.HeroHit(floating);
    const bool bottom = g.HeroHitBottomAligned(floating);
    mv.nHitW = mv.nBaseHitW = hit.w;
    mv.nHitH = mv.nBaseHitH = hit.h;
    mv.nInsetX = mv.nBaseInsetX = (32 - hit.w) >> 1;
    mv.nInsetY = mv.nBaseInsetY = bottom ? 32 - hit.h : (32 - hit.h) >> 1;
    mv.nCellW = mv.nBaseCellW = 32;
    mv.nCellH = mv.nBaseCellH = 32;
}

void cHero::Init(int32_t id, const cEdChara& d, double startX, double startY, int16_t clone) {
    cEdChara own = d;
    if (own.nSize == 0) own.nSize = 1;
    ResetForStage(&own, startX, startY, clone);

    const ActorGeometry g(World().Stage());
    const bool floating = IsFloatingType(def.nFlight);
    MoverInit in = MoverInitFor(id, g.HeroHit(floating), g.HeroHitBottomAligned(floating));
    in.facing = 1;
    in.moveType = 0;
    in.clone = 0;
    cMover::Init(in);

    hs = HeroState{};
    // A player number without an input object follows object 0, the one every frame polls.
    hs.nInput = def.nPlayer;
    SetMoveType(def.nFlight, 0, 0, 0);
    SetScale(def.nSize, 1, 1);

    mv.nFacing = def.nFacing != 0 ? 1 : 0;
    hs.bMoveSaved = 0;
    hs.bMoveChanged = 0;
    ch.bHeadHit = 0;
    hs.bSpringJump = 0;
    hs.nHoldCount = 0;
    hs.bJumpReady = 1;
    hs.bJumpRan = 0;
    hs.bDirLockReq = 0;
    hs.bButtonLockReq = 0;
    RebuildBoxList();
    contacts.clear();
    pendingItemCmds.clear();
    Flows().SetupFlows(*this, def.flows, 0, 0);
}

void cHero::SetMoveType(int type, int applyScale, int savePosition, int flagChange) {
    const int32_t wasFloating = mv.bNoGravity;
    const int oldType = def.nFlight;
    def.nFlight = static_cast<uint8_t>(type);
    cMover::SetMoveType(type);
    if (savePosition) {
        hs.bMoveSaved = 1;
        hs.dMoveSavedX = mv.dX;
        hs.dMoveSavedY = mv.dY;
        hs.dMoveSavedRight = mv.dRight;
        hs.dMoveSavedBottom = mv.dBottom;
    }
    if (type != oldType) {
        ch.nWaitTimer = 2;
        if (flagChange) hs.bMoveChanged = 1;
    }
    if (wasFloating && !mv.bNoGravity) {
        mv.dVx = mv.dVy = 0;
        mv.dImpulseX = mv.dImpulseY = 0;
    }
    if (mv.bNoGravity && !SysFloatNotFalling()) {
        ch.bFalling = 1;
        ch.nNoGroundSteps = World().Stage().EightFrameSteps;
    }

    SetHeroHitBox();
    const ActorGeometry g(World().Stage());
    const bool floating = mv.bNoGravity != 0;
    SetBodyByHitRange(def.nHitRange, {g.HeroShotBox(), g.PlayerShot(), g.HeroBody(floating),
                                      g.HeroBodyBottomAligned(floating)});
    SetHitInsets(shot, 0, g.HeroShotBox().w, g.HeroShotBox().h);
    SetHitInsets(extra, 0, g.HeroExtraBox().w, g.HeroExtraBox().h);

    if (applyScale) {
        const int s = def.nSize;
        mv.nHitW *= s;
        mv.nHitH *= s;
        mv.nInsetX *= s;
        mv.nInsetY *= s;
        mv.nCellW *= s;
        mv.nCellH *= s;
        ScaleBox(body, s);
        ScaleBox(shot, s);
        ScaleBox(extra, s);
    }
    RebuildBoxList();
}

void cHero::RebuildBoxList() {
    const ActorGeometry g(World().Stage());
    const auto record = [&](int32_t kind, int32_t w, int32_t h) {
        HeroBoxRecord r;
        r.nKind = kind;
        r.nMode = g.HeroBoxDisplay(kind);
        r.nColour = BoxColourIndex(g.HeroBoxColour(kind));
        r.w = w;
        r.h = h;
        return r;
    };
    boxes.clear();
    boxes.push_back(record(BOX_HIT, mv.nHitW, mv.nHitH));
    boxes.push_back(record(BOX_EXTRA, extra.nW, extra.nH));
    boxes.push_back(record(BOX_BODY, body.nW, body.nH));
    boxes.push_back(record(BOX_SHOT, shot.nW, shot.nH));
    // Largest first, so the smaller boxes stay visible over it; equal areas keep their order.
    std::stable_sort(boxes.begin(), boxes.end(),
                     [](const HeroBoxRecord& a, const HeroBoxRecord& b) {
                         return int64_t{a.w} * a.h > int64_t{b.w} * b.h;
                     });
}

void cHero::ResetHitBoxes(int scale) {
    ScaleBox(body, scale);
    ScaleBox(shot, scale);
    ScaleBox(extra, scale);
    BoundX();
    BoundY();
}

void cHero::UpdateHitBoxX() {
    cCharaBase::UpdateHitBoxX();
    PlaceBoxX(extra, TruncToInt(mv.dX));
}

void cHero::UpdateHitBoxY() {
    cCharaBase::UpdateHitBoxY();
    PlaceBoxY(extra, TruncToInt(mv.dY));
}

void cHero::LatchState() {
    // The last block stood on, as it was one step earlier: an item block compares it.
    hs.nLastFootCell = ch.nLastFootCell;
}

int cHero::RestoreMovePos() {
    if (ch.nWaitTimer <= 0) return 0;
    if (hs.bMoveChanged && hs.bMoveSaved) {
        hs.bMoveChanged = 0;
        mv.dX = hs.dMoveSavedX;
        mv.dY = hs.dMoveSavedY;
        mv.dRight = hs.dMoveSavedRight;
        mv.dBottom = hs.dMoveSavedBottom;
    }
    return 1;
}

int cHero::IsNewContact(int32_t objId) const {
    return std::find(contacts.begin(), contacts.end(), objId) == contacts.end() ? 1 : 0;
}

void cHero::ForgetContact(int32_t objId) {
    contacts.erase(std::remove(contacts.begin(), contacts.end(), objId), contacts.end());
}

void cHero::SpawnTextPopup(int32_t iconKind, int iconNumber, int iconPattern) {
    World().SpawnScorePopup(mv.nObjId, iconKind, iconNumber, iconPattern);
}

const cInput& cHero::Input() const {
    return World().Pad();
}
