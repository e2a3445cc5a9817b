#include "program/default_data.h"

#include <filesystem>
#include <system_error>

#include "base/message_box.h"
#include "base/path_table.h"
#include "base/report_log.h"
#include "platform/file_path.h"
#include "platform/text_encoding.h"

namespace {

namespace fs = std::filesystem;

// The copy is made under this name beside "data" and renamed when complete, so that a start
// killed while copying never leaves a partial "data" that every later start would trust.
fs::path CopyingFolderFor(const fs::path& target) {
    fs::path copying = target;
    copying += ".copying";
    return copying;
}

std::string ForReport(const fs::path& path) {
    return platform::FileSystemNameToCp932(path.string());
}

// What a killed copy left behind; it is ours (its name says so) and holds nothing finished.
void RemoveLeftoverCopy(const fs::path& copying) {
    std::error_code error;
    if (!fs::exists(fs::symlink_status(copying, error))) return;
    fs::remove_all(copying, error);
    if (error) {
        WriteReport("%s: cannot remove the unfinished copy: %s", ForReport(copying).c_str(),
                    error.message().c_str());
    }
}

}  // namespace

bool CreateDefaultData() {
    // Both names are relative to the game folder, which is used as the system names it: its
    // own name may hold characters the game's code page has no room for.
    const fs::path source = platform::ResolvePath(PathTable[PATH_DEFAULT]);
    const fs::path target = platform::ResolvePath(PathTable[PATH_DATA]);
    const fs::path copying = CopyingFolderFor(target);
    RemoveLeftoverCopy(copying);
    if (platform::DirectoryExists(PathTable[PATH_DATA])) return true;
    if (!platform::DirectoryExists(PathTable[PATH_DEFAULT])) return false;
    if (MesBox(SJ("データが存在しません！デフォルトデータを作成しますか？\n"),
               SJ("デフォルトデータ作成の確認"), MB_YESNO) != IDYES) {
        return false;
    }
    std::error_code error;
    // Something else named "data" (a file) is not ours to replace or delete.
    if (fs::exists(fs::symlink_status(target, error))) {
        WriteReport("%s exists and is not a folder", ForReport(target).c_str());
        return false;
    }
    fs::copy(source, copying, fs::copy_options::recursive, error);
    if (!error) fs::rename(copying, target, error);
    if (!error) return true;
    WriteReport("Copy of %s to %s failed: %s", ForReport(source).c_str(), ForReport(target).c_str(),
                error.message().c_str());
    std::error_code ignored;
    fs::remove_all(copying, ignored);  // only what this copy created
    return false;
}
