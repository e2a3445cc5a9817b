// Flows from a file, set up on a character and stepped: any bytes must step 200 logic steps
// without a crash, however their loops, kinds, times and animations are set.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "actors/chara_base.h"
#include "base/close_request.h"
#include "data/behaviour/flow_set.h"
#include "data/record/data_file.h"
#include "engine/engine_flow_runner.h"
#include "engine/flow_ops.h"
#include "engine/flow_setup.h"
#include "engine/flow_step.h"
#include "tests/engine/test_engine_host.h"
#include "tests/fuzz/flow_fuzz_setup.h"

namespace {

constexpr int kSteps = 200;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PrepareFlowFuzzing();
    ReadContext options;
    cFlowSet set;
    const auto status = ReadDataBytes(data, size, "fuzz.flw4", options,
                                      [&](DataReader& in) { rec::ReadRecord(in, set); });
    if (!status.Ok()) return 0;

    TestEngineHost host;
    host.recordEvents = false;
    host.stepsPerFrame = static_cast<int32_t>(size % 4);  // 0 too: speed level 0 exists
    cCharaBase chara;
    chara.ch.nHp = 1;
    chara.mv.nOperator = static_cast<int32_t>(size % 2);
    chara.mv.nClone = static_cast<int16_t>(size % 7 - 3);
    chara.def.nFacing = static_cast<int8_t>(size % 3 == 0);
    SetupFlows(chara, set.flows, 0, -1);
    std::vector<cEdFlow> more = set.flows;
    SetupFlows(chara, more, 1, static_cast<int>(size % 5) - 1);

    for (int step = 0; step < kSteps; ++step) {
        for (size_t i = 0; i < chara.flow.vFlowInsts.size(); ++i) {
            cFlowInst& flow = chara.flow.vFlowInsts[i];
            if (!flow.bRunning) StartFlow(chara, flow);
            if ((step + i) % 37 == 5) PauseFlow(flow);
            if ((step + i) % 37 == 9) ResumeFlow(flow);
            if ((step + i) % 91 == 50) StopFlowForever(chara, flow);
            if ((step + i) % 53 == 20) {
                flow.bDelete = 1;
                chara.flow.bFlowDeletePending = 1;
            }
        }
        RunFlowPass(chara, step % 50 == 49);
        // The drawing advances the animation requests once a frame and drops those that end;
        // the rest stay, as on a stage.
        if ((step + 1) % std::max(host.stepsPerFrame, 1) == 0) chara.UpdateAnimes(false);
        if (step % 40 == 0) RunItemCommands(chara, set.commands);
    }
    RemoveFlowsById(chara, size > 0 ? data[0] % 28 : 0);
    ResetAppCloseRequest();
    return 0;
}
