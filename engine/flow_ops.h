#pragma once
// Operations on a character's flow list: pause and resume, stop for good, removal of one flow
// or of every flow with an identity, replacing the instances, and relinking every instance to
// its definition after the definitions moved.
#include <vector>

#include "actors/flow_state.h"

class cCharaBase;

void PauseFlow(cFlowInst& flow);
void ResumeFlow(cFlowInst& flow);
// The flow is never stepped or started again; it keeps running (and its queued changes), and
// its group is released at the end of the owner's flow pass.
void StopFlowForever(cCharaBase& owner, cFlowInst& flow);

// Removes flow instance i with its definition and its animation requests.
void RemoveFlow(cCharaBase& chara, int i);
// Removes every flow of that identity (every flow for 0). The position of the first removed
// flow, -1 when none was removed, 0 for identity 0.
int RemoveFlowsById(cCharaBase& chara, int flowId);
// Replaces the instances by a copy of `insts` pointing into this character's definitions.
void SetFlowInsts(cCharaBase& chara, const std::vector<cFlowInst>& insts);
void RelinkFlows(cCharaBase& chara);

// The animation requests of a flow (by its serial): removed, paused (those still to play) or
// resumed.
void DropFlowAnimes(cCharaBase& chara, int serial);
void StopFlowAnimes(cCharaBase& chara, int serial);
void ResumeFlowAnimes(cCharaBase& chara, int serial);
