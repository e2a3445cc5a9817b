#pragma once
// The scene's show commands: effect animations at a position ("エフェクトの実行"), screen
// effects, the screen tint and the backgrounds. An effect may hold the game until it has
// played.
#include <cstdint>

class cCharaBase;
struct cEdCommand;

enum EffectParam : int {
    EFF_NUMBER = 0,
    EFF_POSITION = 1,
    EFF_BLOCK_X = 2,
    EFF_BLOCK_Y = 3,
    EFF_OFFSET_X = 4,
    EFF_OFFSET_Y = 5,
    EFF_SCALE = 6,
    EFF_WAIT = 7,
};
// Where an effect or a picture is shown.
enum ShowPosition : int {
    SHOWPOS_SCREEN_CENTRE = 0,  // "画面中央に表示"
    SHOWPOS_CHARA = 1,          // "キャラの中心に表示"
    SHOWPOS_HERO = 2,           // "主人公の中心に表示"
    SHOWPOS_SCREEN = 3,         // "画面座標で指定"
    SHOWPOS_STAGE = 4,          // "ステージ座標で指定"
};
enum BackgroundOp : int { BGOP_SHOW = 0, BGOP_HIDE = 1, BGOP_TOGGLE = 2 };

// A size scaled by a percentage, rounded half away from zero (50 % of 33 dots is 17).
int32_t ScaleDots(int32_t dots, int32_t percent);

struct EffectPlace {
    int32_t x = 0;
    int32_t y = 0;
};
// The top-left corner in map dots of an effect `width` x `height` shown by position `mode`
// with block coordinates and dot offsets; the centre modes take the screen box of `chara` or
// of the hero.
EffectPlace EffectPosition(cCharaBase& chara, int mode, int32_t blockX, int32_t blockY,
                           int32_t offsetX, int32_t offsetY, int32_t width, int32_t height);

int ExecEffect(cCharaBase& chara, const cEdCommand& cmd);
int ExecScreenEffect(cCharaBase& chara, const cEdCommand& cmd);
int ExecScreenColor(cCharaBase& chara, const cEdCommand& cmd);
int ExecBackground(cCharaBase& chara, const cEdCommand& cmd);
