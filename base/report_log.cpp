#include "base/report_log.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include "base/close_request.h"
#include "base/format_string.h"
#include "base/message_box.h"
#include "platform/error_text.h"
#include "platform/text_encoding.h"

namespace {

// A line repeated within a section (a stage) is written this many times; later copies are only
// counted, and the count is written when the section ends. A flow running every step can fail
// the same way 60 times a second on every character, and the log must stay readable and small.
constexpr uint32_t kRepeatsWritten = 3;
// The lines a section writes in all; past it, a line not yet written is counted in one sum and
// one written is counted as its repeats are. A stage made by hand writes a few dozen lines: this
// bounds the log of a stage at about a thousand lines whatever its game files hold, and the
// lines kept for counting at as many.
constexpr uint32_t kLinesWrittenPerSection = 1000;

struct LineCount {
    std::string line;
    std::string utf8;  // made when the first copy is held back: the counts need no conversion
    uint32_t written = 0;
    uint64_t held = 0;
};

// Lines from several threads must never interleave: one lock covers each open-write-close of
// both logs. The state is never destroyed, so threads stopped during static destruction can
// still log.
struct LogState {
    std::mutex mutex;
    std::string reportPath;
    // The section's lines (CP932) in the order first written, found by their text, and the
    // lines held back once it was full.
    std::deque<LineCount> lineCounts;
    std::unordered_map<std::string_view, LineCount*> countOfLine;
    uint32_t linesWritten = 0;
    uint64_t linesHeldOverall = 0;
    bool flushAtExit = false;
    bool gameLogOn = false;
    bool gameLogWritten = false;
    bool reportFailureTold = false;
    bool gameLogFailureTold = false;
    std::string gameLogPath = "EC_Game.txt";
};

std::atomic<GameLogTap> g_gameLogTap{nullptr};
thread_local std::vector<std::string>* t_heldLines = nullptr;

LogState& Logs() {
    static LogState* state = new LogState;
    return *state;
}

// A log is a stream, appended line by line: a line it did not take (a full disk, the file-size
// limit, the file taken away) is said once on standard error, the one place left to say it, so
// that a log cut short is never taken for the whole story.
void TellLogFailureOnce(bool& told, const std::string& path, int code) {
    if (told) return;
    told = true;
    const int callers = errno;
    std::fprintf(stderr, "%s: %s: cannot be written: %s (later lines are lost)\n",
                 program_invocation_short_name, path.c_str(), platform::ErrorText(code).c_str());
    errno = callers;
}

// Appends `line` to the file at `path` opened with `mode`; false with `cause` the error number of
// the failed step. errno is left as it was: a caller logs its own failure and then reads why.
bool AppendToFile(const std::string& path, const char* mode, const std::string& line, int& cause) {
    const int callers = errno;
    errno = 0;
    FILE* file = std::fopen(path.c_str(), mode);
    bool ok = file != nullptr;
    if (file) {
        ok = std::fseek(file, 0, SEEK_END) == 0;
        ok = ok && std::fwrite(line.data(), 1, line.size(), file) == line.size();
        ok = ok && std::fflush(file) == 0;
        const int written = errno;
        ok = (std::fclose(file) == 0) && ok;
        if (written != 0) errno = written;
    }
    cause = errno;
    errno = callers;
    return ok;
}

// One line (UTF-8): opened for update (the file must exist: it was created at start), written at
// its end and closed, so the log survives a crash. The caller holds the lock.
bool AppendUtf8LineLocked(LogState& logs, const std::string& utf8Line) {
    if (logs.reportPath.empty()) return false;
    int cause = 0;
    if (AppendToFile(logs.reportPath, "r+", utf8Line + "\n", cause)) return true;
    TellLogFailureOnce(logs.reportFailureTold, logs.reportPath, cause);
    return false;
}

enum class LineFate { Written, Held };

// Counts the line in the section; whether it is written or only counted.
LineFate CountLineLocked(LogState& logs, const std::string& cp932Line) {
    const auto it = logs.countOfLine.find(cp932Line);
    if (it == logs.countOfLine.end()) {
        if (logs.linesWritten < kLinesWrittenPerSection) {
            LineCount& count = logs.lineCounts.emplace_back(LineCount{cp932Line, {}, 1, 0});
            logs.countOfLine.emplace(count.line, &count);
            ++logs.linesWritten;
            return LineFate::Written;
        }
        ++logs.linesHeldOverall;
        return LineFate::Held;
    }
    LineCount& count = *it->second;
    if (count.written < kRepeatsWritten && logs.linesWritten < kLinesWrittenPerSection) {
        ++count.written;
        ++logs.linesWritten;
        return LineFate::Written;
    }
    if (count.held++ == 0) count.utf8 = platform::Cp932ToUtf8(count.line);
    return LineFate::Held;
}

void ForgetSectionLocked(LogState& logs) {
    logs.countOfLine.clear();
    logs.lineCounts.clear();
    logs.linesWritten = 0;
    logs.linesHeldOverall = 0;
}

// Writes how many copies of each line were held back in the section, and starts a new one. It
// also runs when the program ends, after this thread's text converters are gone: the counts
// are written in UTF-8 as they stand.
void EndSectionLocked(LogState& logs) {
    for (const LineCount& count : logs.lineCounts) {
        if (count.held == 0) continue;
        AppendUtf8LineLocked(
            logs, count.utf8 +
                      StringPrintf(" …ほか %llu 回", static_cast<unsigned long long>(count.held)));
    }
    if (logs.linesHeldOverall > 0)
        AppendUtf8LineLocked(
            logs,
            StringPrintf("…ほか %llu 行", static_cast<unsigned long long>(logs.linesHeldOverall)));
    ForgetSectionLocked(logs);
}

void EndSectionAtExit() {
    LogState& logs = Logs();
    std::lock_guard lock(logs.mutex);
    EndSectionLocked(logs);
}

// The line, unless the section has written it often enough; false when it could not be
// written. `held` tells whether it was only counted.
bool AppendReportLine(const std::string& cp932Line, bool* held = nullptr) {
    LogState& logs = Logs();
    std::lock_guard lock(logs.mutex);
    if (logs.reportPath.empty()) return false;
    const LineFate fate = CountLineLocked(logs, cp932Line);
    if (held) *held = fate == LineFate::Held;
    if (fate == LineFate::Held) return true;
    return AppendUtf8LineLocked(logs, platform::Cp932ToUtf8(cp932Line));
}

}  // namespace

bool OpenReport(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return false;
    std::fclose(file);
    LogState& logs = Logs();
    std::lock_guard lock(logs.mutex);
    logs.reportPath = path;
    logs.reportFailureTold = false;
    ForgetSectionLocked(logs);
    // The counts of the last section reach the log when the program ends.
    if (!logs.flushAtExit) logs.flushAtExit = std::atexit(EndSectionAtExit) == 0;
    return true;
}

void StartReportSection() {
    LogState& logs = Logs();
    std::lock_guard lock(logs.mutex);
    EndSectionLocked(logs);
}

bool WriteReport(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = StringPrintfV(format, args);
    va_end(args);
    return AppendReportLine(line);
}

bool WriteReportAndLog(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = StringPrintfV(format, args);
    va_end(args);
    bool held = false;
    bool ok = AppendReportLine(line, &held);
    // A line the report only counts is not repeated in the game log either: the frame trace
    // keeps every game-log line of a frame.
    if (!held) WriteGameLog(line);
    return ok;
}

bool WriteReportAndBox(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = StringPrintfV(format, args);
    va_end(args);
    bool ok = AppendReportLine(line);
    WriteGameLog(line);
    ErrorBox(line);
    return ok;
}

void SetGameLog(bool on, const std::string& path) {
    LogState& logs = Logs();
    std::lock_guard lock(logs.mutex);
    logs.gameLogOn = on;
    logs.gameLogPath = path;
    logs.gameLogWritten = false;  // the first line after switching truncates the file
    logs.gameLogFailureTold = false;
}

void WriteGameLog(const std::string& text) {
    if (t_heldLines) {
        t_heldLines->push_back(text);
        return;
    }
    if (GameLogTap tap = g_gameLogTap.load()) tap(text);
    LogState& logs = Logs();
    std::lock_guard lock(logs.mutex);
    if (!logs.gameLogOn) return;
    const bool first = !logs.gameLogWritten;
    logs.gameLogWritten = true;
    int cause = 0;
    if (!AppendToFile(logs.gameLogPath, first ? "w" : "a", platform::Cp932ToUtf8(text) + "\n",
                      cause))
        TellLogFailureOnce(logs.gameLogFailureTold, logs.gameLogPath, cause);
}

void WriteGameLogF(const char* format, ...) {
    if (!IsGameLogOn() && !g_gameLogTap.load() && !t_heldLines) return;
    va_list args;
    va_start(args, format);
    std::string line = StringPrintfV(format, args);
    va_end(args);
    WriteGameLog(line);
}

void FatalErrorF(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = StringPrintfV(format, args);
    va_end(args);
    WriteGameLog(line);
    RequestAppCloseForFailure();
}

bool IsGameLogOn() {
    LogState& logs = Logs();
    std::lock_guard lock(logs.mutex);
    return logs.gameLogOn;
}

GameLogTap SetGameLogTap(GameLogTap tap) {
    return g_gameLogTap.exchange(tap);
}

std::string ReportPath() {
    LogState& logs = Logs();
    std::lock_guard lock(logs.mutex);
    return logs.reportPath;
}

void HoldGameLogLinesOnThisThread(std::vector<std::string>* held) {
    t_heldLines = held;
}
