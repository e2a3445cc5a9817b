#pragma once
// Trigger firing: a trigger starts every flow of its kind on a character that passes the
// gates, in this order: idle, not yet tested or started in this frame, its group free (for
// "常時"), the flow id filter, then its conditions and its key sequence. The fired flags live
// for one frame; the play frame clears them.
class cCharaBase;
struct cFlowInst;

// Fires trigger `kind` on `chara`. `causer` (may be null) becomes the target in the flow's
// causer slot for flows that ask for it (and stays only when the flow starts); `flowId` 1..26
// limits the start to flows of that id, 0 allows any.
void FireTriggerBy(cCharaBase& chara, int kind, cCharaBase* causer, int flowId);
void FireTrigger(cCharaBase& chara, int kind);
// Clears the per-frame tested and started flags of every flow and the started groups.
void ClearFlowFlags(cCharaBase& chara);
// The key sequence gate of a flow: a flow without key steps passes; a repeat flow passes while
// its sequence is recognised; any other passes once per entry of its sequence.
bool TestKeyTrigger(cCharaBase& chara, cFlowInst& flow);
