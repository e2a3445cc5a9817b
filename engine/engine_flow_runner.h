#pragma once
// The engine behind the actors' door into it: set-up, the flow pass, cues, flow removal and
// item command lists. The program installs it at start-up.
#include "actors/flow_runner.h"
#include "data/behaviour/flow_loops.h"

class EngineFlowRunner final : public FlowRunner {
public:
    int SetupFlows(cCharaBase& chara, const cFlowList& defs, int insert, int index) override;
    int RunFlowPass(cCharaBase& chara, int dying) override;
    int StepFlowPass(cCharaBase& chara, int dying) override;
    void EndFlowPass(cCharaBase& chara) override;
    void FireTriggerBy(cCharaBase& chara, int kind, cCharaBase* causer, int flowId) override;
    void StartCmdAnimes(cCharaBase& chara) override;
    void RemoveFlow(cCharaBase& chara, int index) override;
    int RemoveFlowsById(cCharaBase& chara, int flowId) override;
    int RunItemCommands(cCharaBase& taker, std::vector<cEdCommand>& commands) override;
    int RunItemList(cCharaBase& taker, const cCommandList& commands, cItemCmdEdits& edits) override;
    void ApplyDeferredFlowChanges(cCharaBase& hero, std::vector<cEdCommand>& changes) override;
    void ExpandLoops(cCommandList& commands) override;
};

// The one engine runner of the program.
EngineFlowRunner& EngineFlows();

// Runs an item's command list on the taker: before each command that is not the item
// arrange command, the taker's queued item changes are applied to it and dropped. 2 as soon
// as the taker's HP is gone, else the first non-zero result, else 0.
int RunItemCommands(cCharaBase& taker, std::vector<cEdCommand>& commands);
// The same for the commands of a list in `order` (as written, or its loops expanded), each run
// from a copy: a command the queued changes reach keeps its changed record in `edits` (null:
// nowhere), by its place in the order, and runs from that record at every later run.
int RunItemOrder(cCharaBase& taker, const cCommandList& commands, const cCommandOrder& order,
                 cItemCmdEdits* edits);
// An item object's list, its loops expanded (the expansion is shared by every item of the
// definition), with the object's own records.
int RunItemList(cCharaBase& taker, const cCommandList& commands, cItemCmdEdits& edits);
