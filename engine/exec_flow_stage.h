#pragma once
// Executors of the flow, stage and sound commands.
class cCharaBase;
struct cCmdInst;
struct cEdCommand;

// "アレンジ": queues a copy of its five parameters on the flow running it (no flow, no
// change); the change reaches the next command of that flow that starts.
int ExecArrange(cCharaBase& chara, cCmdInst& cmd);
// The item "アレンジ": queues on the taker's item queue, which the taker's next item command
// uses.
int ExecItemArrange(cCharaBase& taker, cEdCommand& cmd);
