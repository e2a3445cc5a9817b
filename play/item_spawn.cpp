// Items of the stage: placed at set-up, summoned by formations; and the formations' other
// summons handed to the scene's own placement rules.
#include <climits>

#include "actors/item_obj.h"
#include "base/report_log.h"
#include "play/play_scene.h"

int32_t cPlayScene::CreateItem(const cEdItem& def, int column, int row) {
    const int32_t id = m_ids.nNextItem;
    cItemObj& item = m_items.Emplace(id, 0);
    item.Init(id, def, 0);
    item.PlaceAtTile(column, row, 1);
    if (!item.IsInStage(true)) {
        // Outside the stage: dropped, and its id goes to the next one.
        m_items.Remove(&item);
        return -1;
    }
    item.ClampX(CLAMP_MAP);
    item.ClampY(CLAMP_MAP);
    item.CalcScreenRect();
    ++m_ids.nNextItem;
    return id;
}

int32_t cPlayScene::SummonItem(const cEdItem& def, double x, double y, const cEdShot& rec) {
    const int32_t id = m_ids.nNextItem;
    cItemObj& item = m_items.Emplace(id, 0);
    item.Init(id, def, 0);
    PutHitBoxAt(item, x, y);
    if (!item.IsInStage(true)) {
        m_items.Remove(&item);
        return -1;
    }
    item.ClampX(CLAMP_MAP);
    item.ClampY(CLAMP_MAP);
    item.mv.nLifeLeft = SummonLifeSteps(rec);
    item.CalcScreenRect();
    ++m_ids.nNextItem;
    return id;
}

void cPlayScene::SpawnBlock(int32_t x, int32_t y, int /*facing*/, const cEdShot& rec,
                            const cEdBlock& def) {
    PlaceSummonedBlock(def, x, y, rec.nBlockSummonMode, rec.bClearOfHero != 0,
                       rec.bClearOfChars != 0);
}

void cPlayScene::SpawnChara(int32_t x, int32_t y, int facing, int side, const cEdShot& rec,
                            const cEdChara& def, cCharaBase* parent) {
    SummonCharas(def, x, y, facing, side, rec, parent);
}

void cPlayScene::SpawnItem(int32_t x, int32_t y, int /*facing*/, const cEdShot& rec,
                           const cEdItem& def) {
    SummonItem(def, x, y, rec);
}

void cPlayScene::ClearToggledCells() {
    m_map.toggledCells.clear();
}
