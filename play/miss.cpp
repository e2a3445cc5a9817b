// A miss of the hero, the death of a character, an item's effect on its taker and the core of
// a stage's end. The tally, the next stage and the screens that follow are the stage flow's.
#include "actors/chara.h"
#include "actors/flow_runner.h"
#include "actors/hero.h"
#include "actors/item_obj.h"
#include "app/frame_trace.h"
#include "base/report_log.h"
#include "data/system/system_sounds.h"
#include "play/contacts_pass.h"
#include "play/play_frame_trace.h"
#include "play/play_scene.h"

namespace {}  // namespace

void cPlayScene::Miss(const char* tag) {
    if (tag) {
        WriteGameLog(tag);
        TraceMiss(tag);
    }
    PlaySystemSound(SE_MISS);
    cHero* hero = HeroObject();
    if (hero && hero->Defeat() == 1) {
        EndStage();
        m_nState = PLAY_END;
        m_nStep = 0;
    }
}

void cPlayScene::RemoveChara(cCharaBase& chara) {
    // The store unlinks the character and takes it out of its side list and the list at once.
    m_charas.Remove(&chara);
}

int cPlayScene::HandleCharaDeath(cCharaBase& chara) {
    const int r = ResolveDefeat(chara);
    if (r == 1) {
        EndStage();
        m_nState = PLAY_END;
        m_nStep = 0;
    } else if (r == 2) {
        PlaySystemSound(SE_MISS);
        cHero* hero = HeroObject();
        if (hero && hero->Defeat() == 1) {
            EndStage();
            m_nState = PLAY_END;
            m_nStep = 0;
        }
    }
    return r;
}

int cPlayScene::TakeItemEffect(cItemObj* item, cCharaBase& taker) {
    // An item's commands act on the stage: the attack step's boxes no longer describe it.
    if (m_contacts.work) m_contacts.work->attackBoxes.Invalidate();
    if (!item || item->def.nTakeRule == TAKE_NEVER || !item->mv.bActive) return 0;
    if (item->def.bPickupShow != 0) {
        const cEdItem& def = item->def;
        if (auto* hero = dynamic_cast<cHero*>(&taker))
            hero->SpawnTextPopup(def.nGraphicKind, def.nGraphic, def.nPatternBase);
        else
            SpawnTextPopup(taker, def.nGraphicKind, def.nGraphic, def.nPatternBase);
    }
    if (item->def.nSound != 0) PlayUserSound(item->def.nSound);
    // The item's own list, loops expanded, and its own records: a change arrangement makes
    // stays with the item for its next taking. The commands may remove the item they came
    // with; the runner holds the list, and a store frees a removed item only at a safe point
    // after the step.
    return Flows().RunItemList(taker, item->def.commands, item->cmdEdits);
}
