#pragma once
// Scripted answers for every message box and dialog, for tests: the file named by
// QUORVEX_DIALOG_SCRIPT holds one answer a line; each question shown is appended with its
// answer to "<file>.transcript". An empty line takes the default of what asks; an exhausted
// script answers nothing: a box then takes the answer of a box nobody saw, a dialog ends
// unanswered, and the transcript marks the question as unexpected. A line of another kind than
// the asker takes (a name where a Yes/No box asks) is taken as an empty line would be, and said
// on stderr and in the transcript.
#include <ios>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class DialogScript {
public:
    // The script named by the environment, or null when none is set. Read once.
    static DialogScript* Active();
    // Makes `script` the active one instead of the environment's (null: back to the
    // environment's); returns the previous override. For tests.
    static DialogScript* SetOverride(DialogScript* script);

    explicit DialogScript(const std::string& path);

    // Records the question (kind, text, choices) and returns the next answer line; nothing
    // when no line is left (an empty line is an answer).
    std::optional<std::string> Answer(const std::string& kind, const std::string& text,
                                      const std::string& choices);
    // Records a line in the transcript without taking an answer (an answer that was refused).
    void Note(const std::string& kind, const std::string& text);
    // The answer just given is no answer to `asker` ("a Yes/No box"), which takes `takenAs`
    // instead ("No"): said on stderr and in the transcript, with the line's number.
    void Misfit(const std::string& asker, const std::string& takenAs);

    const std::string& TranscriptPath() const { return transcriptPath_; }
    // Why the first write of the transcript that failed did; empty while all succeeded.
    std::string TranscriptFailure();

private:
    // Writes `text` to the transcript (opened with `mode`), checked to its close.
    void AppendLocked(const std::string& text, std::ios::openmode mode);

    std::mutex mutex_;
    std::string path_;
    std::string transcriptPath_;
    std::string unreadable_;  // why the script could not be read; empty when it was
    size_t lastLine_ = 0;     // the number (from 1) of the line last given, 0 for none
    std::vector<std::string> answers_;
    size_t next_ = 0;
    std::string transcriptFailure_;
};

}  // namespace platform
