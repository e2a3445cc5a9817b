#pragma once
// A play scene on a small empty stage for the contact pass and the solid characters: objects
// are put straight into its stores, triggers and flow passes go to a recording flow runner and
// sounds to the same log, in the order they happen.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actors/attack.h"
#include "actors/chara.h"
#include "actors/flow_runner.h"
#include "actors/hero.h"
#include "actors/item_obj.h"
#include "play/play_scene.h"

// Records what the pass asks of the flows; a test may act in a character's flow pass (its
// death flows run inside the contact pass) and in an item's command list.
class RecordingFlows : public FlowRunner {
public:
    std::vector<std::string>* log = nullptr;
    std::function<void(cCharaBase&)> onFlowPass;
    std::function<int(cCharaBase&)> onItem;

    int SetupFlows(cCharaBase&, const cFlowList&, int, int) override { return 0; }
    int RunFlowPass(cCharaBase& chara, int dying) override;
    void FireTriggerBy(cCharaBase& chara, int kind, cCharaBase* causer, int flowId) override;
    void StartCmdAnimes(cCharaBase&) override {}
    void RemoveFlow(cCharaBase&, int) override {}
    int RemoveFlowsById(cCharaBase&, int) override { return -1; }
    int RunItemCommands(cCharaBase& taker, std::vector<cEdCommand>&) override {
        return onItem ? onItem(taker) : 0;
    }
};

struct ContactRig {
    // f: logic steps per frame of the stage.
    explicit ContactRig(int stepsPerFrame = 1);
    ~ContactRig();

    cPlayScene& Scene() { return *scene; }
    // A computer-operated character with its hit box, body box and shot box all at `box`.
    cChara& AddChara(int32_t id, int side, const cDRect& box, int32_t hp = 10);
    cHero& AddHero(int32_t id, int side, const cDRect& box, int32_t hp = 10);
    // A shot (or a sword slash with shot 0) whose position and hit boxes are `box`.
    cAttack& AddAttack(int32_t id, int side, const cDRect& box, int32_t power = 1, int shot = 1);
    cItemObj& AddItem(int32_t id, const cDRect& box, uint8_t takeRule);
    // Puts a character's every box at `box`.
    static void Place(cCharaBase& c, const cDRect& box);

    // Entries whose text starts with `prefix`.
    std::vector<std::string> Matching(const std::string& prefix) const;
    bool AttackLive(int32_t id) { return scene->Attacks().FindById(id) != nullptr; }
    bool CharaListed(int32_t id) { return scene->Charas().FindById(id) != nullptr; }

    std::vector<std::string> log;  // "T<chara> k<kind> c<causer>", "S<sound>", "P<chara>"
    RecordingFlows flows;
    FlowRunner* previousFlows = nullptr;
    std::unique_ptr<cPlayScene> scene;
};
