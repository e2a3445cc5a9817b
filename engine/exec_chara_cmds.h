#pragma once
// The character commands that change how a character looks: its graphic, its base animation
// set, an animation played over it, and its character effect.
#include <cstdint>
#include <span>

#include "base/anime_frame_record.h"

class cCharaBase;
struct cAnimeReq;
struct cEdCommand;

enum ChangeGraphicParam : int {
    CHG_GRAPHIC_SET = 0,
    CHG_GRAPHIC_NUMBER = 1,
    CHG_GRAPHIC_SHIFT = 2
};
enum CharaEffectParam : int { CEFF_NUMBER = 0, CEFF_MODE = 1, CEFF_LOOP = 2 };

// "グラフィックの変更": graphic set, number and pattern shift of the character's definition.
int ExecChangeGraphic(cCharaBase& chara, const cEdCommand& cmd);
// "基本アニメセットの変更".
int ExecChangeAnimeSet(cCharaBase& chara, const cEdCommand& cmd);
// "アニメの実行": animation parameter 0 over the character, first in its request queue, tagged
// with the serial of the flow running it (-1 from an item) so that removing that flow drops it.
int ExecAnime(cCharaBase& chara, const cEdCommand& cmd);
// The request "アニメの実行" makes at every step it runs: untimed, of flow `serial`, playing
// `frames` from their start, first in the queue. The untimed requests of that flow playing the
// same frames that are not paused go: the new one is before them (the first untimed request
// is the one shown), lasts as long, and pauses, resumes and goes with them, so none of them
// would show again. Null when the stage's flow bound has no room for it.
cAnimeReq* StartCommandAnime(cCharaBase& chara, int32_t serial,
                             std::span<const AnimeFrameRecord> frames);
// "キャラエフェクトの実行".
int ExecCharaEffect(cCharaBase& chara, const cEdCommand& cmd);
