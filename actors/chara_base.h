#pragma once
// The common part of every character of a stage, the placed characters and the hero: a
// private copy of its definition, its flows (plain data the engine runs), four target slots
// and the links that keep references between characters and attacks consistent both ways,
// HP and SP with their gauges, the jump, fall and knock-back state, the body and shot boxes,
// the character variables, invincibility and immunity, the animation requests and the
// character-effect tween.
#include <array>
#include <cstdint>
#include <vector>

#include "actors/actor_geometry.h"
#include "actors/attack_links.h"
#include "actors/chara_effect.h"
#include "actors/flow_state.h"
#include "actors/mover.h"
#include "base/state_fields.h"
#include "data/stage/chara.h"

struct cEdCond;
struct cEdMove;
class cObjGraphic;
struct DDSURFACEDATA;

class cCharaBase;
class cAttack;
class cItemObj;

// A reference to this character held by another: `slot` 0..3 is that character's target
// slot, 4 means this character is that character's parent.
struct CharaLink {
    cCharaBase* chara = nullptr;
    int32_t slot = 0;
    bool operator==(const CharaLink&) const = default;
};
inline constexpr int32_t kLinkParent = 4;

inline constexpr int kTargetSlots = 4;
inline constexpr int kCharaVarCount = 9;

// The links of a character. Pointers live here only while both ends are in the stage: a
// character leaving (defeat, removal, destruction) unlinks every one of them both ways.
struct CharaLinks {
    std::array<cCharaBase*, kTargetSlots> targets{};
    cCharaBase* pParent = nullptr;
    std::vector<CharaLink> backRefs;
    cAttackLinks attackLinks;
};

// One attacker this character is immune to for a while (body hits).
struct ImmunityEntry {
    int32_t nAttackerId = 0;
    int32_t nSteps = 0;

    static constexpr auto Fields() {
        return std::tuple{state::Field("attackerId", &ImmunityEntry::nAttackerId),
                          state::Field("steps", &ImmunityEntry::nSteps)};
    }
};

// The animated HP or SP bar of 50 dots.
struct HpGauge {
    int32_t nTimer = 0;  // frames left (120 when started)
    int32_t nBar = 0;    // bar length after the change
    double dChange = 0;  // width of the changed part (negative for a loss)
    double dShrink = 0;  // change step per frame

    static constexpr auto Fields() {
        return std::tuple{
            state::Field("timer", &HpGauge::nTimer), state::Field("bar", &HpGauge::nBar),
            state::Field("change", &HpGauge::dChange), state::Field("shrink", &HpGauge::dShrink)};
    }
};

// A box relative to the hit box's top-left corner, scaled and base, with its place in map
// dots.
struct CharaBox {
    int32_t nInsetX = 0;
    int32_t nInsetY = 0;
    int32_t nW = 0;
    int32_t nH = 0;
    int32_t nBaseInsetX = 0;
    int32_t nBaseInsetY = 0;
    int32_t nBaseW = 0;
    int32_t nBaseH = 0;
    cDRect rect;

    static constexpr auto Fields() {
        return std::tuple{state::Field("insetX", &CharaBox::nInsetX),
                          state::Field("insetY", &CharaBox::nInsetY),
                          state::Field("w", &CharaBox::nW),
                          state::Field("h", &CharaBox::nH),
                          state::Field("baseInsetX", &CharaBox::nBaseInsetX),
                          state::Field("baseInsetY", &CharaBox::nBaseInsetY),
                          state::Field("baseW", &CharaBox::nBaseW),
                          state::Field("baseH", &CharaBox::nBaseH),
                          state::Field("rect", &CharaBox::rect)};
    }
};

// The character's own runtime state beside the mover's.
struct CharaState {
    double dStartX = 0;  // centre of the placement cell
    double dStartY = 0;
    // Motion.
    double dKnockX = 0;  // knock-back speeds per step
    double dKnockY = 0;
    int32_t bKnocked = 0;
    double dPrevKnockY = 0;
    int32_t bGravityHold = 0;
    int32_t nAnimeIndex = -1;
    int32_t bFalling = 1;
    int32_t bJumping = 0;
    int32_t bRiseDone = 0;
    int32_t bHeadHit = 0;
    int32_t nNoGroundSteps = 0;
    int32_t nFootCell = -1;  // map cell index under the feet, -1 none
    int32_t nLastFootCell = -1;
    int32_t bPushedLeft = 0;
    int32_t bPushedRight = 0;
    int32_t bPushedTop = 0;
    int32_t bPushedBottom = 0;
    int32_t bLandedOnChara = 0;
    int32_t bRiding = 0;
    // The solid character it rides and that character's box at the last step.
    int32_t nCarrierId = 0;
    double dCarrierX = 0;
    double dCarrierY = 0;
    double dCarrierRight = 0;
    double dCarrierBottom = 0;
    int32_t bPushedSide = 0;  // moved sideways by a solid character in this step
    int32_t bDying = 0;
    int32_t nDyingFrames = 0;
    int32_t bVanish = 0;
    double dSavedX = 0;
    double dSavedY = 0;
    double dSavedRight = 0;
    double dSavedBottom = 0;
    // HP and SP.
    int32_t nHp = 0;
    int32_t nMaxHp = 0;
    int32_t nSp = 0;
    int32_t nMaxSp = 0;
    HpGauge hpGauge;
    HpGauge spGauge;
    // Vision, invincibility, animation set.
    int32_t nViewRange = 0;   // dots
    int32_t nInvincible = 0;  // logic steps left
    int16_t nAnimeSet = 0;
    // Summoned characters credit their hits to the parent, limited to flows of one id.
    int32_t bCreditParent = 0;
    int8_t nParentFlowFilter = 0;
    // Screen position held by a warp to screen coordinates for the current frame.
    int32_t bHoldScrX = 0;
    int32_t bHoldScrY = 0;
    int32_t nHoldScrX = 0;
    int32_t nHoldScrY = 0;
    // Logic steps during which a squeeze counts no miss (after a movement-type change, a size
    // change by the status command or a block summoned over the character).
    int32_t nWaitTimer = 0;
    // Movement state the move commands read: the bump against a wall or a block character
    // that the horizontal block test records (the bumped character's object id, -1 for a
    // block, and its x then), the side of the last horizontal block contact (-1 none, 0 left,
    // 1 right) and the rank of this step's animation request (valid while one is pending).
    int32_t bWallBump = 0;
    int32_t nBumpedId = -1;
    double dBumpedX = 0;
    int32_t nLastWallSide = -1;
    int32_t nAnimeRank = 0;

    static constexpr auto Fields() {
        using S = CharaState;
        return std::tuple{
            state::Field("startX", &S::dStartX), state::Field("startY", &S::dStartY),
            state::Field("knockX", &S::dKnockX), state::Field("knockY", &S::dKnockY),
            state::Field("knocked", &S::bKnocked), state::Field("prevKnockY", &S::dPrevKnockY),
            state::Field("gravityHold", &S::bGravityHold),
            state::Field("animeIndex", &S::nAnimeIndex), state::Field("falling", &S::bFalling),
            state::Field("jumping", &S::bJumping),
            state::TraceView<S>("air", [](const S& s) { return s.bFalling || s.bJumping ? 1 : 0; })
                .Traced(nullptr, kTraceHero),
            state::Field("riseDone", &S::bRiseDone), state::Field("headHit", &S::bHeadHit),
            state::Field("noGroundSteps", &S::nNoGroundSteps),
            state::Field("footCell", &S::nFootCell),
            state::Field("lastFootCell", &S::nLastFootCell),
            state::Field("pushedLeft", &S::bPushedLeft),
            state::Field("pushedRight", &S::bPushedRight),
            state::Field("pushedTop", &S::bPushedTop),
            state::Field("pushedBottom", &S::bPushedBottom),
            state::Field("landedOnChara", &S::bLandedOnChara),
            state::Field("riding", &S::bRiding).Traced("ride", kTraceHero),
            state::Field("carrierId", &S::nCarrierId), state::Field("carrierX", &S::dCarrierX),
            state::Field("carrierY", &S::dCarrierY),
            state::Field("carrierRight", &S::dCarrierRight),
            state::Field("carrierBottom", &S::dCarrierBottom),
            state::Field("pushedSide", &S::bPushedSide),
            state::Field("dying", &S::bDying).Traced(nullptr, kTraceCharacters),
            state::Field("dyingFrames", &S::nDyingFrames), state::Field("vanish", &S::bVanish),
            state::Field("savedX", &S::dSavedX), state::Field("savedY", &S::dSavedY),
            state::Field("savedRight", &S::dSavedRight),
            state::Field("savedBottom", &S::dSavedBottom),
            state::Field("hp", &S::nHp).Traced(nullptr, kTraceCharacters),
            state::Field("maxHp", &S::nMaxHp),
            state::Field("sp", &S::nSp).Traced(nullptr, kTraceHero),
            state::Field("maxSp", &S::nMaxSp), state::Field("viewRange", &S::nViewRange),
            // The bars' animation after a change is drawn only.
            state::Skip("hpGauge", &S::hpGauge), state::Skip("spGauge", &S::spGauge),
            state::Field("invincible", &S::nInvincible), state::Field("animeSet", &S::nAnimeSet),
            state::Field("creditParent", &S::bCreditParent),
            state::Field("parentFlowFilter", &S::nParentFlowFilter),
            state::Field("holdScrX", &S::bHoldScrX), state::Field("holdScrY", &S::bHoldScrY),
            state::Field("holdScrPosX", &S::nHoldScrX), state::Field("holdScrPosY", &S::nHoldScrY),
            state::Field("waitTimer", &S::nWaitTimer), state::Field("wallBump", &S::bWallBump),
            state::Field("bumpedId", &S::nBumpedId), state::Field("bumpedX", &S::dBumpedX),
            state::Field("lastWallSide", &S::nLastWallSide),
            state::Field("animeRank", &S::nAnimeRank)};
    }
};

// The body sizes one kind of character (hero or placed) offers its hit-range choices.
struct BodyBoxChoice {
    BoxSize charaVsShot;
    BoxSize shotVsChara;
    BoxSize body;
    int bodyBottomAligned = 0;
};

class cCharaBase : public cMover {
public:
    cCharaBase();
    ~cCharaBase() override;

    cEdChara def;  // the character's own copy of its definition
    CharaState ch;
    CharaLinks links;
    FlowState flow;
    std::vector<int32_t> vars = std::vector<int32_t>(kCharaVarCount, 0);
    std::vector<ImmunityEntry> immunity;
    cCharaEffectInst effect;
    CharaBox body;  // between characters
    CharaBox shot;  // between an attack and this character

    // Every member of a character, for the replay digest and the dump. The targets and the
    // parent are read by object id; the back references and attack links mirror other
    // objects' targets and attacks, which are listed there.
    static constexpr auto Fields() {
        using C = cCharaBase;
        return std::tuple_cat(
            cMover::Fields(),
            std::tuple{// Of its own copy of the definition, play changes only what DefInPlay reads.
                       state::Skip("def", &C::def),
                       state::Computed<C>("defInPlay", [](const C& c) { return c.DefInPlay(); }),
                       state::Field("ch", &C::ch).TracedInline(),
                       state::Computed<C>("targets", [](const C& c) { return c.TargetIds(); }),
                       state::Computed<C>("parent", [](const C& c) { return c.ParentId(); }),
                       state::Skip("links", &C::links), state::Field("flow", &C::flow),
                       state::Field("vars", &C::vars), state::Field("immunity", &C::immunity),
                       state::Field("effect", &C::effect), state::Field("body", &C::body),
                       state::Field("shot", &C::shot)});
    }
    // The object ids of the four target slots and of the parent, -1 for none (the hero is
    // object 0).
    std::array<int32_t, kTargetSlots> TargetIds() const;
    int32_t ParentId() const;
    // What commands change of the definition copy: size, transparency, facing lock,
    // invincibility, auto-scroll sync, graphic set, graphic, pattern shift, movement type.
    std::array<int32_t, 9> DefInPlay() const;

    // The store removed this character from the stage: nothing may point at it any more.
    void OnStoreRemove() { UnlinkAll(); }

    // ---- Set-up and placement.
    // Clears the per-stage state and, with a definition, takes its copy, HP, SP and settings.
    void ResetForStage(const cEdChara* d, double startX, double startY, int16_t clone);
    // The movable object of the definition taken: id `id`, a hit box of `hit` centred in the
    // 32-dot cell across, and down too unless it stands on the cell's bottom. Facing, movement
    // type and clone value are the caller's.
    MoverInit MoverInitFor(int32_t id, BoxSize hit, bool bottomAligned) const;
    void SetHitInsets(CharaBox& box, int bottomAligned, int32_t width, int32_t height);
    // The body box by the definition's hit-range choice, from the sizes the hero or a
    // character offers for each choice.
    void SetBodyByHitRange(int hitRange, const BodyBoxChoice& choice);
    void AdjustForResize(int scaleNew, int scaleOld, int flag) override;
    // The body and shot boxes follow the position.
    void UpdateHitBoxX() override;
    void UpdateHitBoxY() override;
    void SetAnimeSet(int32_t n, int force);
    void TargetHero(cCharaBase* parent);
    void PlaceAtCell(int column, int row, int flag);
    void PlaceAtColumn(int column);
    void PlaceAtRow(int row, int flag);
    void MoveTo(double x, double y) override;
    void MoveToCmd(double x, double y, cCmdInst* cmd) override;
    void MoveCentreX(double x) override;
    void MoveCentreXCmd(double x, cCmdInst* cmd) override;
    void MoveCentreY(double y) override;
    void MoveCentreYCmd(double y, cCmdInst* cmd) override;
    // Copies every runtime field of another character except the links: this character keeps
    // its own (a scratch copy has none, so destroying it touches nobody).
    virtual void CopyFrom(const cCharaBase& other);
    virtual cItemObj* GetCarriedItem() { return nullptr; }
    virtual int BoundX() { return 0; }
    virtual int BoundY() { return 0; }
    virtual int StepX() { return 0; }
    virtual int StepY() { return 0; }
    virtual int PreUpdate(int /*dying*/) { return 0; }
    virtual void JumpStep(cCmdInst* /*cmd*/) {}

    // ---- Movement routines of the move commands (move_routines*.cpp). Velocities are in
    // dots per step; a facing request is 0 none, 1 face left, 2 face right. `storedInput` is
    // the input direction channel the running flow started with, read for the input
    // direction unless `liveInput` asks for input object 0 as it is now.
    void InitMoveAngle(cCmdInst& cmd) const;
    void InitMoveOffset(cCmdInst& cmd) const;
    int ResolveMoveDir(int code, int liveInput, int storedInput, int choiceFlag,
                       int keepDiagonals) const;
    void DirToVelocity(double& vx, double& vy, int32_t& facingReq, double v, int code,
                       int storedInput) const;
    void AngleDirToVelocity(double& vx, double& vy, int32_t& facingReq, double v, int code,
                            double extraAngle, int storedInput) const;
    void VelocityToPoint(double& vx, double& vy, int32_t& facingReq, double v, int32_t tx,
                         int32_t ty, const cEdMove& m, int32_t& rest) const;
    void GroundTurnStep(cCmdInst& cmd, const cEdMove& m);
    void HomingVelocity(cCmdInst& cmd, const cEdMove& m, cCharaBase& target, double tx, double ty);
    void AvoidEdgeVelocity(cCmdInst& cmd, const cEdMove& m) const;
    int ApplyMoveStep(double vx, double vy, int32_t facingReq, cCmdInst& cmd, const cEdMove& m,
                      int force);
    bool HasFixedFacing() const { return def.bFacingLock != 0; }

    // ---- Vertical motion and block contact.
    void ClearHitFlags();
    void ApplyGravityStep();
    int IsStanding() const;
    void LandOnGround();
    void HitCeiling();
    void StopVertical(int setLanded);
    void SavePosition();
    void RestorePosition();
    void ApplyVerticalSpeed();

    // ---- Jump and knock-back.
    double JumpSpeed(double heightDots) const;
    double JumpSpeedForHeight(int32_t hbl) const { return JumpSpeed(hbl * 16.0); }
    int32_t StepsToApex(double s0) const;
    int32_t JumpDuration(int32_t hbl) const;
    void ApplyKnockBack(int32_t impact, double dx, double dy);
    void KnockBackFromChara(const cCharaBase& attacker);
    void KnockBackFromAttack(const cAttack& attack);
    void DecayKnockX();
    void DecayKnockY();

    // ---- HP and SP.
    int AddHp(int32_t amount, int ignoreInvincible, int startGauge);
    void StartHpGauge(int32_t amount);
    int AddSp(int32_t amount, int startGauge);
    void StartSpGauge(int32_t amount);

    // ---- Damage, invincibility, defeat.
    void ResetInvincible();
    void StartInvincible(int32_t attackerId);
    void TickInvincible();
    bool IsInvincible() const { return ch.nInvincible > 0; }
    bool IsImmuneTo(int32_t objId) const;
    int TakeHit(cCharaBase& attacker);
    void NotifyHitBy(cCharaBase& attacker);
    int TakeAttackHit(cAttack& attack);
    void NotifyAttackHit(cAttack& attack);
    int Defeat();
    void UnlinkAll();

    // ---- Status and distance conditions (kinds 5, 6 and 7 of a condition).
    bool TestStateCond(const cEdCond& cond);
    bool TestTargetCond(const cEdCond& cond);
    bool TestAreaCond(const cEdCond& cond);
    // Shows one distance condition of this character, in the blink of `counter`.
    void DrawCondArea(DDSURFACEDATA* target, const cEdCond& cond, int32_t counter);

    // ---- Drawing and animation requests (every call also runs without a target and then
    // advances the same state as a drawn frame; `hold` draws without advancing anything).
    // Advances the base animation and the requests; the frame value to draw.
    int UpdateAnimes(bool hold);
    // The pattern number for the character's state; sets the source's colour change.
    int GetGraphicNumber(cObjGraphic& source);
    void Draw(DDSURFACEDATA* target, bool hold);
    // 1 when the dying character may be removed (never under hold).
    int DrawDying(DDSURFACEDATA* target, bool hold);
    // Advances the running effect without drawing; 1 when it ended.
    int DrawEffectOnly(bool hold);
    void DrawGauge(DDSURFACEDATA* target, HpGauge& gauge, int which);
    void DrawHpGauge(DDSURFACEDATA* target) { DrawGauge(target, ch.hpGauge, 0); }
    void DrawSpGauge(DDSURFACEDATA* target) { DrawGauge(target, ch.spGauge, 1); }
    // The plain draw of the cell (character-effect kind 0); always 0.
    int BlitPlain(DDSURFACEDATA* target, const cObjGraphic* source, bool hold, bool draw);
    // The character at its drawn size at (0, 0) of a work surface (at (x, y) for the second).
    void BlitToWork(DDSURFACEDATA* work, const cObjGraphic& source);
    void BlitToWorkAt(DDSURFACEDATA* work, const cObjGraphic& source, int x, int y);
    // The cell 1:1 and opaque at (0, 0) of a work surface, with the colour change.
    void BlitCellToWork(DDSURFACEDATA* work, const cObjGraphic& source);
    // Whether the cell is drawn at another size than the sheet holds it.
    bool IsDrawnScaled(const cObjGraphic& source) const;
    int SizeMultiplier() const { return def.nSize < 1 ? 1 : def.nSize; }

    // ---- Links kept both ways.
    // Points target slot `slot` (0..3) at `target` (or clears it), keeping back-references.
    void SetTarget(int slot, cCharaBase* target);
    void SetParent(cCharaBase* parent);
    cCharaBase* Target(int slot) const;
    // Characters whose destruction need not unlink anything: scratch copies.
    bool HasLinks() const;
};

// The start speeds of a knock-back of q half blocks split between the axes in the ratio of
// |dx| to |dy|; q 0 leaves the speeds, a still attacker (dx = dy = 0) zeroes them.
void CalcStartSpeed(double& outX, double& outY, int32_t q, double dx, double dy);

// The living character with that object id: the hero vector first, then the stage's
// characters; null when none.
cCharaBase* FindCharaByObjId(int32_t objId);
