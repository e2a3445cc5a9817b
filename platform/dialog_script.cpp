#include "platform/dialog_script.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "platform/error_text.h"
#include "platform/file_io.h"

namespace platform {

namespace {
std::atomic<DialogScript*> g_override{nullptr};
}

DialogScript* DialogScript::SetOverride(DialogScript* script) {
    return g_override.exchange(script);
}

DialogScript* DialogScript::Active() {
    if (DialogScript* script = g_override.load()) return script;
    static std::unique_ptr<DialogScript> script = []() -> std::unique_ptr<DialogScript> {
        const char* path = std::getenv("QUORVEX_DIALOG_SCRIPT");
        if (!path || !*path) return nullptr;
        return std::make_unique<DialogScript>(path);
    }();
    return script.get();
}

DialogScript::DialogScript(const std::string& path)
    : path_(path), transcriptPath_(path + ".transcript") {
    // Regular files only: a pipe with no writer would hold the program for ever.
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadWholeFile(path, bytes, &error)) {
        unreadable_ = FileReadProblem(path);
        if (unreadable_.empty()) unreadable_ = error;
    }
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        answers_.push_back(line);
    }
    AppendLocked({}, std::ios::trunc);
}

void DialogScript::AppendLocked(const std::string& text, std::ios::openmode mode) {
    errno = 0;
    std::ofstream out(transcriptPath_, mode | std::ios::binary);
    out << text;
    out.close();
    if (!out && transcriptFailure_.empty())
        transcriptFailure_ = errno != 0 ? ErrorText(errno) : "the write failed";
}

std::string DialogScript::TranscriptFailure() {
    std::lock_guard lock(mutex_);
    return transcriptFailure_;
}

std::optional<std::string> DialogScript::Answer(const std::string& kind, const std::string& text,
                                                const std::string& choices) {
    std::lock_guard lock(mutex_);
    const bool exhausted = next_ >= answers_.size();
    lastLine_ = exhausted ? 0 : next_ + 1;
    std::optional<std::string> answer;
    if (!exhausted) answer = answers_[next_++];
    const std::string unexpected =
        unreadable_.empty() ? "(unexpected: script exhausted)"
                            : "(unexpected: the script cannot be read: " + unreadable_ + ")";
    AppendLocked(
        kind + " [" + choices + "] " + text + "\n-> " + (exhausted ? unexpected : *answer) + "\n",
        std::ios::app);
    return answer;
}

void DialogScript::Note(const std::string& kind, const std::string& text) {
    std::lock_guard lock(mutex_);
    AppendLocked(kind + " " + text + "\n", std::ios::app);
}

void DialogScript::Misfit(const std::string& asker, const std::string& takenAs) {
    std::lock_guard lock(mutex_);
    if (lastLine_ == 0) return;  // past the end: every asker takes its default, as it should
    const std::string what =
        "\"" + answers_[lastLine_ - 1] + "\" is no answer to " + asker + ": taken as " + takenAs;
    AppendLocked("misfit line " + std::to_string(lastLine_) + ": " + what + "\n", std::ios::app);
    std::fprintf(stderr, "QUORVEX_DIALOG_SCRIPT: %s:%zu: %s\n", path_.c_str(), lastLine_,
                 what.c_str());
}

}  // namespace platform
