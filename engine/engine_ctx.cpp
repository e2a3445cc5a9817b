#include "engine/engine_ctx.h"

#include <utility>

namespace engine_ctx_detail {

namespace {

const EngineCtx kOutside;

}  // namespace

const EngineCtx* g_innermost = &kOutside;
EngineCtx* g_mirror = nullptr;

}  // namespace engine_ctx_detail

EngineCtx* SetEngineContextMirror(EngineCtx* mirror) {
    return std::exchange(engine_ctx_detail::g_mirror, mirror);
}
