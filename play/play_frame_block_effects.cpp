// What the block under the hero's feet does to it once per logic step before it moves: jump
// springs, no-jump floors, speed floors and conveyors, and blocks that hand out an item.
#include "actors/hero.h"
#include "actors/item_obj.h"
#include "data/stage/item.h"
#include "data/stage/stage.h"
#include "data/stage/stage_loader.h"
#include "data/system/system_sounds.h"
#include "play/play_scene.h"

namespace {

enum BlockEffect : int {
    EFFECT_NONE = 0,      // なし
    EFFECT_JUMP = 1,      // ジャンプ X=高さ(hbl)
    EFFECT_NO_JUMP = 2,   // ジャンプ禁止
    EFFECT_SPEED = 3,     // 移動速度変更 X=％
    EFFECT_TO_LEFT = 4,   // 左移動 X=移動速度
    EFFECT_TO_RIGHT = 5,  // 右移動 X=移動速度
};

}  // namespace

int cPlayScene::ApplyHeroBlockEffect(cHero& hero) {
    if (hero.mv.bNoGravity) return 0;
    const double f = LoadedStage().StepsPerFrameReal;
    PlayHeroBlocks& b = m_heroBlocks;
    const int cell = hero.ch.nFootCell;
    int result = 0;
    if (cell >= 0 && b.nEffectSteps <= 0 && CellHit(cell, hero.mv.nSide) != 0) {
        const cEdBlock& block = CellAt(cell)->block;
        const int kind = block.nEffect;
        // The no-jump floor holds only while the hero stands on it, a spring only until it lands
        // on some other block.
        if (kind != EFFECT_NO_JUMP) hero.hs.bNoJump = 0;
        if (kind != EFFECT_JUMP) hero.hs.bSpringJump = 0;
        switch (kind) {
            case EFFECT_JUMP:
                PlaySystemSound(SE_JUMP_BLOCK);
                hero.mv.dVy = hero.JumpSpeedForHeight(block.nEffectValue & 0xff);
                hero.ch.bJumping = 1;
                hero.ch.bRiseDone = 1;
                hero.hs.bSpringJump = 1;
                if (block.nItemSource != 0) result = ApplyHeroItemBlock(hero);
                break;
            case EFFECT_NO_JUMP:
                hero.hs.bNoJump = 1;
                break;
            case EFFECT_SPEED:
            case EFFECT_TO_LEFT:
            case EFFECT_TO_RIGHT:
                b.nEffectSteps = LoadedStage().StepsPerFrame;
                b.nEffectKind = kind;
                b.nEffectValue = block.nEffectValue;
                break;
            default:
                break;
        }
    }
    if (b.nEffectSteps > 0) {
        switch (b.nEffectKind) {
            case EFFECT_SPEED:
                hero.mv.dVx *= b.nEffectValue * 0.01;
                break;
            case EFFECT_TO_LEFT:
                hero.mv.dVx -= b.nEffectValue * 0.1 / f;
                if (hero.mv.dImpulseX > 0) hero.mv.dImpulseX = 0;
                break;
            case EFFECT_TO_RIGHT:
                hero.mv.dVx += b.nEffectValue * 0.1 / f;
                if (hero.mv.dImpulseX < 0) hero.mv.dImpulseX = 0;
                break;
            default:
                break;
        }
        if (--b.nEffectSteps == 0) StickToGround(hero);
    }
    return result;
}

int cPlayScene::ApplyHeroItemBlock(cHero& hero) {
    if (hero.mv.bNoGravity) return 0;
    PlayHeroBlocks& b = m_heroBlocks;
    const int cell = hero.ch.nFootCell;
    bool applied = false;
    if (cell >= 0 && b.nItemCoolDown <= 0 && CellHit(cell, hero.mv.nSide) != 0) {
        const cEdBlock& block = CellAt(cell)->block;
        if (block.nItemSource != 0) {
            if (const cEdItem* def = GetPaletteItem(block.nItemSource, block.nItemIndex)) {
                cItemObj item;
                item.Init(-1, *def, 0);
                item.mv.bActive = 1;
                if (const int r = TakeItemEffect(&item, hero); r != 0) return r;
                applied = true;
                // One second before the same block gives again.
                b.nItemCoolDown = LoadedStage().StepsPerFrame * 60;
            }
        }
    }
    if (b.nItemCoolDown > 0) {
        if (hero.ch.bFalling) {
            b.nItemCoolDown = 0;
        } else {
            --b.nItemCoolDown;
            // Walking on to another item block gives its item at once.
            if (cell >= 0 && hero.ch.nLastFootCell != hero.hs.nLastFootCell && !applied) {
                b.nItemCoolDown = 0;
                StickToGround(hero);
            }
        }
    }
    return 0;
}
