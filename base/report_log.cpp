#include "base/report_log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "base/close_request.h"
#include "base/format_string.h"
#include "base/message_box.h"
#include "platform/text_encoding.h"

namespace {

// Lines from several threads must never interleave: one lock covers each open-write-close of
// both logs. The state is never destroyed, so threads stopped during static destruction can
// still log.
struct LogState {
    std::mutex mutex;
    std::string reportPath;
    bool gameLogOn = false;
    bool gameLogWritten = false;
    std::string gameLogPath = "EC_Game.txt";
};

std::atomic<GameLogTap> g_gameLogTap{nullptr};
thread_local std::vector<std::string>* t_heldLines = nullptr;

LogState& Logs() {
    static LogState* state = new LogState;
    return *state;
}

// One line: opened for update (the file must exist: it was created at start), written at its
// end and closed, so the log survives a crash.
bool AppendReportLine(const std::string& cp932Line) {
    LogState& logs = Logs();
    const std::string line = platform::Cp932ToUtf8(cp932Line) + "\n";
    std::lock_guard lock(logs.mutex);
    if (logs.reportPath.empty()) return false;
    FILE* file = std::fopen(logs.reportPath.c_str(), "r+");
    if (!file) return false;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    ok = ok && std::fwrite(line.data(), 1, line.size(), file) == line.size();
    ok = (std::fclose(file) == 0) && ok;
    return ok;
}

}  // namespace

bool OpenReport(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return false;
    std::fclose(file);
    LogState& logs = Logs();
    std::lock_guard lock(logs.mutex);
    logs.reportPath = path;
    return true;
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
    bool ok = AppendReportLine(line);
    WriteGameLog(line);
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
    FILE* file = std::fopen(logs.gameLogPath.c_str(), first ? "w" : "a");
    if (!file) return;
    const std::string line = platform::Cp932ToUtf8(text) + "\n";
    std::fwrite(line.data(), 1, line.size(), file);
    std::fclose(file);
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
    RequestAppClose(CloseReason::InternalError);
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
