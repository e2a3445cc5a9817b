#include "engine/engine_ctx.h"

namespace engine_ctx_detail {

namespace {

const EngineCtx kOutside;

}  // namespace

const EngineCtx* g_innermost = &kOutside;
EngineCtx* g_mirror = nullptr;

}  // namespace engine_ctx_detail

void SetEngineContextMirror(EngineCtx* mirror) {
    engine_ctx_detail::g_mirror = mirror;
}
