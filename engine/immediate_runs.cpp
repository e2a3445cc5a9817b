#include "engine/immediate_runs.h"

#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "actors/chara_base.h"
#include "base/format_string.h"
#include "base/report_log.h"
#include "data/behaviour/flow_limits.h"
#include "engine/cmd_table.h"
#include "engine/command_error.h"
#include "engine/engine_ctx.h"
#include "engine/engine_host.h"
#include "engine/flow_cmds.h"
#include "engine/flow_pass_mark.h"
#include "engine/flow_step.h"
#include "engine/vocabulary.h"
#include "platform/text_encoding.h"

namespace {

// A command that does not start before this kind is skipped by a stage-start flow: movements,
// the jump, attacks and summons need the stage running.
constexpr int kFirstStageStartKind = CCMD_FLOW_OP;

// One run on the path of starts.
struct Run {
    Run(cCharaBase& who, cFlowInst& started)
        : owner(&who),
          serial(started.nSerial),
          flow(&started),
          lists(who.flow),
          walking(std::make_unique<FlowPassMark>(who)) {}

    cCharaBase* owner;
    int32_t serial;
    cFlowInst* flow;  // where the flow was when the owner's lists were `lists`
    FlowListStamp lists;
    int32_t next = 0;            // the next command to look at
    int32_t yielded = -1;        // the command that yielded to a nested run, else -1
    uint32_t runsAtCmd = 0;      // the flow's runs when that command started
    std::function<void()> rest;  // what is left of that command
    // The owner counts as walking its flows meanwhile, so flow changes its commands ask for on
    // it wait for the owner's next flow pass.
    std::unique_ptr<FlowPassMark> walking;
};

struct RunKey {
    const cCharaBase* owner;
    int32_t serial;
    bool operator==(const RunKey&) const = default;
};
struct RunKeyHash {
    size_t operator()(const RunKey& key) const {
        return std::hash<const void*>()(key.owner) * 31 + std::hash<int32_t>()(key.serial);
    }
};

// A flow started by the command running, to run once it yields.
struct Waiting {
    cCharaBase* owner;
    int32_t serial;
};

// The stage's immediate runs: the path, what waits to join it, and the count of nested starts
// of the pass (or of the start from outside any pass) with what it met.
struct ImmediateRunState {
    std::vector<Run> path;  // outermost first: the innermost runs next
    std::unordered_set<RunKey, RunKeyHash> onPath;
    std::optional<Waiting> waiting;      // started by the command running, to run next
    std::function<void()> yieldedRest;   // that command's rest, handed over as it yields
    const cCmdInst* yielding = nullptr;  // the innermost run's command now executing
    int64_t nestedStarts = 0;
    bool cycle = false;  // a flow was started again along the path of starts
    bool cut = false;    // the bound was met, and told
    int32_t passDepth = 0;
};
ImmediateRunState g_runs;  // game thread only

// The two ways past the bound, each boxed once a stage.
const char kCycleCut = 0;
const char kFanOutCut = 0;

void StartCounting() {
    g_runs.nestedStarts = 0;
    g_runs.cycle = false;
    g_runs.cut = false;
}

int KindOf(const cEdCommand& cmd) {
    return SignedKind(cmd.nKind);
}

// The character and command that met the bound. Any flow of a cycle, on any character placed
// from its definition, may be the one, so the box shows once in a stage (the first), the
// report log names each later one.
void ReportCut() {
    const EngineCtx& ctx = CurrentCtx();
    int flowNumber = 0;
    int cmdNumber = 0;
    if (ctx.flow) {
        flowNumber = ctx.flow->nIndex + 1;
        if (ctx.cmd) cmdNumber = ctx.cmd->nIndex + 1;
    }
    const std::string name = ctx.chara ? ctx.chara->def.strName : std::string();
    const long long bound = kMaxNestedStarts;
    if (g_runs.cycle) {
        ReportCommandError(
            GetEngineHost(), &kCycleCut,
            StringPrintf(SJ("キャラクター「%s」の %d 番目のフローの %d 番目のコマンドで、"
                            "ステージ開始前のフローが互いに開始し合い、その中での開始が上限"
                            "（%lld 回）に達したため、それ以上は実行しませんでした！")
                             .c_str(),
                         name.c_str(), flowNumber, cmdNumber, bound));
        return;
    }
    ReportCommandError(
        GetEngineHost(), &kFanOutCut,
        StringPrintf(SJ("キャラクター「%s」の %d 番目のフローの %d 番目のコマンドで、"
                        "ステージ開始前のフローが開始するフローが枝分かれして増え続け、その中での"
                        "開始が上限（%lld 回）に達したため、それ以上は実行しませんでした！")
                         .c_str(),
                     name.c_str(), flowNumber, cmdNumber, bound));
}

// Whether a stage-start flow started within a run may run: false once the bound is met.
bool TakeNestedStart() {
    if (g_runs.nestedStarts < kMaxNestedStarts) {
        ++g_runs.nestedStarts;
        return true;
    }
    if (!g_runs.cut) ReportCut();
    g_runs.cut = true;
    return false;
}

void Push(cCharaBase& owner, cFlowInst& flow) {
    flow.bBreak = 0;
    flow.nImmediateFrom = 0;
    g_runs.onPath.insert({&owner, flow.nSerial});
    g_runs.path.emplace_back(owner, flow);
}

void Pop() {
    const Run& run = g_runs.path.back();
    g_runs.onPath.erase({run.owner, run.serial});
    g_runs.path.pop_back();
}

// The flow of the run, found again when the owner's lists moved; null once it is gone (its
// run ends with it).
cFlowInst* FlowOf(Run& run) {
    const FlowListStamp now(run.owner->flow);
    if (now != run.lists) {
        run.flow = FindFlowBySerial(*run.owner, run.serial);
        run.lists = now;
    }
    return run.flow;
}

void EndRun(cCharaBase& owner, cFlowInst& flow) {
    StopFlow(owner, flow);
    Pop();
}

// The flow the command of run `at` started joins the path.
void JoinWaiting(size_t at) {
    const Waiting waiting = *g_runs.waiting;
    g_runs.waiting.reset();
    g_runs.path[at].rest = std::exchange(g_runs.yieldedRest, {});
    if (cFlowInst* flow = FindFlowBySerial(*waiting.owner, waiting.serial))
        Push(*waiting.owner, *flow);
}

// The command `k` of the run at `at` is done: counted down as a tick counts, and the run goes
// on after it unless it was halted.
void FinishCommand(size_t at, int32_t k) {
    Run& run = g_runs.path[at];
    run.yielded = -1;
    cFlowInst* flow = FlowOf(run);
    if (!flow) {
        Pop();
        return;
    }
    bool finished = true;
    cCmdInst* cmd = flow->FindLive(k);
    if (cmd) {
        if (cmd->nRest > INT_MIN) --cmd->nRest;
        if (cmd->nRest <= 0)
            cmd->nRest = 0;
        else
            finished = false;
    }
    // Started again by this command: the commands before it are not done any more.
    if (flow->nRuns != run.runsAtCmd) flow->nImmediateFrom = k;
    if (!finished) WriteGameLogF("%s", "使用時間0なので、ここにくることはあり得ないはず！");
    if (flow->bBreak) {
        EndRun(*run.owner, *flow);
        return;
    }
    if (cmd) cmd->bDone = 1;
}

// Calls `fn` as the innermost run's command `cmd` executing: a stage-start flow it starts waits
// for it to yield.
template <class Fn>
void AsCommand(cCharaBase& owner, cFlowInst& flow, cCmdInst& cmd, Fn fn) {
    const CtxScope scope({&owner, &flow, &cmd});
    const cCmdInst* outer = std::exchange(g_runs.yielding, &cmd);
    fn();
    g_runs.yielding = outer;
}

// The rest of a command that yielded, its nested run ended.
void Resume(size_t at) {
    Run& run = g_runs.path[at];
    const int32_t k = run.yielded;
    cFlowInst* flow = FlowOf(run);
    cCmdInst* cmd = flow ? flow->FindLive(k) : nullptr;
    if (flow && cmd && run.rest) {
        std::function<void()> rest = std::exchange(run.rest, {});
        AsCommand(*run.owner, *flow, *cmd, rest);
        if (g_runs.waiting) {
            JoinWaiting(at);
            return;
        }
    }
    FinishCommand(at, k);
}

// One step of the innermost run: the rest of a command that yielded, or the next command.
void StepInnermost() {
    const size_t at = g_runs.path.size() - 1;
    Run& run = g_runs.path[at];
    if (run.yielded >= 0) {
        Resume(at);
        return;
    }
    cFlowInst* flow = FlowOf(run);
    if (!flow) {
        Pop();
        return;
    }
    cCharaBase& owner = *run.owner;
    // Only the commands that run are made live; the others are judged by their records.
    const int32_t count = flow->CmdCount();
    while (run.next < count) {
        const cEdCommand& record = *RecordOf(*flow, run.next);
        if (KindOf(record) >= kFirstStageStartKind && record.bParallel != 0) break;
        ++run.next;
    }
    if (run.next >= count) {
        EndRun(owner, *flow);
        return;
    }
    const int32_t k = run.next++;
    flow->nCur = k;
    run.runsAtCmd = flow->nRuns;
    {
        const CtxScope scope({&owner, flow, nullptr});
        cCmdInst* cmd = SettleLive(*flow) ? LiveCmd(*flow, k) : nullptr;
        if (!cmd || !RestartCmd(owner, *flow, *cmd)) {
            EndFlowAtBound(owner, *flow);
            Pop();
            return;
        }
        // A pass the command starts may run runs of its own on the path: `run` is found again.
        AsCommand(owner, *flow, *cmd, [&] { ExecCmd(owner, *cmd); });
    }
    g_runs.path[at].yielded = k;
    if (g_runs.waiting) {
        JoinWaiting(at);
        return;
    }
    FinishCommand(at, k);
}

}  // namespace

void RunImmediateCommands(cCharaBase& owner, cFlowInst& flow) {
    const bool nested = !g_runs.path.empty();
    if (!nested && g_runs.passDepth == 0) StartCounting();
    if (nested && g_runs.onPath.count({&owner, flow.nSerial})) {
        // Started again along the path of starts: that run goes on and ends it.
        if (g_runs.nestedStarts < kMaxNestedStarts) ++g_runs.nestedStarts;
        g_runs.cycle = true;
        return;
    }
    // Past the bound it ends as it started, its commands not run.
    if (nested && !TakeNestedStart()) {
        StopFlow(owner, flow);
        return;
    }
    if (nested && g_runs.yielding && CurrentCtx().cmd == g_runs.yielding && !g_runs.waiting) {
        g_runs.waiting = Waiting{&owner, flow.nSerial};
        return;
    }
    const size_t base = g_runs.path.size();
    Push(owner, flow);
    while (g_runs.path.size() > base) StepInnermost();
}

bool NestedRunWaits() {
    return g_runs.waiting.has_value() && g_runs.yielding && CurrentCtx().cmd == g_runs.yielding;
}

void YieldToNestedRun(std::function<void()> rest) {
    g_runs.yieldedRest = std::move(rest);
}

ImmediateRunsPass::ImmediateRunsPass() {
    // A pass a run's command starts counts on with that run.
    if (g_runs.passDepth++ == 0 && g_runs.path.empty()) StartCounting();
}

ImmediateRunsPass::~ImmediateRunsPass() {
    --g_runs.passDepth;
}

void ResetImmediateRuns() {
    StartCounting();
}
