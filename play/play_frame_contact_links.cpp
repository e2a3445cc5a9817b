// Stand-ins that let the frame link until the contact pass and the solid characters are
// merged from their own files; delete this file then. Only the defeat rule is whole here,
// because every death path of the frame goes through it.
#include "actors/chara_base.h"
#include "play/play_scene.h"

int cPlayScene::CheckContacts() {
    return 0;
}

int cPlayScene::ResolveDefeat(cCharaBase& chara) {
    if (chara.mv.nOperator == 0) return 2;
    if (chara.ch.bDying) return 0;
    return chara.Defeat();
}

int cPlayScene::CheckItemPickup(cHero&) {
    return 0;
}

int cPlayScene::SweepDefeated() {
    return 0;
}

int cPlayScene::ResolveContacts(cCharaBase&) {
    return 0;
}

void cPlayScene::CarryRider(cCharaBase&) {}
