#include "data/record/unusable_files.h"

#include <mutex>
#include <set>
#include <vector>

#include "base/report_log.h"
#include "data/record/user_file_notices.h"
#include "data/record/user_file_texts.h"
#include "platform/file_io.h"
#include "platform/file_path.h"

namespace {

struct Notes {
    std::mutex mutex;
    std::set<std::string> noted;    // real paths of files to keep aside before a save
    std::set<std::string> folders;  // real paths where a folder has a user file's name (told)
    std::set<std::string> left;     // real paths that cannot be kept aside (told, left as is)
};

Notes& TheNotes() {
    static Notes notes;
    return notes;
}

}  // namespace

void NoteUnusableFile(const std::string& path, const LoadStatus& status) {
    if (status.result == LoadResult::Ok || status.result == LoadResult::Missing) return;
    const std::string real = DataFilePath(path);
    Notes& notes = TheNotes();
    std::lock_guard lock(notes.mutex);
    // A folder is no damaged file: it is told once and left where it is; a save to its name
    // fails and says the folder is in the way.
    if (status.result == LoadResult::Folder) {
        if (!notes.folders.insert(real).second) return;
        WriteReport("%s", status.detail.empty() ? path.c_str() : status.detail.c_str());
        PostUserFileNotice(UnusableFileText(path, status.result));
        return;
    }
    // What cannot be moved (a loop of links, a pipe or a device at the name) is not promised to
    // be kept: the player is told it stays, and a save to its name fails saying why.
    int code = 0;
    const bool stays = !platform::KeepAsideProblem(real, &code).empty();
    std::set<std::string>& told = stays ? notes.left : notes.noted;
    if (!told.insert(real).second) return;
    WriteReport("%s", status.detail.empty() ? path.c_str() : status.detail.c_str());
    PostUserFileNotice(stays ? LeftAsItIsText(path, code) : UnusableFileText(path, status.result));
}

bool KeepNotedFileAside(const std::string& realPath, SaveError* error) {
    Notes& notes = TheNotes();
    std::lock_guard lock(notes.mutex);
    const auto it = notes.noted.find(realPath);
    if (it == notes.noted.end()) return true;
    std::string keptAs, why;
    int code = 0;
    if (!platform::KeepFileAside(realPath, &keptAs, &why, &code)) {
        std::vector<uint8_t> probe;
        std::string ignored;
        // Gone in the meantime: nothing to keep.
        if (platform::ReadWholeFileOutcome(realPath, probe, &ignored) ==
            platform::ReadOutcome::Missing) {
            notes.noted.erase(it);
            return true;
        }
        if (error) *error = {platform::FileSystemNameToCp932(why), code};
        WriteReport("%s", platform::FileSystemNameToCp932(why).c_str());
        return false;
    }
    notes.noted.erase(it);
    const std::string from = platform::FileSystemNameToCp932(realPath);
    const std::string to = platform::FileSystemNameToCp932(keptAs);
    WriteReport("%s kept aside as %s", from.c_str(), to.c_str());
    PostUserFileNotice(KeptAsideText(from, to));
    return true;
}

void ForgetUnusableFiles() {
    Notes& notes = TheNotes();
    std::lock_guard lock(notes.mutex);
    notes.noted.clear();
    notes.folders.clear();
    notes.left.clear();
    TakeUserFileNotices();
}
