#include "play/replay_playback.h"

#include <ctime>
#include <optional>

#include "app/requests.h"
#include "app/scene_manager.h"
#include "app/system_sound.h"
#include "base/box_path.h"
#include "base/close_request.h"
#include "base/game_language.h"
#include "base/message_box.h"
#include "base/path_helpers.h"
#include "base/path_table.h"
#include "base/report_log.h"
#include "data/record/data_version.h"
#include "data/stage/replay.h"
#include "data/stage/stage_loader.h"
#include "data/system/behaviour_switches.h"
#include "data/system/system_sounds.h"
#include "data/system/system_tables.h"
#include "data/user/user_data.h"
#include "platform/text_encoding.h"
#include "play/play_scene.h"
#include "play/replay_save_key.h"

namespace {

int32_t g_loadedVersion = 0;

// The project's own stage of the replay's name, as its newest numbered file.
std::optional<std::string> ProjectStagePath(const std::string& stageName) {
    if (stageName.empty()) return std::nullopt;
    std::string path;
    if (!FindNumberedFile(path, stageName, ExtTable[EXT_STAGE])) return std::nullopt;
    return path;
}

// Input replays only onto the data it was recorded against. The databases and System.dat are
// not in the file; the stage is, so a project whose stage of that name differs has changed
// since the recording, and the log says that the playback may not follow it.
void ReportProjectMismatch(const std::string& path, const cStageData& recorded, int32_t version) {
    if (version != DATA_VERSION)
        WriteReport(
            "Replay %s : recorded at data version %d; it plays back under that version's "
            "rules and may not follow the recording with this project's data",
            path.c_str(), version);
    const std::optional<std::string> own = ProjectStagePath(UserData.strStageName);
    if (!own) {
        WriteReport(
            "Replay %s : the stage %s is not in this project; the replay plays back as "
            "recorded only with the project data it was recorded with",
            path.c_str(), UserData.strStageName.c_str());
        return;
    }
    cStageData current;
    if (!ReadStageFile(*own, current).Ok()) return;
    cStageData copy = recorded;
    if (current.ToFileBytes() != copy.ToFileBytes())
        WriteReport(
            "Replay %s : the project's stage %s differs from the recorded one; the "
            "replay plays back as recorded only with the project data it was recorded "
            "with",
            path.c_str(), own->c_str());
}

bool PlayingReplay() {
    return SceneManager.m_nTitleChoice == TITLE_REPLAY;
}

bool ReplaysOn() {
    return RecordReplay();
}

int RequestSave(int buffer) {
    const std::optional<std::string> path = RequestSaveReplayFile(buffer);
    if (!path) return 0;  // cancelled, or no stage to name it after
    if (!SaveReplayBuffer(buffer, *path)) PlaySystemSound(SE_REFUSE);
    return 1;
}

}  // namespace

namespace {

// Reads the replay at `path` into the stage, its play copy, replay buffer 0 and the progress
// record; only a whole file replaces what plays.
bool ReadReplayFile(const std::string& path) {
    int32_t version = 0;
    LoadStatus status;
    cStageData stage;
    cStageData playCopy;
    cReplay log;
    cUserData progress = UserData;
    const auto readProgress = [&](const std::vector<uint8_t>& bytes, int32_t v) {
        return ReadProgressRecordBytes(bytes, v, progress);
    };
    if (!LoadReplayFile(log, path, stage, &playCopy, readProgress, &version, &status)) {
        WriteReport("Replay %s : it does not load (%s)", path.c_str(), status.detail.c_str());
        ErrorBoxInGameLanguage(
            InGameLanguage({"リプレイファイル ", "Replay file "}) + BoxPath(path) +
            InGameLanguage({" が読み込めません！\n", " cannot be read!\n"}) + status.detail);
        return false;
    }
    UserData = std::move(progress);
    LoadedStage() = std::move(stage);
    LoadedStage().strPath = path;
    StagePlayCopy() = std::move(playCopy);
    ReplayBuffer(0) = std::move(log);
    ReplayBuffer(0).Rewind();
    g_loadedVersion = version;
    return true;
}

}  // namespace

bool StartReplayFile(const std::string& path) {
    if (!ReadReplayFile(path)) return false;
    ReportProjectMismatch(path, LoadedStage(), g_loadedVersion);
    return true;
}

bool ReloadReplayFile() {
    // The stage playing back keeps the replay's path; a stage built in memory has none.
    const std::string path = LoadedStage().strPath;
    if (path.empty()) return false;
    if (ReadReplayFile(path)) return true;
    RequestAppCloseForFailure();
    return false;
}

int32_t LoadedReplayVersion() {
    return g_loadedVersion;
}

int32_t cPlayScene::PlayRulesVersion() {
    return PlayingReplay() ? g_loadedVersion : DATA_VERSION;
}

std::string ReplayFileName() {
    const std::string& stage = UserData.strStageName;
    if (stage.empty()) return std::string();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::string name;
    const cUserData& record = UserData;
    const auto suffix = [&](std::string& text) {
        AddStageNumberSuffix(text, record.nSuffixOn, record.nSuffixA, record.nSuffixB);
    };
    if (!MakeReplayFileName(name, stage, local, suffix)) {
        WriteReport("Replay : every name of %s up to number 999 is taken", stage.c_str());
        return std::string();
    }
    return name;
}

bool SaveReplayBuffer(int buffer, const std::string& path) {
    const int b = buffer == 0 ? 0 : 1;
    const std::vector<uint8_t> progress = ProgressRecordBytes(UserDataSnapshot[b]);
    if (!SaveReplayFile(ReplayBuffer(b), path, LoadedStage(), StagePlayCopy(), progress)) {
        WriteReport("Replay %s : it cannot be written", path.c_str());
        return false;
    }
    return true;
}

void InstallReplaySaving() {
    ReplaySaveKeyPort port;
    port.playingReplay = &PlayingReplay;
    port.replaysOn = &ReplaysOn;
    port.playSystemSound = &PlaySystemSound;
    port.requestSave = &RequestSave;
    SetReplaySaveKeyPort(port);
}
