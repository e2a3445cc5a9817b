#include "program/default_data.h"

#include <filesystem>
#include <system_error>

#include "base/message_box.h"
#include "base/path_helpers.h"
#include "base/path_table.h"
#include "base/report_log.h"
#include "platform/file_path.h"
#include "platform/text_encoding.h"

bool CreateDefaultData() {
    if (platform::DirectoryExists(PathTable[PATH_DATA])) return true;
    if (!platform::DirectoryExists(PathTable[PATH_DEFAULT])) return false;
    if (MesBox(SJ("データが存在しません！デフォルトデータを作成しますか？\n"),
               SJ("デフォルトデータ作成の確認"), MB_YESNO) != IDYES) {
        return false;
    }
    std::string from = PathTable[PATH_DEFAULT];
    std::string to = PathTable[PATH_DATA];
    if (!MakeFullPath(from) || !MakeFullPath(to)) return false;
    const std::filesystem::path source = platform::ResolvePath(from);
    const std::filesystem::path target = platform::ResolvePath(to);
    std::error_code error;
    // Something else named "data" (a file) is not ours to replace or delete.
    if (std::filesystem::exists(std::filesystem::symlink_status(target, error))) {
        WriteReport("%s exists and is not a folder",
                    platform::Utf8ToCp932(target.string()).c_str());
        return false;
    }
    std::filesystem::copy(source, target, std::filesystem::copy_options::recursive, error);
    if (!error) return true;
    WriteReport("Copy of %s to %s failed: %s", platform::Utf8ToCp932(source.string()).c_str(),
                platform::Utf8ToCp932(target.string()).c_str(), error.message().c_str());
    std::error_code ignored;
    std::filesystem::remove_all(target, ignored);  // only what this copy created
    return false;
}
