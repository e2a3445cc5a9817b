#pragma once
// The report log "Report_Game.txt" (recreated at each start, every line opened-appended-closed
// so it survives a crash) and the switchable game log "EC_Game.txt" (off in this player).
// Texts are CP932 bytes; the report file is written in UTF-8 for Linux editors. Formatted lines
// have no length limit and are written as they stand; each line is written whole under one
// process-wide lock, so lines from several threads never mix. Within a section (from one stage's
// set-up to the next) a line is written three times at most and then only counted, and a
// section writes about a thousand lines at most: the counts of what was held back ("%s …ほか
// %d 回", "…ほか %d 行") are written when the section ends or the program does, so no game file
// can fill the disk through the log.
#include <string>
#include <vector>

bool OpenReport(const std::string& path);
// Ends the report's section (the counts of the lines it held back are written) and starts the
// next: the stage set-up calls it, so each stage writes its repeated lines afresh.
void StartReportSection();
bool WriteReport(const char* format, ...) __attribute__((format(printf, 1, 2)));
bool WriteReportAndLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
bool WriteReportAndBox(const char* format, ...) __attribute__((format(printf, 1, 2)));

void SetGameLog(bool on, const std::string& path);
void WriteGameLog(const std::string& text);
void WriteGameLogF(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Game-log line, then the close request, whether or not the game log is on.
void FatalErrorF(const char* format, ...) __attribute__((format(printf, 1, 2)));
bool IsGameLogOn();
// Hears every game-log line (CP932), whether or not the game log is on: the frame trace keeps
// them. Null removes it; returns the previous one.
using GameLogTap = void (*)(const std::string& line);
GameLogTap SetGameLogTap(GameLogTap tap);
// While set, the game-log lines this thread writes are added to `held` instead of written or
// tapped: work spread over helper threads hands its lines back so that they are written in the
// order the work would have run in one after another. Null writes them again.
void HoldGameLogLinesOnThisThread(std::vector<std::string>* held);
// The path OpenReport remembered (empty before it).
std::string ReportPath();
