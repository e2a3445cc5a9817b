#pragma once
// "消滅": characters and shots of a side vanish, on screen or everywhere, or the executing
// character's summons down the summon hierarchy with or without their shots. Vanishing a
// computer-operated character flags it for removal by its own update; a player-operated one
// (the hero) loses all its HP and dies the ordinary way. A shot leaves the stage at once.
class cCharaBase;
struct cEdCommand;

enum VanishParam : int { VAN_WHAT = 0, VAN_SIDE = 1, VAN_RANGE = 2 };
enum VanishWhat : int {
    VAN_CHARAS = 0,                  // "キャラ"
    VAN_SHOTS = 1,                   // "ショット"
    VAN_CHILDREN = 2,                // "子以下のキャラ"
    VAN_OWN_SHOTS = 3,               // "子のショット": the shots are the character's children
    VAN_CHILDREN_AND_ALL_SHOTS = 4,  // "子以下のキャラと子以下のショット"
    VAN_CHILDREN_AND_THEIR_SHOTS = 5,  // "子以下のキャラと孫以下のショット"
};

int ExecVanish(cCharaBase& chara, const cEdCommand& cmd);

// One character vanishes on behalf of `executing`.
void VanishChara(cCharaBase& executing, cCharaBase& target);
// The shots `owner` fired.
void VanishShotsOf(cCharaBase& owner);
// The summoned descendants of `chara` that have appeared, depth first (a child's own children
// before the child), each child's shots first when `withShots`.
void VanishDescendants(cCharaBase& executing, cCharaBase& chara, bool withShots);
void VanishChildren(cCharaBase& chara);
void VanishOwnShots(cCharaBase& chara);
void VanishChildrenAndAllShots(cCharaBase& chara);
void VanishChildrenAndTheirShots(cCharaBase& chara);
