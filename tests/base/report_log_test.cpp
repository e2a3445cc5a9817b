#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/close_request.h"
#include "base/message_box.h"
#include "base/report_log.h"
#include "platform/text_encoding.h"
#include "support/app_folder.h"
#include "support/scoped_override.h"
#include "support/scripted_dialogs.h"

using quorvex::test::AppFolder;
using quorvex::test::ScriptedDialogs;

TEST(ReportLog, EachStartTruncatesAndLinesAreWrittenWhole) {
    AppFolder folder;
    WriteReport("first run %d", 1);
    ASSERT_TRUE(OpenReport(folder / "Report_Game.txt"));  // the next start
    const std::string line1023(1023, 'a');
    const std::string line5000(5000, 'b');
    EXPECT_TRUE(WriteReport("%s", line1023.c_str()));
    EXPECT_TRUE(WriteReportAndLog("%s", line5000.c_str()));
    EXPECT_TRUE(WriteReport("%s", SJ("データベースの読み込みに失敗…").c_str()));
    EXPECT_TRUE(WriteReport("100%% of %s", "50%.stg4"));
    EXPECT_EQ(folder.ReportLines(),
              (std::vector<std::string>{line1023, line5000, "データベースの読み込みに失敗…",
                                        "100% of 50%.stg4"}));
}

TEST(ReportLog, ALostReportFileLosesTheLineOnly) {
    AppFolder folder;
    std::filesystem::remove(folder / "Report_Game.txt");
    EXPECT_FALSE(WriteReport("lost"));
    EXPECT_FALSE(folder.Exists("Report_Game.txt"));
    EXPECT_FALSE(OpenReport(folder / "no/such/folder/Report_Game.txt"));
}

TEST(ReportLog, GameLogOffWritesNothingAndFatalErrorStillCloses) {
    AppFolder folder;
    ScriptedDialogs dialogs({});
    WriteGameLog("a");
    WriteGameLog("b");
    WriteGameLogF("c %d", 1);
    EXPECT_EQ(DebugBoxF("debug %d", 2), 0);
    EXPECT_FALSE(IsAppCloseRequested());
    FatalErrorF("scene init failed: %s", "title");
    EXPECT_TRUE(IsAppCloseRequested());
    EXPECT_EQ(AppCloseReason(), CloseReason::InternalError);
    EXPECT_FALSE(folder.Exists("EC_Game.txt"));
    EXPECT_TRUE(folder.ReportLines().empty());
    EXPECT_EQ(dialogs.Transcript(), "");
}

TEST(ReportLog, GameLogOnTruncatesAtItsFirstLineThenAppends) {
    AppFolder folder;
    folder.WriteFile("EC_Game.txt", "from an earlier run\n");
    SetGameLog(true, "EC_Game.txt");
    WriteGameLog("one");
    WriteGameLogF("two %d", 2);
    WriteReportAndLog("three");
    FatalErrorF("four");
    EXPECT_EQ(folder.ReadFile("EC_Game.txt"), "one\ntwo 2\nthree\nfour\n");
    EXPECT_EQ(folder.ReportLines(), std::vector<std::string>{"three"});
}

TEST(ReportLog, BoxFormsShowTheLineUnderTheErrorCaption) {
    AppFolder folder;
    ScriptedDialogs dialogs({"ok", "ok", "ok"});
    const std::string path(1500, 'p');
    EXPECT_TRUE(WriteReportAndBox(SJ("%s の読み込みに失敗…").c_str(), path.c_str()));
    ErrorBoxF("%d%%", 50);
    OutOfMemoryQuit();
    EXPECT_TRUE(IsAppCloseRequested());
    EXPECT_EQ(folder.ReportLines(), std::vector<std::string>{path + " の読み込みに失敗…"});
    EXPECT_EQ(dialogs.Transcript(),
              "message-box [OK] エラー: " + path +
                  " の読み込みに失敗…\n-> ok\n"
                  "message-box [OK] エラー: 50%\n-> ok\n"
                  "message-box [OK] エラー: メモリが不足しています！\n-> ok\n");
}

TEST(ReportLog, ABoxGoesToTheFirstWayThatCanShowIt) {
    // The ways in order: the dialog script; the game's window; the drawing layer's full-screen
    // box; the desktop's box (none here: headless); stderr. A way that cannot show a box hands
    // it to the next.
    AppFolder folder;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const std::string previousDriver = driver ? driver : "";
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    static std::string seen;
    seen.clear();
    quorvex::test::ScopedOverride window(
        SetInWindowMesBoxHook, [](const std::string& text, const std::string&, int type) {
            seen += "window " + text + "; ";
            return type == MB_OK ? IDOK : -1;  // this window only answers plain OK boxes
        });
    quorvex::test::ScopedOverride fullScreen(
        SetFullScreenMesBoxHook, [](const std::string& text, const std::string&, int type) {
            seen += "screen " + text + "; ";
            return type == MB_OKCANCEL ? IDCANCEL : -1;
        });
    {
        ScriptedDialogs dialogs({"yes"});
        EXPECT_EQ(MesBox("asked", "q", MB_YESNO), IDYES);
        EXPECT_EQ(dialogs.Transcript(), "message-box [Yes/No] q: asked\n-> yes\n");
        EXPECT_EQ(seen, "");  // the script answered before any drawn box
        // With no line left the script answers as a box nobody saw: a box its default, a quit
        // the player asked for goes ahead. Before, the quit was refused (a Yes/No box's No), so
        // the close box did nothing after a script's last answer.
        EXPECT_EQ(MesBox("keep?", "q", MB_YESNO), IDNO);
        EXPECT_EQ(MesBoxOr("quit?", "q", MB_YESNO, IDYES), IDYES);
        EXPECT_EQ(seen, "");
    }
    ErrorBox("drawn");
    EXPECT_EQ(MesBox("sure?", "q", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(seen, "window drawn; window sure?; screen sure?; ");
    // Shown on stderr only: nobody could answer. A box takes its default answer, but a question
    // the player asked for takes the one it was given.
    seen.clear();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(MesBox("keep?", "q", MB_YESNO), IDNO);
    EXPECT_EQ(MesBoxOr("quit?", "q", MB_YESNO, IDYES), IDYES);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[q] keep?\n[q] quit?\n");
    EXPECT_EQ(seen, "window keep?; screen keep?; window quit?; screen quit?; ");
    if (driver) {
        ::setenv("SDL_VIDEODRIVER", previousDriver.c_str(), 1);
    } else {
        ::unsetenv("SDL_VIDEODRIVER");
    }
}

// A flow failing every step on every character repeats its line without end: within a section
// (a stage) a line is written three times, its further copies are counted, and the count is
// written when the section ends. Here "storm" comes 10 times between two other lines: written 3
// times, then "storm …ほか 7 回" when the next section starts, where it is written 3 times anew
// out of 4 ("…ほか 1 回"). A line held back is not handed to the game log either (the frame trace
// keeps every game-log line).
TEST(ReportLog, ALineRepeatedWithinASectionIsWrittenThriceAndThenCounted) {
    AppFolder folder;
    static int tapped = 0;
    tapped = 0;
    const GameLogTap before = SetGameLogTap([](const std::string&) { ++tapped; });
    WriteReport("first");
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(WriteReportAndLog("%s", "storm"));
    WriteReport("%s", SJ("最後").c_str());
    EXPECT_EQ(tapped, 3);
    StartReportSection();
    for (int i = 0; i < 4; ++i) WriteReport("storm");
    StartReportSection();
    StartReportSection();  // a section that held nothing back writes nothing
    SetGameLogTap(before);
    EXPECT_EQ(
        folder.ReportLines(),
        (std::vector<std::string>{"first", "storm", "storm", "storm", "最後", "storm …ほか 7 回",
                                  "storm", "storm", "storm", "storm …ほか 1 回"}));
}

// Lines that all differ (a count or a position in each) are bounded by the section: it writes
// 1,000 lines at most. 1,200 different lines: 1,000 written, "…ほか 200 行" at the section's end;
// "line 0", written once, comes 5 times more after the bound: all 5 are counted, as the section
// writes nothing more.
// A new start of the log forgets what the last one counted.
TEST(ReportLog, ASectionWritesAThousandLinesAtMost) {
    AppFolder folder;
    for (int i = 0; i < 1200; ++i) WriteReport("line %d", i);
    for (int i = 0; i < 5; ++i) WriteReport("line 0");
    StartReportSection();
    const std::vector<std::string> lines = folder.ReportLines();
    ASSERT_EQ(lines.size(), 1000u + 2u);
    EXPECT_EQ(lines[999], "line 999");
    EXPECT_EQ(lines[1000], "line 0 …ほか 5 回");
    EXPECT_EQ(lines[1001], "…ほか 200 行");

    for (int i = 0; i < 3; ++i) WriteReport("again");
    ASSERT_TRUE(OpenReport(folder / "Report_Game.txt"));
    WriteReport("again");
    StartReportSection();
    EXPECT_EQ(folder.ReportLines(), std::vector<std::string>{"again"});
}
