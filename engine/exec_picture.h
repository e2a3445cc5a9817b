#pragma once
// "ピクチャーの表示": the play scene shows a picture of the picture database, replaces the
// picture with the same ID in its place (reusing its surface when the bitmap is the same), or
// removes one picture by ID or all of them; the command may then hold the game until the
// picture ends, and removes it afterwards.
#include <cstdint>

class cCharaBase;
struct cEdCommand;

// The command's parameters, for the executor and for the play scene that places the picture.
enum PictureParam : int {
    PIC_NUMBER = 0,
    PIC_POSITION = 1,
    PIC_BLOCK_X = 2,
    PIC_BLOCK_Y = 3,
    PIC_OFFSET_X = 4,
    PIC_OFFSET_Y = 5,
    PIC_LAYER = 6,
    PIC_SCALE = 7,
    PIC_TIME_MODE = 8,
    PIC_TIME = 9,
    PIC_WAIT = 10,
    PIC_POS_LOCK = 11,
    PIC_HAS_ID = 12,
    PIC_ID = 13,
    PIC_ONE_FRAME = 14,
};
enum PictureTimeMode : int {
    PICTIME_UNTIL_DECIDE = 0,     // "進行キーが押されるまで表示"
    PICTIME_UNTIL_STAGE_END = 1,  // "ステージ終了まで表示"
    PICTIME_FRAMES = 2,           // "時間で指定"
};

int ExecShowPicture(cCharaBase& chara, const cEdCommand& cmd);

// How long the command shows its picture and holds a waiting game: one frame when asked for,
// else 6 frames a tenth of a second. A negative time ends at the first frame; one too long
// for the frame counter stays for as long as it can count.
int32_t PictureFrames(const cEdCommand& cmd);
