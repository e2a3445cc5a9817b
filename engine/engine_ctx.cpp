#include "engine/engine_ctx.h"

#include "engine/engine_host.h"

namespace {

EngineCtx g_current;

}  // namespace

const EngineCtx& CurrentCtx() {
    return g_current;
}

CtxScope::CtxScope(const EngineCtx& ctx) : m_outer(g_current) {
    g_current = ctx;
    if (EngineCtx* mirror = EngineContextMirror()) *mirror = g_current;
}

CtxScope::~CtxScope() {
    g_current = m_outer;
    if (EngineCtx* mirror = EngineContextMirror()) *mirror = g_current;
}
