// What the actors ask of the stage the play scene plays: the map cells, the stores' lookups,
// the tuning values, the score.
#include <algorithm>

#include "actors/chara.h"
#include "actors/hero.h"
#include "app/scene_kinds.h"
#include "data/stage/stage_loader.h"
#include "data/user/user_data.h"
#include "play/play_scene.h"

const cStageData& cPlayScene::Stage() {
    return LoadedStage();
}

const cMapCell* cPlayScene::CellAt(int index) {
    if (index < 0 || static_cast<size_t>(index) >= m_map.cells.size()) return nullptr;
    return &m_map.cells[static_cast<size_t>(index)];
}

const uint8_t* cPlayScene::CellBlockBytes(size_t& count) {
    // The hit kinds: empty (0) exactly where a cell has no block.
    static_assert(kCellEmpty == 0);
    count = m_map.hitKinds.size() == m_map.cells.size() ? m_map.hitKinds.size() : 0;
    return count != 0 ? m_map.hitKinds.data() : nullptr;
}

int cPlayScene::JudgedCellHit(int index, int side) {
    const cEdBlock& block = m_map.cells[static_cast<size_t>(index)].block;
    return block.GetHit(side, EvalBlockCond(block));
}

// Hit effects are drawn by the effect list, which comes with the draw pass; the contact that
// caused them has already happened. The pick-up pop-ups are in score_popup.cpp.
void cPlayScene::SpawnHitEffect(int effect, const cDRect& target, const cDRect& causer, int scale) {
    AddHitEffect(effect, target, causer, scale);
}

int32_t cPlayScene::StageScore() {
    return UserData.nStageScore;
}

void cPlayScene::SetStageScore(int32_t score) {
    UserData.nStageScore = std::clamp(score, 0, 999999);
}

cCharaBase* cPlayScene::Hero() {
    return m_heroes.At(0);
}

cCharaBase* cPlayScene::FindCharaByObjId(int32_t objId) {
    if (cCharaBase* hero = m_heroes.At(0); hero && hero->mv.nObjId == objId) return hero;
    return m_charas.FindById(objId);
}

int32_t cPlayScene::StepsPerFrame() {
    return std::max(LoadedStage().StepsPerFrame, 1);
}

bool PlayBlockCondition(const cEdBlock& block) {
    return pPlayScene ? pPlayScene->EvalBlockCond(block) : true;
}
