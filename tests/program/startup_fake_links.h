#pragma once
// Links that record every call into the program's other parts, and make one of them fail.
#include <mutex>
#include <string>
#include <vector>

#include "program/app_links.h"

class RecordingLinks : public AppLinks {
public:
    // Calls in order, by name.
    std::vector<std::string> Calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        calls_.clear();
    }
    bool Called(const std::string& name) const {
        for (const std::string& call : Calls())
            if (call == name) return true;
        return false;
    }

    std::string failAt;  // the step that answers false
    std::optional<int> drawingMode = 1;
    ProjectDisplayData display;
    OptionValues options;
    bool direct3D = false;
    int soundCount = 20;
    std::optional<std::string> fileChoice;
    std::string replayName = "rpl";

    void SetDataVersion() override { Note("SetDataVersion"); }
    void BuildCmdParamTable() override { Note("BuildCmdParamTable"); }
    bool LoadDatabases() override { return Step("LoadDatabases"); }
    void BuildDatabaseTables() override { Note("BuildDatabaseTables"); }
    bool LoadSystemData(const std::string& path) override { return Step("LoadSystemData:" + path); }
    std::vector<IniKeyEntry> IniKeyTable() override {
        Note("IniKeyTable");
        return DefaultIniKeyTable();
    }
    ProjectDisplayData DisplayData() override { return display; }
    void LoadOptions(const std::string& path) override { Note("LoadOptions:" + path); }
    OptionValues Options() override { return options; }
    bool LoadWorldMap(const std::string& path) override { return Step("LoadWorldMap:" + path); }
    bool LoadCommonPalette(const std::string& path) override {
        return Step("LoadCommonPalette:" + path);
    }
    std::optional<int> ChooseDrawingMode() override {
        Note("ChooseDrawingMode");
        return drawingMode;
    }
    bool DDInit(int useD3D, int depth, int vsync, int windowed) override {
        const std::string call = "DDInit:" + std::to_string(useD3D) + "," + std::to_string(depth) +
                                 "," + std::to_string(vsync) + "," + std::to_string(windowed);
        const bool ok = Step(call) && !(useD3D && failAt == "DDInit:d3d");
        direct3D = ok && useD3D;
        return ok;
    }
    void DDRelease() override { Note("DDRelease"); }
    void DDEnd() override { Note("DDEnd"); }
    bool IsDirect3D() override { return direct3D; }
    void SetTextureFailureText(const std::string&) override { Note("SetTextureFailureText"); }
    void LinkSurfaceAliases() override { Note("LinkSurfaceAliases"); }
    bool LoadPaletteAndTransmit(const ProjectDisplayData&) override {
        return Step("LoadPaletteAndTransmit");
    }
    int RefreshRate() override { return 60; }
    bool LoadStartupSurfaces() override { return Step("LoadStartupSurfaces"); }
    bool CreateFonts() override { return Step("CreateFonts"); }
    void ReportFontCaches() override { Note("ReportFontCaches"); }
    void ReleaseFonts() override { Note("ReleaseFonts"); }
    void ReportDisplayInfo() override { Note("ReportDisplayInfo"); }
    void ShowPendingFrame() override {}
    void SetDialogMode(int on) override { Note("SetDialogMode:" + std::to_string(on)); }
    void RestoreDevice() override { Note("RestoreDevice"); }
    void BgmInit(int midi) override { Note("BgmInit:" + std::to_string(midi)); }
    void BgmStop() override { Note("BgmStop"); }
    void BgmRelease() override { Note("BgmRelease"); }
    void PlayBgmRequest(int slot, int bgm) override {
        Note("PlayBgm:" + std::to_string(slot) + "," + std::to_string(bgm));
    }
    bool SoundInit() override { return Step("SoundInit"); }
    void LoadSoundTable(int volume) override { Note("LoadSoundTable:" + std::to_string(volume)); }
    int SoundCount() override { return soundCount; }
    void PlaySound(int id) override { Note("PlaySound:" + std::to_string(id)); }
    void SoundEnd() override { Note("SoundEnd"); }
    bool StartStageFile(const std::string& path, bool direct) override {
        return Step("StartStageFile:" + path + (direct ? ",direct" : ""));
    }
    void ClearChallengeStage() override { Note("ClearChallengeStage"); }
    std::optional<std::string> RankingNameDialog() override {
        Note("RankingNameDialog");
        return fileChoice;
    }
    std::optional<std::string> FileDialog(int mode, const std::string& initial) override {
        Note("FileDialog:" + std::to_string(mode) + "," + initial);
        return fileChoice;
    }
    std::string ReplayFileName() override { return replayName; }
    void NotifyTool(int kind, int value) override {
        Note("NotifyTool:" + std::to_string(kind) + "," + std::to_string(value));
    }

private:
    void Note(const std::string& call) {
        std::lock_guard lock(mutex_);
        calls_.push_back(call);
    }
    bool Step(const std::string& call) {
        Note(call);
        return call != failAt && call.rfind(failAt + ":", 0) != 0;
    }
    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
};
