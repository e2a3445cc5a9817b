#pragma once
// The character commands that change how a character looks: its graphic, its base animation
// set, an animation played over it, and its character effect.
class cCharaBase;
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
// "キャラエフェクトの実行".
int ExecCharaEffect(cCharaBase& chara, const cEdCommand& cmd);
