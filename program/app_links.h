#pragma once
// The calls that start-up, the window thread and shut-down make into the program's other
// parts (data, drawing, sound, dialogs, front end), in one narrow door. The program runs with
// the links of this build; tests put in their own to watch the order and make steps fail.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/system_ini.h"
#include "data/project_data.h"
#include "data/user/option_data.h"

// What start-up reads of the options.
struct OptionValues {
    int32_t nColorSet = 0;
    int32_t bBgm = 1;
    int32_t nSoundLevel = SE_LEVEL_DEFAULT;  // 0 .. SE_LEVEL_COUNT - 1
};

class AppLinks {
public:
    virtual ~AppLinks() = default;

    // Data records.
    virtual void SetDataVersion() = 0;  // version 842, carriage returns stripped, no newer file
    virtual void BuildCmdParamTable() = 0;
    virtual bool LoadDatabases() = 0;
    virtual void BuildDatabaseTables() = 0;
    virtual bool LoadSystemData(const std::string& path) = 0;
    virtual std::vector<IniKeyEntry> IniKeyTable() = 0;
    virtual ProjectDisplayData DisplayData() = 0;
    virtual void LoadOptions(const std::string& path) = 0;
    virtual OptionValues Options() = 0;
    virtual bool LoadWorldMap(const std::string& path) = 0;
    virtual bool LoadCommonPalette(const std::string& path) = 0;

    // Launcher: the drawing mode chosen (0 DirectDraw, 1 Direct3D), or nothing on Cancel.
    // Asks only when "user_data\Boot.dat" does not say to skip the question.
    virtual std::optional<int> ChooseDrawingMode() = 0;

    // Drawing layer.
    virtual bool DDInit(int useD3D, int depth, int vsync, int windowed) = 0;
    virtual void DDRelease() = 0;
    virtual void DDEnd() = 0;
    virtual bool IsDirect3D() = 0;
    virtual void SetTextureFailureText(const std::string& text) = 0;
    virtual void LinkSurfaceAliases() = 0;
    virtual bool LoadPaletteAndTransmit(const ProjectDisplayData& display) = 0;
    virtual int RefreshRate() = 0;
    virtual bool LoadStartupSurfaces() = 0;
    virtual bool CreateFonts() = 0;
    virtual void ReportFontCaches() = 0;
    virtual void ReleaseFonts() = 0;
    virtual void ReportDisplayInfo() = 0;
    // Window thread: shows a frame the game thread finished, if one waits.
    virtual void ShowPendingFrame() = 0;
    // Window thread: a dialog is up (1) or gone (0); in full screen the drawing layer lets it show.
    virtual void SetDialogMode(int on) = 0;
    // Window thread: brings a lost Direct3D device back.
    virtual void RestoreDevice() = 0;

    // Sound.
    virtual void BgmInit(int midiChoice) = 0;
    virtual void BgmStop() = 0;
    virtual void BgmRelease() = 0;
    // Plays the BGM request of the window thread (slot 0..3 scene BGM, 4 the stage's).
    virtual void PlayBgmRequest(int slot, int bgm) = 0;
    virtual bool SoundInit() = 0;  // the sound table and the sound device
    virtual void LoadSoundTable(int volume) = 0;
    virtual int SoundCount() = 0;
    virtual void PlaySound(int id) = 0;
    virtual void SoundEnd() = 0;

    // Stage start: `direct` looks for the newest numbered file of the name.
    virtual bool StartStageFile(const std::string& path, bool direct) = 0;
    // After a successful start from start-up: free play of that stage.
    virtual void ClearChallengeStage() = 0;

    // Dialogs of the window thread. A chosen path, an entered name; nothing on Cancel.
    virtual std::optional<std::string> RankingNameDialog() = 0;
    virtual std::optional<std::string> FileDialog(int mode, const std::string& initial) = 0;
    virtual std::string ReplayFileName() = 0;  // empty when no stage is current

    // Test play: the authoring tool's window, when one exists, hears of the start and end.
    virtual void NotifyTool(int dataKind, int value) = 0;
};

AppLinks& GetAppLinks();
// Installs `links` (null restores this build's); returns the previous one.
AppLinks* SetAppLinks(AppLinks* links);
