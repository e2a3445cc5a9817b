#pragma once
// The actors' one door into the behaviour engine. A character asks it to build its flow
// instances, to run its flow pass for a logic step, to fire a trigger, to start the command
// animations that are due, to remove flows and to run an item's command list on a taker. The
// engine implements it and the program installs it; until then the default runner builds and
// runs nothing.
#include <vector>

#include "actors/item_cmd_edits.h"
#include "data/behaviour/trigger_kinds.h"

struct cEdCommand;
struct cEdFlow;
class cFlowList;
class cCommandList;
class cCharaBase;

class FlowRunner {
public:
    virtual ~FlowRunner() = default;

    // Builds flow instances for `defs`: insert 0 rebuilds every instance from the character's
    // own definitions; insert 1 copies `defs` in at `index` (-1 or past the end appends).
    // Returns the number of definitions, 0 when there are none.
    virtual int SetupFlows(cCharaBase& chara, const cFlowList& defs, int insert, int index) = 0;
    // The flow pass of a character's per-step preparation; while `dying` only the death flows
    // run. Returns 1 when the pass stopped early (the character vanished or its HP ran out).
    virtual int RunFlowPass(cCharaBase& chara, int dying) = 0;
    // The same pass in two halves, for the hero, which runs its queued item commands between
    // them: the flows (1 when they stopped early; the second half is then not run), then the
    // removal of deleted flows and the release of ended groups. A runner that does not split
    // its pass runs all of it in the first half.
    virtual int StepFlowPass(cCharaBase& chara, int dying) { return RunFlowPass(chara, dying); }
    virtual void EndFlowPass(cCharaBase& /*chara*/) {}
    // Starts every flow of the character with that trigger that passes its gates; the causer
    // becomes a target of the started flow, and a non-zero flow id limits the start to flows
    // of that id.
    virtual void FireTriggerBy(cCharaBase& chara, int kind, cCharaBase* causer, int flowId) = 0;
    // Fires the animation cues of the character's running flows that are due in this step.
    virtual void StartCmdAnimes(cCharaBase& chara) = 0;
    // Removes flow instance `index` and its definition.
    virtual void RemoveFlow(cCharaBase& chara, int index) = 0;
    // Removes every flow with that id (every flow for id 0); the position of the first
    // removed flow, -1 when none, 0 for id 0.
    virtual int RemoveFlowsById(cCharaBase& chara, int flowId) = 0;
    // Runs an item's command list on the taker at once; the first non-zero result of a
    // command ends the list and is returned (1: the stage ends).
    virtual int RunItemCommands(cCharaBase& taker, std::vector<cEdCommand>& commands) = 0;
    // The same for an item object's own list, its loops expanded (the list is run straight
    // through on its taker, where no loop can jump); a command arrangement changes keeps its
    // changed record in `edits`, the object's own, for the object's next taking. The default
    // runs a copy of the list as it stands.
    virtual int RunItemList(cCharaBase& taker, const cCommandList& commands, cItemCmdEdits& edits);
    // The flow changes of items the hero took while its own flows were walked, applied now
    // that the walk is over. The default applies none.
    virtual void ApplyDeferredFlowChanges(cCharaBase& /*hero*/,
                                          std::vector<cEdCommand>& /*changes*/) {}

    // Makes the expansion of an item's command list that every item of one definition shares,
    // before the item is taken. The default leaves it.
    virtual void ExpandLoops(cCommandList& /*commands*/) {}

    void FireTrigger(cCharaBase& chara, int kind) { FireTriggerBy(chara, kind, nullptr, 0); }
};

// The installed runner (never null); `SetFlowRunner(nullptr)` puts the default back.
FlowRunner& Flows();
// Installs a runner and returns the one it replaces.
FlowRunner* SetFlowRunner(FlowRunner* runner);
