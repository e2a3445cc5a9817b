#include "program/startup.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "base/format_string.h"
#include "base/game_random.h"
#include "base/path_table.h"
#include "base/program_name.h"
#include "base/report_log.h"
#include "platform/clock.h"
#include "platform/error_text.h"
#include "platform/file_io.h"
#include "platform/file_path.h"
#include "platform/text_encoding.h"
#include "program/default_data.h"
#include "program/system_report.h"

bool StartupOpenLogs() {
    SetGameLog(false, "EC_Game.txt");
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    const std::string path = (error ? std::filesystem::path(".") : folder) / "Report_Game.txt";
    if (OpenReport(path)) return true;
    std::fprintf(stderr, "%s: cannot create %s: %s\n", ProgramName().c_str(), path.c_str(),
                 platform::ErrorText(errno).c_str());
    return false;
}

void StartupWriteReportHeader() {
    WriteReport("App : ver %d", kReportDataVersion);
    ReportSystemInfo();
}

void StartupSeedRandom() {
    GameSrand(platform::NowMs());
}

bool StartupDefaultData() {
    if (CreateDefaultData()) return true;
    WriteReportAndBox(
        "%s", SJ("「data」フォルダの作成に失敗…\n「default」フォルダに問題がある可能性があります。")
                  .c_str());
    return false;
}

void StartupCreateFolders() {
    CreateStartFolders();
    // A save killed between writing its temporary file and the rename leaves "<name>.tmp":
    // the old file is whole, the temporary is of no use. Only one player runs at a time, so
    // no save of another is under way.
    for (const std::string& path :
         platform::RemoveLeftoverTempFiles(platform::ResolvePath(StartFolders[0]))) {
        WriteReport("%s : the temporary file of an unfinished save removed",
                    platform::FileSystemNameToCp932(path).c_str());
    }
}

void StartupReadSystemIni(const std::vector<IniKeyEntry>& keys) {
    SetSystemDefaults(SystemSettings, keys);
    if (ReadSystemIni("System.ini", SystemSettings, keys)) return;
    WriteReportAndBox("%s", SJ("System.ini の読み込みに失敗しました！").c_str());
    SetSystemDefaults(SystemSettings, keys);
}

void StartupApplyCommandLine(const std::string& commandLineCp932) {
    if (!commandLineCp932.empty()) SystemSettings.strFreeStage = commandLineCp932;
}

void ReportStartFailure(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string line = StringPrintfV(format, args);
    va_end(args);
    WriteReport("%s", line.c_str());
    std::fprintf(stderr, "%s: %s\n", ProgramName().c_str(), platform::Cp932ToUtf8(line).c_str());
}

std::string CommandLineOf(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc && argv; ++i) {
        if (!argv[i]) continue;
        if (!line.empty()) line += ' ';
        line += argv[i];
    }
    // The names are the file system's bytes: a name of CP932 bytes stays one, so the stage is
    // opened by the name it has on disk.
    return platform::FileSystemNameToCp932(line);
}
