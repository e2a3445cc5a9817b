#pragma once
// The engine's only door to the play scene. Executors reach variables, the hero, other
// objects, sounds, messages, effects, pictures, the wait loop and the screen through it and
// never include the play scene. The play scene implements it and installs it for the time a
// stage plays; tests install their own. Without a stage the default host answers: no
// variables, no objects, one logic step per frame, requests go nowhere, errors go to the
// report log.
#include <cstdint>
#include <span>
#include <string>

class cCharaBase;
class cAttack;
class cItemObj;
struct cEdCommand;
struct cStageData;
struct EngineCtx;

// Values of the play scene that status operations and conditions name ("時間" .. "残り人数").
enum EngineSystemValue : int32_t {
    SYSVAL_TIME = 0,
    SYSVAL_SCROLL_X = 1,
    SYSVAL_SCROLL_Y = 2,
    SYSVAL_SCORE = 3,
    SYSVAL_LIVES = 4,
};

// One scroll axis as the engine sees it, in dots.
struct EngineScrollAxis {
    double dPos = 0;
    double dMin = 0;
    double dMax = 0;
    int32_t nAutoSpeed = 0;  // tenths of a dot per frame
    int32_t bAuto = 0;
};

// What a modal wait waits for: a number of frames or the decide button, with a key lock.
struct EngineWaitRequest {
    int32_t nEndMode = 0;  // 0 decide button, 1 frames
    int32_t nFrames = 0;
    int32_t bKeyLock = 0;
    int32_t bWaitSound = 0;
};

// An effect of the effect database played at a point (map dots), optionally following an
// object.
struct EngineEffectSpawn {
    int32_t nEffect = 0;
    double dX = 0;
    double dY = 0;
    int32_t nScalePercent = 100;
    int32_t nFollowObjId = -1;
    // The drawn size in dots (the effect's cell scaled by the percentage) and whether a
    // command holds the game until the animation has played.
    int32_t nWidth = 0;
    int32_t nHeight = 0;
    int32_t bWait = 0;
};

// A picture of the picture database as "ピクチャーの表示" places it: where (the command's
// position mode with its blocks and offsets, or the followed object), on which layer, how
// large and for how long.
struct EnginePicture {
    int32_t nNumber = 0;
    int32_t nPosMode = 0;  // 0 screen centre, 1 the character, 2 the hero, 3 screen, 4 stage
    int32_t nBlockX = 0;
    int32_t nBlockY = 0;
    int32_t nOffsetX = 0;
    int32_t nOffsetY = 0;
    int32_t nLayer = 0;  // 0 behind the stage objects, 1 in front
    int32_t nScalePercent = 100;
    int32_t nTimeMode = 0;  // 0 until decide, 1 until the stage ends, 2 for nFrames
    int32_t nFrames = 0;
    int32_t bWait = 0;
    int32_t bPosLock = 0;
    int32_t bHasId = 0;
    int32_t nId = 0;
    int32_t nFollowObjId = -1;      // the character it follows, -1 none
    int32_t bFollowEveryFrame = 0;  // 0: the followed position is taken once, when shown
};

// An event of the engine for the trace writer of the play scene.
struct EngineEvent {
    enum Kind : int32_t {
        kFlowStart,
        kFlowStop,
        kFlowPause,
        kFlowResume,
        kFlowStopForever,
        kFlowRemove,
        kCmdRestart,
        kCmdFinish,
        kCmdExec,
        kTrigger,
        kError,
    };
    Kind kind = kCmdExec;
    int32_t nObjId = -1;
    int32_t nFlow = -1;  // index of the flow in its character
    int32_t nCmd = -1;   // index of the command in its flow
    int32_t nCmdKind = -1;
    int32_t nValue = 0;
};

class EngineHost {
public:
    virtual ~EngineHost() = default;

    // Variables: the common variables of the progress record and the stage variables.
    virtual std::span<int32_t> CommonVars() = 0;
    virtual std::span<int32_t> StageVars() = 0;
    // System values; setting clamps and applies their side effects (scroll speed, lives).
    virtual int32_t GetSystemValue(EngineSystemValue which) = 0;
    virtual void SetSystemValue(EngineSystemValue which, int32_t value) = 0;
    // Whether the lives count is unlimited (shown as 999999).
    virtual bool LivesUnlimited() = 0;
    // Whether the stage runs without a time limit (then the remaining time is read as 0 where
    // it is an operand).
    virtual bool TimeLimitOff() { return false; }

    // The stage being played, or null.
    virtual cStageData* Stage() = 0;
    virtual int32_t StepsPerFrame() = 0;
    virtual double StepsPerFrameReal() = 0;

    // Objects: the hero (null when none), a character by object id (null when gone), the
    // characters, attacks and items of a side (side -1: all sides) by position in list order;
    // positions reach objects appended while a loop walks them.
    virtual cCharaBase* Hero() = 0;
    virtual cCharaBase* FindCharaByObjId(int32_t objId) = 0;
    virtual int32_t CharaCount(int32_t side) = 0;
    virtual cCharaBase* CharaAt(int32_t side, int32_t index) = 0;
    virtual int32_t AttackCount(int32_t side) = 0;
    virtual cAttack* AttackAt(int32_t side, int32_t index) = 0;
    virtual int32_t ItemCount() = 0;
    virtual cItemObj* ItemAt(int32_t index) = 0;
    // The hero's flows are being stepped right now (item flow changes then wait for its next
    // step).
    virtual bool IsSteppingHero() = 0;

    // End and quit: stage end codes (1 cleared, 2 miss ...); a quit request pending makes
    // the waiting commands return at once.
    virtual void RequestStageEnd(int32_t code) = 0;
    virtual int32_t StageEndRequest() = 0;
    virtual bool QuitRequested() = 0;
    // Characters defeated by a command are handled after the step.
    virtual void NoteDefeatByCommand() = 0;

    // Sounds: system sound 0..16, sound-database entry n (id n + 16); BGM of the stage slot.
    virtual void PlaySystemSound(int32_t id) = 0;
    virtual void PlayUserSound(int32_t entry) = 0;
    virtual void RequestBgm(int32_t number, int32_t loop) = 0;

    // Spawning: an effect; a picture or a message from its command (the scene owns their
    // objects and surfaces); clearing them.
    virtual void SpawnEffect(const EngineEffectSpawn& spawn) = 0;
    virtual void ClearEffects() = 0;
    virtual int32_t ShowMessage(cCharaBase& chara, const cEdCommand& cmd, bool chained) = 0;

    // The modal wait loop: runs frames until the request is met; false when a quit ended it.
    virtual bool RunWaitLoop(const EngineWaitRequest& request) = 0;

    // Screen: screen effect number and run mode, tint (colour, percent), backgrounds
    // (index 1..8; 0 show, 1 hide, 2 toggle), the sight mask and the scroll axes (0 x, 1 y).
    virtual void StartScreenEffect(int32_t number, int32_t mode, int32_t loop) = 0;
    // The tint takes the whole record of "画面の色を変更" (colour, percent, time, keep values).
    virtual void SetScreenTint(const cEdCommand& cmd) = 0;
    virtual void SetBackgroundShown(int32_t index, int32_t op) = 0;
    virtual void RequestSightMaskRebuild() = 0;
    virtual EngineScrollAxis GetScrollAxis(int32_t axis) = 0;
    virtual void SetAutoScroll(int32_t axis, int32_t speed) = 0;
    virtual void SetScrollPos(int32_t axis, double pos) = 0;

    // ---- Scene commands.
    // Pictures by handle (>= 0; the scene chooses what a handle is, and keeps it while the
    // picture lives): the picture with an ID (-1 none); the bitmap file its surface holds.
    virtual int32_t FindPicture(int32_t id) = 0;
    virtual std::string PictureFile(int32_t handle) = 0;
    // Shows a picture in place of the picture `replace` (-1: appended after every picture),
    // its surface reused from the replaced one or else loaded from the database entry's
    // bitmap. A bitmap that cannot be loaded shows the error, closes the program and changes
    // no list. The new picture's handle, -1 when it failed.
    virtual int32_t PlacePicture(const EnginePicture& picture, int32_t replace,
                                 bool reuseSurface) = 0;
    // Removes a picture with its surface (nothing when it is already gone); all of them.
    virtual void RemovePicture(int32_t handle) = 0;
    virtual void ClearPictures() = 0;
    // Removes an attack from the stage at once: it leaves its links and every list; the
    // store frees it at its next safe point, so a pass walking the attacks is not disturbed.
    virtual void RemoveAttack(cAttack& attack) = 0;

    // Whether a box (map dots) would stand in a solid block or block character for a side.
    virtual bool IsPlaceBlocked(double x, double y, double w, double h, int32_t side) = 0;

    // Errors the player shows (a box and the report log); the engine goes on.
    virtual void ReportError(const std::string& text) = 0;

    // The scene's current-object slots, which the engine keeps equal to its current
    // {character, flow, command}; null when nothing mirrors them. Asked once, at installation.
    virtual EngineCtx* ContextMirror() = 0;
    // Engine events for the trace (ignored when no trace is written).
    virtual void Trace(const EngineEvent& event) = 0;
};

EngineHost& GetEngineHost();
// The installed host's context mirror (null when none).
EngineCtx* EngineContextMirror();
// Installs `host` (null restores the default); returns the previous one.
EngineHost* SetEngineHost(EngineHost* host);
