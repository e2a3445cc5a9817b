#include "data/record/user_file_notices.h"

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <utility>

#include "data/record/user_file_texts.h"

namespace {

struct Notices {
    std::mutex mutex;
    std::vector<std::string> texts;
};

Notices& TheNotices() {
    static Notices notices;
    return notices;
}

}  // namespace

void PostUserFileNotice(std::string text) {
    Notices& notices = TheNotices();
    std::lock_guard lock(notices.mutex);
    notices.texts.push_back(std::move(text));
}

std::vector<std::string> TakeUserFileNotices() {
    Notices& notices = TheNotices();
    std::lock_guard lock(notices.mutex);
    std::vector<std::string> taken;
    taken.swap(notices.texts);
    return taken;
}

bool WriteUserFile(const std::string& path, const std::function<void(DataWriter&)>& writeContent) {
    SaveError error;
    if (WriteDataFile(path, writeContent, &error)) return true;
    // The save writes "<file>.tmp" first and renames it onto the file: a folder in the way may
    // hold either name, and the player is shown the one it holds.
    std::string refused;
    std::error_code ignored;
    if (error.code == EISDIR && std::filesystem::is_directory(DataFilePath(path) + ".tmp", ignored))
        refused = path + ".tmp";
    PostUserFileNotice(FailedSaveText(path, error.code, refused));
    return false;
}
