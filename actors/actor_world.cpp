#include "actors/actor_world.h"

#include <algorithm>

#include "actors/attack.h"
#include "actors/chara_base.h"
#include "actors/scroll_axis.h"
#include "actors/world_axes.h"
#include "data/stage/stage.h"

namespace {

// No stage: an empty map, empty stores, nothing to hear or see.
class EmptyWorld final : public ActorWorld {
public:
    EmptyWorld() {
        SetSpeedLevel(m_stage, m_stage.nHitLevel);
        m_axisX.SetExtent(0, 0);
        m_axisY.SetExtent(1, 0);
    }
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

EmptyWorld& Empty() {
    static EmptyWorld world;
    return world;
}

ActorWorld* installedWorld = nullptr;
const cScrollAxis* installedAxisX = nullptr;
const cScrollAxis* installedAxisY = nullptr;

}  // namespace

ActorWorld& World() {
    return installedWorld ? *installedWorld : Empty();
}

ActorWorld* SetActorWorld(ActorWorld* world) {
    ActorWorld* previous = installedWorld ? installedWorld : &Empty();
    installedWorld = world;
    installedAxisX = world ? &world->AxisX() : nullptr;
    installedAxisY = world ? &world->AxisY() : nullptr;
    return previous;
}

const cScrollAxis& InstalledAxisX() {
    return installedAxisX ? *installedAxisX : Empty().AxisX();
}

const cScrollAxis& InstalledAxisY() {
    return installedAxisY ? *installedAxisY : Empty().AxisY();
}

int MapCellIndex(int column, int row) {
    ActorWorld& world = World();
    const cScrollAxis& ax = world.AxisX();
    const cScrollAxis& ay = world.AxisY();
    if (ax.nMapBlocks <= 0 || ay.nMapBlocks <= 0) return -1;
    column = std::clamp(column, 0, ax.nMapBlocks - 1);
    row = std::clamp(row, 0, ay.nMapBlocks - 1);
    return world.CellIndex(column, row);
}
