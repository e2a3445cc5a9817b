#include "engine/exec_nothing.h"

int ExecNothing(cCharaBase&, cCmdInst&) {
    return 0;
}

int ExecItemNothing(cCharaBase&, cEdCommand&) {
    return 0;
}
