// The end of a stage: the tally with its extra lives, the ranking values and the ranks they
// reach, and, once the end screen finishes, the result kept in the progress record and the
// scene that follows (the next stage of a series, the world map, the challenge select or the
// title).
#include "actors/hero.h"
#include "app/app_globals.h"
#include "app/frame_rest.h"
#include "app/frame_trace.h"
#include "app/scene_kinds.h"
#include "app/scene_manager.h"
#include "base/close_request.h"
#include "base/guarded_access.h"
#include "base/report_log.h"
#include "base/worker_thread.h"
#include "data/stage/replay.h"
#include "data/stage/stage_loader.h"
#include "data/system/behaviour_switches.h"
#include "data/system/system_data.h"
#include "data/system/system_sounds.h"
#include "data/system/system_tables.h"
#include "data/user/ranking_set.h"
#include "data/user/save_slots.h"
#include "data/user/user_data.h"
#include "data/worldmap/world_map.h"
#include "play/message_list.h"
#include "play/next_stage.h"
#include "play/play_scene.h"
#include "play/ranking_panel.h"
#include "play/stage_flags.h"
#include "play/stage_start.h"
#include "play/tally.h"

namespace {

constexpr int32_t kExtraLifeFrames = 30;
constexpr int kAboveSelf = 1;  // message position: above the object it follows

}  // namespace

NextStageSource cPlayScene::NextStageOf() const {
    NextStageSource source;
    source.bSeries = UserData.bMultiPart;
    source.baseName = UserData.strStageName;
    source.nextFileName = m_strNextStageFile;
    return source;
}

void cPlayScene::EndStage() {
    PlaySystemSound(SE_STAGE_END);
    TraceEvent("stageEnd");
    TallyStage();

    PlayRanking& r = Ranking();
    r.bRegistered = 0;
    r.bNewRecord = 0;
    std::fill(std::begin(r.positions), std::end(r.positions), -1);
    // A series ranks its whole run, so only its last stage has values to rank.
    const bool ranked = bDirectStage || (SceneManager.m_bRanking &&
                                         IsLastStage(NextStageOf(), m_control.nNextStage));
    if (!ranked) return;
    r.values[0] = UserData.nTotalScore;
    r.values[1] = UserData.nTotalTimeLeft;
    r.values[2] = UserData.nTotalClearTime;
    r.values[3] = UserData.nTotalHPLeft;
    r.values[4] = UserData.nTotalSPLeft;
    if (bFromTool.load()) return;
    const cStageData& stage = LoadedStage();
    const int32_t type = SceneManager.m_nGameType;
    const cRankRule* rule = type >= 0 && static_cast<size_t>(type) < SystemData.RankRules.size()
                                ? &SystemData.RankRules[static_cast<size_t>(type)]
                                : nullptr;
    for (size_t i = 0; i < static_cast<size_t>(RANK_GENRE_COUNT); ++i) {
        const bool typeOn = rule && i < rule->Genres.size() && rule->Genres[i] != 0;
        const bool stageOn = i < stage.genres.size() && stage.genres[i] != 0;
        if (!typeOn || !stageOn || i >= RankingSet.Tables.size()) continue;
        r.positions[i] = RankingSet.Tables[i].FindInsertPos(r.values[i]);
        if (r.positions[i] != -1) r.bNewRecord = 1;
    }
}

void cPlayScene::TallyStage() {
    cHero* hero = HeroObject();
    StageTally tally;
    tally.nScore = UserData.nStageScore;
    if (!m_timers.bNoTimeLimit) tally.timeLeft = m_timers.nTimeLeft;
    tally.nPlayTime = m_timers.nPlayTime;
    tally.nHeroHp = hero ? hero->ch.nHp : 0;
    tally.nHeroSp = hero ? hero->ch.nSp : 0;
    const int32_t before = UserData.nTotalScore;
    AddStageTally(UserData, tally);

    if (UserData.nLives >= kUnlimitedLivesValue || SystemData.bExtraLife == 0) return;
    const int32_t lives =
        ExtraLivesEarned(before, UserData.nTotalScore, SystemData.nExtraLifeScore);
    for (int32_t i = 0; i < lives; ++i) {
        UserData.nLives = LivesAfterExtraLife(UserData.nLives);
        PlaySystemSound(SE_EXTRA_LIFE);
        TraceEvent("extraLife", {{"lives", UserData.nLives}});
        ShowExtraLifeNotice();
        if (m_control.bQuit != 0 || PlaySceneQuitRequested()) {
            RequestAppClose();
            return;
        }
        while (RestWhileInactive()) {
        }
        if (cThread::QuitRequested()) return;
    }
}

void cPlayScene::ShowExtraLifeNotice() {
    MessageSpec spec;
    spec.nKind = MSG_FIXED_ICON;
    spec.nPosMode = kAboveSelf;
    spec.nTimeMode = MSGTIME_FRAMES;
    spec.nFrames = kExtraLifeFrames;
    spec.bWait = 1;
    if (cCharaBase* hero = Hero()) spec.nFollowObjId = hero->mv.nObjId;
    PlayMessages& messages = Messages();
    cMessage* notice = &messages.list.emplace_back();
    notice->Init(spec, MessageCtx(), messages.surfaces);
    m_showTime.Set(kShowTimeExtraLife, 0, kExtraLifeFrames, 0);
    WaitLoop();
    messages.Remove(notice);
}

bool cPlayScene::GoOnToNextStage() {
    if (UserData.bMultiPart == 0 || m_control.nNextStage == 0) return false;
    UserData.nStageNumber = m_control.nNextStage;
    std::string path;
    if (!MakeNextStagePath(path, NextStageOf(), m_control.nNextStage)) return false;
    if (!LoadNextStageFile(path)) return false;
    ReplayBuffer(0).Reset();
    ReplayBuffer(1).Reset();
    return true;
}

void cPlayScene::StoreHeroesForNextStage() {
    for (size_t i = 0; i < m_heroes.Size(); ++i) {
        const cCharaBase* hero = m_heroes.At(i);
        if (!hero) continue;
        UserData.StoreHeroStatus(static_cast<int>(i), hero->def, hero->ch.nHp, hero->ch.nSp,
                                 hero->effect.nEffect, hero->effect.nMode, hero->effect.bLoop,
                                 m_timers.nTimeLeft, UserData.nLives, UserData.nStageBgm);
    }
}

int cPlayScene::FinishStage() {
    if (StoreHeroStatus(LoadedStage())) StoreHeroesForNextStage();
    const int32_t previous = UserData.nStageNumber;
    switch (SceneManager.m_nTitleChoice) {
        case TITLE_NEWGAME:
        case TITLE_CONTINUE: {
            if (GoOnToNextStage()) return SCENE_PLAY;
            cVector::At(UserData.ClearFlags, UserData.nStageIndex) = 1;
            UserData.RecordStageResult(UserData.strStageName, UserData.strRankName,
                                       UserData.nSuffixOn, UserData.nSuffixA, UserData.nSuffixB,
                                       UserData.nTotalScore);
            const cWorldMapStage* entry = WorldMapEntryAt(WorldMap, UserData.nMapEntry);
            const int32_t action = entry ? entry->nAfterClear : WMCLEAR_NONE;
            // The title puts its cursor on the title choice itself when it opens.
            if (action == WMCLEAR_TITLE) return SCENE_TITLE;
            UserData.nStageNumber = previous;
            if (action == WMCLEAR_NEXT_ROUND) UserData.StartNewGame(WorldMap);
            return SCENE_WORLDMAP;
        }
        case TITLE_CHALLENGE: {
            if (GoOnToNextStage()) return SCENE_PLAY;
            cPairData& result = cVector::At(UserData.ChallengeResults, UserData.nStageIndex - 1);
            result.bCleared = 1;
            if (UserData.nTotalScore > result.nBest) {
                UserData.nResultTotal =
                    SaturatingAdd(UserData.nResultTotal, UserData.nTotalScore - result.nBest);
                result.nBest = UserData.nTotalScore;
            }
            if (UserData.nChallengeOpen <= UserData.nStageIndex)
                UserData.nChallengeOpen =
                    std::min(UserData.nStageIndex + 1, SystemData.nChallengeCount);
            if (!SaveChallengeData(UserData)) WriteGameLog("the challenge results were not saved");
            UserData.nStageNumber = previous;
            return SCENE_CHALLENGE;
        }
        case TITLE_FREE:
            if (UserData.bMultiPart != 0 && !bDirectStage) {
                if (GoOnToNextStage()) return SCENE_PLAY;
                UserData.nStageNumber = previous;
                return SCENE_TITLE;
            }
            // The same stage again: the fade-out loads its file anew.
            UserData.bNextPos = 0;
            return SCENE_PLAY;
        case TITLE_REPLAY:
            UserData.RestoreVariables(1, SceneManager.m_nGameType, bDirectStage != 0);
            return SCENE_PLAY;
        default:
            return SCENE_CHALLENGE;
    }
}
