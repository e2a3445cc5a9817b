#include "program/app_links.h"

#include "actors/chara_effect.h"
#include "app/load_error_report.h"
#include "data/database/database.h"

#include "app/app_globals.h"
#include "app/dialog_backend.h"
#include "app/dialog_file.h"
#include "app/dialog_launcher.h"
#include "app/dialog_name.h"
#include "app/frame_clock.h"
#include "app/frame_timing.h"
#include "audio/audio_service.h"
#include "audio/midi_output.h"
#include "base/game_language.h"
#include "base/message_box.h"
#include "base/path_table.h"
#include "base/report_log.h"
#include "base/system_ini.h"
#include "data/project_data.h"
#include "data/record/data_reader.h"
#include "data/stage/palette.h"
#include "data/system/system_data.h"
#include "data/user/option_data.h"
#include "data/user/user_data.h"
#include "engine/cmd_params.h"
#include "gfx/bitmap_file.h"
#include "gfx/dd.h"
#include "gfx/font.h"
#include "platform/text_encoding.h"
#include "platform/video/video.h"
#include "play/replay_playback.h"
#include "play/screen_effect.h"
#include "play/stage_start.h"
#include "program/startup.h"
#include "program/system_report.h"

namespace {

// The drawing layer keeps the reason its palette picture was refused to itself (the game log,
// which is off): read it again to say why the start ends.
void ReportPaletteFailure() {
    BitmapImage picture;
    std::string error;
    std::string why;
    if (!LoadBitmapFile(kPaletteBitmap, &picture, &error)) {
        why = error;
    } else {
        why = std::string(kPaletteBitmap) + " : no palette can be taken from it (" +
              std::to_string(picture.bitCount) + "-bit picture)";
    }
    ReportStartFailure("%s", why.c_str());
    // The window is there, the game cannot start: the player sees why before it goes.
    ErrorBoxInGameLanguage(InGameLanguage({"パレットファイルの読み込みに失敗しました！\n",
                                           "The palette file could not be loaded!\n"}) +
                           why);
}

// The parts of this build. A part that is not in the program yet answers as if it had
// nothing to load, draw or play, so the frame runs on an empty scene.
class ProgramLinks final : public AppLinks {
public:
    void SetDataVersion() override {}
    void BuildCmdParamTable() override { ::BuildCmdParamTable(); }
    bool LoadDatabases() override {
        if (LoadProjectDatabases()) return true;
        ShowLoadError(DbFilePaths[Database.LastFailedDb()], Database.LastStatus());
        return false;
    }
    void BuildDatabaseTables() override {
        BuildProjectDatabaseTables();
        InitDbWorkTableA();
        InitDbWorkTableB();
    }
    // Flows marked for test play stay when the authoring tool started us or the project keeps
    // them; every record read from here on (palette, stages) follows that switch.
    bool LoadSystemData(const std::string& path) override {
        if (!LoadProjectSystemData(path)) return false;
        SetKeepTestFlows(bFromTool.load() != 0 || SystemData.bKeepTestFlows != 0);
        return true;
    }
    std::vector<IniKeyEntry> IniKeyTable() override { return ProjectIniKeyTable(); }
    ProjectDisplayData DisplayData() override { return ProjectDisplay(); }
    // A missing or unreadable option file leaves the defaults; the values come clamped.
    void LoadOptions(const std::string& path) override { LoadOptionData(path); }
    OptionValues Options() override {
        return OptionValues{OptionData.nColorSet, OptionData.bBgm, OptionData.nSeLevel};
    }
    bool LoadWorldMap(const std::string& path) override { return LoadProjectWorldMap(path); }
    bool LoadCommonPalette(const std::string& path) override { return ::LoadCommonPalette(path); }

    std::optional<int> ChooseDrawingMode() override {
        return RunLauncherStep(DisplayData().strGameTitle, SystemSettings.nEnglish != 0);
    }

    bool DDInit(int useD3D, int depth, int vsync, int windowed) override {
        // Direct3D without vertical synchronisation paces its frames in the present.
        DDSetFrameWait([](int fps, int, int) {
            return FrameDue(fps < 0 ? 0u : static_cast<uint32_t>(fps),
                            [](uint32_t rate) { return LimitFrameRateSteady(rate, 0, nullptr); });
        });
        SetSteadyLimiterHooks({.isDirect3D = [] { return DDIsD3D(); }});
        return ::DDInit(useD3D, 640, 480, depth, vsync, windowed, 1, 60, vsync, FixedSurface,
                        SurfaceFileTable, FIXED_SURFACE_COUNT);
    }
    void DDRelease() override { ::DDRelease(); }
    void DDEnd() override { ::DDEnd(); }
    bool IsDirect3D() override { return DDIsD3D(); }
    void SetTextureFailureText(const std::string& text) override {
        if (DDIsD3D()) lpDTCon->strPendingMessage = text;
    }
    void LinkSurfaceAliases() override { ::LinkSurfaceAliases(); }
    bool LoadPaletteAndTransmit(const ProjectDisplayData& display) override {
        if (!DDIsD3D() && !lpDD) return true;
        if (!DDLoadPaletteFromFile(PaletteTable, kPaletteBitmap)) {
            WriteGameLog(SJ("DDLoadPaletteFromFile失敗"));
            ReportPaletteFailure();
            return false;
        }
        for (int i = 0; i < 256; ++i) BasePaletteTable[i] = PaletteTable[i];
        const bool fromFile = display.nColorMode == 0 || nDDBpp == 16;
        if (fromFile && !DDSetTransmitFromFile(kPaletteBitmap)) {
            WriteGameLog(SJ("DDSetTransmit失敗"));
            ReportPaletteFailure();
            return false;
        }
        if (display.nColorMode == 1) {
            const RGBTRIPLE colour{display.byTransmitBlue, display.byTransmitGreen,
                                   display.byTransmitRed};
            if (nDDBpp == 16) {
                if (DDIsD3D())
                    lpDTCon->rgbTransmit16 = colour;
                else if (lpDDCon)
                    lpDDCon->rgbTransmit16 = colour;
            } else {
                DDSetTransmit(display.byTransmitRed, display.byTransmitGreen,
                              display.byTransmitBlue);
            }
        }
        return true;
    }
    int RefreshRate() override { return platform::video::RefreshRate(); }
    bool LoadStartupSurfaces() override {
        static const int kEntries[] = {FS_DEBUG_GLYPHS, FS_SYMBOL};
        if (DDLoadSurfaces(FixedSurface, kEntries, 2)) return true;
        ReportStartFailure("%s, %s : the start-up pictures cannot be loaded",
                           SurfaceFileTable[kEntries[0]].szFile.c_str(),
                           SurfaceFileTable[kEntries[1]].szFile.c_str());
        return false;
    }
    // The project's face with its symbol and centring switches, from the system data.
    bool CreateFonts() override {
        return ::SetupFonts(SystemData.FontFaceName(), SystemSettings.nD3DFontCache,
                            SystemSettings.nDDFontCache, SystemData.bFontSymbols,
                            SystemData.bFontCentre);
    }
    void ReportFontCaches() override { ::ReportFontCaches(); }
    void ReleaseFonts() override { ::ReleaseFonts(); }
    void ReportDisplayInfo() override { ::ReportDisplayInfo(1); }
    void ShowPendingFrame() override { platform::video::PumpPresent(); }
    // Dialogs drawn in the game's window need not take the screen from the drawing layer.
    // In full screen they only need the mouse cursor, which the game hides.
    void SetDialogMode(int on) override {
        if (!ActiveDialogBackend().DrawsInGameWindow()) {
            DDSetDialogMode(on);
        } else if (nDDWindowMode == 0) {
            platform::video::ShowCursor(on != 0);
        }
    }
    void RestoreDevice() override { DDRestoreSurface(); }

    void BgmInit(int midiChoice) override {
        // The sound bank loads after the first frame is shown (see window_thread.cpp).
        SetMidiLoadDeferred(true);
        StartBgmManager(midiChoice);
    }
    void BgmStop() override { g_Bgm.Stop(); }
    void BgmRelease() override { g_Bgm.Release(); }
    void PlayBgmRequest(int slot, int bgm) override { ::PlayBgmRequest(slot, bgm); }
    bool SoundInit() override { return InitSoundDevice(nullptr); }
    void LoadSoundTable(int volume) override { LoadSoundEntries(volume); }
    int SoundCount() override { return SoundEntryCount(); }
    void PlaySound(int id) override { PlaySoundEntry(id); }
    void SoundEnd() override { DS_End(); }

    bool StartStageFile(const std::string& path, bool direct) override {
        return ::StartStageFile(path, direct);
    }
    // A stage started from the command line is free play, never a challenge stage.
    void ClearChallengeStage() override { UserData.bChallengeStart = 0; }

    std::optional<std::string> RankingNameDialog() override { return RunRankingNameDialog(); }
    std::optional<std::string> FileDialog(int mode, const std::string& initial) override {
        return RunFileSelectDialog(mode, initial);
    }
    std::string ReplayFileName() override { return ::ReplayFileName(); }

    // The authoring tool has no window on this system: nothing to deliver to.
    void NotifyTool(int, int) override {}
};

ProgramLinks g_program;
AppLinks* g_links = &g_program;

}  // namespace

AppLinks& GetAppLinks() {
    return *g_links;
}

AppLinks* SetAppLinks(AppLinks* links) {
    AppLinks* previous = g_links;
    g_links = links ? links : &g_program;
    return previous == &g_program ? nullptr : previous;
}
