#pragma once
// Test stand-ins for the two seams of the actors: a small stage world with a grid of block
// hits, and a flow runner that records what it is asked. Both install themselves for their
// lifetime.
#include <cstdint>
#include <string>
#include <vector>

#include "actors/actor_world.h"
#include "actors/attack.h"
#include "actors/chara_base.h"
#include "actors/flow_runner.h"
#include "actors/scroll_axis.h"
#include "app/input.h"
#include "data/stage/stage.h"

// A character that keeps itself inside the map like a placed character does.
class TestChara : public cCharaBase {
public:
    int BoundX() override { return ClampX(CLAMP_MAP); }
    int BoundY() override { return ClampY(CLAMP_MAP); }
    int PreUpdate(int dying) override {
        preUpdates.push_back(dying);
        return 0;
    }
    cItemObj* GetCarriedItem() override { return carried; }
    std::vector<int> preUpdates;
    cItemObj* carried = nullptr;
};

// A 32 x 32 flier added to `store` at (x, y), kept inside the map and marked on screen as the
// play scene would mark it.
TestChara& AddTestChara(ObjectStore<cCharaBase>& store, int id, int side, int op, double x,
                        double y, int facing = 0);

class FakeWorld final : public ActorWorld {
public:
    // A stage of width x height blocks at a speed level and gravity; no blocks.
    FakeWorld(int width = 20, int height = 15, int level = 1, double gravity = 1.0);
    ~FakeWorld() override;

    void SetLevel(int level, double gravity);
    // Marks stage block (column, row) (stage cells, 0 = first stage block) with a hit value.
    void SetBlock(int column, int row, int8_t hit);
    // Fills stage row `row` with solid blocks.
    void Floor(int row);

    const cStageData& Stage() override { return stage; }
    cScrollAxis& AxisX() override { return axisX; }
    cScrollAxis& AxisY() override { return axisY; }
    int CellIndex(int column, int row) override;
    const cMapCell* CellAt(int index) override;
    int CellHit(int index, int side) override;
    const uint8_t* CellBlockBytes(size_t& count) override {
        count = blockBytes.size();
        return count != 0 ? blockBytes.data() : nullptr;
    }
    ObjectStore<cCharaBase>& Heroes() override { return heroes; }
    ObjectStore<cCharaBase>& Charas() override { return charas; }
    ObjectStore<cItemObj>& Items() override { return items; }
    ObjectStore<cAttack>& Attacks() override { return attacks; }
    void PlaySystemSound(int id) override { log.push_back("sys " + std::to_string(id)); }
    void PlayUserSound(int n) override { log.push_back("user " + std::to_string(n)); }
    void SpawnHitEffect(int effect, const cDRect&, const cDRect&, int scale) override {
        log.push_back("effect " + std::to_string(effect) + " x" + std::to_string(scale));
    }
    void SpawnTextPopup(cCharaBase&, int kind, int, int) override {
        log.push_back("popup " + std::to_string(kind));
    }
    int TakeItemEffect(cItemObj*, cCharaBase&) override {
        log.push_back("item");
        return itemResult;
    }
    int EndRequest() override { return endRequest; }
    int32_t StageScore() override { return score; }
    void SetStageScore(int32_t s) override { score = s; }
    int SubStepIndex() override { return subStep; }
    const cInput& Pad() override { return pad; }
    // Summons are recorded, not built.
    struct Spawn {
        char kind;  // 'b' block, 'c' character, 'i' item
        int32_t x, y;
        int facing;
        int side;
        const cCharaBase* parent;
    };
    void SpawnBlock(int32_t x, int32_t y, int facing, const cEdShot&, const cEdBlock&) override {
        spawns.push_back({'b', x, y, facing, -1, nullptr});
    }
    void SpawnChara(int32_t x, int32_t y, int facing, int side, const cEdShot&, const cEdChara&,
                    cCharaBase* parent) override {
        spawns.push_back({'c', x, y, facing, side, parent});
    }
    void SpawnItem(int32_t x, int32_t y, int facing, const cEdShot&, const cEdItem&) override {
        spawns.push_back({'i', x, y, facing, -1, nullptr});
    }
    void ClearToggledCells() override { log.push_back("toggles cleared"); }
    int32_t PlayRulesVersion() override { return rulesVersion; }

    cStageData stage;
    cScrollAxis axisX;
    cScrollAxis axisY;
    std::vector<cMapCell> cells;
    std::vector<int8_t> hits;
    std::vector<uint8_t> blockBytes;  // a byte a cell, 0 without a block; none when empty
    int cellLookups = 0;              // CellIndex calls
    int cellHitAsks = 0;              // CellHit calls
    ObjectStore<cCharaBase> heroes;
    ObjectStore<cCharaBase> charas;
    ObjectStore<cItemObj> items;
    ObjectStore<cAttack> attacks;
    std::vector<std::string> log;
    int itemResult = 0;
    int endRequest = 0;
    int32_t score = 0;
    int subStep = 1;
    std::vector<Spawn> spawns;
    int32_t rulesVersion = DATA_VERSION;
    cInput pad;  // the pad the logic reads

private:
    ActorWorld* m_previous;
};

class RecordingFlows final : public FlowRunner {
public:
    RecordingFlows() : m_previous(SetFlowRunner(this)) {}
    ~RecordingFlows() override { SetFlowRunner(m_previous); }

    struct Fired {
        const cCharaBase* chara;
        int kind;
        const cCharaBase* causer;
        int flowId;
    };
    int SetupFlows(cCharaBase&, const cFlowList& defs, int, int) override {
        return static_cast<int>(defs.size());
    }
    int RunFlowPass(cCharaBase&, int) override { return 0; }
    void FireTriggerBy(cCharaBase& c, int kind, cCharaBase* causer, int flowId) override {
        fired.push_back({&c, kind, causer, flowId});
    }
    void StartCmdAnimes(cCharaBase&) override {}
    void RemoveFlow(cCharaBase&, int) override {}
    int RemoveFlowsById(cCharaBase&, int) override { return -1; }
    int RunItemCommands(cCharaBase&, std::vector<cEdCommand>&) override { return 0; }

    std::vector<int> Kinds() const {
        std::vector<int> k;
        for (const Fired& f : fired) k.push_back(f.kind);
        return k;
    }
    std::vector<Fired> fired;

private:
    FlowRunner* m_previous;
};

// Checks every link both ways among the given characters and attacks; empty when sound.
std::string CheckLinks(const std::vector<cCharaBase*>& charas,
                       const std::vector<cAttack*>& attacks);
