// Links to the play frame's own operations, which its files define: what a character's death
// means for the stage, the stage's end, and the vertical block retest after a head push. These
// bodies give the contact and solid-character code something to link against on its own; the
// play frame's definitions replace this file.
#include "actors/chara_base.h"
#include "play/play_scene.h"

namespace {

constexpr int kSoundMiss = 8;
constexpr int kSoundStageEnd = 14;

}  // namespace

int cPlayScene::HandleCharaDeath(cCharaBase& chara) {
    const int r = ResolveDefeat(chara);
    if (r == 1) {
        EndStage();
        m_nState = PLAY_END;
    } else if (r == 2) {
        PlaySystemSound(kSoundMiss);
        if (cCharaBase* hero = Hero(); hero && hero->Defeat() == 1) {
            EndStage();
            m_nState = PLAY_END;
        }
    }
    return r;
}

void cPlayScene::EndStage() {
    PlaySystemSound(kSoundStageEnd);
}

int cPlayScene::TestBlocksYAgain(cCharaBase&) {
    return 0;
}
