#pragma once
// The engine's door to the stage the play scene plays: variables, objects, sounds, the
// scroll axes and the end request of that scene.
#include "engine/engine_host.h"

class cPlayScene;

class PlayEngineHost final : public EngineHost {
public:
    explicit PlayEngineHost(cPlayScene& scene) : s(scene) {}

    std::span<int32_t> CommonVars() override;
    std::span<int32_t> StageVars() override;
    int32_t GetSystemValue(EngineSystemValue which) override;
    void SetSystemValue(EngineSystemValue which, int32_t value) override;
    bool LivesUnlimited() override;
    bool TimeLimitOff() override;
    cStageData* Stage() override;
    cItemCmdEdits* TakenItemEdits(int32_t palette, int32_t index,
                                  const cCommandList& commands) override;
    int32_t StepsPerFrame() override;
    double StepsPerFrameReal() override;
    cCharaBase* Hero() override;
    cCharaBase* FindCharaByObjId(int32_t objId) override;
    int32_t CharaCount(int32_t side) override;
    cCharaBase* CharaAt(int32_t side, int32_t index) override;
    int32_t AttackCount(int32_t side) override;
    cAttack* AttackAt(int32_t side, int32_t index) override;
    int32_t ItemCount() override;
    cItemObj* ItemAt(int32_t index) override;
    void RequestStageEnd(int32_t code) override;
    int32_t StageEndRequest() override;
    bool QuitRequested() override;
    void NoteDefeatByCommand() override;
    void PlaySystemSound(int32_t id) override;
    void PlayUserSound(int32_t entry) override;
    void RequestBgm(int32_t number, int32_t loop) override;
    void SpawnEffect(const EngineEffectSpawn& spawn) override;
    void ClearEffects() override;
    int32_t ShowPicture(cCharaBase& chara, const cEdCommand& cmd) override;
    void RemovePicture(int32_t handle) override;
    int32_t ShowMessage(cCharaBase& chara, const cEdCommand& cmd, bool chained) override;
    int32_t& ItemMessageOpen() override;
    bool RunWaitLoop(const EngineWaitRequest& request) override;
    void StartScreenEffect(int32_t number, int32_t mode, int32_t loop) override;
    void SetScreenTint(const EngineTintRequest& tint) override;
    void SetBackgroundShown(int32_t index, int32_t op) override;
    void RequestSightMaskRebuild() override;
    // ---- Scene commands.
    void RemoveAttack(cAttack& attack) override;
    EngineScrollAxis GetScrollAxis(int32_t axis) override;
    void SetAutoScroll(int32_t axis, int32_t speed) override;
    void SetScrollPos(int32_t axis, double pos) override;
    bool IsPlaceBlocked(const cCharaBase& chara) override;
    // ---- Stage clear.
    int32_t StageNumber() override;
    void SetStageClear(const EngineStageClear& clear) override;
    void ReportError(const std::string& text) override;
    void ReportErrorInGameLanguage(const std::string& text) override;
    EngineCtx* ContextMirror() override;
    void Trace(const EngineEvent& event) override;

private:
    cPlayScene& s;
};
