#pragma once
// "ステータスの操作2": switches a flag of the character, a target or the system (vanish,
// transparent, fixed facing, flying, invincible, size, auto-scroll sync; for the system the
// two auto-scroll axes).
class cCharaBase;
struct cEdCommand;

enum StatusOp2Param : int {
    SOP2_SUBJECT = 0,
    SOP2_OPERATION = 1,
    SOP2_VALUE = 2,
    SOP2_SAVE_POSITION = 3,
    SOP2_FLAG_CHANGE = 4
};
inline constexpr int kSop2SubjectSystem = 5;
enum StatusOp2Kind : int {
    SOP2_VANISH = 0,            // "消滅" (system: horizontal auto-scroll)
    SOP2_TRANSPARENT = 1,       // "透明" (system: vertical auto-scroll)
    SOP2_FIXED_FACING = 2,      // "向き固定"
    SOP2_FLYING = 3,            // "飛行"
    SOP2_INVINCIBLE = 4,        // "無敵"
    SOP2_SIZE = 5,              // "巨大化"
    SOP2_AUTO_SCROLL_SYNC = 6,  // "オートスクロールとシンクロ"
};
// A size change moves the character's feet and sides at once, so the squeeze checks give it
// the same two logic steps of grace (the move-restore wait timer) as a movement-type change.
inline constexpr int kResizeGraceSteps = 2;

int ExecStatusOp2(cCharaBase& chara, const cEdCommand& cmd);
