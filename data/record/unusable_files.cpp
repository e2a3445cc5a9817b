#include "data/record/unusable_files.h"

#include <mutex>
#include <set>
#include <vector>

#include "base/report_log.h"
#include "data/record/user_file_notices.h"
#include "data/record/user_file_texts.h"
#include "platform/file_io.h"
#include "platform/text_encoding.h"

namespace {

struct Notes {
    std::mutex mutex;
    std::set<std::string> noted;    // real paths of files to keep aside before a save
    std::set<std::string> folders;  // real paths where a folder has a user file's name (told)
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
    std::set<std::string>& told = status.result == LoadResult::Folder ? notes.folders : notes.noted;
    if (!told.insert(real).second) return;
    WriteReport("%s", status.detail.empty() ? path.c_str() : status.detail.c_str());
    PostUserFileNotice(UnusableFileText(path, status.result));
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
        if (error) *error = {platform::Utf8ToCp932(why), code};
        WriteReport("%s", platform::Utf8ToCp932(why).c_str());
        return false;
    }
    notes.noted.erase(it);
    const std::string from = platform::Utf8ToCp932(realPath);
    const std::string to = platform::Utf8ToCp932(keptAs);
    WriteReport("%s kept aside as %s", from.c_str(), to.c_str());
    PostUserFileNotice(KeptAsideText(from, to));
    return true;
}

void ForgetUnusableFiles() {
    Notes& notes = TheNotes();
    std::lock_guard lock(notes.mutex);
    notes.noted.clear();
    notes.folders.clear();
    TakeUserFileNotices();
}
