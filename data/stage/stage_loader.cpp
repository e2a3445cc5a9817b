#include "data/stage/stage_loader.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include "base/close_request.h"
#include "base/path_helpers.h"
#include "base/report_log.h"
#include "base/worker_thread.h"
#include "data/stage/definition_loops.h"
#include "platform/file_io.h"
#include "platform/text_encoding.h"

namespace {

bool DefaultWait() {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return !IsAppCloseRequested();
}

std::atomic<StageLoadWait> g_wait{&DefaultWait};

// Stage files are verified by their trailer from this data version on.
constexpr int32_t kFirstCheckedTrailerVersion = 174;

// The loaded stage gives its palette's lists to the process-wide references as it is made:
// records refer to the stage palette's definitions by number.
struct ReferencedStage {
    cStageData stage;
    ReferencedStage() { GlobalDataRefs().stage = stage.View(); }
};

}  // namespace

cStageData& LoadedStage() {
    static ReferencedStage loaded;
    return loaded.stage;
}

cStageData& StagePlayCopy() {
    static cStageData stage;
    return stage;
}

StageLoadWait SetStageLoadWait(StageLoadWait wait) {
    return g_wait.exchange(wait ? wait : &DefaultWait);
}

bool PassesStageTrailerCheck(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 4) return true;  // no version: the read refuses it
    int32_t version = 0;
    std::memcpy(&version, bytes.data(), 4);
    if (version > DATA_VERSION || version < kFirstCheckedTrailerVersion) return true;
    // A file of 4 to 7 bytes ends inside its version, which is never the trailer.
    int32_t last = 0;
    std::memcpy(&last, bytes.data() + bytes.size() - 4, 4);
    return last == kStageTrailer;
}

LoadStatus ReadStageFile(const std::string& path, cStageData& out, const ReadContext& options) {
    return ReadDataFile(path, options, [&](DataReader& in) { rec::ReadRecord(in, out); });
}

StageLoadResult LoadStage(const std::string& name, bool findNewest, cStageData* playCopy,
                          cEdChara* hero) {
    cStageData& stage = LoadedStage();
    stage.bFindNewest = findNewest;
    StageLoadResult result;
    std::string path = name;
    if (findNewest && !FindNumberedFile(path, name, "stg4")) {
        result.outcome = StageLoadOutcome::NoNumberedFile;
        return result;
    }
    result.named = path;
    MakeRelativePathStr(path);
    result.path = path;

    // The file is read into a new record: a load that fails or is stopped leaves the stage as
    // loaded as it was, and no value of the previous stage survives into the new one.
    struct Job {
        cStageData stage;
        LoadStatus status;
        bool trailerMissing = false;
        LoopsCut loopsCut;  // definitions whose loops the read cut at their bounds
        std::atomic<bool> done{false};
    };
    auto job = std::make_shared<Job>();
    const auto read = [job, path](const ReadContext& options) {
        // A file that cannot be read leaves its status saying why (a folder or a pipe at the
        // stage's name is no missing file).
        std::vector<uint8_t> bytes;
        const bool readable = ReadDataFileBytes(path, bytes, job->status);
        if (readable && !PassesStageTrailerCheck(bytes)) {
            job->trailerMissing = true;
        } else if (readable) {
            TakeLoopsCut();
            job->status = ReadDataBytes(bytes.data(), bytes.size(), path, options,
                                        [&](DataReader& in) { rec::ReadRecord(in, job->stage); });
            job->loopsCut = TakeLoopsCut();
        }
        job->done = true;
    };
    const bool started = thLoadStage.Start([read] {
        ReadContext options;
        options.cancelled = &cThread::QuitRequested;
        read(options);
    });
    if (!started) read(ReadContext{});  // no thread to be had: read here
    while (!job->done) {
        if (!g_wait.load()()) {
            WriteGameLog("msg.message == WM_QUIT");
            thLoadStage.Exit();
            result.outcome = StageLoadOutcome::Stopped;
            return result;
        }
    }
    thLoadStage.Exit();
    result.status = job->status;
    if (job->trailerMissing) {
        result.outcome = StageLoadOutcome::Damaged;
        return result;
    }
    if (!job->status.Ok()) {
        result.outcome = StageLoadOutcome::ReadFailed;
        return result;
    }
    job->stage.strPath = path;
    job->stage.bFindNewest = findNewest;
    job->stage.bLoaded = true;
    stage = std::move(job->stage);
    if (!stage.HasHero()) {
        result.outcome = StageLoadOutcome::NoHero;
        return result;
    }
    if (playCopy) stage.FillPlayCopy(*playCopy);
    if (hero) *hero = stage.charas[static_cast<size_t>(stage.FindHero())];
    result.outcome = StageLoadOutcome::Loaded;
    // The one box the loader shows itself: the stage plays on with its loops cut.
    if (job->loopsCut.count > 0) ShowLoopsCutBox(path, job->loopsCut.bound);
    return result;
}
