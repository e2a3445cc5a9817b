#pragma once
// Replays: the run-length input log, the replay file (stage, log, progress record), its name,
// and the save key of play.
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "data/record/data_file.h"
#include "data/stage/stage.h"

// The input log of one attempt: direction and button words as runs of equal frames.
struct cReplay : cSaveObject<cReplay> {
    int32_t nSeed = 0;
    std::vector<int16_t> dirValues;
    std::vector<int16_t> buttonValues;
    std::vector<int32_t> dirRuns;
    std::vector<int32_t> buttonRuns;
    // Playback cursors, not stored.
    size_t nDirIndex = 0;
    size_t nButtonIndex = 0;
    int32_t nDirUsed = 0;
    int32_t nButtonUsed = 0;

    static constexpr auto Layout() {
        using R = cReplay;
        return std::tuple{rec::Num("seed", &R::nSeed), rec::Values("dirValues", &R::dirValues),
                          rec::Values("buttonValues", &R::buttonValues),
                          rec::Values("dirRuns", &R::dirRuns),
                          rec::Values("buttonRuns", &R::buttonRuns)};
    }
    // Every value has its run of at least one frame, or playback could not advance.
    void AfterRead(const ReadContext& ctx);

    void AddInput(int16_t dir, int16_t buttons);
    // 0 with the next frame's words, 1 when the log is used up.
    int GetInput(int16_t& dir, int16_t& buttons);
    // The seed and the runs of another log (not its cursors).
    void Copy(const cReplay& other);
    void Reset() { *this = cReplay(); }
    void Rewind() { nDirIndex = nButtonIndex = 0, nDirUsed = nButtonUsed = 0; }
    bool Empty() const { return dirValues.empty(); }
};

// The two replay buffers: 0 records the attempt being played, 1 holds the previous one.
cReplay& ReplayBuffer(int n);

// A whole replay file as the data tool sees it. The progress record (the play-progress record
// at the start of the attempt, from version 173) is kept as its stored bytes; its owner reads
// them.
struct cReplayFile : cSaveObject<cReplayFile> {
    static constexpr bool kBodyless = true;
    cStageData stage;
    cReplay log;
    std::vector<uint8_t> progress;

    static constexpr auto Layout() {
        using F = cReplayFile;
        return std::tuple{rec::Sub("stage", &F::stage), rec::Sub("log", &F::log),
                          rec::Custom<F>("progress", &ReadProgress, &WriteProgress, &ProgressToJson,
                                         &ProgressFromJson, 0, rec::Since(173))};
    }
    static void ReadProgress(DataReader& in, cReplayFile& f);
    static void WriteProgress(DataWriter& out, cReplayFile& f);
    static void ProgressToJson(const cReplayFile& f, rec::Json& j);
    static void ProgressFromJson(cReplayFile& f, const rec::Json& j);
};

// Writes a replay file: the stage whose header, genres, rules, backgrounds and variable names
// come from `headerSource` (the play copy) and palettes and placed objects from `stage`, the
// log, and the progress record's stored bytes. False (old file kept, the player told) when it
// cannot be written.
bool SaveReplayFile(const cReplay& log, const std::string& path, const cStageData& stage,
                    const cStageData& headerSource, const std::vector<uint8_t>& progress);

class cUserData;
// The progress record of a replay of `version` decoded from its stored bytes, as the program
// reads its own record; false (record unchanged) when the bytes do not hold one whole.
bool ReadReplayProgress(const std::vector<uint8_t>& bytes, int32_t version, cUserData& out);
// The stored bytes of a progress record, at this program's data version.
std::vector<uint8_t> ReplayProgressBytes(const cUserData& record);

// Reads the progress record of a replay of `version` from its stored bytes into the caller's
// own record; false when they do not hold one.
using ReplayProgressReader =
    std::function<bool(const std::vector<uint8_t>& bytes, int32_t version)>;

// Reads a replay file. Only when the whole file read, has a hero and (from version 173) its
// progress record read: the stage as loaded, the play copy and the log take its contents and
// `version` its data version (the replay's version rules playback). Otherwise nothing changes.
bool LoadReplayFile(cReplay& log, const std::string& path, cStageData& stage, cStageData* playCopy,
                    const ReplayProgressReader& readProgress, int32_t* version = nullptr,
                    LoadStatus* status = nullptr);

// The default name of a replay of the stage at `stagePath` saved at `when`:
// "user_data\rpl4\<stage>__YYYY__MM_DD__hh_mm.rpl4_842", numbered " (2)" .. " (999)" while
// taken, relative to the game folder. `addSuffix` adds the story-stage suffix when the progress
// record asks for it. False when even the name numbered 999 is taken (an existing replay is
// never overwritten); an empty stage path gives an empty name.
bool MakeReplayFileName(std::string& out, const std::string& stagePath, const std::tm& when,
                        const std::function<void(std::string&)>& addSuffix = nullptr);
