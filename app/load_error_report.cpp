#include "app/load_error_report.h"

#include "base/game_language.h"
#include "base/message_box.h"
#include "base/report_log.h"
#include "data/record/user_file_notices.h"
#include "platform/text_encoding.h"

void ShowLoadError(const std::string& fileName, const LoadStatus& status) {
    if (status.result != LoadResult::Newer) {
        if (!status.detail.empty()) WriteReport("%s", status.detail.c_str());
    }
    if (status.result == LoadResult::Newer) {
        WriteReportAndBox(
            SJ("%s "
               "の読み込みに失敗しました！\nソフトより上位のバージョンのファイルは使用できません。")
                .c_str(),
            fileName.c_str());
    } else {
        WriteReportAndBox(SJ("%s の読み込みに失敗しました！").c_str(), fileName.c_str());
    }
}

void ShowUserFileNotices() {
    for (const std::string& notice : TakeUserFileNotices()) ErrorBoxInGameLanguage(notice);
}
