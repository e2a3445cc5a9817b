#pragma once
// The character, flow and command the engine is running, passed explicitly and held by a
// scope object: whatever an executor does (firing triggers on another character, starting a
// flow elsewhere), the outer context is back when the scope ends. The play scene only mirrors
// it for code that reads its current-object slots.
//
// Scopes are opened several times per command and per logic step, so they are kept cheap:
// the innermost context is a pointer to the scope's own copy (nothing is copied back on exit)
// and every slot is stored on its own, never read back as a wider block right after the
// narrower stores that wrote it.
class cCharaBase;
struct cFlowInst;
struct cCmdInst;

struct EngineCtx {
    cCharaBase* chara = nullptr;
    cFlowInst* flow = nullptr;
    cCmdInst* cmd = nullptr;
};

namespace engine_ctx_detail {

// The innermost context (never null: an all-null context outside the engine).
extern const EngineCtx* g_innermost;
// The installed host's mirror of the context, or null.
extern EngineCtx* g_mirror;

inline void Mirror(cCharaBase* chara, cFlowInst* flow, cCmdInst* cmd) {
    if (EngineCtx* mirror = g_mirror) {
        mirror->chara = chara;
        mirror->flow = flow;
        mirror->cmd = cmd;
    }
}

}  // namespace engine_ctx_detail

// The innermost context (all null outside the engine).
inline const EngineCtx& CurrentCtx() {
    return *engine_ctx_detail::g_innermost;
}

// Sets where the context is mirrored from the next scope on (null: nowhere); returns the
// previous mirror.
EngineCtx* SetEngineContextMirror(EngineCtx* mirror);

class CtxScope {
public:
    explicit CtxScope(const EngineCtx& ctx)
        : m_ctx{ctx.chara, ctx.flow, ctx.cmd}, m_outer(engine_ctx_detail::g_innermost) {
        engine_ctx_detail::g_innermost = &m_ctx;
        engine_ctx_detail::Mirror(ctx.chara, ctx.flow, ctx.cmd);
    }
    ~CtxScope() {
        engine_ctx_detail::g_innermost = m_outer;
        engine_ctx_detail::Mirror(m_outer->chara, m_outer->flow, m_outer->cmd);
    }
    CtxScope(const CtxScope&) = delete;
    CtxScope& operator=(const CtxScope&) = delete;

private:
    const EngineCtx m_ctx;
    const EngineCtx* m_outer;
};
