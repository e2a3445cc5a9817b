#include "app/report_log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "app/close_request.h"
#include "app/message_box.h"
#include "platform/text_encoding.h"

namespace {

// Lines from several threads must never interleave; one lock covers both logs.
std::mutex g_logMutex;
std::string g_reportPath;
bool g_gameLogOn = false;
bool g_gameLogWritten = false;
std::string g_gameLogPath = "EC_Game.txt";

constexpr size_t kLineBufferSize = 1024;

std::string FormatV(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (needed <= 0) return std::string();
    std::string text(static_cast<size_t>(needed) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<size_t>(needed));
    return text;
}

// The fixed line buffer of the log's boxed forms: at most 1,023 characters survive.
std::string FormatLineV(const char* format, va_list args) {
    std::string text = FormatV(format, args);
    if (text.size() > kLineBufferSize - 1) text.resize(kLineBufferSize - 1);
    return text;
}

bool AppendReportLine(const std::string& cp932Line) {
    std::lock_guard lock(g_logMutex);
    if (g_reportPath.empty()) return false;
    FILE* file = std::fopen(g_reportPath.c_str(), "r+");
    if (!file) return false;
    std::fseek(file, 0, SEEK_END);
    const std::string line = platform::Cp932ToUtf8(cp932Line) + "\n";
    bool ok = std::fwrite(line.data(), 1, line.size(), file) == line.size();
    ok = (std::fclose(file) == 0) && ok;
    return ok;
}

}  // namespace

bool OpenReport(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return false;
    std::fclose(file);
    std::lock_guard lock(g_logMutex);
    g_reportPath = path;
    return true;
}

bool WriteReport(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = FormatV(format, args);
    va_end(args);
    return AppendReportLine(line);
}

bool WriteReportAndLog(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = FormatLineV(format, args);
    va_end(args);
    bool ok = AppendReportLine(line);
    WriteGameLog(line);
    return ok;
}

bool WriteReportAndBox(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = FormatLineV(format, args);
    va_end(args);
    bool ok = AppendReportLine(line);
    WriteGameLog(line);
    ErrorBox(line);
    return ok;
}

void SetGameLog(bool on, const std::string& path) {
    std::lock_guard lock(g_logMutex);
    g_gameLogOn = on;
    g_gameLogPath = path;
}

void WriteGameLog(const std::string& text) {
    std::lock_guard lock(g_logMutex);
    if (!g_gameLogOn) return;
    const bool first = !g_gameLogWritten;
    g_gameLogWritten = true;
    FILE* file = std::fopen(g_gameLogPath.c_str(), first ? "w" : "a");
    if (!file) return;
    const std::string line = platform::Cp932ToUtf8(text) + "\n";
    std::fwrite(line.data(), 1, line.size(), file);
    std::fclose(file);
}

void WriteGameLogLine(const std::string& text) { WriteGameLog(text); }

void WriteGameLogF(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = FormatV(format, args);
    va_end(args);
    WriteGameLog(line);
}

void FatalErrorF(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = FormatV(format, args);
    va_end(args);
    WriteGameLog(line);
    RequestAppClose(CloseReason::InternalError);
}

bool IsGameLogOn() {
    std::lock_guard lock(g_logMutex);
    return g_gameLogOn;
}
