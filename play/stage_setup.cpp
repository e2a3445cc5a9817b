// Building the running stage from the loaded stage record: the order of the steps is what
// later frames, replays and flows rely on.
#include <cmath>

#include "actors/chara.h"
#include "actors/flow_runner.h"
#include "actors/hero.h"
#include "app/app_globals.h"
#include "app/frame_timing.h"
#include "app/input.h"
#include "app/requests.h"
#include "app/scene_manager.h"
#include "base/game_random.h"
#include "base/report_log.h"
#include "data/behaviour/flow_bounds.h"
#include "data/behaviour/trigger_kinds.h"
#include "data/stage/replay.h"
#include "data/stage/stage_loader.h"
#include "data/system/behaviour_switches.h"
#include "data/system/system_tables.h"
#include "data/user/user_data.h"
#include "engine/command_error.h"
#include "engine/immediate_runs.h"
#include "gfx/menu_cursor.h"
#include "platform/clock.h"
#include "play/map_cells_ahead.h"
#include "play/play_scene.h"
#include "play/replay_playback.h"
#include "play/screen_effect_tint.h"
#include "play/stage_flags.h"
#include "play/stage_start.h"

namespace {

uint32_t ClockSeed() {
    return platform::NowMs();
}

StageSeedSource g_seedSource = &ClockSeed;

}  // namespace

StageSeedSource SetStageSeedSource(StageSeedSource source) {
    StageSeedSource previous = g_seedSource;
    g_seedSource = source ? source : &ClockSeed;
    return previous;
}

uint32_t NextStageSeed() {
    return g_seedSource();
}

std::vector<uint8_t> AttackTestSteps(int stepsPerFrame, int count) {
    const size_t size = static_cast<size_t>(std::max(stepsPerFrame, 0));
    // A negative count asked for nothing sensible; the steps then test every time as for 0.
    if (count <= 0) return std::vector<uint8_t>(size, 1);
    std::vector<uint8_t> steps(size, 0);
    if (size == 0) return steps;
    const double spread = static_cast<double>(stepsPerFrame) / static_cast<double>(count);
    int set = 0;
    for (int k = 0;; ++k) {
        const auto index = static_cast<size_t>(static_cast<int64_t>(spread * k));
        if (index >= size) break;
        if (!steps[index]) {
            steps[index] = 1;
            ++set;
        }
        if (k >= count) break;
    }
    if (set < count) steps.back() = 1;
    return steps;
}

int MapRowShift(int width) {
    int shift = 0;
    while ((int64_t{1} << shift) <= static_cast<int64_t>(width) + 19) ++shift;
    return shift;
}

void cPlayScene::RequestBgm(int32_t number, int32_t loop) {
    UserData.bStageBgmLoop = loop;
    UserData.nStageBgm = number;
    // Slot 4 of the BGM manager is the stage's.
    SendAppRequest(WM_APP_BGM, 4, number);
}

void cPlayScene::BuildMapCells() {
    const cStageData& stage = LoadedStage();
    m_map.nShift = MapRowShift(stage.nWidth);
    const cMapCell empty;
    const size_t count = PlayMapCellCount(stage.nWidth, stage.nHeight);
    const size_t rows = count >> m_map.nShift;
    if (m_map.cells.empty())
        m_map.cells = TakeEmptyMapCells(count);  // the first set-up after a choice
    else
        m_map.cells.assign(count, empty);
    std::vector<size_t> placed;
    placed.reserve(stage.blocks.size());
    for (const cEdBlock& block : stage.blocks) {
        const int64_t column = int64_t{block.nCellX} + kPlayMapMargin;
        const int64_t row = int64_t{block.nCellY} + kPlayMapMargin;
        if (column < 0 || row < 0 || column >= (int64_t{1} << m_map.nShift) ||
            row >= static_cast<int64_t>(rows))
            continue;
        placed.push_back(static_cast<size_t>(column + (row << m_map.nShift)));
        m_map.cells[placed.back()].block = block;
    }
    // Most cells stay empty: only the placed ones are read again.
    m_map.NoteCellsChanged(empty, placed);
}

void cPlayScene::SetupScrollAxes() {
    const cStageData& stage = LoadedStage();
    m_axisX = cScrollAxis{};
    m_axisY = cScrollAxis{};
    m_axisX.SetExtent(0, stage.nWidth);
    m_axisY.SetExtent(1, stage.nHeight);
    m_axisX.nShift = MapRowShift(stage.nWidth);
    m_axisX.nStride = 1 << m_axisX.nShift;
    m_axisX.SetAutoScroll(stage.nAutoScrollX, stage.nAutoSpeedX, stage.StepsPerFrameReal);
    m_axisY.SetAutoScroll(stage.nAutoScrollY, stage.nAutoSpeedY, stage.StepsPerFrameReal);
    m_axisX.SetRange(stage.nScrollLeft, stage.nScrollRight, stage.bScrollLeftOn,
                     stage.bScrollRightOn);
    m_axisY.SetRange(stage.nScrollTop, stage.nScrollBottom, stage.bScrollTopOn,
                     stage.bScrollBottomOn);
}

void cPlayScene::CreateHero() {
    cStageData& stage = LoadedStage();
    WriteGameLog("A");
    const int placement = stage.FindHero();
    if (placement < 0) throw "the stage has no hero";
    cEdChara& def = stage.charas[static_cast<size_t>(placement)];
    if (UserData.bNextPos && UserData.nNextFacing != 2)
        def.nFacing = static_cast<int8_t>(UserData.nNextFacing);
    int column = def.nCellX, row = def.nCellY;
    if (UserData.bNextPos) {
        column = UserData.nNextX;
        row = UserData.nNextY;
    }
    const int32_t id = m_ids.nNextChara++;
    cHero& hero = m_heroes.Emplace<cHero>(id, def.nSide);
    hero.Init(id, def, (column + kPlayMapMargin) * 32 + 16, (row + kPlayMapMargin) * 32 + 16, 0);
    hero.PlaceAtCell(column, row, 1);
    const double ox = def.GetOffsetX(0, hero.mv.nFacing);
    const double oy = def.GetOffsetY(0, hero.mv.nFacing);
    MoveCharaBy(hero, ox, oy);
    hero.ch.dSavedX += ox;
    hero.ch.dSavedRight += ox;
    hero.ch.dSavedY += oy;
    hero.ch.dSavedBottom += oy;
    if (CarryHeroStatus(stage)) UserData.GetCarriedValues(0, hero.ch.nHp, hero.ch.nSp);
    hero.anime.SetPattern(StillPattern(hero.mv.bNoGravity), 1);
    WriteGameLog("B");
}

std::vector<int32_t> cPlayScene::CreateChara(const cEdChara& def, int column, int row,
                                             const cEdItem* carried, int32_t carriedId) {
    std::vector<int32_t> made;
    for (int clone = 0; clone <= def.nCopies; ++clone) {
        const int32_t id = m_ids.nNextChara;
        cChara& chara = m_charas.Emplace<cChara>(id, def.nSide);
        chara.Init(id, def, carried, (column + kPlayMapMargin) * 32 + 16,
                   (row + kPlayMapMargin) * 32 + 16, static_cast<int16_t>(clone), carriedId);
        chara.PlaceAtTile(column, row);
        ApplyPlacementOffset(chara, def, clone);
        if (!chara.IsInStage(true)) {
            // Outside the stage: dropped, and its id goes to the next one.
            m_charas.Remove(&chara);
            continue;
        }
        chara.BoundX();
        chara.BoundY();
        chara.CalcScreenRect();
        ++m_ids.nNextChara;
        made.push_back(id);
    }
    return made;
}

void cPlayScene::CreatePlacedObjects() {
    const cStageData& stage = LoadedStage();
    WriteGameLog("10");
    // A placed item on the cell of a computer-operated character is that character's carried
    // item: it is built first, takes the next item id, and is not placed by itself.
    std::vector<bool> carried(stage.items.size(), false);
    for (const cEdChara& def : stage.charas) {
        if (def.nOperator != 1) continue;
        const cEdItem* item = nullptr;
        int32_t itemId = 0;
        for (size_t i = 0; i < stage.items.size() && !item; ++i) {
            const cEdItem& candidate = stage.items[i];
            if (carried[i] || candidate.nCellX != def.nCellX || candidate.nCellY != def.nCellY)
                continue;
            carried[i] = true;
            item = &candidate;
            itemId = m_ids.nNextItem++;
        }
        CreateChara(def, def.nCellX, def.nCellY, item, itemId);
    }
    for (size_t i = 0; i < stage.items.size(); ++i) {
        if (!carried[i]) CreateItem(stage.items[i], stage.items[i].nCellX, stage.items[i].nCellY);
    }
    WriteGameLog("11");
    WriteGameLog("12");
    WriteGameLog("C");
    WriteGameLog("D");
}

void cPlayScene::AfterStartTrigger(cCharaBase& chara) {
    if (chara.ch.bVanish) {
        // Removed by its own start flows: no defeat.
        RemoveChara(chara);
        return;
    }
    if (chara.ch.nHp > 0) return;
    // A defeat at the start counts as any other (its score, its death flows, an end of the
    // stage it brings). Once one has ended the stage the others are only taken away: a second
    // end would tally the stage twice.
    if (!m_bEndedAtSetUp && HandleCharaDeath(chara) == 1) m_bEndedAtSetUp = true;
    RemoveChara(chara);
}

void cPlayScene::FireStartTrigger() {
    cHero* hero = HeroObject();
    const bool all = StartTriggerFirst();
    if (!all) ActivateCharas();
    if (hero) Flows().FireTrigger(*hero, TRIG_STAGE_START);
    for (size_t i = 0; i < m_charas.Size(); ++i) {
        cCharaBase* chara = m_charas.At(i);
        if (!chara || (!all && !chara->mv.bActive)) continue;
        Flows().FireTrigger(*chara, TRIG_STAGE_START);
        AfterStartTrigger(*chara);
    }
}

bool cPlayScene::SetStage(int loadStage, int bgm) {
    WriteGameLogF("In SetStage bLoadStage = %d", loadStage);
    m_bEndedAtSetUp = false;
    m_timers.nFrameCounter = 0;
    ClearStores();
    // A failing command (a code text, flows starting each other without end) shows its box once
    // per stage, and the report log writes a line repeated within the stage a few times only.
    ResetCommandErrorBoxes();
    ResetImmediateRuns();
    StartReportSection();

    cStageData& stage = LoadedStage();
    const bool replay = SceneManager.m_nTitleChoice == TITLE_REPLAY;
    if (loadStage) {
        // Playback starts each lap from the file: its stage, input and progress as recorded.
        if (replay) ReloadReplayFile();
        const std::string path = stage.strPath;
        stage = stage.WithHeaderOf(StagePlayCopy());
        stage.strPath = path;
        const int hero = stage.FindHero();
        // A stage that was not loaded from a file (nothing saved) keeps its own hero.
        if (!replay && !KeepPlacedHero() && hero >= 0 && SavedHeroRecord().nGraphic != 0)
            stage.charas[static_cast<size_t>(hero)] = SavedHeroRecord();
    }

    if (replay) {
        m_control.nSeed = static_cast<uint32_t>(ReplayBuffer(0).nSeed);
        ReplayBuffer(0).Rewind();
    } else {
        m_control.nSeed = NextStageSeed();
        if (RecordReplay()) {
            UserDataSnapshot[1] = UserDataSnapshot[0];
            UserDataSnapshot[0] = UserData;
            ReplayBuffer(1).Copy(ReplayBuffer(0));
            ReplayBuffer(0).Reset();
            ReplayBuffer(0).nSeed = static_cast<int32_t>(m_control.nSeed);
        }
    }
    GameSrand(m_control.nSeed);

    const int heroIndex = stage.FindHero();
    if (CarryHeroStatus(stage) && heroIndex >= 0)
        UserData.RestoreHeroStatus(0, stage.charas[static_cast<size_t>(heroIndex)]);

    const bool sameBgm = stage.nBgm == UserData.nStageBgm;
    if (bgm) {
        if (!(stage.bKeepSameBgm && sameBgm) || stage.nBgm == 0)
            RequestBgm(stage.nBgm, stage.nBgmOption);
    } else if (!sameBgm) {
        RequestBgm(stage.nBgm, stage.nBgmOption);
    }
    SceneManager.m_nLastBgm = 0;

    m_ids = {};
    m_takenItems = {};
    m_bCharaCeilingNoted = false;
    ResetStageFlowBound();
    SetSpeedLevel(stage, stage.nHitLevel);
    SetupScrollAxes();
    BuildMapCells();

    CreateHero();
    cHero* hero = HeroObject();
    m_axisX.dPos = hero->mv.dX - 320 + hero->mv.nHitW / 2.0;
    m_axisY.dPos = hero->mv.dY - 240 + hero->mv.nHitH / 2.0;
    m_axisX.Clamp();
    m_axisY.Clamp();
    hero->CalcScreenRect();
    // Effects, pictures, the screen effect and tint go; the sight mask fits the new hero.
    ResetDrawState();

    m_vars = {};
    CreatePlacedObjects();

    for (int rule = 0; rule < 3; ++rule) {
        const auto& margins = stage.screenOut[static_cast<size_t>(rule)].margins;
        m_culling.flags[static_cast<size_t>(rule)] =
            margins[0] != 0 || margins[1] != 0 || margins[2] != 0 || margins[3] != 0;
    }
    m_control.nWaitFrames = 0;
    ClearMessages();
    m_map.attackTestSteps = AttackTestSteps(stage.StepsPerFrame, AttackTestCount(stage));

    m_control.nEndRequest = 0;
    m_banners = {};
    m_timers = {};
    if (stage.bTimeLimit) {
        m_timers.nTimeLeft = stage.nTimeLimit;
        m_timers.bNoTimeLimit = 0;
    }
    m_control.nNextStage = 0;
    m_strNextStageFile.clear();
    m_control.nSubStep = 0;
    m_control.nSubStepTotal = 0;
    UserData.nStageScore = 0;
    if (replay || (bFromTool.load() && bDirectStage)) UserData.ClearStageCounters();
    UserData.StoreVariables();
    // Every attempt starts from the same keys and time-limit phase: a replay played again
    // after its end, or a retry, sees nothing of the attempt before it.
    for (cInput& input : InputDevices) input.Reset();
    MenuCursor.Reset();
    CountEvery(0, 60);
    RestoreStagePalette();
    SceneManager.m_nFps = FramesPerSecond();

    hero->TargetHero(nullptr);
    for (size_t i = 0; i < m_charas.Size(); ++i)
        if (cCharaBase* chara = m_charas.At(i)) chara->TargetHero(nullptr);

    FireStartTrigger();
    ActivateCharas();
    m_control.bStatusBar = StatusBarShown(stage) ? 1 : 0;
    m_charas.Compact();
    WriteGameLog("Out SetStage");
    return true;
}
