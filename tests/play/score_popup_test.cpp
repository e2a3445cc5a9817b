// The pick-up pop-up: an item that shows itself on pick-up leaves its icon rising over the hero
// for 30 frames in the message list; one that does not leaves nothing.
#include <gtest/gtest.h>

#include "actors/hero.h"
#include "actors/item_obj.h"
#include "app/requests.h"
#include "data/stage/stage_loader.h"
#include "data/system/system_data.h"
#include "data/user/user_data.h"
#include "play/blank_stage_test.h"
#include "play/message_list.h"
#include "play/play_scene.h"

namespace {

class ScorePopup : public BlankStageTest {
protected:
    void SetUp() override {
        BlankStageTest::SetUp();
        cStageData& s = BlankStage(20, 15);
        cEdChara hero;
        hero.nCellX = 2;
        hero.nCellY = 5;
        hero.nOperator = 0;
        hero.nGraphic = 1;
        s.charas = {hero};
        cEdItem item;
        item.nCellX = 8;
        item.nCellY = 5;
        item.nGraphicKind = 2;
        item.nGraphic = 17;
        item.nPatternBase = 3;
        s.items = {item};
        UseStage();
    }
};

TEST_F(ScorePopup, ATakenItemShowingItselfRisesOverTheHeroForThirtyFrames) {
    for (const int shows : {1, 0}) {
        cPlayScene scene;
        ASSERT_TRUE(scene.SetStage(0, 1));
        cCharaBase* hero = scene.Hero();
        ASSERT_NE(dynamic_cast<cHero*>(hero), nullptr);
        cItemObj* item = scene.Items().At(0);
        ASSERT_NE(item, nullptr);
        item->def.bPickupShow = static_cast<uint8_t>(shows);
        const size_t before = scene.Messages().list.size();
        scene.TakeItemEffect(item, *hero);
        ASSERT_EQ(scene.Messages().list.size(), before + shows) << "pick-up display " << shows;
        if (!shows) continue;
        const MessageSpec& spec = scene.Messages().list.back().Spec();
        EXPECT_EQ(spec.nKind, MSG_OBJECT_ICON);
        EXPECT_EQ(spec.nIconKind, 2);
        EXPECT_EQ(spec.nIconIndex, 17);
        EXPECT_EQ(spec.nIconPalette, 3);
        EXPECT_EQ(spec.nFollowObjId, hero->mv.nObjId);
        EXPECT_EQ(spec.nPosMode, 4) << "above the hero";
        // A frozen frame (a modal loop over the stage) does not count; 30 drawn frames do.
        scene.UpdateMessages(nullptr, 1);
        for (int frame = 0; frame < 30; ++frame) scene.UpdateMessages(nullptr, 0);
        EXPECT_EQ(scene.Messages().list.size(), before + 1) << "still up after 30 frames";
        scene.UpdateMessages(nullptr, 0);
        EXPECT_EQ(scene.Messages().list.size(), before) << "gone at the 31st";
    }
}

}  // namespace
