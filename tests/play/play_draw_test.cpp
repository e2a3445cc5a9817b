// The play scene's draw order on a small stage built in memory, pixel by pixel in all five
// drawing modes: backgrounds, block layers, object layers, the status bar, the time, the
// sight mask, effects and pictures. Every bitmap is written by the test.
#include <gtest/gtest.h>

#include <filesystem>

#include <array>
#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "actors/chara.h"
#include "actors/hero.h"
#include "actors/obj_graphic.h"
#include "app/requests.h"
#include "app/scene_manager.h"
#include "base/work_ahead.h"
#include "data/database/database.h"
#include "data/database/frame_tables.h"
#include "data/stage/stage_loader.h"
#include "data/system/system_data.h"
#include "data/system/system_tables.h"
#include "data/user/user_data.h"
#include "engine/engine_host.h"
#include "engine/exec_picture.h"
#include "gfx/bitmap_cache.h"
#include "gfx/dd.h"
#include "play/effect_obj.h"
#include "play/picture_obj.h"
#include "play/play_draw_surfaces.h"
#include "play/play_scene.h"
#include "play/screen_effect.h"
#include "play_draw_fixture.h"

namespace {

using playdraw::DrawTest;

constexpr int kHeroColour = 102;   // row 2 of the character sheet
constexpr int kCharaColour = 101;  // row 1
constexpr int kBlockColour = 120;
constexpr int kBackA = 60;  // background stripes, 16 dots each
constexpr int kBackB = 61;
constexpr int kIconColour = 130;
constexpr int kGaugeFrame = 131;
constexpr int kGaugeFill = 132;
constexpr int kGaugeWarn = 133;
constexpr int kStatusBar = 134;
constexpr int kEffectCells[2] = {140, 141};
constexpr int kPictureColour = 150;
constexpr int kStageBanner = 160;
constexpr int kGoBanner = 161;
constexpr int kReplayBanner = 162;

cEdChara Placement(int column, int row, int op, int graphic) {
    cEdChara c;
    c.nCellX = static_cast<int16_t>(column);
    c.nCellY = static_cast<int16_t>(row);
    c.nOperator = static_cast<uint8_t>(op);
    c.nGraphic = static_cast<int16_t>(graphic);
    c.nFlight = 1;  // floating: no falling between frames
    return c;
}

std::vector<uint8_t> Solid(int w, int h, int index) {
    return std::vector<uint8_t>(static_cast<size_t>(w * h), static_cast<uint8_t>(index));
}

class PlayDraw : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        if (HasFatalFailure()) return;
        ServeAppRequestsOnThisThread([this](const AppRequest& r) {
            if (r.nMessage == WM_APP_PLAY_SOUND) sounds.push_back(static_cast<int>(r.wParam));
            return AppAnswer{};
        });
        UserData.Reset();
        SystemData = cSystemData();
        previousDrawer = SetBlockIconDrawer(&DrawBlockIcon);
        SceneManager.m_nTitleChoice = TITLE_FREE;
        SceneManager.m_nPrevKind = SCENE_TITLE;
        WriteSheets();
        cStageData& s = LoadedStage();
        s = cStageData();
        s.nWidth = 40;
        s.nHeight = 15;
        s.nStartBanner1 = 0;
        s.nStartBanner2 = 0;
        s.nPlayOption5 = 0;  // no status bar unless a test asks
        s.charas = {Placement(10, 7, 0, 2)};
        SetSpeedLevel(s, s.nHitLevel);
    }
    void TearDown() override {
        scene.reset();
        SetBlockIconDrawer(previousDrawer);
        SetAppRequestHandler(nullptr);
        DrawTest::TearDown();
    }

    void WriteSheets() {
        // Character sheet: every 32-dot row its own colour.
        std::vector<uint8_t> chara(640 * 480);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                chara[static_cast<size_t>(y * 640 + x)] = static_cast<uint8_t>(100 + y / 32);
        gfxtest::WriteBmp8(dir_, "bmp/Character1.bmp", 640, 480, chara);
        gfxtest::WriteBmp8(dir_, "bmp/Block.bmp", 256, 480, Solid(256, 480, kBlockColour));
        std::vector<uint8_t> back(128 * 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 128; ++x)
                back[static_cast<size_t>(y * 128 + x)] =
                    static_cast<uint8_t>((x / 16) % 2 ? kBackB : kBackA);
        gfxtest::WriteBmp8(dir_, "bmp/back.bmp", 128, 64, back);
        // Accessory: icons on row 32, the gauge frame on 128, fills on 144 and 160.
        std::vector<uint8_t> acc(128 * 176, 0);
        auto fill = [&](int x0, int y0, int w, int h, int c) {
            for (int y = y0; y < y0 + h; ++y)
                for (int x = x0; x < x0 + w; ++x)
                    acc[static_cast<size_t>(y * 128 + x)] = static_cast<uint8_t>(c);
        };
        fill(0, 32, 80, 16, kIconColour);
        fill(0, 128, 50, 16, kGaugeFrame);
        fill(0, 144, 50, 16, kGaugeFill);
        fill(0, 160, 50, 16, kGaugeWarn);
        gfxtest::WriteBmp8(dir_, "bmp/Accessory.bmp", 128, 176, acc);
        gfxtest::WriteBmp8(dir_, "bmp/StatusWindow.bmp", 640, 20, Solid(640, 20, kStatusBar));
        // Word: digit d of the big digits is a 32 x 32 cell of colour 170 + d on row 160, and
        // of colour 180 + d on row 128 (the stage counter's). The banners are plain cells:
        // "STAGE" at (0, 0), "GO!" at (160, 0), "REPLAY" at (0, 32).
        std::vector<uint8_t> word(320 * 192, 0);
        auto cell = [&](int x0, int y0, int w, int h, auto colour) {
            for (int y = y0; y < y0 + h; ++y)
                for (int x = x0; x < x0 + w; ++x)
                    word[static_cast<size_t>(y * 320 + x)] = static_cast<uint8_t>(colour(x));
        };
        cell(0, 160, 320, 32, [](int x) { return 170 + x / 32; });
        cell(0, 128, 320, 32, [](int x) { return 180 + x / 32; });
        cell(0, 0, 128, 32, [](int) { return kStageBanner; });
        cell(160, 0, 80, 32, [](int) { return kGoBanner; });
        cell(0, 32, 128, 32, [](int) { return kReplayBanner; });
        gfxtest::WriteBmp8(dir_, "bmp/Word.bmp", 320, 192, word);
        std::vector<uint8_t> fx(64 * 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x)
                fx[static_cast<size_t>(y * 64 + x)] = static_cast<uint8_t>(kEffectCells[x / 32]);
        gfxtest::WriteBmp8(dir_, "bmp/fx.bmp", 64, 32, fx);
        gfxtest::WriteBmp8(dir_, "bmp/pic.bmp", 33, 20, Solid(33, 20, kPictureColour));
    }

    // Sets the stage up and loads what it draws from.
    void Start() {
        LoadedStage().FillPlayCopy(StagePlayCopy());
        scene.reset();
        scene = std::make_unique<cPlayScene>();
        ASSERT_TRUE(scene->SetStage(0, 1));
        const int entries[] = {FS_BLOCK,         FS_BLOCK_SYS,     FS_CHARA1,
                               FS_CHARA1_MIRROR, FS_CHARA1_SYS,    FS_CHARA1_MIRROR_SYS,
                               FS_ACCESSORY,     FS_STATUS_WINDOW, FS_WORD,
                               FS_WORK,          FS_WORK_SYS};
        SurfaceFileTable[FS_BLOCK].szFile = "bmp\\Block.bmp";
        ASSERT_TRUE(DDLoadSurfaces(FixedSurface, entries, static_cast<int>(std::size(entries))));
        if (Mode().d3d) LinkSurfaceAliases();
        ASSERT_TRUE(scene->LoadStageGraphics(false));
        scene->m_nState = PLAY_PLAY;
    }
    void Draw(int keep = 1, int freeze = 0) { scene->Draw(keep, freeze, 1, 0); }
    cHero& Hero() { return *scene->HeroObject(); }
    int HeroX() { return Hero().mv.nScrLeft + 16; }
    int HeroY() { return Hero().mv.nScrTop + 16; }
    void AddBackground(int layer, double factor, int autoScroll) {
        cEdBackground b;
        b.nLayer = layer;
        b.strPicture = "bmp\\back.bmp";
        b.dScrollX = factor;
        b.dScrollY = 0;
        b.bAutoScrollX = autoScroll;
        LoadedStage().backgrounds.push_back(b);
    }

    std::unique_ptr<cPlayScene> scene;
    std::vector<int> sounds;
    BlockIconDrawer previousDrawer = nullptr;
};

TEST_P(PlayDraw, NoShownBackgroundShowsColour16) {
    Start();
    Draw();
    EXPECT_EQ(At(5, 5), Colour(16));
    EXPECT_EQ(At(HeroX(), HeroY()), Colour(kHeroColour));
}

// Without layers the hero is drawn first and every character covers it; with layers a
// character of layer 0 stays under the hero of layer 1.
TEST_P(PlayDraw, LayeredDrawingPutsEachLayerInItsPlace) {
    for (int layered : {0, 1}) {
        LoadedStage().nPlayOption2 = layered;
        cEdChara other = Placement(10, 7, 1, 1);
        other.nZ = 0;
        LoadedStage().charas = {Placement(10, 7, 0, 2), other};
        LoadedStage().charas[0].nZ = 1;
        Start();
        Draw();
        EXPECT_EQ(At(HeroX(), HeroY()), Colour(layered ? kHeroColour : kCharaColour))
            << "layered " << layered;
        playdraw::WritePng(std::string("layered_") + Mode().name + (layered ? "_on" : "_off"));
    }
}

// Half the map's movement: a camera move of 64 dots moves the background by 32.
TEST_P(PlayDraw, ParallaxHalfScrollsAtHalfTheMapSpeed) {
    AddBackground(0, 0.5, 0);
    Start();
    scene->AxisX().dPos = 640;
    Draw();
    std::array<uint32_t, 128> before{};
    for (int x = 0; x < 128; ++x) before[static_cast<size_t>(x)] = At(200 + x, 400);
    scene->AxisX().dPos = 704;
    Draw();
    for (int x = 0; x < 96; ++x)
        ASSERT_EQ(At(200 + x, 400), before[static_cast<size_t>(x + 32)]) << x;
}

// An automatic background moves while the map stands, and stands in the pause menu.
TEST_P(PlayDraw, AutomaticBackgroundMovesButNotInPause) {
    AddBackground(0, 3, 1);
    Start();
    Draw();
    std::array<uint32_t, 64> first{};
    for (int x = 0; x < 64; ++x) first[static_cast<size_t>(x)] = At(100 + x, 300);
    Draw();
    for (int x = 0; x < 60; ++x) ASSERT_EQ(At(103 + x, 300), first[static_cast<size_t>(x)]);
    const double offset = LoadedStage().backgrounds[0].dAutoOffsetX;
    scene->m_nState = PLAY_PAUSE;
    Draw(1, 1);
    Draw(1, 1);
    EXPECT_EQ(LoadedStage().backgrounds[0].dAutoOffsetX, offset);
}

// A speed larger than the picture wraps into it instead of drifting away.
TEST_P(PlayDraw, AutomaticPositionStaysInsideThePicture) {
    AddBackground(0, 1000.5, 1);
    Start();
    for (int i = 0; i < 50; ++i) Draw();
    const double offset = LoadedStage().backgrounds[0].dAutoOffsetX;
    EXPECT_GE(offset, 0);
    EXPECT_LT(offset, 128);
}

TEST_P(PlayDraw, PauseWithHideStageShowsOnlyBackgrounds) {
    AddBackground(0, 0, 0);
    SystemData.bPauseBackOnly = 1;
    Start();
    scene->m_nState = PLAY_PAUSE;
    scene->Draw(0, 1, 0, 1);
    const uint32_t c = At(HeroX(), HeroY());
    EXPECT_TRUE(c == Colour(kBackA) || c == Colour(kBackB));
    scene->Draw(1, 1, 0, 1);  // the pause menu's own frames keep the stage
    EXPECT_EQ(At(HeroX(), HeroY()), Colour(kHeroColour));
}

TEST_P(PlayDraw, HiddenBlocksAreNotDrawn) {
    cEdBlock shown;
    shown.nGraphic = 1;
    shown.nCellX = 3;
    shown.nCellY = 3;
    cEdBlock hidden = shown;
    hidden.nCellX = 5;
    hidden.bHidden = 1;
    LoadedStage().blocks = {shown, hidden};
    Start();
    scene->AxisX().dPos = 320;
    scene->AxisY().dPos = 320;
    Draw();
    EXPECT_EQ(At(3 * 32 + 16, 3 * 32 + 16), Colour(kBlockColour));
    EXPECT_EQ(At(5 * 32 + 16, 3 * 32 + 16), Colour(16));
}

// Only the lives shown: one entry centred, (638 - width) / 2 from the left.
TEST_P(PlayDraw, StatusBarWithOnlyLivesIsCentred) {
    LoadedStage().nPlayOption5 = 1;
    SystemData.HudItems.assign(5, cHudItem());
    cHudItem& lives = SystemData.HudItems[4];
    lives.bShow = 1;
    lives.bIcon = 1;
    lives.nValueWidth = 2;
    Start();
    Draw();
    const int x = (638 - 48) / 2;
    EXPECT_EQ(At(x, 10), Colour(kIconColour));
    EXPECT_EQ(At(x - 1, 10), Colour(kStatusBar));
    EXPECT_EQ(At(x + 16, 10), Colour(kStatusBar));
}

// The HP gauge fills value x 50 / maximum dots from the warning row below the threshold,
// never more than its cell nor less than nothing.
TEST_P(PlayDraw, HpGaugeFillAndWarningRow) {
    LoadedStage().nPlayOption5 = 1;
    SystemData.HudItems.assign(5, cHudItem());
    cHudItem& hp = SystemData.HudItems[2];
    hp.bShow = 1;
    hp.bIcon = 1;
    hp.nWarnValue = 3;
    Start();
    const int gx = (638 - 66) / 2 + 16;
    struct Case {
        int hp;
        int fill;
        int row;
    };
    for (const Case& c : {Case{2, 10, kGaugeWarn}, Case{8, 40, kGaugeFill}, Case{-5, 0, 0},
                          Case{25, 50, kGaugeFill}}) {
        Hero().ch.nHp = c.hp;
        Hero().ch.nMaxHp = 10;
        Draw();
        if (c.fill > 0) {
            EXPECT_EQ(At(gx + c.fill - 1, 10), Colour(c.row)) << c.hp;
        }
        if (c.fill < 50) {
            EXPECT_EQ(At(gx + c.fill, 10), Colour(kGaugeFrame)) << c.hp;
        }
        EXPECT_EQ(At(gx + 50, 10), Colour(kStatusBar)) << c.hp;
    }
}

TEST_P(PlayDraw, TimeDigitsAndTheWarningOncePerSecond) {
    LoadedStage().bTimeLimit = 1;
    LoadedStage().nTimeLimit = 123;
    LoadedStage().nTimeWarning = 20;
    Start();
    Draw();
    EXPECT_EQ(At(272 + 16, 40), Colour(171));
    EXPECT_EQ(At(304 + 16, 40), Colour(172));
    EXPECT_EQ(At(336 + 16, 40), Colour(173));
    EXPECT_TRUE(sounds.empty());  // not yet within the warning time
    // At least three cells wide: a single digit stands in the third.
    GetEngineHost().SetSystemValue(SYSVAL_TIME, 7);
    Draw();
    EXPECT_EQ(At(272 + 16, 40), Colour(16));
    EXPECT_EQ(At(336 + 16, 40), Colour(177));
    EXPECT_EQ(sounds, (std::vector<int>{13}));
    // Frozen frames never sound the warning.
    sounds.clear();
    scene->Draw(0, 1, 0, 1);
    EXPECT_TRUE(sounds.empty());
}

TEST_P(PlayDraw, SightRadiusZeroHidesEverything) {
    LoadedStage().charas[0].nSightShape = 3;
    LoadedStage().charas[0].nSightRange = 0;
    Start();
    Draw();
    EXPECT_EQ(At(HeroX(), HeroY()), Colour(16));
    EXPECT_EQ(At(5, 5), Colour(16));
}

// A square sight shows a 2r x 2r window around the hero.
TEST_P(PlayDraw, SquareSightShowsItsWindow) {
    LoadedStage().charas[0].nSightShape = 3;
    LoadedStage().charas[0].nSightRange = 4;  // 64 dots
    AddBackground(0, 0, 0);
    Start();
    Draw();
    EXPECT_EQ(At(HeroX(), HeroY()), Colour(kHeroColour));
    const uint32_t inside = At(HeroX() + 60, HeroY());
    EXPECT_TRUE(inside == Colour(kBackA) || inside == Colour(kBackB));
    EXPECT_EQ(At(HeroX() + 70, HeroY()), Colour(16));
    EXPECT_EQ(At(HeroX(), HeroY() - 70), Colour(16));
}

// A stage set up again (a retry) keeps the sight mask of the same size instead of making it anew,
// and draws it whole again: a circle left from before does not show through a square sight.
// Another radius makes a mask of its own size.
TEST_P(PlayDraw, SightMaskIsKeptAcrossSetUpsAndRedrawnWhole) {
    LoadedStage().charas[0].nSightShape = 1;  // circle
    LoadedStage().charas[0].nSightRange = 4;  // 64 dots
    AddBackground(0, 0, 0);
    Start();
    Draw();
    const PixelBuffer* mask = DDSurfacePixels(&FixedSurface[FS_SIGHT_MASK]);
    ASSERT_NE(mask, nullptr);
    // The corner of the 2r square lies outside the circle.
    EXPECT_EQ(At(HeroX() + 60, HeroY() + 60), Colour(16));

    Hero().def.nSightShape = 3;  // square, same radius
    scene->BuildSightMask(&FixedSurface[FS_SIGHT_MASK], &FixedSurface[FS_SIGHT_PATTERN]);
    EXPECT_EQ(DDSurfacePixels(&FixedSurface[FS_SIGHT_MASK]), mask);
    // The square needs no pattern: its body is released (the record keeps its size, as every
    // released record does).
    EXPECT_EQ(DDSurfacePixels(&FixedSurface[FS_SIGHT_PATTERN]), nullptr);
    Draw();
    const uint32_t corner = At(HeroX() + 60, HeroY() + 60);
    EXPECT_TRUE(corner == Colour(kBackA) || corner == Colour(kBackB));
    EXPECT_EQ(At(HeroX() + 70, HeroY()), Colour(16));

    Hero().ch.nViewRange = 96;
    scene->BuildSightMask(&FixedSurface[FS_SIGHT_MASK], &FixedSurface[FS_SIGHT_PATTERN]);
    EXPECT_EQ(FixedSurface[FS_SIGHT_MASK].nWidth, 1280 + 2 * 96);
    EXPECT_EQ(FixedSurface[FS_SIGHT_MASK].nHeight, 960 + 2 * 96);
    Draw();
    EXPECT_NE(At(HeroX() + 90, HeroY()), Colour(16));
    EXPECT_EQ(At(HeroX() + 100, HeroY()), Colour(16));
}

// A hero without a sight shape never draws the mask, so neither the set-up nor a frame makes
// it. A shape the hero takes later draws the mask the set-up would have made: a shapeless hero
// gives the plain square of the range of that time, even for a circle shape.
TEST_P(PlayDraw, SightMaskWaitsForAHeroWithASightShape) {
    LoadedStage().charas[0].nSightShape = 0;
    LoadedStage().charas[0].nSightRange = 4;  // 64 dots
    AddBackground(0, 0, 0);
    const auto background = [&](int x, int y) {
        const uint32_t c = At(x, y);
        return c == Colour(kBackA) || c == Colour(kBackB);
    };
    // Only the fixed set's blank of the view's size stands in its place.
    Start();
    EXPECT_EQ(FixedSurface[FS_SIGHT_MASK].nWidth, 640);
    Draw();
    EXPECT_EQ(FixedSurface[FS_SIGHT_MASK].nWidth, 640);
    EXPECT_TRUE(background(HeroX() + 100, HeroY()));

    Hero().def.nSightShape = 1;  // circle
    Hero().ch.nViewRange = 96;   // changed without a rebuild: the mask keeps the set-up's range
    Draw();
    EXPECT_EQ(FixedSurface[FS_SIGHT_MASK].nWidth, 1280 + 2 * 64);
    EXPECT_EQ(FixedSurface[FS_SIGHT_MASK].nHeight, 960 + 2 * 64);
    // The corner of the 2r square shows: the window is square.
    EXPECT_TRUE(background(HeroX() + 60, HeroY() + 60));
    EXPECT_EQ(At(HeroX() + 70, HeroY()), Colour(16));
    EXPECT_EQ(At(HeroX() + 100, HeroY()), Colour(16));
}

// The pictures decoded while the scene before play fades out belong to the play scene from its
// first set-up on: they are there for it, and none stays once it ends.
TEST_P(PlayDraw, AStagePrefetchIsTakenOverByThePlayScene) {
    AddBackground(0, 0, 0);
    PlaySurfaces::StartStagePrefetch();
    Start();
    PlaySurfaces::PrefetchPictures(false);  // as the first set-up does
    // The background, block and character sheets the fixture wrote, at least.
    EXPECT_GE(CachedBitmapCount(), 3u);
    scene.reset();
    EXPECT_EQ(CachedBitmapCount(), 0u);
}

// Pictures in the cache once some are in (the prefetch under way holds it open).
size_t WaitForCachedPictures() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (CachedBitmapCount() < 3 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return CachedBitmapCount();
}

// The world map begins the prefetch when it asks the player to confirm the stage: the yes
// starts it again for the same stage and lets it go on; a no drops it at once with what it
// decoded; a start after that begins anew. While a frame is being made no picture is begun, so
// the counts below are what was there before.
TEST_P(PlayDraw, AStagePrefetchGoesOnForTheSameStageAndIsDroppedOnANo) {
    AddBackground(0, 0, 0);
    PlaySurfaces::StartStagePrefetch();
    const size_t decoded = WaitForCachedPictures();
    ASSERT_GE(decoded, 3u) << "the background, block and character sheets the fixture wrote";
    {
        cFrameWorkScope frame;
        PlaySurfaces::StartStagePrefetch();
        EXPECT_GE(CachedBitmapCount(), decoded) << "begun anew: what was decoded went";
        PlaySurfaces::DropStagePrefetch();
        EXPECT_EQ(CachedBitmapCount(), 0u);
    }
    PlaySurfaces::StartStagePrefetch();
    EXPECT_GE(WaitForCachedPictures(), 3u);
    PlaySurfaces::StopStagePrefetch();
    EXPECT_EQ(CachedBitmapCount(), 0u);
}

// A negative range byte is no sight at all, not a negative mask.
TEST_P(PlayDraw, NegativeSightRangeIsNoSight) {
    LoadedStage().charas[0].nSightShape = 3;
    LoadedStage().charas[0].nSightRange = static_cast<uint8_t>(-3);
    Start();
    EXPECT_EQ(FixedSurface[FS_SIGHT_MASK].nWidth, 1280);
    Draw();
    EXPECT_EQ(At(HeroX(), HeroY()), Colour(16));
}

void UseEffectDb() {
    cDbEffect e;
    e.strBitmap = "bmp\\fx.bmp";
    e.nCellWidth = 32;
    e.nCellHeight = 32;
    e.bScalable = 1;
    e.Frames.assign(2, cDbEffectFrame());
    e.Frames[1].nCell = 1;
    Database.Effect = {cDbEffect(), e};
    BuildEffectFrameTables(EffectFrameTables, Database.Effect);
}

// The chosen stage's effect sheets are made while the scene before play fades out, with its
// fixed surfaces, and the effects' load takes them: the picture gone since changes nothing.
// Direct3D textures take numbers in load order, so they are made at the load (and fail here).
TEST_P(PlayDraw, EffectSheetsMadeAheadAreTakenByTheEffectsLoad) {
    UseEffectDb();
    PlaySurfaces::StartStagePrefetch();
    PlaySurfaces::FinishStagePrefetch();
    ASSERT_TRUE(std::filesystem::remove(dir_ / "bmp/fx.bmp"));
    Start();
    scene->Surfaces().LoadEffects();
    DDSURFACEDATA* plain = scene->Surfaces().Effect(1, false);
    if (Mode().d3d) {
        EXPECT_EQ(plain, nullptr);
        return;
    }
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->nWidth, 64);  // the two 32-dot cells of fx.bmp
    EXPECT_NE(scene->Surfaces().Effect(1, true), nullptr);
    // Taken once: the next load finds the picture gone.
    scene->Surfaces().LoadEffects();
    EXPECT_EQ(scene->Surfaces().Effect(1, false), nullptr);
}

// An effect plays its cells and is gone in the frame it ends; frozen frames hold it unless
// it was started with a wait; a scaled one is stretched.
TEST_P(PlayDraw, EffectsPlayHoldAndScale) {
    UseEffectDb();
    Start();
    scene->Surfaces().LoadEffects();
    const double sx = scene->AxisX().dPos, sy = scene->AxisY().dPos;
    EngineEffectSpawn spawn;
    spawn.nEffect = 1;
    spawn.dX = sx + 100;
    spawn.dY = sy + 100;
    spawn.nScalePercent = 200;
    ASSERT_NE(scene->AddEffect(spawn, 0), 0);
    spawn.nScalePercent = 100;
    spawn.nEffect = 7;
    EXPECT_EQ(scene->AddEffect(spawn, 0), 0);  // not in the database: refused
    EXPECT_EQ(scene->Effects().LiveCount(), 1u);
    Draw();
    EXPECT_EQ(At(100, 100), Colour(kEffectCells[0]));
    EXPECT_EQ(At(163, 163), Colour(kEffectCells[0]));  // 64 x 64
    for (int i = 0; i < 20; ++i) Draw(1, 1);
    EXPECT_EQ(scene->Effects().LiveCount(), 1u);
    EXPECT_EQ(At(100, 100), Colour(kEffectCells[0]));
    int frames = 0;
    while (scene->Effects().LiveCount() > 0 && frames < 100) {
        Draw();
        ++frames;
    }
    // Two cells of a tenth each are 12 ticks: the twelfth advancing draw ends it.
    EXPECT_EQ(frames, 11);
    EXPECT_NE(At(100, 100), Colour(kEffectCells[0]));
    EXPECT_NE(At(100, 100), Colour(kEffectCells[1]));
}

// A picture scaled to 50 % of 33 dots is 17 wide; a timed one keeps its time in frozen
// frames and is gone the frame its time runs out.
TEST_P(PlayDraw, PicturesScaleAndRunTheirTime) {
    cDbPicture p;
    p.strBitmap = "bmp\\pic.bmp";
    Database.Picture = {cDbPicture(), p};
    Start();
    cEdCommand cmd;
    cmd.params.assign(15, 0);
    cmd.params[0] = 1;
    cmd.params[4] = 100;  // right of the hero in the middle
    cmd.params[7] = 50;   // scale
    cmd.params[8] = PICTIME_FRAMES;
    cmd.params[9] = 1;   // a tenth: 6 frames
    cmd.params[11] = 1;  // stays on the screen
    ASSERT_NE(scene->ShowPictureCmd(Hero(), cmd), 0);
    cPictureObj* pic = scene->Pictures().At(0);
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->nWidth, 17);
    EXPECT_EQ(pic->nHeight, 10);
    Draw(1, 1);
    Draw(1, 1);
    EXPECT_EQ(pic->nRemaining, 6);
    EXPECT_EQ(At(420, 240), Colour(kPictureColour));
    EXPECT_EQ(At(420 - 9, 240), Colour(16));
    EXPECT_EQ(At(420 + 8, 240), Colour(kPictureColour));
    EXPECT_EQ(At(420 + 9, 240), Colour(16));
    int frames = 0;
    while (scene->Pictures().LiveCount() > 0 && frames < 20) {
        Draw();
        ++frames;
    }
    EXPECT_EQ(frames, 7);
    EXPECT_EQ(At(420, 240), Colour(16));
}

// A picture's drawn size is its bitmap's times the scale / 100, rounded half away from zero.
// The bitmap here is 300 x 200, centred on the screen (320, 240), in front of the hero there:
//   1 %: 3 x 2 dots, from (320 - 1, 240 - 1) to (321, 240);
//   0 % and -50 %: no size, so nothing is drawn, not the 1 % picture.
TEST_P(PlayDraw, APictureScaledToZeroOrLessDrawsNothing) {
    gfxtest::WriteBmp8(dir_, "bmp/big.bmp", 300, 200, Solid(300, 200, kPictureColour));
    cDbPicture p;
    p.strBitmap = "bmp\\big.bmp";
    Database.Picture = {cDbPicture(), p};
    struct Case {
        int32_t scale;
        int32_t width, height;
    };
    for (const Case c : {Case{1, 3, 2}, Case{0, 0, 0}, Case{-50, 0, 0}}) {
        SCOPED_TRACE(c.scale);
        Start();
        cEdCommand cmd;
        cmd.params.assign(15, 0);
        cmd.params[PIC_NUMBER] = 1;
        cmd.params[PIC_LAYER] = 1;
        cmd.params[PIC_SCALE] = c.scale;
        cmd.params[PIC_TIME_MODE] = PICTIME_UNTIL_STAGE_END;
        cmd.params[PIC_POS_LOCK] = 1;
        ASSERT_NE(scene->ShowPictureCmd(Hero(), cmd), 0);
        ASSERT_NE(scene->Pictures().At(0), nullptr);
        EXPECT_EQ(scene->Pictures().At(0)->nWidth, c.width);
        EXPECT_EQ(scene->Pictures().At(0)->nHeight, c.height);
        Draw();
        EXPECT_EQ(scene->Pictures().LiveCount(), 1u) << "the picture stays, drawn or not";
        int shown = 0;
        for (int y = 200; y < 280; ++y)
            for (int x = 280; x < 360; ++x) shown += At(x, y) == Colour(kPictureColour);
        EXPECT_EQ(shown, c.width * c.height);
        if (c.width > 0) {
            EXPECT_EQ(At(319, 239), Colour(kPictureColour));
            EXPECT_EQ(At(321, 240), Colour(kPictureColour));
        }
    }
}

// Which row of a striped picture each screen row shows down the column x = 320, as runs
// {first screen row, picture row}; -1 where no picture row shows.
struct PictureRun {
    int screenRow;
    int pictureRow;
    bool operator==(const PictureRun&) const = default;
};

void PrintTo(const PictureRun& run, std::ostream* os) {
    *os << "{" << run.screenRow << ": " << run.pictureRow << "}";
}

// Scales around 10,000 % and up to where the drawn size would pass an int, each drawn as its
// own size. The picture is 4 x 200 dots, picture row r in palette colour 20 + r, placed by
// screen position with its top at y (x = 0), in front of everything. j = screen row - y is the
// row of the scaled picture, h its height: 200 x scale / 100 rounded half away from zero.
//
// Direct3D draws a quad through the pixel centres: screen row p shows picture row
// floor((p - top) x 200 / (bottom - top)) with top = y - 0.5 and bottom = y + h - 0.5 as the
// device's floats hold them (exact below 2^23).
// DirectDraw first clips the stretch to the screen in whole source rows: the part above the
// screen removes floor(-y x 200 / h) rows (the destination starts at 0, n = h + y rows of it
// left), the part below removes floor((n - 480) x rows left / n) more, and the 480 screen rows
// show what is left: p shows first + floor(p x rows / 480).
struct ScaleCase {
    int32_t scale;
    int32_t top;     // y
    int32_t height;  // h
    std::vector<PictureRun> d3d;
    std::vector<PictureRun> dd;
};

const ScaleCase kScaleCases[] = {
    // h = 19998 (1999800 / 100). D3D: (j + 0.5) / 99.99, j = p + 5100: p = 0 shows
    // 5100.5 / 99.99 = 51.01; row k from j >= 99.99k - 0.5: k = 52 at 5198.98 -> j 5199, p 99,
    // then p 199, 299, 399 (k = 53..55). DD: 51 rows off the top (1020000 / 19998 = 51.005),
    // n = 14898, 144 more off the bottom (14418 x 149 / 14898 = 144.2), 5 rows left: p 0, 96,
    // 192, 288, 384 show rows 51..55.
    {9999,
     -5100,
     19998,
     {{0, 51}, {99, 52}, {199, 53}, {299, 54}, {399, 55}},
     {{0, 51}, {96, 52}, {192, 53}, {288, 54}, {384, 55}}},
    // h = 20000: D3D row k from j = 100k, p = 100k - 5100. DD: 51 off the top, n = 14900,
    // 14420 x 149 / 14900 = 144.2 -> 144 off the bottom, 5 left.
    {10000,
     -5100,
     20000,
     {{0, 51}, {100, 52}, {200, 53}, {300, 54}, {400, 55}},
     {{0, 51}, {96, 52}, {192, 53}, {288, 54}, {384, 55}}},
    // h = 20002 (2000200 / 100 + 0.5 rounded away). D3D: (j + 0.5) / 100.01: p = 0 shows
    // 5100.5 / 100.01 = 50.9999 -> 50; row k from j >= 100.01k - 0.5: k = 51 at 5100.01 ->
    // j 5101, p 1, and so on one row below where 10,000 % puts them. DD: 1020000 / 20002 =
    // 50.995 -> 50 off the top, n = 14902, 14422 x 150 / 14902 = 145.2 -> 145 off the bottom,
    // 5 left: rows 50..54.
    {10001,
     -5100,
     20002,
     {{0, 50}, {1, 51}, {101, 52}, {201, 53}, {301, 54}, {401, 55}},
     {{0, 50}, {96, 51}, {192, 52}, {288, 53}, {384, 54}}},
    // h = 40000: D3D (j + 0.5) / 200: p = 0 shows 25.5 -> 25, row 26 from j = 5200 (p 100),
    // 27 from 5400 (p 300). DD: 25 off the top (25.5), n = 34900, 34420 x 175 / 34900 = 172.6
    // -> 172 off the bottom, 3 left: p 0, 160, 320.
    {20000, -5100, 40000, {{0, 25}, {100, 26}, {300, 27}}, {{0, 25}, {160, 26}, {320, 27}}},
    // h = 2000000, each row 10000 dots: D3D (p + 9900.5) / 10000 reaches 1 at p = 100. DD: 0 off
    // the top (0.99), n = 1990100, 1989620 x 200 / 1990100 = 199.95 -> 199 off the bottom: the
    // one whole row left fills the screen.
    {1000000, -9900, 2000000, {{0, 0}, {100, 1}}, {{0, 0}}},
    // The largest scale whose size an int holds: h = 2147483646. D3D: y = -10737178 is exact
    // in a float and y - 0.5 rounds to even, so top = -10737178; y + h = 2136746468 rounds to
    // the float 2136746496 (multiples of 128 there); row 1 from p + 10737178 >= 2147483674 /
    // 200 = 10737418.37, p = 241 (240 in exact arithmetic). DD: 0 off the top (0.99998),
    // 199 off the bottom (199.99996): row 0 fills the screen.
    {1073741823, -10737178, 2147483646, {{0, 0}, {241, 1}}, {{0, 0}}},
    // One more and the size would be 2^31: it stays at 2147483647, and the frame is the one
    // above (the same floats, the same whole rows); the largest scale draws it too.
    {1073741824, -10737178, 2147483647, {{0, 0}, {241, 1}}, {{0, 0}}},
    {2147483647, -10737178, 2147483647, {{0, 0}, {241, 1}}, {{0, 0}}},
};

TEST_P(PlayDraw, PictureScalesAreDrawnUpToTheLargestSize) {
    std::vector<uint8_t> stripes(4 * 200);
    for (int r = 0; r < 200; ++r)
        for (int c = 0; c < 4; ++c)
            stripes[static_cast<size_t>(r * 4 + c)] = static_cast<uint8_t>(20 + r);
    gfxtest::WriteBmp8(dir_, "bmp/stripes.bmp", 4, 200, stripes);
    cDbPicture p;
    p.strBitmap = "bmp\\stripes.bmp";
    Database.Picture = {cDbPicture(), p};
    for (const ScaleCase& c : kScaleCases) {
        SCOPED_TRACE(c.scale);
        Start();
        cEdCommand cmd;
        cmd.params.assign(15, 0);
        cmd.params[PIC_NUMBER] = 1;
        cmd.params[PIC_POSITION] = SHOWPOS_SCREEN;
        cmd.params[PIC_OFFSET_Y] = c.top;
        cmd.params[PIC_LAYER] = 1;
        cmd.params[PIC_SCALE] = c.scale;
        cmd.params[PIC_TIME_MODE] = PICTIME_UNTIL_STAGE_END;
        cmd.params[PIC_POS_LOCK] = 1;
        ASSERT_NE(scene->ShowPictureCmd(Hero(), cmd), 0);
        ASSERT_NE(scene->Pictures().At(0), nullptr);
        EXPECT_EQ(scene->Pictures().At(0)->nHeight, c.height);
        Draw();
        std::vector<PictureRun> runs;
        for (int y = 0; y < 480; ++y) {
            int row = -1;
            for (int r = 0; r < 200 && row < 0; ++r)
                if (At(320, y) == Colour(20 + r)) row = r;
            if (runs.empty() || runs.back().pictureRow != row) runs.push_back({y, row});
        }
        EXPECT_EQ(runs, Mode().d3d ? c.d3d : c.dd);
        if (c.scale == 10001) playdraw::WritePng(std::string("picture_10001_") + Mode().name);
    }
}

// A picture's time is 6 frames a tenth, as the waiting command counts it:
//   400000000 tenths are 2400000000 frames, more than the counter holds (2147483647), so the
//   picture keeps the largest count and is still there after a frame (2147483646 left);
//   -5 tenths are no time at all: 0 frames, and the picture is gone at its first frame,
//   undrawn.
TEST_P(PlayDraw, PictureTimesTooLongOrNegativeAreCountedAsTheWaitCountsThem) {
    cDbPicture p;
    p.strBitmap = "bmp\\pic.bmp";
    Database.Picture = {cDbPicture(), p};
    struct Case {
        int32_t tenths;
        int32_t frames;
        bool shownAfterAFrame;
    };
    for (const Case c : {Case{400000000, 2147483647, true}, Case{-5, 0, false}}) {
        SCOPED_TRACE(c.tenths);
        Start();
        cEdCommand cmd;
        cmd.params.assign(15, 0);
        cmd.params[PIC_NUMBER] = 1;
        cmd.params[PIC_OFFSET_X] = 100;  // 33 x 20 centred on (420, 240)
        cmd.params[PIC_SCALE] = 100;
        cmd.params[PIC_TIME_MODE] = PICTIME_FRAMES;
        cmd.params[PIC_TIME] = c.tenths;
        cmd.params[PIC_POS_LOCK] = 1;
        ASSERT_NE(scene->ShowPictureCmd(Hero(), cmd), 0);
        ASSERT_NE(scene->Pictures().At(0), nullptr);
        EXPECT_EQ(scene->Pictures().At(0)->nRemaining, c.frames);
        EXPECT_EQ(PictureFrames(cmd), c.frames) << "the wait holds the game as long";
        Draw();
        EXPECT_EQ(scene->Pictures().LiveCount(), c.shownAfterAFrame ? 1u : 0u);
        EXPECT_EQ(At(420, 240), Colour(c.shownAfterAFrame ? kPictureColour : 16));
        if (c.shownAfterAFrame) {
            EXPECT_EQ(scene->Pictures().At(0)->nRemaining, c.frames - 1);
        }
    }
}

// A screen effect moves the whole picture drawn so far, status bar excepted, and leaves the
// drawing as it was when it ends.
TEST_P(PlayDraw, ScreenEffectMovesThePictureUntilItEnds) {
    cDbScrEffect move;
    move.nKind = SEFF_MOVE;
    move.nParam = {1, 0, 0, 60, 30};
    Database.ScrEffect = {cDbScrEffect(), move};
    Database.ScrEffectWork = Database.ScrEffect;
    InitDbWorkTableB();
    Start();
    GetEngineHost().StartScreenEffect(1, 0, 0);
    for (int i = 0; i < 4; ++i) Draw();
    const int ox = scene->ScreenEffect().nWork1, oy = scene->ScreenEffect().nWork2;
    ASSERT_GT(ox, 0);
    Draw();
    EXPECT_EQ(At(HeroX() + ox, HeroY() + oy), Colour(kHeroColour));
    EXPECT_EQ(At(ox - 1, 100), Colour(16));
    int frames = 0;
    while (scene->ScreenEffect().nEffect != 0 && frames < 50) {
        Draw();
        ++frames;
    }
    EXPECT_EQ(scene->ScreenEffect().nEffect, 0);
    if (DDIsD3D()) {
        EXPECT_EQ(lpDTCon->bVirtualBackBuffer, 0);
    }
    Draw();
    EXPECT_EQ(At(HeroX(), HeroY()), Colour(kHeroColour));
}

// A tint drawn last covers everything, the status bar too.
TEST_P(PlayDraw, TintCoversTheWholePicture) {
    Start();
    GetEngineHost().SetScreenTint(EngineTintRequest{255, 0, 0, 100, 0, 0, 0, 0});
    Draw();
    const bool tinted = Mode().d3d != 0;
    EXPECT_EQ(At(HeroX(), HeroY()) != Colour(kHeroColour), tinted);
    EXPECT_EQ(At(5, 5) != Colour(16), tinted);
}

// A picture shown again under its ID keeps its place in the list: with the same file it keeps
// the loaded bitmap (a file changed on disk meanwhile does not show), with another file it
// loads that one. Picture 0 without an ID takes every picture away.
TEST_P(PlayDraw, APictureShownAgainByIdReusesOrReloadsInPlace) {
    cDbPicture first, second;
    first.strBitmap = "bmp\\pic.bmp";
    second.strBitmap = "bmp\\pic2.bmp";
    Database.Picture = {cDbPicture(), first, second};
    gfxtest::WriteBmp8(dir_, "bmp/pic2.bmp", 33, 20, Solid(33, 20, kPictureColour + 2));
    Start();
    auto show = [&](int number, int id, int offsetY) {
        cEdCommand cmd;
        cmd.params.assign(15, 0);
        cmd.params[0] = number;
        cmd.params[4] = 100;
        cmd.params[5] = offsetY;
        cmd.params[7] = 100;
        cmd.params[8] = PICTIME_UNTIL_STAGE_END;
        cmd.params[11] = 1;
        cmd.params[12] = id != 0;
        cmd.params[13] = id;
        return scene->ShowPictureCmd(Hero(), cmd);
    };
    ASSERT_NE(show(1, 5, 0), 0);
    ASSERT_NE(show(1, 6, 100), 0);
    gfxtest::WriteBmp8(dir_, "bmp/pic.bmp", 33, 20, Solid(33, 20, kPictureColour + 1));
    ASSERT_NE(show(1, 5, 0), 0);
    ASSERT_EQ(scene->Pictures().LiveCount(), 2u);
    EXPECT_EQ(scene->Pictures().At(0)->nId, 5) << "the replacement keeps its place";
    Draw();
    EXPECT_EQ(At(420, 240), Colour(kPictureColour)) << "the same file is not loaded again";
    ASSERT_NE(show(2, 5, 0), 0);
    ASSERT_EQ(scene->Pictures().LiveCount(), 2u);
    EXPECT_EQ(scene->Pictures().At(0)->nId, 5);
    EXPECT_EQ(scene->Pictures().At(0)->surface.strFile, "bmp\\pic2.bmp");
    Draw();
    EXPECT_EQ(At(420, 240), Colour(kPictureColour + 2)) << "another file is loaded in place";
    show(0, 0, 0);
    EXPECT_EQ(scene->Pictures().LiveCount(), 0u);
    Draw();
    EXPECT_EQ(At(420, 240), Colour(16));
    EXPECT_EQ(At(420, 340), Colour(16));
}

// State 1 of a stage with both banners and the run's stage counter at 12: "STAGE" at
// (256, 224) with the digits 1 and 2 in the next two 32-dot cells for 79 frames; in the 80th
// the stage banner's count runs out and "GO!" shows at (280, 224) in that same frame, for 79
// frames (80..158); the 159th frame starts play and draws no banner.
TEST_P(PlayDraw, StartBannersShowStageWithItsNumberThenGo) {
    LoadedStage().nStartBanner1 = 1;
    LoadedStage().nStartBanner2 = 1;
    UserData.nStageNumber = 12;
    Start();
    scene->m_nState = PLAY_START;
    const auto stageShown = [&] {
        return At(256 + 8, 240) == Colour(kStageBanner) &&
               At(383 - 8, 240) == Colour(kStageBanner) && At(384 + 16, 240) == Colour(181) &&
               At(416 + 16, 240) == Colour(182) && At(448 + 16, 240) != Colour(180);
    };
    const auto goShown = [&] {
        return At(280 + 4, 240) == Colour(kGoBanner) && At(359 - 4, 240) == Colour(kGoBanner);
    };
    uint64_t bannerHash = 0;
    int frame = 1;
    for (; frame <= 158; ++frame) {
        scene->StateStart();
        ASSERT_EQ(scene->m_nState, PLAY_START) << frame;
        const bool stage = frame <= 79;
        ASSERT_EQ(stageShown(), stage) << frame;
        ASSERT_EQ(goShown(), !stage) << frame;
        if (frame == 1) {
            playdraw::WritePng(std::string("banner_stage_") + Mode().name);
            bannerHash = playdraw::FrameHash();
        }
        if (frame == 80) playdraw::WritePng(std::string("banner_go_") + Mode().name);
    }
    scene->StateStart();
    EXPECT_EQ(scene->m_nState, PLAY_PLAY);
    scene->StatePlay();
    // The first play frame shows the stage alone: no banner cell is left on it.
    EXPECT_NE(playdraw::FrameHash(), bannerHash);
    EXPECT_FALSE(stageShown());
    EXPECT_FALSE(goShown());
    EXPECT_NE(At(256 + 8, 230), Colour(kStageBanner));
}

// Playback shows only "REPLAY" at (256, 224), for 79 frames, whatever the stage's flags.
TEST_P(PlayDraw, PlaybackShowsOnlyTheReplayBanner) {
    LoadedStage().nStartBanner1 = 1;
    LoadedStage().nStartBanner2 = 1;
    Start();
    SceneManager.m_nTitleChoice = TITLE_REPLAY;
    scene->m_nState = PLAY_START;
    for (int frame = 1; frame <= 79; ++frame) {
        scene->StateStart();
        ASSERT_EQ(At(256 + 8, 240), Colour(kReplayBanner)) << frame;
        ASSERT_EQ(At(383 - 8, 250), Colour(kReplayBanner)) << frame;
    }
    scene->StateStart();
    EXPECT_EQ(scene->m_nState, PLAY_PLAY);
    SceneManager.m_nTitleChoice = TITLE_FREE;
}

// 8-bit DirectDraw tints through the display palette (the back buffer keeps its indices). A
// full red tint leaves every entry of the display palette red once it has run its time; the
// retry's set-up puts the loaded palette back, so the new attempt shows its own colours.
TEST_P(PlayDraw, RetryPutsTheLoadedPaletteBackIn8Bit) {
    if (Mode().d3d || Mode().depth != 8) GTEST_SKIP() << "only 8-bit DirectDraw tints the palette";
    Start();
    GetEngineHost().SetScreenTint(EngineTintRequest{255, 0, 0, 100, 0, 0, 0, 0});
    Draw();
    // Level 0 of 255: every entry becomes the tint colour (255, 0, 0).
    PALETTEENTRY shown[256];
    DDGetPaletteEntries(0, 256, shown);
    EXPECT_EQ(shown[kHeroColour].peRed, 255);
    EXPECT_EQ(shown[kHeroColour].peGreen, 0);
    // Frames after the tint has run its time keep the red.
    Draw();
    DDGetPaletteEntries(0, 256, shown);
    ASSERT_EQ(shown[kHeroColour].peRed, 255);
    ASSERT_EQ(shown[kHeroColour].peBlue, 0);

    ASSERT_TRUE(scene->SetStage(1, 0));
    scene->m_nState = PLAY_START;
    scene->StateStart();
    DDGetPaletteEntries(0, 256, shown);
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(shown[i].peRed, PaletteTable[i].peRed) << i;
        ASSERT_EQ(shown[i].peGreen, PaletteTable[i].peGreen) << i;
        ASSERT_EQ(shown[i].peBlue, PaletteTable[i].peBlue) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, PlayDraw, ::testing::ValuesIn(playdraw::kAllModes),
                         playdraw::ModeName);

}  // namespace
