#pragma once
// The world of no stage, which World() answers with while none is installed: an empty map,
// empty stores, nothing to hear or see, an idle pad.
#include "actors/owning_world.h"
#include "data/stage/stage.h"

class EmptyWorld : public OwningWorld {
public:
    EmptyWorld();

    const cStageData& Stage() override { return m_stage; }
    int CellIndex(int, int) override { return -1; }
    const cMapCell* CellAt(int) override { return nullptr; }
    int CellHit(int, int) override { return 0; }
    void PlaySystemSound(int) override {}
    void PlayUserSound(int) override {}
    void SpawnHitEffect(int, const cDRect&, const cDRect&, int) override {}
    void SpawnTextPopup(cCharaBase&, int, int, int) override {}
    int TakeItemEffect(cItemObj*, cCharaBase&) override { return 0; }
    int EndRequest() override { return 0; }
    int32_t StageScore() override { return 0; }
    void SetStageScore(int32_t) override {}
    int SubStepIndex() override { return 1; }

protected:
    cStageData m_stage;
};

// The one empty world of the process.
EmptyWorld& TheEmptyWorld();
