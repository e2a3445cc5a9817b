#include "program/startup_sequence.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/app_globals.h"
#include "app/colour_cycle.h"
#include "app/frame_timing.h"
#include "app/game_loop.h"
#include "app/input.h"
#include "app/key_config.h"
#include "app/requests.h"
#include "app/scene_manager.h"
#include "app/test_hooks.h"
#include "audio/direct_sound.h"
#include "base/box_path.h"
#include "base/close_request.h"
#include "base/format_string.h"
#include "base/game_language.h"
#include "base/message_box.h"
#include "base/path_helpers.h"
#include "base/path_table.h"
#include "base/program_name.h"
#include "base/report_log.h"
#include "base/signal_close.h"
#include "base/system_ini.h"
#include "base/worker_thread.h"
#include "data/record/user_file_texts.h"
#include "data/system/system_tables.h"
#include "platform/audio/audio_device.h"
#include "platform/error_text.h"
#include "platform/file_io.h"
#include "platform/file_path.h"
#include "platform/text_encoding.h"
#include "platform/video_driver.h"
#include "platform/window.h"
#include "platform/window_single_instance.h"
#include "play/play_draw_surfaces.h"
#include "program/app_links.h"
#include "program/start_checks.h"
#include "program/startup.h"
#include "program/startup_display_mode.h"
#include "program/system_report.h"
#include "program/window_placement.h"
#include "program/window_proc.h"
#include "program/window_thread.h"

namespace {

// The drawing layer, retried without Direct3D, then the window placement and the
// window shown.
bool StartGraphics(AppLinks& links, bool& showMaximized) {
    const int vsync = SystemSettings.nVSync != 0;
    if (!links.DDInit(SystemSettings.nDirect3D, nColorBits, vsync, bWindowed)) {
        bool started = false;
        if (SystemSettings.nDirect3D) {
            links.DDRelease();
            SystemSettings.nDirect3D = 0;
            platform::ShowMainWindow(SystemSettings.nWindowMode == 0);
            started = links.DDInit(0, nColorBits, vsync, bWindowed);
        }
        if (!started) {
            WriteGameLog(SJ("DDInit失敗"));
            ReportStartFailure("DDInit : the drawing layer does not start (%d-bit, %s)", nColorBits,
                               bWindowed ? "window" : "full screen");
            return false;
        }
    }
    if (links.IsDirect3D()) {
        links.SetTextureFailureText(SJ(
            "テクスチャの作成に失敗しました！\nビデオカードの性能が十分ではないかもしれません。\n"
            "System.iniファイルで「Direct3D="
            "0」に変更してDirect3Dを無効にすれば改善される可能性があります。"));
        links.LinkSurfaceAliases();
    }
    if (SystemSettings.nWindowMode != 0 && WindowPlacement.Load(PathTable[PATH_WINDOW])) {
        platform::MoveMainWindow(WindowPlacement.m_nX, WindowPlacement.m_nY);
        if (links.IsDirect3D() && SystemSettings.nWindowMode == 2)
            platform::ResizeMainWindow(WindowPlacement.m_nWidth, WindowPlacement.m_nHeight);
        if (WindowPlacement.m_bMaximized) showMaximized = true;
    }
    const bool fullScreenDirectDraw = !links.IsDirect3D() && !bWindowed;
    platform::ShowMainWindow(fullScreenDirectDraw || showMaximized);
    // Showing the window makes the program the active one. Focus events follow later, and
    // without a window manager (or headless) none ever comes: frames must not wait for one.
    bAppActive.store(1);
    return true;
}

// The stage named on the command line or by "FreeStage".
bool StartFreeStage(AppLinks& links) {
    std::string path = SystemSettings.strFreeStage;
    if (path.empty()) return true;
    std::string numbered;
    if (FindNumberedFile(numbered, path, ExtTable[EXT_STAGE])) path = numbered;
    // Only a name that leads to nothing is missing (a link to nothing too). A folder, a pipe or
    // a device of that name is there: the load refuses it as a file that does not read, without
    // opening it. A name the system cannot follow (a loop of links, a folder on the way that may
    // not be entered) is told with the system's reason.
    const int lookUp = platform::LookUpError(platform::ResolvePath(path));
    if (lookUp != 0) {
        WriteReportAndLog(SJ("「%s」の読み込みに失敗しました！").c_str(), path.c_str());
        const bool missing = platform::IsMissingError(lookUp);
        if (!missing) WriteReport("%s : %s", path.c_str(), platform::ErrorText(lookUp).c_str());
        // The title follows; the player must know why the stage asked for is not the one.
        const std::string why =
            missing ? InGameLanguage({"ファイルがありません。", "The file does not exist."})
                    : ReadErrorReason(lookUp, path);
        ErrorBoxInGameLanguage(StringPrintf(
            InGameLanguage({"「%s」の読み込みに失敗しました！\n%s", "%s could not be loaded!\n%s"})
                .c_str(),
            BoxPath(path).c_str(), why.c_str()));
        SystemSettings.strFreeStage.clear();
        return true;
    }
    bDirectStage = 1;
    if (!links.StartStageFile(path, true)) {
        // The player named this stage: the starter has told them which file and why, in the
        // window, before the program ends (one box, not a second one without the reason). A
        // close the system asked for while that box waited is a quit, no failure.
        if (!QuitDuringStart()) ReportStartFailure("%s : the stage does not start", path.c_str());
        return false;
    }
    links.ClearChallengeStage();
    SceneManager.m_nGameType = GAMETYPE_FREE;
    SceneManager.m_bRanking = 1;
    SceneManager.m_nTitleChoice = TITLE_FREE;
    SceneManager.m_nKind = SCENE_PLAY;
    SceneManager.m_nPrevKind = SCENE_TITLE;
    return true;
}

}  // namespace

bool QuitDuringStart() {
    return IsAppCloseRequested() && AppClosedBySignal() && !AppClosedForError();
}

bool InitApplication(const std::string& commandLine) {
    AppLinks& links = GetAppLinks();
    StartupSeedRandom();
    links.SetDataVersion();
    links.BuildCmdParamTable();
    if (!StartupDefaultData()) return false;
    StartupCreateFolders();
    ElapsedTime(1);

    if (StartCutBefore("data")) return false;
    if (!links.LoadDatabases()) {
        WriteReportAndBox("%s", SJ("データベースの読み込みに失敗…").c_str());
        return false;
    }
    links.BuildDatabaseTables();
    if (!links.LoadSystemData(PathTable[PATH_SYSTEM_DATA])) {
        WriteReportAndBox(SJ("%s の読み込みに失敗…").c_str(), PathTable[PATH_SYSTEM_DATA]);
        return false;
    }
    const ProjectDisplayData display = links.DisplayData();
    ColourCycle.bPaletteCycle = display.bPaletteCycle;
    ColourCycle.nColorCycleStep = display.nColorCycleStep;

    StartupReadSystemIni(links.IniKeyTable());
    // Tools and tests pick the drawing mode; full screen, as the mode's depth is the surfaces'.
    if (const std::optional<ForcedDrawingMode> forced = TestHooksDrawingMode()) {
        SystemSettings.nDirect3D = forced->nDirect3D;
        SystemSettings.nWindowMode = 0;
        SystemSettings.nBpp = forced->nBpp;
    }
    if (SystemSettings.nDirect3D >= 2) {
        const std::optional<int> mode = links.ChooseDrawingMode();
        if (!mode) return false;
        SystemSettings.nDirect3D = *mode == 1 ? 1 : 0;
    }
    StartupApplyCommandLine(commandLine);

    SceneManager.m_nFps = 60;
    SceneManager.m_nFadeStep = 10;
    SceneManager.m_nShowFps = SystemSettings.nShowFps;
    for (cInput& input : InputDevices) input.SetKeyRepeat(18, 6);

    DisplayModeInput mode;
    mode.nDirect3D = SystemSettings.nDirect3D;
    mode.nWindowMode = SystemSettings.nWindowMode;
    mode.nBpp = SystemSettings.nBpp;
    mode.nVSync = SystemSettings.nVSync;
    mode.nDesktopDepth = platform::DesktopDepth();
    mode.nD3DDepth = display.nD3DDepth;
    mode.nDDDepth = display.nDDDepth;
    mode.nColorMode = display.nColorMode;
    const DisplayModeResult decided = DecideDisplayMode(mode);
    bWindowed = decided.bWindowed;
    nColorBits = decided.nColorBits;
    SystemSettings.nVSync = decided.nVSync;
    SystemSettings.nBpp = decided.nBpp;
    if (!decided.bValid) {
        ErrorBox(decided.strError);
        return false;
    }
    platform::SetMainWindowResizable(decided.bResizable);
    platform::SetMainWindowTitle(platform::Cp932ToUtf8(display.strGameTitle));
    ElapsedTime(1);
    if (nColorBits == 8) SystemSettings.nDDVideoStretch = 0;

    if (StartCutBefore("graphics")) return false;
    bool showMaximized = false;
    if (!StartGraphics(links, showMaximized)) return false;
    links.ReportDisplayInfo();
    WriteGameLog(SJ("DDInit成功"));
    if (!links.LoadPaletteAndTransmit(display)) return false;
    WriteGameLog("1");
    if (!links.IsDirect3D())
        bBltPresent =
            bWindowed || SystemSettings.nVSync == 0 || links.RefreshRate() < SceneManager.m_nFps;
    if (!links.LoadStartupSurfaces()) return false;
    if (!links.CreateFonts()) {
        ReportStartFailure("Font : the fonts cannot be made");
        return false;
    }
    WriteGameLog("3");

    for (cInput& input : InputDevices) input.InitJoyButtons();
    if (!ReadKeyConfig(PathTable[PATH_KEY_CONFIG], KeyConfigData)) SetDefaultKeys(KeyConfigData);
    links.LoadOptions(PathTable[PATH_OPTION]);
    const OptionValues options = links.Options();
    if (nColorBits == 8 && !LoadHbtPalette(options.nColorSet)) {
        ReportStartFailure("%s : the 8-bit palette cannot be made", kPaletteBitmap);
        return false;
    }
    if (StartCutBefore("sound")) return false;
    if (options.bBgm) links.BgmInit(SystemSettings.nMidiDirectMusic);
    if (!links.SoundInit()) {
        WriteGameLog(SJ("DS_Init失敗！"));
        ReportStartFailure("Sound : the sound device does not start");
        return false;
    }
    WriteGameLog("DSCreate");
    // The level comes from the option file: one outside the table plays at the default level.
    const int level = options.nSoundLevel >= 0 && options.nSoundLevel < SE_LEVEL_COUNT
                          ? options.nSoundLevel
                          : SE_LEVEL_DEFAULT;
    links.LoadSoundTable(SeVolumeTable[level]);

    const auto loadFailed = [](const char* path) {
        WriteReportAndBox(SJ("%s のロードに失敗！").c_str(), path);
        return false;
    };
    if (!links.LoadWorldMap(PathTable[PATH_WORLD_MAP]))
        return loadFailed(PathTable[PATH_WORLD_MAP]);
    if (!links.LoadCommonPalette(PathTable[PATH_COMMON_PALETTE]))
        return loadFailed(PathTable[PATH_COMMON_PALETTE]);
    WriteGameLog("4");
    return StartFreeStage(links);
}

void ExitApplication() {
    AppLinks& links = GetAppLinks();
    // The last sound user to go leaves the device silenced rather than closing it: a close waits
    // for the device to drain, which the player would see as a slow quit.
    platform::AudioDevice::Instance().EndWithTheProgram();
    links.ReportFontCaches();
    links.SoundEnd();
    links.BgmRelease();
    // A stage's pictures still decoding for a play scene that will not come.
    PlaySurfaces::StopStagePrefetch();
    SceneManager.DeleteScenes();
    links.ReleaseFonts();
    if (bWindowed)
        links.DDEnd();
    else
        links.DDRelease();
}

int RunPlayer(const std::string& commandLine) {
    if (!StartupOpenLogs()) return 1;
    StartupWriteReportHeader();
    // A console or a remote shell without a display: SDL would fall back to a driver that
    // draws nowhere and the game would play unseen until killed. The start ends at once, before
    // any box that would wait for an answer nobody can give, and says how to run with no window.
    if (std::string noDisplay; !platform::VideoDriverToStart(&noDisplay)) {
        WriteReport("SDL : %s", noDisplay.c_str());
        std::fprintf(stderr, "%s: %s\n", ProgramName().c_str(), noDisplay.c_str());
        return 1;
    }
    // Before anything reads the clock: the frame clock gives the start-up seed too.
    std::string hookError;
    if (!StartTestHooks(TestHookSettingsFromEnvironment(), &hookError)) {
        WriteReport("Test hooks : %s", hookError.c_str());
        std::fprintf(stderr, "%s: %s\n", ProgramName().c_str(), hookError.c_str());
        StopTestHooks();
        return 2;
    }
    // Every way out below ends the hooks: the trace gets its last line, the recording its last run.
    struct HooksStop {
        ~HooksStop() { StopTestHooks(); }
    } hooksStop;
    const char* fromTool = std::getenv("QUORVEX_FROM_TOOL");
    bFromTool = fromTool && *fromTool == '1';

    platform::SingleInstanceLock instance;
    const auto held = instance.Acquire();
    if (held == platform::SingleInstanceLock::Result::HeldByOther) {
        const int answer =
            MesBox(SJ("既に起動しています。\n実行中のプログラムを閉じて再起動しますか？\n\n"
                      "Would you like to restart the game?"),
                   SJ("二重起動"), MB_YESNO);
        if (answer != IDYES) return 0;
        // A close asked for while the other copy is waited for ends this one at once.
        if (!instance.EndOtherAndAcquire(5000, &AppClosedBySignal)) {
            if (!AppClosedBySignal())
                MesBox(SJ("プログラムの終了に失敗しました。"), SJ("二重起動"), MB_OK);
            return 0;
        }
    }

    // Asked to end before anything of the window exists: nothing to shut down yet.
    if (StartCutBefore("window")) return QuitDuringStart() ? 0 : 1;
    std::string error;
    if (!platform::InitWindowSystem(&error)) {
        WriteReport("SDL : %s", error.c_str());
        // A display that refused the window refuses the box too: the line says why.
        std::fprintf(stderr, "%s: %s\n", ProgramName().c_str(), error.c_str());
        ErrorBox(SJ("ウインドウが生成出来ません！"));
        return 1;
    }
    WriteReport("Video driver : %s", platform::VideoDriverInUse().c_str());
    if (!platform::CreateMainWindow(640, 480, &error)) {
        WriteReport("SDL : %s", error.c_str());
        ErrorBox(SJ("ウインドウが生成出来ません！"));
        platform::QuitWindowSystem();
        return 1;
    }
    platform::CenterMainWindow();
    SetMainWindowAlive(true);
    ServeAppRequestsOnThisThread(MainWindowOnRequest);
    if (bFromTool) GetAppLinks().NotifyTool(1, 1);

    int exitCode = 1;
    // A close asked for during start-up (a failed step's guard, a signal) ends the start too.
    const bool started =
        InitApplication(commandLine) && !StartCutBefore("title") && StartGameThread();
    if (!started && QuitDuringStart()) {
        // The system asked the program to end: the start ends as a quit does, on the window's
        // close path.
        exitCode = 0;
        CloseReason reason = CloseReason::InternalError;
        TakeAppCloseRequest(&reason);
        MainWindowClose(reason);
        ExitApplication();
    } else if (!started) {
        // A guarded access that failed during the start says why before the window goes.
        CloseErrorVoice voice = CloseErrorVoice::Game;
        if (const std::string why = TakeCloseErrorText(&voice); !why.empty())
            ErrorBoxInVoice(why, voice);
        CloseAppRequests();
        thGame.Exit();
        ExitApplication();
        if (bFromTool) GetAppLinks().NotifyTool(0, 0);
    } else {
        exitCode = 0;
        RunWindowThread();
        // The game thread has ended: the rate of its last full second, for the record.
        WriteReport("FPS : %u", CountFps(0));
        ExitApplication();
    }
    SetAppRequestHandler(nullptr);
    SetMainWindowAlive(false);
    platform::DestroyMainWindow();
    platform::QuitWindowSystem();
    // A close for an internal error is a failure, whatever the way out.
    if (exitCode == 0 && AppClosedForError()) exitCode = 1;
    // The trace's last line and the recording's last run are written before the status is
    // known: a file that did not take them fails the run.
    StopTestHooks();
    if (const std::optional<TestHookOutputFailure> failed = TestHooksOutputFailure())
        std::fprintf(stderr, "%s: %s %s: cannot be written: %s\n", ProgramName().c_str(),
                     failed->hook.c_str(), failed->path.c_str(), failed->why.c_str());
    return TestHooksExitCode().value_or(exitCode);
}
