#pragma once
// Helpers for characters and the hero over a FakeWorld: a flow runner that executes the jump
// command the way the engine's executor does (screen holds cleared, the character's jump step,
// the elapsed count, the time), jump flows, button presses and hit sizes. Whole frames are
// played by the real play frame (tests/play).
#include <functional>
#include <string>
#include <vector>

#include "actor_fakes.h"
#include "actors/chara.h"
#include "actors/hero.h"
#include "chara_setup_helper.h"

// A flow runner that steps the current command of every running flow: jump commands (kind 10)
// run the character's jump step; every command counts its time down and the flow stops when
// it runs out. `dying` lets only death flows (trigger 3) run. It records each flow it ran.
class JumpFlows final : public FlowRunner {
public:
    JumpFlows() : m_previous(SetFlowRunner(this)) {}
    ~JumpFlows() override { SetFlowRunner(m_previous); }

    int SetupFlows(cCharaBase&, const cFlowList&, int, int) override { return 0; }
    int RunFlowPass(cCharaBase& chara, int dying) override;
    void FireTriggerBy(cCharaBase&, int, cCharaBase*, int) override {}
    void StartCmdAnimes(cCharaBase&) override {}
    void RemoveFlow(cCharaBase&, int) override {}
    int RemoveFlowsById(cCharaBase&, int) override { return -1; }
    int RunItemCommands(cCharaBase&, std::vector<cEdCommand>&) override { return 0; }
    void ApplyDeferredFlowChanges(cCharaBase& hero, std::vector<cEdCommand>& changes) override;

    struct Ran {
        int flow;
        int dying;
    };
    std::vector<Ran> ran;
    // Called for every list of deferred flow changes handed over.
    std::function<void(cCharaBase&, std::vector<cEdCommand>&)> onDeferredFlowChanges;
    int passResult = 0;

private:
    FlowRunner* m_previous;
};

// Gives a character one running flow with a jump command of `hbl` half blocks in height mode
// `mode`; with `keyButton` >= 0 the flow has one key step on that button channel (pressed).
cCmdInst& GiveJumpFlow(cCharaBase& c, int hbl, int mode, int keyButton, int trigger = 0);

// Presses or releases button channel `channel` (1..8) on the pad of `world`.
void SetButton(FakeWorld& world, int channel, bool pressed);

// The stage's default geometry with a w x h hit box for gravity characters and heroes.
void SetHitSizes(FakeWorld& world, int w, int h);
