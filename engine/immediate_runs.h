#pragma once
// The immediate runs of stage-start flows. A start of a stage-start flow runs its non-blocking
// commands from the flow operation on at once, and a flow operation among them that starts
// another stage-start flow runs that one's first, before its own command ends: game makers
// call stage-start flows as subroutines. The runs on the path of starts are kept on a work
// list of their own, never on the native stack, so a chain of any depth costs memory by its
// length only. A flow already on the path is not started again there (its run goes on and ends
// it), and the starts made within runs are counted against kMaxNestedStarts
// (data/behaviour/flow_limits.h), which only a runaway meets. The state is the stage's, reset
// when a stage starts; game thread only.
#include <functional>

class cCharaBase;
struct cFlowInst;

// Runs the immediate commands of the stage-start `flow` of `owner`, started just now, and ends
// it: at once when no run is going on, or from a pass a run's command started; when the
// command of the innermost run started it, once that command yields (YieldToNestedRun).
// A flow on the path of starts, or one started past the bound, is not run: the first goes on
// where it runs, the second ends as it started.
void RunImmediateCommands(cCharaBase& owner, cFlowInst& flow);

// Whether a flow the command running has just started waits to run its immediate commands:
// the command is to yield to it at once.
bool NestedRunWaits();
// Yields the command running to the flow that waits: `rest`, the rest of the command, is
// called (in the command's context) once that flow's run has ended. It may start and yield
// again.
void YieldToNestedRun(std::function<void()> rest);

// Marks a character's flow pass: the nested starts of the runs it makes are counted from
// nought (a start from outside any pass counts its own).
class ImmediateRunsPass {
public:
    ImmediateRunsPass();
    ~ImmediateRunsPass();
    ImmediateRunsPass(const ImmediateRunsPass&) = delete;
    ImmediateRunsPass& operator=(const ImmediateRunsPass&) = delete;
};

// A new stage: the counts and what was told are forgotten. The stage set-up calls it.
void ResetImmediateRuns();
