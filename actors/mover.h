#pragma once
// The base of everything that moves in a stage (characters, the hero, items, attacks): the
// position of the hit box in map dots, its size and the sprite cell around it, speeds,
// impulses and friction, the movement type, facing and side, and the animation player. It
// offers one logic step of one axis (speed limit, move, clamp), gravity and friction, the
// screen rectangle and the visibility and area tests the play scene runs on every object.
#include <cstdint>

#include "actors/trace_rows.h"
#include "base/state_fields.h"
#include "gfx/anime_player.h"

#include <vector>

struct cEdScreenOut;
struct cCmdInst;
class cCharaBase;

// The motions of an animation set, as patterns of the animation player: standing and walking,
// and their counterparts without gravity.
enum MotionPattern : int32_t {
    PATTERN_STAND = 0,
    PATTERN_WALK = 1,
    PATTERN_FLOAT = 2,
    PATTERN_FLY = 3
};
// The pattern of an object at rest: floating without gravity, else standing.
inline int32_t StillPattern(bool noGravity) {
    return noGravity ? PATTERN_FLOAT : PATTERN_STAND;
}

// A rectangle of map dots; rectangles that only touch overlap.
struct cDRect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    void Clear() { *this = cDRect{}; }
    void Copy(const cDRect& other) { *this = other; }
    bool Overlaps(const cDRect& b) const {
        return left <= b.right && right >= b.left && top <= b.bottom && bottom >= b.top;
    }

    static constexpr auto Fields() {
        return std::tuple{state::Field("left", &cDRect::left), state::Field("top", &cDRect::top),
                          state::Field("right", &cDRect::right),
                          state::Field("bottom", &cDRect::bottom)};
    }
};

// Where a clamp keeps an object.
enum MoveClampMode : int { CLAMP_SCROLL = 0, CLAMP_STAGE = 1, CLAMP_MAP = 2 };

// What a clamp found. X uses 0..3, Y 0..6; the character steps add their own codes.
enum MoveClampResult : int {
    CLAMP_INSIDE = 0,
    CLAMP_OUT_OF_SCROLL = 1,   // X either side, Y above the scroll range
    CLAMP_OUT_OF_STAGE = 2,    // X either side, Y above the stage
    CLAMP_MAP_EDGE = 3,        // pushed back at a map edge (X), at the map top (Y)
    CLAMP_BELOW_SCROLL = 4,    // Y: bottom below the scroll range
    CLAMP_BELOW_STAGE = 5,     // Y: bottom below the stage
    CLAMP_MAP_BOTTOM = 6,      // Y: pushed back at the map bottom
    CLAMP_CHARA_MAP_EDGE = 4,  // X of a placed character pushed back at the map edge
    CLAMP_FELL_OFF = 7,        // a character with gravity fell below the stage
    CLAMP_FLOAT_MAP_EDGE = 8,  // a floating placed character pushed back at top or bottom
};

// Block modes of a movement type.
enum : uint8_t { BLOCK_PASS = 0, BLOCK_STOP = 1, BLOCK_DESTROY = 2 };

// The movable object's state.
struct MoverState {
    int32_t nObjId = 0;
    int32_t nFacing = 0;  // 0 left, 1 right
    int16_t nClone = 0;   // clone value of the placement or volley
    int32_t nValue1 = 0;  // carried along by copies; a character's is its definition's value
    int32_t nValue2 = 0;
    // The sprite cell as last placed on the 640 x 480 view.
    int32_t nScrLeft = 0;
    int32_t nScrTop = 0;
    int32_t nScrRight = 0;
    int32_t nScrBottom = 0;
    // The hit box's place inside the sprite cell and the cell size, scaled and base.
    int32_t nInsetX = 0;
    int32_t nInsetY = 0;
    int32_t nCellW = 0;
    int32_t nCellH = 0;
    int32_t nBaseInsetX = 0;
    int32_t nBaseInsetY = 0;
    int32_t nBaseCellW = 0;
    int32_t nBaseCellH = 0;
    int32_t nOperator = 0;  // 0 player-operated, 1 computer-operated
    int32_t nPlayer = 0;
    int32_t nSide = 0;
    double dX = 0;  // top-left dot of the hit box
    double dY = 0;
    double dRight = 0;  // x + hit width - 1
    double dBottom = 0;
    int32_t nLeftCol = 0;
    int32_t nTopRow = 0;
    int32_t nRightCol = 0;
    int32_t nBottomRow = 0;
    double dVx = 0;  // dots per step
    double dVy = 0;
    double dImpulseX = 0;
    double dImpulseY = 0;
    double dFriction = 0;
    int32_t bFrictionX = 0;
    int32_t bFrictionY = 0;
    int32_t bAutoScrollSync = 0;
    int32_t nHitW = 0;
    int32_t nHitH = 0;
    int32_t nBaseHitW = 0;
    int32_t nBaseHitH = 0;
    int32_t bNoGravity = 0;
    uint8_t nBlockMode = BLOCK_STOP;
    int32_t bActive = 0;
    int32_t bOnScreen = 0;
    uint8_t bPassedOnce = 0;
    // Logic steps a summoned character or item has left; INT32_MAX lives for ever.
    int32_t nLifeLeft = INT32_MAX;

    // The trace line shows an object's id and place, and what else its kind needs.
    static constexpr auto Fields() {
        using S = MoverState;
        return std::tuple{
            state::Field("objId", &S::nObjId).Traced("id"),
            state::Field("facing", &S::nFacing).Traced("face", kTraceCharacters),
            state::Field("clone", &S::nClone),
            state::Field("value1", &S::nValue1).Traced("def", kTraceChara),
            state::Field("value2", &S::nValue2),
            state::Field("scrLeft", &S::nScrLeft),
            state::Field("scrTop", &S::nScrTop),
            state::Field("scrRight", &S::nScrRight),
            state::Field("scrBottom", &S::nScrBottom),
            state::Field("insetX", &S::nInsetX),
            state::Field("insetY", &S::nInsetY),
            state::Field("cellW", &S::nCellW),
            state::Field("cellH", &S::nCellH),
            state::Field("baseInsetX", &S::nBaseInsetX),
            state::Field("baseInsetY", &S::nBaseInsetY),
            state::Field("baseCellW", &S::nBaseCellW),
            state::Field("baseCellH", &S::nBaseCellH),
            state::Field("operator", &S::nOperator),
            state::Field("player", &S::nPlayer),
            state::Field("side", &S::nSide).Traced(nullptr, kTraceChara),
            state::Field("x", &S::dX).Traced(),
            state::Field("y", &S::dY).Traced(),
            state::Field("right", &S::dRight),
            state::Field("bottom", &S::dBottom),
            state::Field("leftCol", &S::nLeftCol),
            state::Field("topRow", &S::nTopRow),
            state::Field("rightCol", &S::nRightCol),
            state::Field("bottomRow", &S::nBottomRow),
            state::Field("vx", &S::dVx).Traced(nullptr, kTraceCharacters | kTraceAttack),
            state::Field("vy", &S::dVy).Traced(nullptr, kTraceCharacters | kTraceAttack),
            state::Field("impulseX", &S::dImpulseX),
            state::Field("impulseY", &S::dImpulseY),
            state::Field("friction", &S::dFriction),
            state::Field("frictionX", &S::bFrictionX),
            state::Field("frictionY", &S::bFrictionY),
            state::Field("autoScrollSync", &S::bAutoScrollSync),
            state::Field("hitW", &S::nHitW),
            state::Field("hitH", &S::nHitH),
            state::Field("baseHitW", &S::nBaseHitW),
            state::Field("baseHitH", &S::nBaseHitH),
            state::Field("noGravity", &S::bNoGravity),
            state::Field("blockMode", &S::nBlockMode),
            state::Field("active", &S::bActive).Traced("act", kTraceItem),
            state::Field("onScreen", &S::bOnScreen),
            state::Field("passedOnce", &S::bPassedOnce),
            state::Field("lifeLeft", &S::nLifeLeft)};
    }
};

// The arguments of cMover::Init, named.
struct MoverInit {
    int32_t id = 0;
    int32_t op = 1;
    int32_t player = 0;
    int32_t side = 0;
    int32_t value = 0;
    int32_t animeSet = -1;  // -1: the animation player is left as it is
    int32_t pattern = 0;
    int32_t insetX = 0;
    int32_t insetY = 0;
    int32_t hitW = 0;
    int32_t hitH = 0;
    int32_t cellW = 0;
    int32_t cellH = 0;
    int32_t facing = 0;
    int32_t moveType = 0;
    int16_t clone = 0;
};

class cMover {
public:
    cMover() = default;
    cMover(const cMover&) = delete;
    cMover& operator=(const cMover&) = delete;
    virtual ~cMover() = default;

    MoverState mv;
    cAnimePlayer anime;

    // What every movable object carries; a derived class lists these first, then its own.
    static constexpr auto Fields() {
        return std::tuple{state::Field("mv", &cMover::mv).TracedInline(),
                          state::Field("anime", &cMover::anime)};
    }

    void Init(const MoverInit& init);
    // Movement type 0..3 ("飛行"): the no-gravity flag and the block mode; other values change
    // nothing.
    void SetMoveType(int moveType);

    virtual void CopyBase(const cMover& other);
    virtual void SetScale(int scaleNew, int scaleOld, int flag);
    virtual void ResetHitBoxes(int /*scale*/) {}
    virtual void AdjustForResize(int /*scaleNew*/, int /*scaleOld*/, int /*flag*/) {}
    virtual void UpdateHitBoxX() {}
    virtual void UpdateHitBoxY() {}
    virtual void MoveTo(double /*x*/, double /*y*/) {}
    virtual void MoveToCmd(double /*x*/, double /*y*/, cCmdInst* /*cmd*/) {}
    virtual void MoveCentreX(double /*x*/) {}
    virtual void MoveCentreXCmd(double /*x*/, cCmdInst* /*cmd*/) {}
    virtual void MoveCentreY(double /*y*/) {}
    virtual void MoveCentreYCmd(double /*y*/, cCmdInst* /*cmd*/) {}

    int ClampX(int mode);
    int ClampY(int mode);
    // One logic step of one axis: speed limit, move, clamp.
    int MoveX(int mode);
    int MoveY(int mode);
    // One step of gravity (the stage's pull per logic step) unless the object floats.
    void ApplyGravity(double perStep) {
        if (!mv.bNoGravity) mv.dVy += perStep;
    }
    void ApplyFriction(double& speed, int enabled) const;
    int GetDirSign() const { return mv.nFacing != 0 ? 1 : -1; }

    virtual void CalcScreenRect();
    bool IsOnScreen() const;
    bool IsInView(bool skipX, bool skipY) const;
    bool IsInStage(bool wholeMap) const;
    bool IsOutOfArea(const cEdScreenOut& rule) const;

    // The four corner cells of the hit box, each asked for its hit for this object's side:
    // 1 at the first solid one.
    int HitsBlock() const;
    int HitsBlockEx(int /*ignored*/) const { return HitsBlock(); }

    // ---- Steering toward points (screen dots).
    // The target point of a move: the sprite centre plus the command's offsets; with the
    // move's no-y flag only x is written, else with its no-x flag only y.
    void CalcCentrePoint(double& outX, double& outY, const cCmdInst& cmd) const;
    // The per-step speeds from (fx, fy) toward (tx, ty) at speed s (negative: away from it),
    // with the screen's auto-scroll taken into account; 1 on arrival when asked to test.
    int CalcAimVelocity(double& vx, double& vy, int32_t& dir, const cMover* target, double fx,
                        double fy, double tx, double ty, double s, int carried, int straightFlee,
                        int testArrival) const;
    int StepToward(cCmdInst& cmd, cMover* target, double tx, double ty, int carried,
                   int testArrival);
    int StepTowardX(cCmdInst& cmd, cMover* target, double tx, int carried, int testArrival);
    int StepTowardY(cCmdInst& cmd, cMover* target, double ty, int carried, int testArrival);
    int CalcStepX(double& speed, double& other, int32_t& dir, const cMover* target, double from,
                  double to, double s, int carried, int testArrival) const;
    int CalcStepY(double& speed, double& other, int32_t& dir, const cMover* target, double from,
                  double to, double s, int carried, int testArrival) const;

    // The sprite centre on the screen.
    int32_t CentreScreenX() const { return mv.nScrLeft + (mv.nCellW >> 1); }
    int32_t CentreScreenY() const { return mv.nScrTop + (mv.nCellH >> 1); }

protected:
    // The tail of the clamps: the far edge, the box hook, the corner cells.
    void FinishClampX();
    void FinishClampY();
};

// The position box of a moving object (x, y, right edge, bottom edge).
inline cDRect PositionBox(const cMover& m) {
    return {m.mv.dX, m.mv.dY, m.mv.dRight, m.mv.dBottom};
}

// The per-step change of A x sin(k t), t in frames, k = F degrees; the phase (steps) advances
// by `phaseStep` and wraps at 360 x f. Y gives the change of its derivative; its caller, a shot
// stepped thousands of times a frame, hands it the stage's steps per frame f.
double WaveOffsetX(double amplitude, double frequency, double& phase, double phaseStep,
                   double offset);
double WaveOffsetY(double amplitude, double frequency, double& phase, double phaseStep,
                   double offset, double stepsPerFrame);
