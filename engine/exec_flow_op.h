#pragma once
// "フローの操作": starts, stops, pauses, resumes, deletes or stops for good the flow running
// it, every other flow of its character, or the flows of one ID on itself or a target.
class cCharaBase;
struct cCmdInst;

// Parameters of the command.
enum FlowOpParam : int { FOP_OPERATION = 0, FOP_SCOPE = 1, FOP_FLOW_ID = 2, FOP_SUBJECT = 3 };
enum FlowOpScope : int { FOPSCOPE_THIS = 0, FOPSCOPE_OTHERS = 1, FOPSCOPE_BY_ID = 2 };

int ExecFlowOp(cCharaBase& chara, cCmdInst& cmd);
