// One displayed frame of play: the input taken once, the play time and the time limit, then
// the stage's logic sub-steps, each running every object in its fixed order, then the draw.
// A stop in the middle (the stage ended, a miss) leaves the rest of the frame undone and the
// frame undrawn: the presenter shows the last finished picture again.
#include <algorithm>

#include "actors/attack.h"
#include "actors/chara.h"
#include "actors/hero.h"
#include "actors/item_obj.h"
#include "app/frame_timing.h"
#include "app/frame_trace.h"
#include "app/scene_kinds.h"
#include "app/scene_manager.h"
#include "base/close_request.h"
#include "base/worker_thread.h"
#include "data/stage/stage.h"
#include "data/stage/stage_loader.h"
#include "data/system/system_sounds.h"
#include "data/system/system_tables.h"
#include "engine/trigger.h"
#include "play/contacts_pass.h"
#include "play/play_frame_trace.h"
#include "play/play_scene.h"
#include "play/replay_save_key.h"

namespace {

constexpr int32_t kMaxPlayTime = 599999;
constexpr int32_t kMaxTimeLeft = 999;
constexpr int32_t kForever = 0x7fffffff;

// The program is closing: a crowded frame stops between two characters, so that the close
// never waits for the rest of it (the scene ends after this frame anyway).
bool ClosingMidFrame() {
    return PlaySceneQuitRequested() || cThread::QuitRequested();
}

void ClearScreenHolds(cCharaBase& chara) {
    chara.ch.bHoldScrX = 0;
    chara.ch.bHoldScrY = 0;
}

}  // namespace

int cPlayScene::StatePlay() {
    if (m_control.bQuit) {
        RequestAppClose();
        return 0;
    }
    if (CheckPauseKey()) {
        m_nStep = 0;
        m_nState = PLAY_PAUSE;
        return 0;
    }
    if (CheckReplaySaveKey()) return 0;
    ++m_timers.nFrameCounter;
    const bool playback = SceneManager.m_nTitleChoice == TITLE_REPLAY;
    if (!(playback ? TakePlaybackInput() : TakeLiveInput())) return 0;

    if (StepFrameLogic()) Draw(1, 0, 1, 1);
    return 0;
}

bool cPlayScene::StepFrameLogic() {
    StepPlayTime();
    cHero* hero = HeroObject();
    if (StepTimeLimit(-1) && hero && !hero->ch.bDying) {
        PlaySystemSound(SE_MISS);
        if (hero->Defeat() == 1) {
            EndStage();
            m_nState = PLAY_END;
            m_nStep = 0;
        }
        return false;
    }

    if (hero && !hero->ch.bDying) ClearFlowFlags(*hero);
    for (size_t i = 0; i < m_charas.Size(); ++i) {
        cCharaBase* chara = m_charas.At(i);
        if (chara && !chara->ch.bDying) ClearFlowFlags(*chara);
    }
    if (hero) ClearScreenHolds(*hero);
    for (size_t i = 0; i < m_charas.Size(); ++i)
        if (cCharaBase* chara = m_charas.At(i)) ClearScreenHolds(*chara);

    const int steps = LoadedStage().StepsPerFrame;
    for (int i = 1; i <= steps; ++i) {
        const bool goOn = RunSubStep(i);
        m_control.nSubStep = 0;
        m_heroes.Compact();
        m_charas.Compact();
        m_items.Compact();
        m_attacks.Compact();
        if (!goOn) return false;
    }
    return true;
}

void cPlayScene::StepPlayTime() {
    if (m_timers.nPlayTime >= kMaxPlayTime) return;
    ++m_timers.nPlayFrames;
    // The play time counts hundredths at 60 frames a second whatever the stage's own rate.
    m_timers.nPlayTime = static_cast<int32_t>(
        std::min<int64_t>(int64_t{m_timers.nPlayFrames} * 100 / 60, kMaxPlayTime));
}

int cPlayScene::StepTimeLimit(int delta) {
    if (m_timers.bNoTimeLimit || !CountEvery(1, 60)) return 0;
    m_timers.nTimeLeft += delta;
    if (m_timers.nTimeLeft > kMaxTimeLeft) m_timers.nTimeLeft = kMaxTimeLeft;
    if (m_timers.nTimeLeft <= 0) {
        m_timers.nTimeLeft = 0;
        return 1;
    }
    return 0;
}

bool cPlayScene::HandleCheck(int result) {
    if (result == 1) {
        EndStage();
        m_nState = PLAY_END;
        m_nStep = 0;
        return false;
    }
    if (result == 2) return HeroMiss(nullptr);
    return true;
}

bool cPlayScene::HeroMiss(const char* tag) {
    Miss(tag);
    return false;
}

bool cPlayScene::RunSubStep(int index) {
    m_control.nSubStep = index;
    ++m_control.nSubStepTotal;
    TraceSubStep(index);
    cHero* hero = HeroObject();
    const bool heroDying = !hero || hero->ch.bDying;

    ActivateCharas();

    // One pass over the characters: a summoned character's life runs out, then whoever is
    // left starts the step (its invincibility, its pushes, its saved place). Taking one out
    // only unlinks others, and the start of a step reads no links, so each character may be
    // taken out and started in turn; the items' lives are theirs alone.
    for (size_t i = 0; i < m_charas.Size(); ++i) {
        cCharaBase* chara = m_charas.At(i);
        if (!chara) continue;
        if (!heroDying && !chara->ch.bDying && chara->mv.nLifeLeft != kForever &&
            --chara->mv.nLifeLeft < 0) {
            RemoveChara(*chara);
            continue;
        }
        chara->TickInvincible();
        chara->ClearHitFlags();
        chara->SavePosition();
    }
    if (!heroDying) {
        for (size_t i = 0; i < m_items.Size(); ++i) {
            cItemObj* item = m_items.At(i);
            if (!item || item->mv.nLifeLeft == kForever) continue;
            if (--item->mv.nLifeLeft < 0) m_items.Remove(item);
        }
    }
    if (hero) {
        hero->TickInvincible();
        hero->ClearHitFlags();
        hero->SavePosition();
        hero->LatchState();
    }

    m_axisX.Step();
    m_axisY.Step();

    if (!heroDying) {
        for (size_t i = 0; i < m_charas.Size(); ++i)
            if (ClosingMidFrame() || !StepChara(i, true)) return false;
        if (!StepHero(*hero)) return false;
        for (size_t i = 0; i < m_charas.Size(); ++i)
            if (ClosingMidFrame() || !StepChara(i, false)) return false;
    }

    StepAttacks(index);
    if (index == 1 && !heroDying) DeleteOffScreen();

    if (!heroDying) {
        if (!HandleCheck(ApplyHeroItemBlock(*hero))) return false;
        if (!HandleCheck(CheckContacts())) return false;
        if (!HandleCheck(CheckItemPickup(*hero))) return false;
    }
    return true;
}

void cPlayScene::StepAttacks(int index) {
    // By index with the size read afresh: an attack may launch others as it moves. The
    // contact pass of this sub-step reads the boxes the step leaves.
    if (!m_contacts.work) m_contacts.work = std::make_shared<ContactWorkspace>();
    ::StepAttacks(m_attacks, index == 1, &m_contacts.work->attackBoxes, ContactGridFrame(Stage()));
}

void cPlayScene::DeleteOffScreen() {
    const auto& rules = LoadedStage().screenOut;
    for (size_t i = 0; i < m_charas.Size(); ++i) {
        cCharaBase* chara = m_charas.At(i);
        if (!chara || chara->ch.bDying || !chara->mv.bActive) continue;
        const bool solid = chara->def.bBlockChara != 0;
        const int rule = solid ? 1 : 0;
        if (!m_culling.flags[static_cast<size_t>(rule)]) continue;
        if (chara->IsOutOfArea(rules[static_cast<size_t>(rule)])) RemoveChara(*chara);
    }
    if (m_culling.flags[2]) {
        for (size_t i = 0; i < m_items.Size(); ++i) {
            cItemObj* item = m_items.At(i);
            if (item && item->IsOutOfArea(rules[2])) m_items.Remove(item);
        }
    }
}
