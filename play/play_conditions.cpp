// The play scene's conditions are the engine's: the scene only names them for its own users.
#include "engine/conditions.h"
#include "play/play_scene.h"

bool cPlayScene::EvalFlowCond(cFlowInst& flow, cCharaBase& chara) {
    return ::EvalFlowCond(flow, chara);
}

bool cPlayScene::EvalCondList(std::vector<cEdCond>& conds, int mode, cCharaBase* chara) {
    return ::EvalCondList(conds, mode, chara);
}

bool cPlayScene::EvalCond(cEdCond& cond, cCharaBase* chara) {
    return ::EvalCond(cond, chara);
}
