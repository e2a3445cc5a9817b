// Starting a stage by its file name when the file does not load: the progress stays as it was,
// and only a stage started at once (named on the command line, no title behind it) tells the
// player, in one box with the text play shows for any stage that does not load.
#include <gtest/gtest.h>

#include <string>

#include "base/close_request.h"
#include "base/report_log.h"
#include "data/user/user_data.h"
#include "play/stage_start.h"
#include "support/scripted_dialogs.h"
#include "support/temp_dir.h"

using quorvex::test::ScriptedDialogs;
using quorvex::test::TempDir;

TEST(StageStart, AStageThatDoesNotLoadIsToldOnlyWhenStartedAtOnce) {
    TempDir dir;
    ASSERT_TRUE(OpenReport(dir / "Report_Game.txt"));
    // Data version 172 (AC 00 00 00), older than the trailer, cut short in its first count: the
    // file does not read.
    dir.WriteFile("data/stg4/broken.stg4_000", std::string("\xac\x00\x00\x00\x07", 5));
    // Data version 842 (4A 03 00 00) but the last int32 is not the stage trailer 123456789.
    dir.WriteFile("data/stg4/damaged.stg4_000", std::string("\x4a\x03\x00\x00\x00\x00\x00\x00", 8));
    // Its first int32 ("not " is 0x20746F6E) is above 842: the read refuses the file, which is
    // then one that did not load, not a damaged one.
    dir.WriteFile("data/stg4/text.stg4_000", "not a stage");
    struct Case {
        const char* file;
        const char* told;
        bool closes;
    } cases[] = {
        {"data\\stg4\\broken.stg4_000",
         "message-box [OK] エラー: ステージファイル data\\stg4\\broken.stg4_000 "
         "の読み込みに失敗しました！\n-> ok\n",
         false},
        {"data\\stg4\\damaged.stg4_000",
         "message-box [OK] エラー: ステージファイル data\\stg4\\damaged.stg4_000 "
         "が破損しています！\n-> ok\n",
         true},
        {"data\\stg4\\text.stg4_000",
         "message-box [OK] エラー: ステージファイル data\\stg4\\text.stg4_000 "
         "の読み込みに失敗しました！\n-> ok\n",
         false},
    };
    for (const Case& c : cases) {
        for (const bool atOnce : {false, true}) {
            SCOPED_TRACE(std::string(c.file) + (atOnce ? " at once" : " from a menu"));
            ResetAppCloseRequest();
            UserData.Reset();
            UserData.nLives = 42;
            ScriptedDialogs dialogs({"ok", "ok"});
            EXPECT_FALSE(StartStageFile(c.file, atOnce));
            EXPECT_EQ(UserData.nLives, 42);
            // The title or the menu that asked tells the player itself.
            EXPECT_EQ(dialogs.Transcript(), atOnce ? c.told : "");
            EXPECT_EQ(IsAppCloseRequested(), atOnce && c.closes);
        }
    }
    ResetAppCloseRequest();
}
