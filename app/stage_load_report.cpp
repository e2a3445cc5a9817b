#include "app/stage_load_report.h"

#include "base/box_path.h"
#include "base/close_request.h"
#include "base/message_box.h"
#include "base/report_log.h"
#include "platform/text_encoding.h"

bool ReportStageLoad(const StageLoadResult& result) {
    switch (result.outcome) {
        case StageLoadOutcome::Loaded:
            return true;
        case StageLoadOutcome::NoNumberedFile:
        case StageLoadOutcome::Stopped:
            return false;
        case StageLoadOutcome::Damaged:
            ErrorBoxF(SJ("ステージファイル %s が破損しています！").c_str(),
                      BoxPath(result.named).c_str());
            RequestAppCloseForFailure();
            return false;
        case StageLoadOutcome::ReadFailed:
            if (!result.status.detail.empty()) WriteReport("%s", result.status.detail.c_str());
            ErrorBoxF(SJ("ステージファイル %s の読み込みに失敗しました！").c_str(),
                      BoxPath(result.named).c_str());
            return false;
        case StageLoadOutcome::NoHero:
            ErrorBoxF("%s", SJ("主人公が配置されていないのでプレイできません！").c_str());
            RequestAppCloseForFailure();
            return false;
    }
    return false;
}

bool LoadStageAndReport(const std::string& name, bool findNewest, cStageData* playCopy,
                        cEdChara* hero) {
    return ReportStageLoad(LoadStage(name, findNewest, playCopy, hero));
}
