#pragma once
// The world of no stage, which World() answers with while none is installed: an empty map,
// empty stores, nothing to hear or see, an idle pad.
#include "actors/actor_world.h"
#include "actors/attack.h"
#include "actors/chara_base.h"
#include "actors/item_obj.h"
#include "actors/scroll_axis.h"
#include "data/stage/stage.h"

class EmptyWorld : public ActorWorld {
public:
    EmptyWorld();

    const cStageData& Stage() override { return m_stage; }
    cScrollAxis& AxisX() override { return m_axisX; }
    cScrollAxis& AxisY() override { return m_axisY; }
    int CellIndex(int, int) override { return -1; }
    const cMapCell* CellAt(int) override { return nullptr; }
    int CellHit(int, int) override { return 0; }
    ObjectStore<cCharaBase>& Heroes() override { return m_heroes; }
    ObjectStore<cCharaBase>& Charas() override { return m_charas; }
    ObjectStore<cItemObj>& Items() override { return m_items; }
    ObjectStore<cAttack>& Attacks() override { return m_attacks; }
    void PlaySystemSound(int) override {}
    void PlayUserSound(int) override {}
    void SpawnHitEffect(int, const cDRect&, const cDRect&, int) override {}
    void SpawnTextPopup(cCharaBase&, int, int, int) override {}
    int TakeItemEffect(cItemObj*, cCharaBase&) override { return 0; }
    int EndRequest() override { return 0; }
    int32_t StageScore() override { return 0; }
    void SetStageScore(int32_t) override {}
    int SubStepIndex() override { return 1; }

private:
    cStageData m_stage;
    cScrollAxis m_axisX;
    cScrollAxis m_axisY;
    ObjectStore<cCharaBase> m_heroes;
    ObjectStore<cCharaBase> m_charas;
    ObjectStore<cItemObj> m_items;
    ObjectStore<cAttack> m_attacks;
};

// The one empty world of the process.
EmptyWorld& TheEmptyWorld();
