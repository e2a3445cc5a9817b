#include "engine/exec_chara_cmds.h"

#include <cstdint>
#include <span>

#include "actors/chara_base.h"
#include "base/guarded_access.h"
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
    // An animation that finds no room under the stage's flow bound does not play.
    if (!AskAnimeRoom(chara.flow)) return 0;
    chara.flow.animeReqs.emplace_front();
    chara.flow.held.Hold(chara.flow.ListBytes());
    cAnimeReq& req = chara.flow.animeReqs.front();
    req.nFlowSerial = flow ? flow->nSerial : -1;
    const std::span<const AnimeFrameRecord> row(table);
    req.player.SetPatternTable(std::span<const std::span<const AnimeFrameRecord>>(&row, 1));
    req.player.SetPattern(0, 1);
    return 0;
}

int ExecCharaEffect(cCharaBase& chara, const cEdCommand& cmd) {
    chara.effect.Start(static_cast<int16_t>(cmd.Param(CEFF_NUMBER)), cmd.Param(CEFF_MODE),
                       cmd.Param(CEFF_LOOP));
    return 0;
}
