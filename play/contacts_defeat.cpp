// The defeat outcome every damage path shares, the hero's item pickup and the sweep of
// defeated and removed characters that follows a command's change of hit points.
#include "actors/chara_base.h"
#include "actors/flow_runner.h"
#include "actors/hero.h"
#include "actors/item_obj.h"
#include "data/stage/item.h"
#include "data/system/behaviour_switches.h"
#include "data/system/system_sounds.h"
#include "play/play_scene.h"

namespace {}  // namespace

int cPlayScene::ResolveDefeat(cCharaBase& chara) {
    if (chara.mv.nOperator == 0) return 2;
    if (chara.ch.bDying) return 0;
    return chara.Defeat() == 1 ? 1 : 0;
}

int cPlayScene::CheckItemPickup(cHero& hero) {
    for (size_t i = 0; i < m_items.Size(); ++i) {
        cItemObj* item = m_items.At(i);
        if (!item || !item->mv.bActive) continue;
        const uint8_t rule = item->def.nTakeRule;
        if (rule == TAKE_NEVER) continue;
        const int32_t id = item->mv.nObjId;
        const cDRect box{item->mv.dX, item->mv.dY, item->mv.dRight, item->mv.dBottom};
        if (!hero.extra.rect.Overlaps(box)) {
            if (rule == TAKE_ALWAYS) hero.ForgetContact(id);
            continue;
        }
        Flows().FireTrigger(hero, TRIG_HIT_ITEM);
        if (rule == TAKE_ALWAYS) {
            // Taken again only after the hero has left it.
            if (!hero.IsNewContact(id)) continue;
            hero.contacts.push_back(id);
        }
        const int r = TakeItemEffect(item, hero);
        if (rule == TAKE_ONCE) m_items.Remove(item);
        if (r != 0) return r;
    }
    return 0;
}

int cPlayScene::SweepDefeated() {
    if (cCharaBase* hero = Hero(); hero && hero->ch.nHp <= 0) {
        PlaySystemSound(SE_MISS);
        if (hero->Defeat() == 1) {
            EndStage();
            m_nState = PLAY_END;
        }
        return 1;
    }
    const bool keepListed = KeepDefeatedInLists();
    for (size_t i = 0; i < m_charas.Size(); ++i) {
        cCharaBase* chara = m_charas.At(i);
        if (!chara) continue;
        if (chara->ch.bVanish) {
            // Removed by a command: no defeat.
            m_charas.Remove(chara);
            continue;
        }
        if (chara->ch.nHp > 0) continue;
        const int r = HandleCharaDeath(*chara);
        if (keepListed) {
            if (r == 1) {
                m_charas.Remove(chara);
                return 1;
            }
            // It stays listed while its death effect plays.
            PlaySystemSound(SE_DEFEATED);
        } else {
            m_charas.Remove(chara);
        }
        if (r != 0) return 1;
    }
    return 0;
}
