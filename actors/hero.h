#pragma once
// The player's character. Over the character base it drives the camera (its bounds move the
// scroll position before they clamp it), has an extra box (the item box) beside the body and
// shot boxes with a box display for authors, remembers its place before a movement-type
// change, keeps the ids of the objects it touches, runs the commands of the items it takes and
// jumps as high as its jump key is held. It reads no keys itself: its flows do, on the input
// object of its player number.
#include <cstdint>
#include <string>
#include <vector>

#include "actors/chara_base.h"
#include "base/state_fields.h"
#include "data/behaviour/flow.h"

class cInput;
struct DDSURFACEDATA;

// One box of the box display: kind 0 hit box, 1 body box, 2 extra box, 3 shot box.
struct HeroBoxRecord {
    int32_t nKind = 0;
    int32_t nMode = 0;  // 0 not shown, 1 filled ("表示する"), 2 frame only ("枠のみ表示")
    int32_t nColour = 0;  // palette index
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
    int32_t nBlink = 0;  // 0..31
};

struct HeroState {
    int32_t nInput = 0;  // the input object it follows
    // Jump control.
    int32_t nHoldCount = 0;
    int32_t bJumpReady = 1;
    int32_t bSpringJump = 0;
    int32_t bJumpRan = 0;
    int32_t bNoJump = 0;  // the block under the feet forbids a take-off ("ジャンプ禁止")
    int32_t nLastFootCell = -1;  // the cell under the feet one logic step earlier
    // The place before a movement-type change.
    int32_t bMoveSaved = 0;
    double dMoveSavedX = 0;
    double dMoveSavedY = 0;
    double dMoveSavedRight = 0;
    double dMoveSavedBottom = 0;
    int32_t bMoveChanged = 0;
    // Requests the play frame reads and the preparation clears.
    int32_t bDirLockReq = 0;
    int32_t bButtonLockReq = 0;

    static constexpr auto Fields() {
        using S = HeroState;
        return std::tuple{state::Field("input", &S::nInput),
                          state::Field("holdCount", &S::nHoldCount),
                          state::Field("jumpReady", &S::bJumpReady),
                          state::Field("springJump", &S::bSpringJump),
                          state::Field("jumpRan", &S::bJumpRan),
                          state::Field("noJump", &S::bNoJump),
                          state::Field("lastFootCell", &S::nLastFootCell),
                          state::Field("moveSaved", &S::bMoveSaved),
                          state::Field("moveSavedX", &S::dMoveSavedX),
                          state::Field("moveSavedY", &S::dMoveSavedY),
                          state::Field("moveSavedRight", &S::dMoveSavedRight),
                          state::Field("moveSavedBottom", &S::dMoveSavedBottom),
                          state::Field("moveChanged", &S::bMoveChanged),
                          state::Field("dirLockReq", &S::bDirLockReq),
                          state::Field("buttonLockReq", &S::bButtonLockReq)};
    }
};

class cHero : public cCharaBase {
public:
    HeroState hs;
    CharaBox extra;                    // the item box
    std::vector<int32_t> contacts;     // ids of the objects the hero touches
    std::vector<HeroBoxRecord> boxes;  // largest first
    // Flow changes of items taken while the hero's own flows were walked: a copy of each
    // "フローの変更", applied after the walk.
    std::vector<cEdCommand> pendingItemCmds;

    static constexpr uint32_t kTraceRow = kTraceHero;
    static constexpr auto Fields() {
        using C = cHero;
        return std::tuple_cat(
            cCharaBase::Fields(),
            std::tuple{state::Field("hs", &C::hs), state::Field("extra", &C::extra),
                       state::Field("contacts", &C::contacts),
                       state::Skip("boxes", &C::boxes),  // the box display, drawn only
                       // Item commands waiting for the next step, arranged as they were run:
                       // shown by their values, written out.
                       state::Skip("pendingItemCmds", &C::pendingItemCmds),
                       state::Computed<C>("pendingItems",
                                          [](const C& h) { return h.PendingItemTexts(); })});
    }
    // The records of pendingItemCmds, written out.
    std::vector<std::string> PendingItemTexts() const;

    void Init(int32_t id, const cEdChara& d, double startX, double startY, int16_t clone);
    void SetMoveType(int type, int applyScale, int savePosition, int flagChange);
    void RebuildBoxList();
    void ResetHitBoxes(int scale) override;
    void UpdateHitBoxX() override;
    void UpdateHitBoxY() override;
    // The camera: the scroll position follows the hero unless the axis scrolls by itself; then
    // the hero is clamped (to the scroll range when floating, to the stage otherwise).
    int ScrollX();
    int ScrollY();
    int BoundX() override { return ScrollX(); }
    int BoundY() override { return ScrollY(); }
    void CalcScreenRect() override;
    // The horizontal step (always 0) and the vertical step (a clamp result, 7 when a hero with
    // gravity fell below the stage).
    int StepX() override;
    int StepY() override;
    int PreUpdate(int dying) override;
    void JumpStep(cCmdInst* cmd) override { JumpControl(cmd); }
    void JumpControl(cCmdInst* cmd);
    void LatchState();
    int RestoreMovePos();
    int IsNewContact(int32_t objId) const;
    void ForgetContact(int32_t objId);
    // The pick-up pop-up of a taken item over the hero: the icon of object kind `iconKind`,
    // number `iconNumber`, pattern `iconPattern`.
    void SpawnTextPopup(int32_t iconKind, int iconNumber, int iconPattern);

    // The pad of its player number: the frame's pad, which every player number reads (the
    // program polls one).
    const cInput& Input() const;
    // Whether the last key step of the flow running `cmd` is down on the hero's input; a flow
    // without key steps has no key to hold.
    bool IsJumpKeyHeld(const cCmdInst& cmd) const;
    bool FlowHasKeySteps(const cCmdInst& cmd) const;

    // Drawing (every call also runs without a target and advances the same state): the shown
    // boxes of the box list over the hero, and the sight mask over the view.
    void DrawBoxes(DDSURFACEDATA* target);
    void DrawFrontOverlay(DDSURFACEDATA* target);

private:
    const cFlowInst* FlowOf(const cCmdInst& cmd) const;
    void SetHeroHitBox();
};

// Whether one key step matches the current state of an input object: each tested channel's
// current run pressed (byte 1) or released (byte 2), combined by the step's mode.
bool MatchKeyStep(const cEdKeyStep& step, const cInput& input);
