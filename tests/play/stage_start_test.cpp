// Starting a stage by its file name when the file does not load: the progress stays as it was,
// and only a stage started at once (named on the command line, no title behind it) tells the
// player why, in one box naming the file.
#include <gtest/gtest.h>

#include <string>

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
    dir.WriteFile("data/stg4/broken.stg4_000", "not a stage");
    const std::string told =
        "message-box [OK] エラー: ステージファイル data\\stg4\\broken.stg4_000 "
        "が読み込めません！\n";
    for (const bool atOnce : {false, true}) {
        SCOPED_TRACE(atOnce);
        UserData.Reset();
        UserData.nLives = 42;
        ScriptedDialogs dialogs({"ok", "ok"});
        EXPECT_FALSE(StartStageFile("data\\stg4\\broken.stg4_000", atOnce));
        EXPECT_EQ(UserData.nLives, 42);
        const std::string shown = dialogs.Transcript();
        if (atOnce) {
            // One box, the file's name and then the reason; answered once.
            EXPECT_EQ(shown.rfind(told, 0), 0u) << shown;
            EXPECT_EQ(shown.find("-> ok\n"), shown.size() - 6) << shown;
        } else {
            EXPECT_EQ(shown, "");  // the title or the menu that asked tells the player itself
        }
    }
}
