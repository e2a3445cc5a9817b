#include "play/play_host.h"

#include <algorithm>
#include <cassert>

#include "actors/attack.h"
#include "actors/chara.h"
#include "actors/hero.h"
#include "app/frame_trace.h"
#include "base/game_language.h"
#include "base/message_box.h"
#include "base/report_log.h"
#include "data/stage/stage_loader.h"
#include "data/user/user_data.h"
#include "gfx/dd.h"
#include "play/effect_obj.h"
#include "play/message_list.h"
#include "play/play_scene.h"
#include "play/show_time.h"

namespace {}  // namespace

std::span<int32_t> PlayEngineHost::CommonVars() {
    return UserData.Variables;
}
std::span<int32_t> PlayEngineHost::StageVars() {
    return s.StageVars();
}

int32_t PlayEngineHost::GetSystemValue(EngineSystemValue which) {
    switch (which) {
        case SYSVAL_TIME:
            return s.m_timers.nTimeLeft;
        case SYSVAL_SCROLL_X:
            return LoadedStage().nAutoSpeedX;
        case SYSVAL_SCROLL_Y:
            return LoadedStage().nAutoSpeedY;
        case SYSVAL_SCORE:
            return UserData.nStageScore;
        case SYSVAL_LIVES:
            return UserData.nLives;
    }
    return 0;
}

void PlayEngineHost::SetSystemValue(EngineSystemValue which, int32_t value) {
    switch (which) {
        case SYSVAL_TIME:
            s.m_timers.nTimeLeft = std::clamp(value, 0, 999);
            break;
        // The scroll values are the auto-scroll speeds (tenths of a dot per frame), which the
        // axis takes at once.
        case SYSVAL_SCROLL_X:
            LoadedStage().nAutoSpeedX = std::clamp(value, -480, 480);
            SetAutoScroll(0, LoadedStage().nAutoSpeedX);
            break;
        case SYSVAL_SCROLL_Y:
            LoadedStage().nAutoSpeedY = std::clamp(value, -480, 480);
            SetAutoScroll(1, LoadedStage().nAutoSpeedY);
            break;
        case SYSVAL_SCORE:
            s.SetStageScore(value);
            break;
        case SYSVAL_LIVES:
            if (!LivesUnlimited()) UserData.nLives = std::clamp(value, 0, UNLIMITED_LIVES - 1);
            break;
    }
}

bool PlayEngineHost::LivesUnlimited() {
    return UserData.nLives >= UNLIMITED_LIVES;
}
bool PlayEngineHost::TimeLimitOff() {
    return s.m_timers.bNoTimeLimit != 0;
}
cStageData* PlayEngineHost::Stage() {
    return &LoadedStage();
}

cItemCmdEdits* PlayEngineHost::TakenItemEdits(int32_t palette, int32_t index,
                                              const cCommandList& commands) {
    return &s.m_takenItems.For(palette, index, commands);
}
int32_t PlayEngineHost::StepsPerFrame() {
    return s.StepsPerFrame();
}
double PlayEngineHost::StepsPerFrameReal() {
    return LoadedStage().StepsPerFrameReal;
}
cCharaBase* PlayEngineHost::Hero() {
    return s.Hero();
}
cCharaBase* PlayEngineHost::FindCharaByObjId(int32_t objId) {
    return s.FindCharaByObjId(objId);
}

// A side's list: the hero first when it is of that side, then the characters in list order.
int32_t PlayEngineHost::CharaCount(int32_t side) {
    int32_t count = 0;
    if (cCharaBase* hero = s.Hero(); hero && (side < 0 || hero->mv.nSide == side)) ++count;
    for (size_t i = 0; i < s.m_charas.Size(); ++i) {
        cCharaBase* c = s.m_charas.At(i);
        if (c && (side < 0 || c->mv.nSide == side)) ++count;
    }
    return count;
}

cCharaBase* PlayEngineHost::CharaAt(int32_t side, int32_t index) {
    if (index < 0) return nullptr;
    if (cCharaBase* hero = s.Hero(); hero && (side < 0 || hero->mv.nSide == side)) {
        if (index == 0) return hero;
        --index;
    }
    for (size_t i = 0; i < s.m_charas.Size(); ++i) {
        cCharaBase* c = s.m_charas.At(i);
        if (!c || (side >= 0 && c->mv.nSide != side)) continue;
        if (index-- == 0) return c;
    }
    return nullptr;
}

int32_t PlayEngineHost::AttackCount(int32_t side) {
    int32_t count = 0;
    for (size_t i = 0; i < s.m_attacks.Size(); ++i) {
        cAttack* a = s.m_attacks.At(i);
        if (a && (side < 0 || a->mv.nSide == side)) ++count;
    }
    return count;
}

cAttack* PlayEngineHost::AttackAt(int32_t side, int32_t index) {
    for (size_t i = 0; i < s.m_attacks.Size(); ++i) {
        cAttack* a = s.m_attacks.At(i);
        if (!a || (side >= 0 && a->mv.nSide != side)) continue;
        if (index-- == 0) return a;
    }
    return nullptr;
}

int32_t PlayEngineHost::ItemCount() {
    return static_cast<int32_t>(s.m_items.LiveCount());
}

cItemObj* PlayEngineHost::ItemAt(int32_t index) {
    for (size_t i = 0; i < s.m_items.Size(); ++i) {
        cItemObj* item = s.m_items.At(i);
        if (item && index-- == 0) return item;
    }
    return nullptr;
}

void PlayEngineHost::RequestStageEnd(int32_t code) {
    s.m_control.nEndRequest = code;
}
int32_t PlayEngineHost::StageEndRequest() {
    return s.m_control.nEndRequest;
}
bool PlayEngineHost::QuitRequested() {
    return s.m_control.bQuit != 0;
}
void PlayEngineHost::NoteDefeatByCommand() {
    s.m_control.bSweepPending = 1;
}
void PlayEngineHost::PlaySystemSound(int32_t id) {
    s.PlaySystemSound(id);
}
void PlayEngineHost::PlayUserSound(int32_t entry) {
    s.PlayUserSound(entry);
}
void PlayEngineHost::RequestBgm(int32_t number, int32_t loop) {
    // The stage slot's music asked for again while it loops, and looping again, plays on
    // instead of starting over.
    if (number != 0 && loop != 0 && number == UserData.nStageBgm && UserData.bStageBgmLoop != 0)
        return;
    s.RequestBgm(number, loop);
}

void PlayEngineHost::SpawnEffect(const EngineEffectSpawn& spawn) {
    s.AddEffect(spawn, spawn.bWait);
}
// Removed at once, freed by the outermost draw: a wait may still be showing one of them.
void PlayEngineHost::ClearEffects() {
    ObjectStore<cEffectObj>& effects = s.Effects();
    for (size_t i = 0; i < effects.Size(); ++i) effects.Remove(effects.IdAt(i));
}
int32_t PlayEngineHost::ShowPicture(cCharaBase& chara, const cEdCommand& cmd) {
    return s.ShowPictureCmd(chara, cmd);
}
void PlayEngineHost::RemovePicture(int32_t handle) {
    s.RemovePicture(handle);
}
// ---- Stage flow: messages and the modal wait.
int32_t PlayEngineHost::ShowMessage(cCharaBase& chara, const cEdCommand& cmd, bool chained) {
    return s.ShowMessageCmd(chara, cmd, chained);
}
int32_t& PlayEngineHost::ItemMessageOpen() {
    return s.m_bItemMessageOpen;
}
bool PlayEngineHost::RunWaitLoop(const EngineWaitRequest& request) {
    // A wait started from inside a draw would draw the frame it interrupts.
    assert(!s.IsDrawing());
    s.ShowTime() = ShowTimeOf(request);
    if (!request.bTimerMessage) {
        s.WaitLoop();
        return !QuitRequested();
    }
    // The game wait lists an invisible message timed by the wait's frames, counting during
    // waits too, so the scene's message handling sees a message open while it runs.
    PlayMessages& messages = s.Messages();
    MessageSpec spec;
    spec.nKind = MSG_TIMER;
    spec.nTimeMode = MSGTIME_FRAMES;
    spec.nFrames = request.nFrames;
    spec.bWait = 1;
    cMessage& timer = messages.list.emplace_back();
    timer.Init(spec, s.MessageCtx(), messages.surfaces);
    TraceEvent("gameWait", {{"frames", request.nFrames},
                            {"messages", static_cast<int32_t>(messages.list.size())}});
    s.WaitLoop();
    // Taken away by identity: should it have ended first, no other message goes with it.
    messages.Remove(&timer);
    return !QuitRequested();
}
void PlayEngineHost::StartScreenEffect(int32_t number, int32_t mode, int32_t loop) {
    cScrEffectInst& fx = s.ScreenEffect();
    fx.Start(static_cast<int16_t>(number), mode, loop);
    if (fx.nEffect == 0 && DDIsD3D() && lpDTCon->bVirtualBackBuffer) DDSetVirtualBackBuffer(0);
}
void PlayEngineHost::SetScreenTint(const EngineTintRequest& t) {
    s.StartScreenTint(TintRequest{t.nRed, t.nGreen, t.nBlue, t.nPercent, t.bReturn, t.nTenths,
                                  t.bBlink, t.nRepeat});
}
// Backgrounds are numbered from 1; a number outside the stage's list changes nothing.
void PlayEngineHost::SetBackgroundShown(int32_t index, int32_t op) {
    auto& list = LoadedStage().backgrounds;
    if (index < 1 || static_cast<size_t>(index) > list.size()) return;
    int32_t& shown = list[static_cast<size_t>(index - 1)].bEnabled;
    if (op == 0)
        shown = 1;
    else if (op == 1)
        shown = 0;
    else if (op == 2)
        shown = shown ? 0 : 1;
}
void PlayEngineHost::RequestSightMaskRebuild() {
    if (!bDDInitialized) return;
    s.BuildSightMask(&FixedSurface[FS_SIGHT_MASK], &FixedSurface[FS_SIGHT_PATTERN]);
}

// A command's removal waits for the contact pass to end when one runs: the pass holds the
// attack.
void PlayEngineHost::RemoveAttack(cAttack& attack) {
    RemoveAttackByCommand(attack);
}

EngineScrollAxis PlayEngineHost::GetScrollAxis(int32_t axis) {
    const cScrollAxis& a = axis == 0 ? s.m_axisX : s.m_axisY;
    EngineScrollAxis out;
    out.dPos = a.dPos;
    out.dMin = a.nScrollMin;
    out.dMax = a.nScrollMax;
    out.bAuto = a.bAuto;
    const cStageData& stage = LoadedStage();
    out.nAutoSpeed = axis == 0 ? stage.nAutoSpeedX : stage.nAutoSpeedY;
    return out;
}

void PlayEngineHost::SetAutoScroll(int32_t axis, int32_t speed) {
    cScrollAxis& a = axis == 0 ? s.m_axisX : s.m_axisY;
    a.SetAutoScroll(speed != 0, speed, LoadedStage().StepsPerFrameReal);
}

void PlayEngineHost::SetScrollPos(int32_t axis, double pos) {
    cScrollAxis& a = axis == 0 ? s.m_axisX : s.m_axisY;
    a.dPos = pos;
    a.Clamp();
}

bool PlayEngineHost::IsPlaceBlocked(const cCharaBase& chara) {
    return s.IsPlaceBlocked(chara);
}

// The engine asks once per broken command and stage; play goes on after the box.
// ---- Stage clear: the number and file go to the scene, which reads them when the stage
// ends; the world-map position and the hero's next start belong to the progress record.
int32_t PlayEngineHost::StageNumber() {
    return UserData.nStageNumber;
}
void PlayEngineHost::SetStageClear(const EngineStageClear& clear) {
    if (clear.bNext) {
        s.m_control.nNextStage = clear.nNextStage;
        s.m_strNextStageFile = clear.strNextFile;
    }
    if (clear.bMapPos) {
        UserData.nMapX = clear.nMapX;
        UserData.nMapY = clear.nMapY;
        UserData.nMapFacing = 0;
    }
    UserData.bNextPos = clear.bStart;
    if (clear.bStart) {
        UserData.nNextX = clear.nStartX;
        UserData.nNextY = clear.nStartY;
        UserData.nNextFacing = clear.nStartFacing;
    }
}

void PlayEngineHost::ReportError(const std::string& text) {
    WriteReport("%s", text.c_str());
    TraceEvent("codeError", {}, text);
    ErrorBox(text);
}

void PlayEngineHost::ReportErrorInGameLanguage(const std::string& text) {
    WriteReport("%s", text.c_str());
    TraceEvent("codeError", {}, text);
    ErrorBoxInGameLanguage(text);
}

// The scene keeps no slots of its own: the engine's current context is the only one.
EngineCtx* PlayEngineHost::ContextMirror() {
    return nullptr;
}

void PlayEngineHost::Trace(const EngineEvent& event) {
    static constexpr const char* kNames[] = {"flowStarted", "flowStopped",        "flowPaused",
                                             "flowResumed", "flowStoppedForever", "flowRemoved",
                                             "cmdRestart",  "cmdFinished",        "cmdExecuted",
                                             "trigger",     "codeError"};
    const auto kind = static_cast<size_t>(event.kind);
    if (kind >= std::size(kNames) || event.kind == EngineEvent::kCmdExec) return;
    TraceEvent(kNames[kind], {{"obj", event.nObjId},
                              {"flow", event.nFlow},
                              {"cmd", event.nCmd},
                              {"value", event.nValue}});
}
