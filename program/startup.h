#pragma once
// The first steps of the program's start, one function each, in the order PlayerMain runs them.
// A step that returns false ends the start (it has already said why).
#include <string>
#include <vector>

#include "base/system_ini.h"

// The data version named in the report log's first line.
constexpr int kReportDataVersion = 842;

// Game log off ("EC_Game.txt"), then the report log "Report_Game.txt" created afresh in the
// current folder. False when the report log cannot be created (the reason goes to stderr only).
bool StartupOpenLogs();
// "App : ver 842" and the machine lines.
void StartupWriteReportHeader();
// Seeds the game random generator from the clock.
void StartupSeedRandom();
// Copies "default\" to "data\" on the first start; on failure the report line and error box
// "「data」フォルダの作成に失敗…" and false.
bool StartupDefaultData();
// The folders every start makes.
void StartupCreateFolders();
// Defaults from the key table, then "System.ini"; when it cannot be read, the report line and
// error box "System.ini の読み込みに失敗しました！" and the defaults again. Never fails.
void StartupReadSystemIni(const std::vector<IniKeyEntry>& keys);
// The whole command line (a stage path) replaces "FreeStage" when it is not empty.
void StartupApplyCommandLine(const std::string& commandLineCp932);

// A start that ends says why, naming the file where one is to blame: the report log line and
// the same on stderr (a start from a terminal or a script shows no box, and a start whose step
// failed inside the drawing layer shows none either). CP932 text.
void ReportStartFailure(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The process's command line as the original received it: the arguments after the program
// name joined by blanks, as a program path naming the same bytes on disk
// (platform::FileSystemNameToCp932).
std::string CommandLineOf(int argc, char** argv);
