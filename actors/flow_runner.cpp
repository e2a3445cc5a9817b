#include "actors/flow_runner.h"

#include "data/behaviour/flow_list.h"

namespace {

// Before the engine is wired in, characters have flows that never start.
class IdleFlowRunner final : public FlowRunner {
public:
    int SetupFlows(cCharaBase&, const cFlowList&, int, int) override { return 0; }
    int RunFlowPass(cCharaBase&, int) override { return 0; }
    void FireTriggerBy(cCharaBase&, int, cCharaBase*, int) override {}
    void StartCmdAnimes(cCharaBase&) override {}
    void RemoveFlow(cCharaBase&, int) override {}
    int RemoveFlowsById(cCharaBase&, int) override { return -1; }
    int RunItemCommands(cCharaBase&, std::vector<cEdCommand>&) override { return 0; }
};

IdleFlowRunner idleRunner;
FlowRunner* installedRunner = &idleRunner;

}  // namespace

int FlowRunner::RunItemList(cCharaBase& taker, const cCommandList& commands, cItemCmdEdits&) {
    std::vector<cEdCommand> copy = commands.List();
    return RunItemCommands(taker, copy);
}

FlowRunner& Flows() {
    return *installedRunner;
}

FlowRunner* SetFlowRunner(FlowRunner* runner) {
    FlowRunner* previous = installedRunner;
    installedRunner = runner ? runner : &idleRunner;
    return previous;
}
