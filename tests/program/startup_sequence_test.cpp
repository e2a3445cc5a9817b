#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "app/app_globals.h"
#include "app/input.h"
#include "app/key_config.h"
#include "app/scene.h"
#include "app/scene_kinds.h"
#include "app/scene_manager.h"
#include "base/close_request.h"
#include "base/guarded_access.h"
#include "base/system_ini.h"
#include "data/system/system_tables.h"
#include "platform/window.h"
#include "platform/window_single_instance.h"
#include "program/startup_sequence.h"
#include "program/window_proc.h"
#include "startup_fake_links.h"
#include "support/app_folder.h"
#include "support/built_programs.h"
#include "support/scoped_override.h"
#include "support/scripted_dialogs.h"

namespace {

using quorvex::test::AppFolder;
using quorvex::test::ScriptedDialogs;
using Calls = std::vector<std::string>;

// A game folder with data, a System.ini and the window system up.
class StartupSequence : public ::testing::Test {
protected:
    void SetUp() override {
        seams_.Add(SetAppLinks, &links);
        folder.MakeDir("data");
        folder.WriteFile("System.ini", "Direct3D=1\nWindowMode=1\nExit\n");
        ASSERT_TRUE(platform::InitWindowSystem(nullptr));
        ASSERT_TRUE(platform::CreateMainWindow(640, 480, nullptr));
        SceneManager.m_nKind = SCENE_TITLE;
        bDirectStage = 0;
        depth = platform::DesktopDepth();
    }
    void TearDown() override {
        SceneManager.DeleteScenes();
        SceneManager.m_nKind = SCENE_TITLE;
        platform::DestroyMainWindow();
        platform::QuitWindowSystem();
        seams_.Restore();
    }
    AppFolder folder;
    RecordingLinks links;
    quorvex::test::ScopedOverrides seams_;
    int depth = 32;
};

TEST_F(StartupSequence, StepsRunInTheirOrder) {
    ScriptedDialogs dialogs({});
    ASSERT_TRUE(InitApplication(""));
    const std::string d = std::to_string(depth);
    EXPECT_EQ(
        links.Calls(),
        (Calls{"SetDataVersion", "BuildCmdParamTable", "LoadDatabases", "BuildDatabaseTables",
               "LoadSystemData:data\\System.dat", "IniKeyTable", "DDInit:1," + d + ",1,1",
               "SetTextureFailureText", "LinkSurfaceAliases", "ReportDisplayInfo",
               "LoadPaletteAndTransmit", "LoadStartupSurfaces", "CreateFonts",
               "LoadOptions:user_data\\Option.dat", "BgmInit:1", "SoundInit", "LoadSoundTable:-150",
               "LoadWorldMap:data\\WorldMap.dat", "LoadCommonPalette:data\\CommonPalette.cplt4"}));
    EXPECT_EQ(dialogs.Transcript(), "");
    EXPECT_TRUE(folder.Exists("user_data/rpl4"));
    EXPECT_EQ(SceneManager.m_nFps, 60);
    EXPECT_EQ(SceneManager.m_nFadeStep, 10);
    EXPECT_EQ(InputDevices[0].m_nRepeatDelay, 18u);
    EXPECT_EQ(InputDevices[0].m_awJoyButtonMask[2], 4);
    EXPECT_EQ(KeyConfigData.Entries[4].wCode, 'Z');  // no key configuration: the fixed layout
    EXPECT_EQ(bWindowed, 1);
    EXPECT_EQ(SceneManager.m_nKind.load(), SCENE_TITLE);

    links.Clear();
    ExitApplication();
    EXPECT_EQ(links.Calls(),
              (Calls{"ReportFontCaches", "SoundEnd", "BgmRelease", "ReleaseFonts", "DDEnd"}));
}

TEST_F(StartupSequence, EachFailingStepEndsTheStartWithItsMessage) {
    struct Case {
        std::string failAt;
        std::string reportLine;  // how the last report line begins; empty: nothing reported
        std::string box;         // the error box's text, empty: no box
    };
    const Case cases[] = {
        {"LoadDatabases", "データベースの読み込みに失敗…", "データベースの読み込みに失敗…"},
        {"LoadSystemData", "data\\System.dat の読み込みに失敗…",
         "data\\System.dat の読み込みに失敗…"},
        // A step without a box of its own still says why in the report log (the program's
        // links say it for the palette and the start-up pictures, which this fake stands for).
        {"DDInit", "DDInit : the drawing layer does not start (", ""},
        {"LoadPaletteAndTransmit", "", ""},
        {"LoadStartupSurfaces", "", ""},
        {"CreateFonts", "Font : the fonts cannot be made", ""},
        {"SoundInit", "Sound : the sound device does not start", ""},
        {"LoadWorldMap", "data\\WorldMap.dat のロードに失敗！",
         "data\\WorldMap.dat のロードに失敗！"},
        {"LoadCommonPalette", "data\\CommonPalette.cplt4 のロードに失敗！",
         "data\\CommonPalette.cplt4 のロードに失敗！"},
    };
    for (const Case& c : cases) {
        ScriptedDialogs dialogs({"ok"});
        links.Clear();
        links.failAt = c.failAt;
        const size_t linesBefore = folder.ReportLines().size();
        EXPECT_FALSE(InitApplication("")) << c.failAt;
        const std::vector<std::string> lines = folder.ReportLines();
        if (c.reportLine.empty()) {
            EXPECT_EQ(lines.size(), linesBefore) << c.failAt;
        } else {
            EXPECT_EQ(lines.back().rfind(c.reportLine, 0), 0u) << lines.back();
        }
        EXPECT_EQ(dialogs.Transcript(),
                  c.box.empty() ? "" : "message-box [OK] エラー: " + c.box + "\n-> ok\n")
            << c.failAt;
        EXPECT_EQ(links.Calls().back().rfind(c.failAt, 0), 0u) << c.failAt;  // nothing after it
        ExitApplication();  // whatever came up is released without trouble
    }
}

TEST_F(StartupSequence, DrawingModeChoiceAndFallback) {
    ScriptedDialogs dialogs({});
    folder.WriteFile("System.ini", "WindowMode=1\nExit\n");  // Direct3D 2: the launcher asks
    links.drawingMode.reset();                               // Cancel
    EXPECT_FALSE(InitApplication(""));
    EXPECT_EQ(links.Calls().back(), "ChooseDrawingMode");
    EXPECT_EQ(dialogs.Transcript(), "");

    links.Clear();
    links.drawingMode = 1;
    links.failAt = "DDInit:d3d";  // Direct3D does not start: DirectDraw with the same depth
    ASSERT_TRUE(InitApplication(""));
    const Calls calls = links.Calls();
    const std::string d = std::to_string(depth);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "DDRelease"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "DDInit:0," + d + ",1,1"), calls.end());
    EXPECT_EQ(SystemSettings.nDirect3D, 0);
    ExitApplication();
}

TEST_F(StartupSequence, InvalidDisplayModeShowsItsBox) {
    ScriptedDialogs dialogs({"ok"});
    const int other = depth == 32 ? 16 : 32;
    folder.WriteFile("System.ini",
                     "Direct3D=0\nWindowMode=1\nBpp=" + std::to_string(other) + "\nExit\n");
    EXPECT_FALSE(InitApplication(""));
    EXPECT_EQ(dialogs.Transcript(),
              "message-box [OK] エラー: "
              "画面モードが不正です！\nウインドウモードではSystem.iniの設定と画面の"
              "色の設定を合わせて下さい！\n-> ok\n");
    EXPECT_FALSE(links.Called("DDInit:0," + std::to_string(other) + ",0,1"));
}

TEST_F(StartupSequence, StartStageFromTheCommandLine) {
    struct Case {
        std::string commandLine;
        std::string started;  // empty: the title comes first
        std::string reportLine;
    };
    folder.WriteFile("x.stg4_000", "");
    folder.WriteFile("x.stg4_007", "");
    folder.WriteFile("plain.stg4", "");
    const Case cases[] = {
        {"x.stg4", "StartStageFile:x.stg4_007,direct", ""},
        {"plain.stg4", "StartStageFile:plain.stg4,direct", ""},
        {"nope.stg4", "", "「nope.stg4」の読み込みに失敗しました！"},
    };
    for (const Case& c : cases) {
        ScriptedDialogs dialogs({});
        links.Clear();
        SceneManager.m_nKind = SCENE_TITLE;
        SystemSettings.strFreeStage.clear();
        ASSERT_TRUE(InitApplication(c.commandLine)) << c.commandLine;
        EXPECT_EQ(links.Called(c.started), !c.started.empty());
        if (c.started.empty()) {
            EXPECT_EQ(SceneManager.m_nKind.load(), SCENE_TITLE);
            EXPECT_EQ(folder.ReportLines().back(), c.reportLine);
            EXPECT_TRUE(SystemSettings.strFreeStage.empty());
        } else {
            EXPECT_EQ(SceneManager.m_nKind.load(), SCENE_PLAY);
            EXPECT_EQ(SceneManager.m_nGameType, GAMETYPE_FREE);
            EXPECT_EQ(SceneManager.m_bRanking, 1);
            EXPECT_EQ(SceneManager.m_nTitleChoice, TITLE_FREE);
            EXPECT_EQ(bDirectStage, 1);
            EXPECT_TRUE(links.Called("ClearChallengeStage"));
        }
        ExitApplication();
    }
    links.Clear();
    links.failAt = "StartStageFile";  // it exists but does not load: the start ends
    ScriptedDialogs dialogs({"ok"});
    EXPECT_FALSE(InitApplication("plain.stg4"));
    EXPECT_TRUE(links.Called("StartStageFile:plain.stg4,direct"));
    // The stage starter tells the player which file and why (its own box); the start adds no
    // second box without the reason, only its report line.
    EXPECT_EQ(dialogs.Transcript(), "");
    EXPECT_EQ(folder.ReportLines().back(), "plain.stg4 : the stage does not start");
    ExitApplication();
}

// Counts the frames that reach the title scene.
std::atomic<int> g_titleTicks{0};
class CountingTitle : public cScene {
public:
    int Tick() override { return ++g_titleTicks; }
};
cScene* CreateCountingTitle() {
    return new CountingTitle;
}

// The whole run: start, frames on the game thread, a close, shut-down.
class PlayerRun : public ::testing::Test {
protected:
    void SetUp() override {
        seams_.Add(SetAppLinks, &links);
        quorvex::test::KeepInstanceLockIn(folder.Path());
    }
    void TearDown() override {
        ::unsetenv("QUORVEX_INSTANCE_LOCK");
        seams_.Restore();
        SceneManager.m_nKind = SCENE_TITLE;
    }
    // A game folder whose run shows the counting title, unfocused as a headless start is.
    void PrepareTitleRun() {
        folder.MakeDir("data");
        folder.WriteFile("System.ini", "Direct3D=1\nWindowMode=1\nShowFps=0\nExit\n");
        g_titleTicks = 0;
        bAppActive = 0;
        seams_.Add(SetSceneCreator, SCENE_TITLE, CreateCountingTitle);
    }
    AppFolder folder;
    RecordingLinks links;
    quorvex::test::ScopedOverrides seams_;
};

TEST_F(PlayerRun, RunsUntilClosedAndSavesThePlacement) {
    ScriptedDialogs dialogs({});
    PrepareTitleRun();
    std::atomic<bool> stop{false};
    std::thread closer([&] {
        for (int i = 0; i < 3000 && !stop && !MainWindowAlive(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // No focus event ever comes here (headless, as without a window manager): showing the
        // window alone lets the frames run.
        for (int i = 0; i < 3000 && !stop && g_titleTicks < 3; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        RequestAppClose(CloseReason::InternalError);
    });
    EXPECT_EQ(RunPlayer(""), 0);
    stop = true;
    closer.join();
    EXPECT_GE(g_titleTicks.load(), 3);
    EXPECT_EQ(folder.ReadFile("user_data/Window.dat").size(), 32u);
    EXPECT_TRUE(links.Called("BgmStop"));
    EXPECT_EQ(links.Calls().back(), "DDEnd");
    EXPECT_EQ(folder.ReportLines()[0], "App : ver 842");
    bool fpsLine = false;
    for (const std::string& line : folder.ReportLines())
        fpsLine = fpsLine || line.rfind("FPS : ", 0) == 0;
    EXPECT_TRUE(fpsLine);
}

TEST_F(PlayerRun, SecondCopyAsksAndLeavesTheFirstAlone) {
    platform::SingleInstanceLock first;
    ASSERT_EQ(first.Acquire(), platform::SingleInstanceLock::Result::Acquired);
    ScriptedDialogs dialogs({"no"});
    EXPECT_EQ(RunPlayer(""), 0);
    EXPECT_EQ(dialogs.Transcript(),
              "message-box [Yes/No] 二重起動: "
              "既に起動しています。\n実行中のプログラムを閉じて再起動しますか？\n\n"
              "Would you like to restart the game?\n-> no\n");
    EXPECT_TRUE(first.Held());
    EXPECT_TRUE(links.Calls().empty());  // no window, no start
}

TEST_F(PlayerRun, FailedStartTellsTheToolAndEnds) {
    ScriptedDialogs dialogs({"ok"});
    folder.MakeDir("data");
    folder.WriteFile("System.ini", "Direct3D=1\nWindowMode=1\nExit\n");
    links.failAt = "LoadDatabases";
    setenv("QUORVEX_FROM_TOOL", "1", 1);
    EXPECT_EQ(RunPlayer(""), 1);
    unsetenv("QUORVEX_FROM_TOOL");
    const Calls calls = links.Calls();
    EXPECT_EQ(calls.front(), "NotifyTool:1,1");
    EXPECT_EQ(calls.back(), "NotifyTool:0,0");
    bFromTool = 0;
}

}  // namespace

// A vector read outside its end while the game runs (a palette's variable C5000, say) ends the
// program; the player is shown the report line that says why before the window goes, and the
// run ends with a failure status rather than looking like a normal quit.
TEST_F(PlayerRun, AFailedGuardedAccessIsShownAndEndsWithAFailureStatus) {
    ScriptedDialogs dialogs({"ok"});
    PrepareTitleRun();
    std::atomic<bool> stop{false};
    std::thread game([&] {
        for (int i = 0; i < 3000 && !stop && g_titleTicks < 3; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::vector<int32_t> variables(5);
        cVector::At(variables, 5000) = 1;
    });
    EXPECT_EQ(RunPlayer(""), 1);
    stop = true;
    game.join();
    EXPECT_EQ(dialogs.Transcript(), "message-box [OK] エラー: err V[5000] ( 5 , 4 )\n-> ok\n");
    EXPECT_EQ(links.Calls().back(), "DDEnd");  // the close path ran to its end
    ResetAppCloseRequest();
}
