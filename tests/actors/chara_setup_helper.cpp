#include "chara_setup_helper.h"

void SetUpChara(TestChara& c, int op, int moveType, int w, int h, double x, double y) {
    MoverInit in;
    in.id = 1;
    in.op = op;
    in.side = op == 0 ? 0 : 1;
    in.insetX = 16 - w / 2;
    in.insetY = 32 - h;
    in.hitW = w;
    in.hitH = h;
    in.cellW = 32;
    in.cellH = 32;
    in.moveType = moveType;
    c.def.nOperator = static_cast<uint8_t>(op);
    c.def.nFlight = static_cast<uint8_t>(moveType);
    c.ResetForStage(nullptr, x, y, 0);
    c.Init(in);
    c.mv.dX = x;
    c.mv.dY = y;
    c.ClampX(CLAMP_MAP);
    c.ClampY(CLAMP_MAP);
}
