#include "data/stage/stage_loader.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "app/close_request.h"
#include "app/message_box.h"
#include "app/path_helpers.h"
#include "app/report_log.h"
#include "app/worker_thread.h"
#include "platform/text_encoding.h"

namespace {

bool DefaultWait() {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return !IsAppCloseRequested();
}

std::atomic<StageLoadWait> g_wait{&DefaultWait};

}  // namespace

cStageData& LoadedStage() {
    static cStageData stage;
    return stage;
}

cStageData& StagePlayCopy() {
    static cStageData stage;
    return stage;
}

StageLoadWait SetStageLoadWait(StageLoadWait wait) {
    return g_wait.exchange(wait ? wait : &DefaultWait);
}

bool CheckStageTrailer(const std::string& path) {
    FILE* file = std::fopen(DataFilePath(path).c_str(), "rb");
    if (!file) return true;
    int32_t version = 0;
    int32_t last = 0;
    bool ok = std::fread(&version, 4, 1, file) == 1;
    if (ok && version >= 174 && version <= DATA_VERSION) {
        ok = std::fseek(file, -4, SEEK_END) == 0 && std::fread(&last, 4, 1, file) == 1 &&
             last == kStageTrailer;
        if (!ok) {
            std::fclose(file);
            ErrorBoxF(SJ("ステージファイル %s が破損しています！").c_str(), path.c_str());
            RequestAppClose(CloseReason::InternalError);
            return false;
        }
    }
    std::fclose(file);
    return true;
}

LoadStatus ReadStageFile(const std::string& path, cStageData& out, const ReadContext& options) {
    return ReadDataFile(path, options, [&](DataReader& in) { rec::ReadRecord(in, out); });
}

bool LoadStage(const std::string& name, bool findNewest, cStageData* playCopy, cEdChara* hero) {
    cStageData& stage = LoadedStage();
    stage.bFindNewest = findNewest;
    std::string path = name;
    if (findNewest && !FindNumberedFile(path, name, "stg4")) return false;
    MakeRelativePathStr(path);
    if (!CheckStageTrailer(path)) return false;

    // The file is read into a new record: a load that fails or is stopped leaves the stage as
    // loaded as it was, and no value of the previous stage survives into the new one.
    struct Job {
        cStageData stage;
        LoadStatus status;
        std::atomic<bool> done{false};
    };
    auto job = std::make_shared<Job>();
    const std::string filePath = path;
    const bool started = thLoadStage.Start([job, filePath] {
        ReadContext options;
        options.cancelled = &cThread::QuitRequested;
        job->status = ReadStageFile(filePath, job->stage, options);
        job->done = true;
    });
    if (!started) {
        // No thread to be had: read here.
        job->status = ReadStageFile(filePath, job->stage);
        job->done = true;
    }
    while (!job->done) {
        if (!g_wait.load()()) {
            WriteGameLog("msg.message == WM_QUIT");
            thLoadStage.Exit();
            return false;
        }
    }
    thLoadStage.Exit();
    if (!job->status.Ok()) {
        if (!job->status.detail.empty()) WriteReport("%s", job->status.detail.c_str());
        ErrorBoxF(SJ("ステージファイル %s の読み込みに失敗しました！").c_str(), path.c_str());
        return false;
    }
    job->stage.strPath = path;
    job->stage.bFindNewest = findNewest;
    job->stage.bLoaded = true;
    stage = std::move(job->stage);
    if (!stage.HasHero()) {
        ErrorBoxF("%s", SJ("主人公が配置されていないのでプレイできません！").c_str());
        RequestAppClose(CloseReason::InternalError);
        return false;
    }
    if (playCopy) stage.FillPlayCopy(*playCopy);
    if (hero) *hero = stage.charas[static_cast<size_t>(stage.FindHero())];
    return true;
}
