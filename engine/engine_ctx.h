#pragma once
// The character, flow and command the engine is running, passed explicitly and held by a
// scope object: whatever an executor does (firing triggers on another character, starting a
// flow elsewhere), the outer context is back when the scope ends. The play scene only mirrors
// it for code that reads its current-object slots.
class cCharaBase;
struct cFlowInst;
struct cCmdInst;

struct EngineCtx {
    cCharaBase* chara = nullptr;
    cFlowInst* flow = nullptr;
    cCmdInst* cmd = nullptr;
};

// The innermost context (all null outside the engine).
const EngineCtx& CurrentCtx();

class CtxScope {
public:
    explicit CtxScope(const EngineCtx& ctx);
    ~CtxScope();
    CtxScope(const CtxScope&) = delete;
    CtxScope& operator=(const CtxScope&) = delete;

private:
    EngineCtx m_outer;
};
