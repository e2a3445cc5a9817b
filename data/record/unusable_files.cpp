#include "data/record/unusable_files.h"

#include <mutex>
#include <set>

#include "base/report_log.h"
#include "platform/file_io.h"
#include "platform/text_encoding.h"

namespace {

struct Notes {
    std::mutex mutex;
    std::set<std::string> noted;  // real paths of files to keep aside before a save
    std::vector<std::string> notices;
};

Notes& TheNotes() {
    static Notes notes;
    return notes;
}

std::string Reason(const LoadStatus& status) {
    switch (status.result) {
        case LoadResult::Newer:
            return SJ("ソフトより上位のバージョンのファイルです。");
        case LoadResult::Unreadable:
            return SJ("ファイルを読むことができません。");
        default:
            return SJ("ファイルが破損しています。");
    }
}

}  // namespace

void NoteUnusableFile(const std::string& path, const LoadStatus& status) {
    if (status.result == LoadResult::Ok || status.result == LoadResult::Missing) return;
    const std::string real = DataFilePath(path);
    Notes& notes = TheNotes();
    std::lock_guard lock(notes.mutex);
    if (!notes.noted.insert(real).second) return;
    WriteReport("%s", status.detail.empty() ? path.c_str() : status.detail.c_str());
    notes.notices.push_back(path + SJ(" が読み込めません！\n") + Reason(status) +
                            SJ("\nこのファイルは上書きせずに、別の名前で残します。"));
}

bool KeepNotedFileAside(const std::string& realPath, std::string* error) {
    Notes& notes = TheNotes();
    std::lock_guard lock(notes.mutex);
    const auto it = notes.noted.find(realPath);
    if (it == notes.noted.end()) return true;
    std::string keptAs, why;
    if (!platform::KeepFileAside(realPath, &keptAs, &why)) {
        std::vector<uint8_t> probe;
        std::string ignored;
        // Gone in the meantime: nothing to keep.
        if (platform::ReadWholeFileOutcome(realPath, probe, &ignored) ==
            platform::ReadOutcome::Missing) {
            notes.noted.erase(it);
            return true;
        }
        if (error) *error = platform::Utf8ToCp932(why);
        WriteReport("%s", platform::Utf8ToCp932(why).c_str());
        return false;
    }
    notes.noted.erase(it);
    const std::string from = platform::Utf8ToCp932(realPath);
    const std::string to = platform::Utf8ToCp932(keptAs);
    WriteReport("%s kept aside as %s", from.c_str(), to.c_str());
    notes.notices.push_back(SJ("読み込めなかったファイルを、別の名前で残しました。\n") + from +
                            SJ("\n→ ") + to);
    return true;
}

std::vector<std::string> TakeUnusableFileNotices() {
    Notes& notes = TheNotes();
    std::lock_guard lock(notes.mutex);
    std::vector<std::string> taken;
    taken.swap(notes.notices);
    return taken;
}

void ForgetUnusableFiles() {
    Notes& notes = TheNotes();
    std::lock_guard lock(notes.mutex);
    notes.noted.clear();
    notes.notices.clear();
}
