#include "engine/engine_host.h"

#include "base/report_log.h"
#include "engine/engine_ctx.h"

namespace {

// The engine outside a stage (start-up, item lists run by tools): nothing to reach.
class NoStageHost final : public EngineHost {
public:
    std::span<int32_t> CommonVars() override { return {}; }
    std::span<int32_t> StageVars() override { return {}; }
    int32_t GetSystemValue(EngineSystemValue) override { return 0; }
    void SetSystemValue(EngineSystemValue, int32_t) override {}
    bool LivesUnlimited() override { return false; }
    cStageData* Stage() override { return nullptr; }
    int32_t StepsPerFrame() override { return 1; }
    double StepsPerFrameReal() override { return 1.0; }
    cCharaBase* Hero() override { return nullptr; }
    cCharaBase* FindCharaByObjId(int32_t) override { return nullptr; }
    int32_t CharaCount(int32_t) override { return 0; }
    cCharaBase* CharaAt(int32_t, int32_t) override { return nullptr; }
    int32_t AttackCount(int32_t) override { return 0; }
    cAttack* AttackAt(int32_t, int32_t) override { return nullptr; }
    int32_t ItemCount() override { return 0; }
    cItemObj* ItemAt(int32_t) override { return nullptr; }
    void RequestStageEnd(int32_t) override {}
    int32_t StageEndRequest() override { return 0; }
    bool QuitRequested() override { return false; }
    void NoteDefeatByCommand() override {}
    void PlaySystemSound(int32_t) override {}
    void PlayUserSound(int32_t) override {}
    void RequestBgm(int32_t, int32_t) override {}
    void SpawnEffect(const EngineEffectSpawn&) override {}
    void ClearEffects() override {}
    int32_t ShowPicture(cCharaBase&, const cEdCommand&) override { return 0; }
    int32_t ShowMessage(cCharaBase&, const cEdCommand&, bool) override { return 0; }
    int32_t& ItemMessageOpen() override { return m_itemMessageOpen; }
    bool RunWaitLoop(const EngineWaitRequest&) override { return true; }
    void StartScreenEffect(int32_t, int32_t, int32_t) override {}
    void SetScreenTint(const EngineTintRequest&) override {}
    void SetBackgroundShown(int32_t, int32_t) override {}
    void RequestSightMaskRebuild() override {}
    EngineScrollAxis GetScrollAxis(int32_t) override { return {}; }
    void SetAutoScroll(int32_t, int32_t) override {}
    void SetScrollPos(int32_t, double) override {}
    void RemoveAttack(cAttack&) override {}
    bool IsPlaceBlocked(const cCharaBase&) override { return false; }
    void ReportError(const std::string& text) override { WriteReport("%s", text.c_str()); }
    EngineCtx* ContextMirror() override { return nullptr; }
    void Trace(const EngineEvent&) override {}

private:
    int32_t m_itemMessageOpen = 0;
};

NoStageHost g_noStageHost;
EngineHost* g_host = &g_noStageHost;

}  // namespace

EngineHost& GetEngineHost() {
    return *g_host;
}

EngineHost* SetEngineHost(EngineHost* host) {
    EngineHost* previous = g_host;
    g_host = host ? host : &g_noStageHost;
    SetEngineContextMirror(g_host->ContextMirror());
    return previous;
}
