#pragma once
// A play scene stand-in for engine tests: variables, a step rate, a hero and characters by
// object id, and a record of every request and trace event. Installed for the life of the
// object.
#include <functional>
#include <string>
#include <vector>

#include "engine/engine_ctx.h"
#include "engine/engine_host.h"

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
    bool steppingHero = false;
    std::vector<std::string> errors;
    std::vector<EngineEvent> events;
    std::vector<int32_t> sounds;
    int32_t endRequest = 0;
    EngineCtx mirror;  // the scene's current-object slots
    bool recordEvents = true;
    // Runs inside the dispatch of every executor, as an executor's own effect would.
    std::function<void(const EngineEvent&)> onExec;

    std::span<int32_t> CommonVars() override { return commonVars; }
    std::span<int32_t> StageVars() override { return stageVars; }
    int32_t GetSystemValue(EngineSystemValue) override { return 0; }
    void SetSystemValue(EngineSystemValue, int32_t) override {}
    bool LivesUnlimited() override { return false; }
    cStageData* Stage() override { return nullptr; }
    int32_t StepsPerFrame() override { return stepsPerFrame; }
    double StepsPerFrameReal() override { return stepsPerFrame; }
    cCharaBase* Hero() override { return hero; }
    cCharaBase* FindCharaByObjId(int32_t) override { return nullptr; }
    int32_t CharaCount(int32_t) override { return static_cast<int32_t>(charas.size()); }
    cCharaBase* CharaAt(int32_t, int32_t i) override {
        return i >= 0 && static_cast<size_t>(i) < charas.size() ? charas[static_cast<size_t>(i)]
                                                                : nullptr;
    }
    int32_t AttackCount(int32_t) override { return 0; }
    cAttack* AttackAt(int32_t, int32_t) override { return nullptr; }
    int32_t ItemCount() override { return 0; }
    cItemObj* ItemAt(int32_t) override { return nullptr; }
    bool IsSteppingHero() override { return steppingHero; }
    void RequestStageEnd(int32_t code) override { endRequest = code; }
    int32_t StageEndRequest() override { return endRequest; }
    bool QuitRequested() override { return false; }
    void NoteDefeatByCommand() override {}
    void PlaySystemSound(int32_t id) override { sounds.push_back(id); }
    void PlayUserSound(int32_t entry) override { sounds.push_back(entry + 16); }
    void RequestBgm(int32_t, int32_t) override {}
    void SpawnEffect(const EngineEffectSpawn&) override {}
    void ClearEffects() override {}
    int32_t ShowPicture(cCharaBase&, const cEdCommand&) override { return 0; }
    int32_t ShowMessage(cCharaBase&, const cEdCommand&, bool) override { return 0; }
    bool RunWaitLoop(const EngineWaitRequest&) override { return true; }
    void StartScreenEffect(int32_t, int32_t, int32_t) override {}
    void SetScreenTint(const EngineTintRequest&) override {}
    void SetBackgroundShown(int32_t, int32_t) override {}
    void RequestSightMaskRebuild() override {}
    EngineScrollAxis GetScrollAxis(int32_t) override { return {}; }
    void SetAutoScroll(int32_t, int32_t) override {}
    void SetScrollPos(int32_t, double) override {}
    bool IsPlaceBlocked(double, double, double, double, int32_t) override { return false; }
    void ReportError(const std::string& text) override { errors.push_back(text); }
    EngineCtx* ContextMirror() override { return &mirror; }
    void Trace(const EngineEvent& event) override {
        if (recordEvents) events.push_back(event);
        if (onExec && event.kind == EngineEvent::kCmdExec) onExec(event);
    }

private:
    EngineHost* m_previous;
};
