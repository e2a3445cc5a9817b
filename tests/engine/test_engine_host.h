#pragma once
// A play scene stand-in for engine tests: variables, a step rate, a hero and characters by
// object id, and a record of every request and trace event. Installed for the life of the
// object.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "actors/attack.h"
#include "data/behaviour/flow.h"
#include "engine/engine_ctx.h"
#include "engine/engine_host.h"
#include "engine/taken_item_edits.h"

class TestEngineHost : public EngineHost {
public:
    TestEngineHost() : m_previous(SetEngineHost(this)) {}
    ~TestEngineHost() override { SetEngineHost(m_previous); }
    TestEngineHost(const TestEngineHost&) = delete;
    TestEngineHost& operator=(const TestEngineHost&) = delete;

    std::vector<int32_t> commonVars = std::vector<int32_t>(1001, 0);
    std::vector<int32_t> stageVars = std::vector<int32_t>(1001, 0);
    int32_t stepsPerFrame = 1;
    cCharaBase* hero = nullptr;
    std::vector<cCharaBase*> charas;
    std::vector<std::string> errors;
    std::vector<EngineEvent> events;
    std::vector<int32_t> sounds;
    int32_t endRequest = 0;
    bool quit = false;
    EngineCtx mirror;  // the scene's current-object slots
    bool recordEvents = true;
    // What the scene commands asked for.
    cStageData* stage = nullptr;
    TakenItems takenItems;  // what arrangement changed in the items got, as a stage keeps it
    std::vector<cAttack*> attacks;  // every side
    std::vector<cAttack*> removedAttacks;
    std::vector<std::pair<int32_t, int32_t>> bgm;
    std::vector<EngineEffectSpawn> effects;
    int32_t effectClears = 0;
    int32_t defeatNotes = 0;
    std::vector<EngineWaitRequest> waits;
    std::function<void(const EngineWaitRequest&)> onWait;
    std::vector<std::array<int32_t, 3>> screenEffects;
    std::vector<EngineTintRequest> tints;
    std::vector<std::pair<int32_t, int32_t>> backgrounds;
    std::vector<std::pair<int32_t, int32_t>> autoScrolls;
    EngineScrollAxis axisX;
    EngineScrollAxis axisY;
    std::vector<std::vector<int32_t>> shownPictures;
    std::vector<int32_t> removedPictures;
    int32_t pictureHandle = 0;  // what ShowPicture answers (0: nothing shown)
    int32_t itemMessageOpen = 0;
    // Stage clear: the run's stage counter and every choice the command left.
    int32_t stageNumber = 1;
    std::vector<EngineStageClear> stageClears;
    // Runs inside the dispatch of every executor, as an executor's own effect would.
    std::function<void(const EngineEvent&)> onExec;

    std::span<int32_t> CommonVars() override { return commonVars; }
    std::span<int32_t> StageVars() override { return stageVars; }
    int32_t GetSystemValue(EngineSystemValue) override { return 0; }
    void SetSystemValue(EngineSystemValue, int32_t) override {}
    bool LivesUnlimited() override { return false; }
    cStageData* Stage() override { return stage; }
    cItemCmdEdits* TakenItemEdits(int32_t palette, int32_t index,
                                  const cCommandList& commands) override {
        return &takenItems.For(palette, index, commands);
    }
    int32_t StepsPerFrame() override { return stepsPerFrame; }
    double StepsPerFrameReal() override { return stepsPerFrame; }
    cCharaBase* Hero() override { return hero; }
    cCharaBase* FindCharaByObjId(int32_t) override { return nullptr; }
    int32_t CharaCount(int32_t) override { return static_cast<int32_t>(charas.size()); }
    cCharaBase* CharaAt(int32_t, int32_t i) override {
        return i >= 0 && static_cast<size_t>(i) < charas.size() ? charas[static_cast<size_t>(i)]
                                                                : nullptr;
    }
    int32_t AttackCount(int32_t) override { return static_cast<int32_t>(attacks.size()); }
    cAttack* AttackAt(int32_t, int32_t i) override {
        return i >= 0 && static_cast<size_t>(i) < attacks.size() ? attacks[static_cast<size_t>(i)]
                                                                 : nullptr;
    }
    int32_t ItemCount() override { return 0; }
    cItemObj* ItemAt(int32_t) override { return nullptr; }
    void RequestStageEnd(int32_t code) override { endRequest = code; }
    int32_t StageEndRequest() override { return endRequest; }
    bool QuitRequested() override { return quit; }
    void NoteDefeatByCommand() override { ++defeatNotes; }
    void PlaySystemSound(int32_t id) override { sounds.push_back(id); }
    void PlayUserSound(int32_t entry) override { sounds.push_back(entry + 16); }
    void RequestBgm(int32_t number, int32_t loop) override { bgm.push_back({number, loop}); }
    void SpawnEffect(const EngineEffectSpawn& spawn) override { effects.push_back(spawn); }
    void ClearEffects() override {
        effects.clear();
        ++effectClears;
    }
    // Pictures: the scene's answer is scripted; every shown and removed handle is kept.
    int32_t ShowPicture(cCharaBase&, const cEdCommand& cmd) override {
        shownPictures.push_back(cmd.params);
        return pictureHandle;
    }
    void RemovePicture(int32_t handle) override { removedPictures.push_back(handle); }
    int32_t ShowMessage(cCharaBase&, const cEdCommand&, bool) override { return 0; }
    int32_t& ItemMessageOpen() override { return itemMessageOpen; }
    bool RunWaitLoop(const EngineWaitRequest& request) override {
        waits.push_back(request);
        if (onWait) onWait(request);
        return true;
    }
    void StartScreenEffect(int32_t number, int32_t mode, int32_t loop) override {
        screenEffects.push_back({number, mode, loop});
    }
    void SetScreenTint(const EngineTintRequest& tint) override { tints.push_back(tint); }
    void SetBackgroundShown(int32_t index, int32_t op) override {
        backgrounds.push_back({index, op});
    }
    void RequestSightMaskRebuild() override {}
    EngineScrollAxis GetScrollAxis(int32_t axis) override { return axis == 0 ? axisX : axisY; }
    void SetAutoScroll(int32_t axis, int32_t speed) override {
        autoScrolls.push_back({axis, speed});
    }
    void SetScrollPos(int32_t, double) override {}
    // As the play scene's store does: the attack leaves its links and the lists at once.
    void RemoveAttack(cAttack& attack) override {
        attack.Unlink();
        removedAttacks.push_back(&attack);
        std::erase(attacks, &attack);
    }
    bool IsPlaceBlocked(const cCharaBase&) override { return false; }
    int32_t StageNumber() override { return stageNumber; }
    void SetStageClear(const EngineStageClear& clear) override { stageClears.push_back(clear); }
    void ReportError(const std::string& text) override { errors.push_back(text); }
    EngineCtx* ContextMirror() override { return &mirror; }
    void Trace(const EngineEvent& event) override {
        if (recordEvents) events.push_back(event);
        if (onExec && event.kind == EngineEvent::kCmdExec) onExec(event);
    }

private:
    EngineHost* m_previous;
};
