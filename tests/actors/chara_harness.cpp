#include "chara_harness.h"

#include <cstdio>

#include "app/input.h"
#include "data/behaviour/command_kinds.h"
#include "data/behaviour/trigger_kinds.h"

int JumpFlows::RunFlowPass(cCharaBase& chara, int dying) {
    FlowState& fs = chara.flow;
    // By index with the count read afresh: a command may add or remove flows.
    for (size_t i = 0; i < fs.vFlowInsts.size(); ++i) {
        cFlowInst& f = fs.vFlowInsts[i];
        if (!f.bRunning || !f.FindLive(f.nCur)) continue;
        if (dying && (!f.pFlow || f.pFlow->nTrigger != TRIG_DIED)) continue;
        ran.push_back({static_cast<int>(i), dying});
        cCmdInst& cmd = *f.FindLive(f.nCur);
        if (cmd.pCmd && cmd.pCmd->nKind == CCMD_JUMP) {
            chara.ch.bHoldScrX = chara.ch.bHoldScrY = 0;
            chara.JumpStep(&cmd);
            ++cmd.nCount;
        }
        if (cmd.nRest > 0) --cmd.nRest;
        if (cmd.nRest <= 0) f.bRunning = 0;
    }
    return passResult;
}

void JumpFlows::ApplyDeferredFlowChanges(cCharaBase& hero, std::vector<cEdCommand>& changes) {
    if (onDeferredFlowChanges) onDeferredFlowChanges(hero, changes);
}

cCmdInst& GiveJumpFlow(cCharaBase& c, int hbl, int mode, int keyButton, int trigger) {
    FlowState& fs = c.flow;
    cEdFlow def;
    def.nTrigger = static_cast<uint8_t>(trigger);
    if (keyButton >= 0) {
        cEdKeyStep step;
        step.keyStates[static_cast<size_t>(10 + keyButton)] = 1;
        def.keySteps.push_back(step);
    }
    cEdCommand cmd;
    cmd.nKind = CCMD_JUMP;
    cmd.params = {mode, 0, hbl, 0, 0};
    cmd.nSound = 5;
    cmd.bSoundRestricted = 0;
    def.commands.push_back(cmd);
    fs.vFlowInsts.assign(1, cFlowInst{});
    cFlowInst& inst = fs.vFlowInsts[0];
    inst.source = std::vector<cEdFlow>{def};
    inst.pFlow = &inst.source[0];
    inst.bRunning = 1;
    inst.vLive.assign(1, cCmdInst{});
    cCmdInst& ci = inst.vLive[0];
    ci.pCmd = &inst.pFlow->commands[0];
    const int32_t f = World().Stage().StepsPerFrame;
    ci.dSpeed = c.JumpSpeedForHeight(hbl);
    ci.nTime = c.JumpDuration(hbl) * f * 6;
    ci.nRest = ci.nTime;
    return ci;
}

void SetButton(FakeWorld& world, int channel, bool pressed) {
    cKeyEventRun& run = world.pad.m_aButtonEvents[static_cast<size_t>(channel)][0];
    run.bPressed = pressed ? 1 : 0;
    run.nCount = 1;
}

void SetHitSizes(FakeWorld& world, int w, int h) {
    world.stage.geometry[0] = w;  // hero, gravity
    world.stage.geometry[1] = h;
    world.stage.geometry[24] = w;  // characters, gravity
    world.stage.geometry[25] = h;
}
