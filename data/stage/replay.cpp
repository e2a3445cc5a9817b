#include "data/stage/replay.h"

#include <cstdio>

#include "base/path_helpers.h"
#include "data/record/record_json.h"
#include "data/user/user_data.h"
#include "platform/file_path.h"

void cReplay::AfterRead(const ReadContext& ctx) {
    if (dirRuns.size() != dirValues.size() || buttonRuns.size() != buttonValues.size()) {
        ctx.Fail("replay runs %zu/%zu for %zu/%zu values", dirRuns.size(), buttonRuns.size(),
                 dirValues.size(), buttonValues.size());
    }
    for (const auto* runs : {&dirRuns, &buttonRuns}) {
        for (int32_t run : *runs) {
            if (run < 1) ctx.Fail("replay run of %d frames", run);
        }
    }
    Rewind();
}

void cReplay::AddInput(int16_t dir, int16_t buttons) {
    if (!dirValues.empty() && dirValues.back() == dir) {
        ++dirRuns.back();
    } else {
        dirValues.push_back(dir);
        dirRuns.push_back(1);
    }
    if (!buttonValues.empty() && buttonValues.back() == buttons) {
        ++buttonRuns.back();
    } else {
        buttonValues.push_back(buttons);
        buttonRuns.push_back(1);
    }
}

int cReplay::GetInput(int16_t& dir, int16_t& buttons) {
    if (nDirIndex >= dirValues.size() || nButtonIndex >= buttonValues.size() ||
        nDirIndex >= dirRuns.size() || nButtonIndex >= buttonRuns.size()) {
        return 1;
    }
    dir = dirValues[nDirIndex];
    // At or past the run's length: a run can never hold a frame forever.
    if (++nDirUsed >= dirRuns[nDirIndex]) {
        nDirUsed = 0;
        ++nDirIndex;
    }
    buttons = buttonValues[nButtonIndex];
    if (++nButtonUsed >= buttonRuns[nButtonIndex]) {
        nButtonUsed = 0;
        ++nButtonIndex;
    }
    return 0;
}

void cReplay::Copy(const cReplay& other) {
    nSeed = other.nSeed;
    dirValues = other.dirValues;
    buttonValues = other.buttonValues;
    dirRuns = other.dirRuns;
    buttonRuns = other.buttonRuns;
}

cReplay& ReplayBuffer(int n) {
    static cReplay buffers[2];
    return buffers[n == 0 ? 0 : 1];
}

// ---- The replay file ----

void cReplayFile::ReadProgress(DataReader& in, cReplayFile& f) {
    f.progress.resize(in.Remaining());
    in.Bytes(f.progress.data(), f.progress.size());
}

void cReplayFile::WriteProgress(DataWriter& out, cReplayFile& f) {
    out.Bytes(f.progress.data(), f.progress.size());
}

void cReplayFile::ProgressToJson(const cReplayFile& f, rec::Json& j) {
    j["progress"] = rec::HexOfBytes(
        std::string_view(reinterpret_cast<const char*>(f.progress.data()), f.progress.size()));
}

void cReplayFile::ProgressFromJson(cReplayFile& f, const rec::Json& j) {
    const auto it = j.find("progress");
    if (it == j.end()) return;
    if (!it->is_string()) rec::JsonFail(".progress", "expected hex bytes");
    const std::string bytes = rec::BytesOfHex(it->get<std::string>(), ".progress");
    f.progress.assign(bytes.begin(), bytes.end());
}

bool ReadReplayProgress(const std::vector<uint8_t>& bytes, int32_t version, cUserData& out) {
    DataReader in(bytes, "progress record");
    in.ctx.version = version;
    in.ctx.reader = &in;
    cUserData record;
    try {
        rec::ReadRecord(in, record);
    } catch (const DataError&) {
        return false;
    }
    if (in.Remaining() != 0) return false;
    out = std::move(record);
    return true;
}

std::vector<uint8_t> ReplayProgressBytes(const cUserData& record) {
    DataWriter out(DATA_VERSION);
    cUserData copy = record;
    rec::WriteRecord(out, copy);
    return std::move(out.bytes);
}

bool SaveReplayFile(const cReplay& log, const std::string& path, const cStageData& stage,
                    const cStageData& headerSource, const std::vector<uint8_t>& progress) {
    cReplayFile file;
    file.stage = stage.WithHeaderOf(headerSource);
    file.log.Copy(log);
    file.progress = progress;
    return file.SaveUserFile(path);
}

bool LoadReplayFile(cReplay& log, const std::string& path, cStageData& stage, cStageData* playCopy,
                    const ReplayProgressReader& readProgress, int32_t* version,
                    LoadStatus* status) {
    cReplayFile file;
    LoadStatus result;
    if (!file.LoadFromFile(path, &result)) {
        if (status) *status = result;
        return false;
    }
    bool ok = file.stage.HasHero();
    if (!ok) {
        result.result = LoadResult::Damaged;
        result.detail = path + ": the replay's stage has no hero";
    }
    if (ok && result.version >= 173 && readProgress &&
        !readProgress(file.progress, result.version)) {
        ok = false;
        result.result = LoadResult::Damaged;
        result.detail = path + ": the replay's progress record does not read";
    }
    if (status) *status = result;
    if (!ok) return false;
    stage = std::move(file.stage);
    if (playCopy) stage.FillPlayCopy(*playCopy);
    log = std::move(file.log);
    if (version) *version = result.version;
    return true;
}

bool MakeReplayFileName(std::string& out, const std::string& stagePath, const std::tm& when,
                        const std::function<void(std::string&)>& addSuffix) {
    char ext[16];
    std::snprintf(ext, sizeof ext, "rpl4_%d", DATA_VERSION);
    if (stagePath.empty()) {
        out.clear();
        return true;
    }
    std::string name = stagePath;
    StripDirectory(name);
    if (addSuffix) addSuffix(name);
    name = "user_data\\rpl4\\" + name;
    RemoveExtensionStr(name);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "__%04d__%02d_%02d__%02d_%02d.", when.tm_year + 1900,
                  when.tm_mon + 1, when.tm_mday, when.tm_hour, when.tm_min);
    const std::string base = name + stamp + ext;
    std::string candidate = base;
    int n = 2;
    // A folder or a pipe at a name takes it as a file would: the name offered is one a save
    // can take.
    while (platform::PathExists(candidate)) {
        if (n > 999) return false;
        MakeNumberedName(candidate, base, n++);
    }
    // Offered as the game folder names it: the player sees "user_data\rpl4\...", not where
    // the game folder happens to lie.
    out = candidate;
    return true;
}
