// The start of a logic sub-step for the characters: a summoned character's life runs out
// (not while the hero or the character itself is dying) and it leaves at once; every other
// character, dying or not, has its invincibility counted down and its place saved,
// whatever happens to the characters around it.
#include "actors/chara.h"
#include "play_frame_fixture.h"

namespace {

class PlaySubStepStart : public PlayFrameTest {};

TEST_F(PlaySubStepStart, LivesRunOutAndTheOthersStartTheStep) {
    constexpr int32_t kForever = 0x7fffffff;
    struct Case {
        const char* name;
        bool heroDying;
        bool dying;
        int32_t life;
        bool gone;
        int32_t lifeAfter;
    };
    const Case cases[] = {
        {"life runs out", false, false, 0, true, 0},
        {"life runs on", false, false, 2, false, 1},
        {"lives for ever", false, false, kForever, false, kForever},
        {"hero dying: lives stand still", true, false, 0, false, 0},
        {"itself dying: its life stands still", false, true, 0, false, 0},
    };
    for (const Case& c : cases) {
        LoadedStage().charas = {Placement(2, 5, 0), Placement(6, 5, 1), Placement(9, 5, 1),
                                Placement(12, 5, 1)};
        cPlayScene scene;
        Start(scene);
        ASSERT_EQ(scene.Charas().Size(), 3u) << c.name;
        if (c.heroDying) scene.HeroObject()->ch.bDying = 1;
        // The middle one's life is the case's; its neighbours on both sides live on.
        for (size_t i = 0; i < 3; ++i) {
            cCharaBase& k = *scene.Charas().At(i);
            k.ch.nInvincible = 5;
            k.mv.dX += 1;  // away from the place saved at set-up
        }
        cCharaBase& subject = *scene.Charas().At(1);
        subject.mv.nLifeLeft = c.life;
        if (c.dying) subject.ch.bDying = 1;
        std::vector<double> startX;
        std::vector<int32_t> ids;
        for (size_t i = 0; i < 3; ++i) {
            startX.push_back(scene.Charas().At(i)->mv.dX);
            ids.push_back(scene.Charas().At(i)->mv.nObjId);
        }

        scene.StepFrameLogic();  // one sub-step: the stage runs at 1 step a frame

        EXPECT_EQ(scene.Charas().FindById(ids[1]) == nullptr, c.gone) << c.name;
        for (size_t i = 0; i < 3; ++i) {
            const cCharaBase* k = scene.Charas().FindById(ids[i]);
            if (!k) continue;
            EXPECT_EQ(k->ch.nInvincible, 4) << c.name << ", chara " << i;
            EXPECT_EQ(k->ch.dSavedX, startX[i]) << c.name << ", chara " << i;
            if (i == 1) {
                EXPECT_EQ(k->mv.nLifeLeft, c.lifeAfter) << c.name;
            }
        }
    }
}

}  // namespace
