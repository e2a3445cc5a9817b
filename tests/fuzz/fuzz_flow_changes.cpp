// Flow lists changed by item commands while flows are walked: a hero and a second character
// get random flows ("常時", "ステージ開始前" and flow-operation-only ones) that take random
// stage items, operate on flows of either character and count in stage variables; the items
// add, replace and delete the hero's flows and take further items. The stage start fires the
// start trigger on both (the started flows run their immediate commands at once), then every
// frame fires "常時" and steps both flow passes, the hero's queued item changes applied after
// its pass as the hero does. Any bytes must run without a crash or a memory fault.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "actors/chara_base.h"
#include "actors/flow_runner.h"
#include "actors/hero.h"
#include "base/close_request.h"
#include "data/behaviour/command_kinds.h"
#include "data/stage/stage.h"
#include "engine/command_error.h"
#include "engine/engine_flow_runner.h"
#include "engine/exec_item.h"
#include "engine/flow_setup.h"
#include "engine/flow_step.h"
#include "engine/trigger.h"
#include "engine/vocabulary.h"
#include "tests/engine/test_engine_host.h"
#include "tests/fuzz/flow_fuzz_setup.h"

namespace {

constexpr int kFrames = 40;
constexpr int kMaxItems = 4;
// Items that add flows taking items can double the hero's flows every frame: a run stops
// once the hero has this many, as the point is the changes, not a runaway list.
constexpr size_t kMaxHeroFlows = 64;

// The input read as a stream of choices; past its end every choice is 0.
class Choices {
public:
    Choices(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    int Pick(int count) {
        if (pos_ >= size_) return 0;
        return data_[pos_++] % count;
    }
    bool Flag() { return Pick(2) == 1; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

cEdCommand Command(int set, int kind, std::vector<int32_t> params) {
    cEdCommand c;
    c.nCmdSet = static_cast<uint8_t>(set);
    c.nKind = static_cast<uint8_t>(kind);
    c.params.assign(static_cast<size_t>(CmdParamCount(set, kind)), 0);
    for (size_t i = 0; i < params.size() && i < c.params.size(); ++i) c.params[i] = params[i];
    return c;
}

// A character command: take an item, operate on flows, count, or wait.
cEdCommand RandomCharaCommand(Choices& in, int itemCount) {
    cEdCommand c;
    switch (in.Pick(4)) {
        case 0:
            c = Command(CMDSET_CHARA, CCMD_TAKE_ITEM, {1, in.Pick(itemCount)});
            break;
        case 1:
            // Operation 0..5, scope 0..2, flow ID 0..3, self or target slot 1..2.
            c = Command(CMDSET_CHARA, CCMD_FLOW_OP,
                        {in.Pick(6), in.Pick(3), in.Pick(4), in.Pick(3)});
            break;
        case 2:
            c = Command(CMDSET_CHARA, CCMD_STATUS_OP, {1, 1, in.Pick(4), 0, 0, 1, 0, 1});
            break;
        default:
            c = Command(CMDSET_CHARA, CCMD_WAIT, {});
            break;
    }
    c.bParallel = in.Flag() ? 1 : 0;
    c.nTime = static_cast<int16_t>(in.Pick(3));
    return c;
}

cEdFlow RandomFlow(Choices& in, int itemCount);

// An item command of item `self`: change the hero's flows, take a later item, or count. Items
// take only later items: a chain of items stays short (an item taking itself twice would run
// 2^16 times before the depth limit stops it, too slow to fuzz).
cEdCommand RandomItemCommand(Choices& in, int itemCount, int self) {
    switch (in.Pick(3)) {
        case 0: {
            // Mode 0 add, 1 replace, 2 delete (3: no such mode), flow ID 0..3.
            cEdCommand c = Command(CMDSET_ITEM, ICMD_CHANGE_FLOW, {in.Pick(4), in.Pick(4)});
            const int flows = in.Pick(3);
            for (int i = 0; i < flows; ++i) c.flows.push_back(RandomFlow(in, itemCount));
            return c;
        }
        case 1:
            if (self + 1 < itemCount)
                return Command(CMDSET_ITEM, ICMD_TAKE_ITEM,
                               {1, self + 1 + in.Pick(itemCount - self - 1)});
            [[fallthrough]];
        default:
            return Command(CMDSET_ITEM, ICMD_STATUS_OP, {1, 1, in.Pick(4), 0, 0, 1, 0, 1});
    }
}

cEdFlow RandomFlow(Choices& in, int itemCount) {
    static constexpr int kTriggers[] = {TRIG_ALWAYS, TRIG_STAGE_START, TRIG_FLOW_OP_ONLY};
    cEdFlow f;
    f.nTrigger = static_cast<uint8_t>(kTriggers[in.Pick(3)]);
    f.nFlowId = static_cast<uint8_t>(in.Pick(4));
    const int count = 1 + in.Pick(4);
    for (int i = 0; i < count; ++i) f.commands.push_back(RandomCharaCommand(in, itemCount));
    return f;
}

std::vector<cEdFlow> RandomFlows(Choices& in, int itemCount) {
    std::vector<cEdFlow> flows(static_cast<size_t>(1 + in.Pick(6)));
    for (cEdFlow& f : flows) f = RandomFlow(in, itemCount);
    return flows;
}

// One frame of a character's flows: the fired flags cleared, "常時" fired, the pass stepped,
// the animation requests advanced as the drawing does (those that end go, the rest stay).
void Frame(cCharaBase& chara) {
    ClearFlowFlags(chara);
    FireTrigger(chara, TRIG_ALWAYS);
    RunFlowPass(chara, 0);
    chara.UpdateAnimes(false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PrepareFlowFuzzing();
    Choices in(data, size);
    FlowRunner* previousRunner = SetFlowRunner(&EngineFlows());
    TestEngineHost host;
    host.recordEvents = false;
    cStageData stage;
    host.stage = &stage;

    const int itemCount = 1 + in.Pick(kMaxItems);
    stage.paletteItems.resize(static_cast<size_t>(itemCount));
    for (int n = 0; n < itemCount; ++n) {
        cEdItem& item = stage.paletteItems[static_cast<size_t>(n)];
        const int commands = 1 + in.Pick(3);
        for (int i = 0; i < commands; ++i)
            item.commands.push_back(RandomItemCommand(in, itemCount, n));
    }

    cHero hero;
    hero.ch.nHp = 1;
    hero.mv.nOperator = 0;
    hero.mv.nObjId = 1;
    cCharaBase other;
    other.ch.nHp = 1;
    other.mv.nOperator = 1;
    other.mv.nObjId = 2;
    host.hero = &hero;
    host.charas = {&hero, &other};
    // Target slot 1 of each is the other; slot 2 stays empty.
    hero.SetTarget(0, &other);
    other.SetTarget(0, &hero);
    SetupFlows(hero, cFlowList(RandomFlows(in, itemCount)), 0, -1);
    SetupFlows(other, cFlowList(RandomFlows(in, itemCount)), 0, -1);

    // The stage start: the hero first, then the other character.
    FireTrigger(hero, TRIG_STAGE_START);
    FireTrigger(other, TRIG_STAGE_START);
    for (int frame = 0; frame < kFrames && hero.flow.vFlowInsts.size() <= kMaxHeroFlows; ++frame) {
        Frame(hero);
        // The flow changes of the items taken while the hero's flows were walked.
        if (!hero.pendingItemCmds.empty()) {
            std::vector<cEdCommand> changes = std::move(hero.pendingItemCmds);
            hero.pendingItemCmds.clear();
            ApplyDeferredFlowChanges(hero, changes);
        }
        Frame(other);
        host.endRequest = 0;
    }

    hero.UnlinkAll();
    other.UnlinkAll();
    ResetCommandErrorBoxes();  // as a new stage does
    SetFlowRunner(previousRunner);
    ResetAppCloseRequest();
    return 0;
}
