#pragma once
// One shot or sword slash of a stage: its state, its private copy of the shot record, its
// target and owner (linked both ways with those characters' attack link lists) and the ids
// of the characters it has already hit. Its motion and drawing are built over this.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "actors/attack_launch.h"
#include "actors/box_cells.h"
#include "actors/chara_base.h"
#include "actors/hit_id_list.h"
#include "actors/mover.h"
#include "actors/object_store.h"
#include "base/state_fields.h"
#include "data/behaviour/move_shot.h"

struct DDSURFACEDATA;
struct cStageData;
class AttackBoxes;
class AttackPass;
class cScrollAxis;

struct AttackState {
    int32_t nWielderId = 0;  // the owner's object id (a slash finds its wielder by it)
    int32_t bShot = 1;       // 1 shot, 0 sword slash
    int32_t nRangeSteps = 0;
    int32_t nLifeSteps = 0;
    int32_t nStepCount = 0;
    int32_t nFrame = 0;  // current frame of a slash's sword type
    double dAccel = 0;
    double dTrajSpeed = 0;
    double dOwnVx = 0;
    double dOwnVy = 0;
    int32_t bAccelOn = 0;
    int32_t nSwitchStep = 0;
    int32_t nEndStep = 0;
    int32_t bTrajDone = 0;
    double dWavePhase = 0;
    double dWaveSpare = 0;
    double dWaveSin = 0;
    double dWaveCos = 0;
    // The attack box's geometry, scaled and base.
    int32_t nBoxInsetX = 0;
    int32_t nBoxInsetY = 0;
    int32_t nBoxW = 0;
    int32_t nBoxH = 0;
    int32_t nBaseBoxInsetX = 0;
    int32_t nBaseBoxInsetY = 0;
    int32_t nBaseBoxW = 0;
    int32_t nBaseBoxH = 0;
    int32_t bDead = 0;
    int32_t bNotifyOwner = 0;
    int8_t nFlowFilter = 0;
    // The wave's amplitude in dots; kept apart from the record, whose 16-bit field would
    // overflow at 16 times a large amplitude.
    double dWaveAmp = 0;

    static constexpr auto Fields() {
        using S = AttackState;
        return std::tuple{state::Field("wielderId", &S::nWielderId),
                          state::Field("shot", &S::bShot),
                          state::Field("rangeSteps", &S::nRangeSteps),
                          state::Field("lifeSteps", &S::nLifeSteps),
                          state::Field("stepCount", &S::nStepCount),
                          state::Field("frame", &S::nFrame),
                          state::Field("accel", &S::dAccel),
                          state::Field("trajSpeed", &S::dTrajSpeed),
                          state::Field("ownVx", &S::dOwnVx),
                          state::Field("ownVy", &S::dOwnVy),
                          state::Field("accelOn", &S::bAccelOn),
                          state::Field("switchStep", &S::nSwitchStep),
                          state::Field("endStep", &S::nEndStep),
                          state::Field("trajDone", &S::bTrajDone),
                          state::Field("wavePhase", &S::dWavePhase),
                          state::Field("waveSpare", &S::dWaveSpare),
                          state::Field("waveSin", &S::dWaveSin),
                          state::Field("waveCos", &S::dWaveCos),
                          state::Field("boxInsetX", &S::nBoxInsetX),
                          state::Field("boxInsetY", &S::nBoxInsetY),
                          state::Field("boxW", &S::nBoxW),
                          state::Field("boxH", &S::nBoxH),
                          state::Field("baseBoxInsetX", &S::nBaseBoxInsetX),
                          state::Field("baseBoxInsetY", &S::nBaseBoxInsetY),
                          state::Field("baseBoxW", &S::nBaseBoxW),
                          state::Field("baseBoxH", &S::nBaseBoxH),
                          state::Field("dead", &S::bDead),
                          state::Field("notifyOwner", &S::bNotifyOwner),
                          state::Field("flowFilter", &S::nFlowFilter),
                          state::Field("waveAmp", &S::dWaveAmp)};
    }
};

class cAttack final : public cMover {
public:
    cAttack() = default;
    ~cAttack() override { Unlink(); }

    AttackState at;
    cEdShot shotRec;   // the command's shot record
    cDRect box;        // the box the contact pass tests
    HitIdList hitIds;  // object ids of the characters already hit

    static constexpr uint32_t kTraceRow = kTraceAttack;
    static constexpr auto Fields() {
        using C = cAttack;
        return std::tuple_cat(
            // An attack's animation steps in the drawing pass, which a pause or a wait runs
            // without play: drawing state.
            std::tuple{state::Field("mv", &cMover::mv).TracedInline(),
                       state::Skip("anime", &cMover::anime)},
            std::tuple{
                state::Field("at", &C::at),
                // The command's record as it was run (an arrangement may have changed it), which
                // every step reads and a stop at the range changes: shown by its values.
                state::Skip("shotRec", &C::shotRec),
                state::Computed<C>("shot", [](const C& a) { return a.ShotText(); }),
                state::Field("box", &C::box), state::Field("hitIds", &C::hitIds),
                // Shown by object id: the objects themselves are listed where they are owned.
                state::Skip("targetLink", &C::m_pTarget), state::Skip("ownerLink", &C::m_pOwner),
                state::Skip("linkPlaces", &C::m_linkPlaces),
                state::Computed<C>("target", [](const C& a) { return a.TargetId(); }),
                state::Computed<C>("owner", [](const C& a) { return a.OwnerId(); }).Traced()});
    }
    // shotRec, written out.
    std::string ShotText() const;
    // The object ids of the target and the owner, -1 for none (the hero is object 0).
    int32_t TargetId() const;
    int32_t OwnerId() const;

    // Where this attack stands in its target's (kind 0) or owner's (kind 4) link list.
    AttackLinkPlace& LinkPlace(int32_t kind) { return m_linkPlaces[kind == kAttackLinkOwner]; }
    const AttackLinkPlace& LinkPlace(int32_t kind) const {
        return m_linkPlaces[kind == kAttackLinkOwner];
    }

    // The store removed this attack: it leaves its target's and owner's link lists.
    void OnStoreRemove() { Unlink(); }

    cCharaBase* Target() const { return m_pTarget; }
    cCharaBase* Owner() const { return m_pOwner; }
    // Links the attack to a target or an owner (null unlinks), keeping the character's attack
    // link list in step.
    void SetTarget(cCharaBase* target);
    void SetOwner(cCharaBase* owner);
    // Leaves the target's and the owner's attack link lists and clears both.
    void Unlink();

    bool HasHit(int32_t objId) const;
    void AddHit(int32_t objId);

    // The attack box from the position.
    void UpdateHitBoxX() override;
    void UpdateHitBoxY() override;

    // ---- Motion (attack_motion.cpp, attack_sword.cpp).
    // Sets up a shot (command kind 11) or a sword slash (12) of `owner` from its record and
    // launch; links the owner (and the target the record's trajectory keeps).
    void Init(int32_t id, cCharaBase* owner, int cmdKind, const cEdShot& shot,
              const ShotLaunch& launch);
    // One logic step of the attack's own motion; 1 when it ends now.
    int Update();
    int Update(AttackPass& pass);
    // Move by the step's movement, after gravity.
    void MoveX();
    void MoveY();
    void MoveX(const AttackPass& pass);
    void MoveY(const AttackPass& pass);
    // Keeps the attack inside the whole map; 3 when it was pushed back.
    int ClampX();
    int ClampX(const cScrollAxis& axisX);
    void ResetHitBoxes(int scale) override;
    void AdjustForResize(int scaleNew, int scaleOld, int flag) override;
    // Whether the attack touches a solid block.
    bool HitsBlock() const;
    bool HitsBlock(const AttackPass& pass) const;
    // The acceleration split along (vx, vy), per step.
    void SplitAccel(double& outX, double& outY, double vx, double vy) const;
    void SplitAccel(double& outX, double& outY, double vx, double vy,
                    const cStageData& stage) const;
    // The step of a slash: 1 when it ends.
    int SwordStep();
    // The trajectory speed of the record and volley, dots per step.
    double CalcTrajSpeed() const;

    // ---- Drawing (attack_draw.cpp). A null target draws nothing but still advances the
    // animation unless `hold` is set.
    void Draw(DDSURFACEDATA* target, bool hold);

private:
    // The vertical clamp of a move inside the whole map (only objects shorter than the margin
    // are pushed back), then the box and the rows.
    void ClampYToMap(const cScrollAxis& axisY);
    // The tail of a clamp as the base's, with the attack box made here rather than through
    // the hook: the far edge, the box and the corner columns (rows).
    void SetEdgesX();
    void SetEdgesY();

    friend class cCharaBase;  // UnlinkAll clears the pointer without touching its own list
    cCharaBase* m_pTarget = nullptr;
    cCharaBase* m_pOwner = nullptr;
    std::array<AttackLinkPlace, 2> m_linkPlaces{};
};

// Whether a pair is in a character's attack link list.
bool HasAttackLink(const cCharaBase& chara, const AttackLink& link);

// The side an attack of `owner` from `shot` takes: the record's, or the owner's.
int AttackSide(const cCharaBase* owner, const cEdShot& shot);
// Makes an attack in the stage's attack store in place (the world's next attack id), sets it
// up and links it: the element that stays is the one initialised.
cAttack& AddAttack(cCharaBase* owner, int cmdKind, const cEdShot& shot, const ShotLaunch& launch);
// Takes an attack out of the stage: unlinked from target and owner and off its side list at
// once; the store frees it at its next safe point.
void EraseAttack(cAttack& attack);
// An attack removed by a command: erased at once, or, while the contact pass walks the attack
// lists, only flagged dead so that the pass erases it when it is done with them.
void RemoveAttackByCommand(cAttack& attack);
// One logic step of an attack in the play frame's order: its own motion, gravity, the moves,
// on the frame's first step the off-screen test, then the block test. True when it is erased.
bool StepAttack(cAttack& attack, bool firstSubStep);
bool StepAttack(AttackPass& pass, cAttack& attack, bool firstSubStep);
// One logic step of every attack of the store, in list order: by index with the size read
// afresh, so that an attack added during the pass still steps in it. With `boxes`, the boxes
// of the attacks that stay, and their cells in `frame`, are recorded for the contact pass.
void StepAttacks(ObjectStore<cAttack>& attacks, bool firstSubStep, AttackBoxes* boxes = nullptr,
                 const GridFrame& frame = GridFrame());
