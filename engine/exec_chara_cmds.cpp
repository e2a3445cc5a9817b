#include "engine/exec_chara_cmds.h"

#include <cstdint>
#include <span>

#include "actors/chara_base.h"
#include "base/guarded_access.h"
#include "data/behaviour/flow_bounds.h"
#include "data/database/frame_tables.h"
#include "engine/engine_ctx.h"
#include "engine/flow_step.h"

int ExecChangeGraphic(cCharaBase& chara, const cEdCommand& cmd) {
    chara.def.nGraphicKind = static_cast<int8_t>(cmd.Param(CHG_GRAPHIC_SET));
    chara.def.nGraphic = static_cast<int16_t>(cmd.Param(CHG_GRAPHIC_NUMBER));
    chara.def.nPatternBase = static_cast<int16_t>(cmd.Param(CHG_GRAPHIC_SHIFT));
    chara.mv.nValue1 = chara.def.nGraphic;
    return 0;
}

int ExecChangeAnimeSet(cCharaBase& chara, const cEdCommand& cmd) {
    chara.SetAnimeSet(static_cast<int16_t>(cmd.Param(0)), 0);
    return 0;
}

int ExecAnime(cCharaBase& chara, const cEdCommand& cmd) {
    const cFlowInst* flow = CurrentCtx().flow;
    // Out of range: the guarded access reports it and plays animation 0.
    const FrameTable& table = cVector::At(AnimeFrameTables, cmd.Param(0));
    StartCommandAnime(chara, flow ? flow->nSerial : -1, table);
    return 0;
}

cAnimeReq* StartCommandAnime(cCharaBase& chara, int32_t serial,
                             std::span<const AnimeFrameRecord> frames) {
    cAnimeReq made;
    made.nFlowSerial = serial;
    made.player.SetPatternTable(std::span<const std::span<const AnimeFrameRecord>>(&frames, 1));
    made.player.SetPattern(0, 1);
    const auto hidden = [&](const cAnimeReq& r) {
        return !r.bTimed && !r.bPaused && r.nFlowSerial == serial &&
               r.player.SamePatterns(made.player);
    };
    FlowState& fs = chara.flow;
    // A command running step after step, or many copies of it in one step, meet their own
    // request first: a flow of a million such commands holds one request, not one a step each.
    if (!fs.animeReqs.empty() && hidden(fs.animeReqs.front())) {
        cAnimeReq& front = fs.animeReqs.front();
        // The same patterns: it holds what the request it takes the place of held.
        if (!AskToGrow(fs, state::HeapBytes(made) - state::HeapBytes(front))) return nullptr;
        front = std::move(made);
        return &front;
    }
    if (fs.animeReqs.remove_if(hidden) > 0) Recount(fs);
    // An animation that finds no room under the stage's flow bound does not play.
    if (!AskAnimeRoom(fs, made)) return nullptr;
    fs.animeReqs.push_front(std::move(made));
    return &fs.animeReqs.front();
}

int ExecCharaEffect(cCharaBase& chara, const cEdCommand& cmd) {
    chara.effect.Start(static_cast<int16_t>(cmd.Param(CEFF_NUMBER)), cmd.Param(CEFF_MODE),
                       cmd.Param(CEFF_LOOP));
    return 0;
}
