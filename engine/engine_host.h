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

#include "actors/item_cmd_edits.h"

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
    // The game wait: an invisible timer message of the wait's frames is listed while it runs.
    int32_t bTimerMessage = 0;
};

// An effect of the effect database played at a point (map dots), optionally following an
// object.
struct EngineEffectSpawn {
    int32_t nEffect = 0;
    double dX = 0;
    double dY = 0;
    int32_t nScalePercent = 100;
    int32_t nFollowObjId = -1;
    int32_t bWait = 0;  // the effect plays on while a modal wait holds the game
};

// The tint command's eight values: colour, strength in percent, then whether it returns from
// the tint before, its time in tenths of a second, whether it blinks and how often.
struct EngineTintRequest {
    int32_t nRed = 0;
    int32_t nGreen = 0;
    int32_t nBlue = 0;
    int32_t nPercent = 0;
    int32_t bReturn = 0;
    int32_t nTenths = 0;
    int32_t bBlink = 0;
    int32_t nRepeat = 0;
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

// What the stage-clear command leaves for the stage's end.
struct EngineStageClear {
    int32_t bNext = 0;        // the next stage below was chosen (else it stays as it was)
    int32_t nNextStage = 0;   // number in the series; 0 after a world clear
    std::string strNextFile;  // a named stage file without extension, "." added; "" none
    int32_t bMapPos = 0;      // the world-map position below is taken
    int32_t nMapX = 0;        // cells, already kept inside the map
    int32_t nMapY = 0;
    int32_t bStart = 0;   // the next stage starts the hero at the cell below
    int32_t nStartX = 0;  // blocks
    int32_t nStartY = 0;
    int32_t nStartFacing = 0;  // 0 left, 1 right, 2 the stage's own facing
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
    // The stage's own records of the commands of palette item `index` (palette 0 common, 1 the
    // stage's) that arrangement changed while "アイテムの取得" ran `commands`, the item's list:
    // they stay for the item's next run in the stage and go when the stage starts again. Null
    // when nothing keeps them (a change then lasts for one run).
    virtual cItemCmdEdits* TakenItemEdits(int32_t /*palette*/, int32_t /*index*/,
                                          const cCommandList& /*commands*/) {
        return nullptr;
    }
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
    // ShowPicture returns the picture's handle (0: none shown) that RemovePicture takes after
    // a wait for it.
    virtual int32_t ShowPicture(cCharaBase& chara, const cEdCommand& cmd) = 0;
    virtual void RemovePicture(int32_t /*handle*/) {}
    virtual int32_t ShowMessage(cCharaBase& chara, const cEdCommand& cmd, bool chained) = 0;
    // The item lists' message-open value: 0 when an item's command list starts, 1 once one of
    // its messages showed, so that the next continues it.
    virtual int32_t& ItemMessageOpen() = 0;

    // The modal wait loop: runs frames until the request is met; false when a quit ended it.
    virtual bool RunWaitLoop(const EngineWaitRequest& request) = 0;

    // Screen: screen effect number, run mode and loop, tint, backgrounds
    // (index 1..8; 0 show, 1 hide, 2 toggle), the sight mask and the scroll axes (0 x, 1 y).
    virtual void StartScreenEffect(int32_t number, int32_t mode, int32_t loop) = 0;
    virtual void SetScreenTint(const EngineTintRequest& tint) = 0;
    virtual void SetBackgroundShown(int32_t index, int32_t op) = 0;
    virtual void RequestSightMaskRebuild() = 0;
    virtual EngineScrollAxis GetScrollAxis(int32_t axis) = 0;
    virtual void SetAutoScroll(int32_t axis, int32_t speed) = 0;
    virtual void SetScrollPos(int32_t axis, double pos) = 0;

    // ---- Scene commands.
    // Removes an attack from the stage at once: it leaves its links and every list; the
    // store frees it at its next safe point, so a pass walking the attacks is not disturbed.
    virtual void RemoveAttack(cAttack& attack) = 0;

    // Whether a character stands where it is in a solid block (one of the corner cells its
    // last clamps recorded) or touches a block character other than itself.
    virtual bool IsPlaceBlocked(const cCharaBase& chara) = 0;

    // ---- Stage clear.
    // The run's stage counter: 1 for the first stage of a run.
    virtual int32_t StageNumber() { return 0; }
    // Keeps the stage-clear command's choices for the stage's end.
    virtual void SetStageClear(const EngineStageClear& /*clear*/) {}

    // Errors the player shows (a box and the report log); the engine goes on.
    virtual void ReportError(const std::string& text) = 0;
    // The same for an error this player adds to the game's own: its box follows the game's
    // language, caption included (base/game_language.h).
    virtual void ReportErrorInGameLanguage(const std::string& text) { ReportError(text); }

    // The scene's current-object slots, which the engine keeps equal to its current
    // {character, flow, command}; null when nothing mirrors them. Asked once, at installation.
    virtual EngineCtx* ContextMirror() = 0;
    // Engine events for the trace (ignored when no trace is written).
    virtual void Trace(const EngineEvent& event) = 0;
};

EngineHost& GetEngineHost();
// Installs `host` (null restores the default); returns the previous one.
EngineHost* SetEngineHost(EngineHost* host);
