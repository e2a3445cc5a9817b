#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "base/report_log.h"
#include "platform/text_encoding.h"
#include "program/default_data.h"
#include "program/player_main.h"
#include "program/startup.h"
#include "support/app_folder.h"
#include "support/scripted_dialogs.h"

using quorvex::test::AppFolder;
using quorvex::test::ScriptedDialogs;

namespace {
const std::string kDefaultDataQuestion =
    "message-box [Yes/No] デフォルトデータ作成の確認: "
    "データが存在しません！デフォルトデータを作成しますか？\n\n";
const std::string kDataFolderError =
    "message-box [OK] エラー: "
    "「data」フォルダの作成に失敗…\n「default」フォルダに問題がある可能性があります。\n";
}  // namespace

TEST(DefaultData, ExistingDataNeedsNoQuestion) {
    AppFolder folder;
    ScriptedDialogs dialogs({});
    folder.MakeDir("Data");  // any letter case
    folder.MakeDir("default/x");
    EXPECT_TRUE(CreateDefaultData());
    EXPECT_EQ(dialogs.Transcript(), "");
}

TEST(DefaultData, NoDefaultFolderOrNoAnswerGivesNoData) {
    {
        AppFolder folder;
        ScriptedDialogs dialogs({});
        EXPECT_FALSE(CreateDefaultData());
        EXPECT_EQ(dialogs.Transcript(), "");
    }
    AppFolder folder;
    folder.WriteFile("default/System.dat", "x");
    ScriptedDialogs dialogs({"no"});
    EXPECT_FALSE(CreateDefaultData());
    EXPECT_EQ(dialogs.Transcript(), kDefaultDataQuestion + "-> no\n");
    EXPECT_FALSE(folder.Exists("data"));
}

TEST(DefaultData, YesCopiesTheWholeTree) {
    AppFolder folder;
    folder.WriteFile("default/System.dat", "system");
    folder.WriteFile("default/database/Anime.dat", "anime");
    folder.WriteFile("default/stg4/表.stg4_000", "stage");
    folder.MakeDir("default/empty");
    ScriptedDialogs dialogs({"yes"});
    EXPECT_TRUE(CreateDefaultData());
    EXPECT_EQ(folder.ReadFile("data/System.dat"), "system");
    EXPECT_EQ(folder.ReadFile("data/database/Anime.dat"), "anime");
    EXPECT_EQ(folder.ReadFile("data/stg4/表.stg4_000"), "stage");
    EXPECT_TRUE(std::filesystem::is_directory(folder / "data/empty"));
    EXPECT_EQ(folder.ReadFile("default/System.dat"), "system");
}

TEST(DefaultData, AFailedCopyRemovesThePartialDataAndNothingElse) {
    AppFolder folder;
    folder.WriteFile("default/a.dat", "a");
    folder.MakeDir("default/sub");
    ASSERT_EQ(::mkfifo((folder / "default/sub/pipe").c_str(), 0600), 0);  // cannot be copied
    ScriptedDialogs dialogs({"yes"});
    EXPECT_FALSE(CreateDefaultData());
    EXPECT_FALSE(folder.Exists("data"));
    EXPECT_TRUE(folder.Exists("default/a.dat"));
    // A file named "data" is not replaced nor deleted.
    folder.WriteFile("data", "mine");
    ScriptedDialogs again({"yes"});
    EXPECT_FALSE(CreateDefaultData());
    EXPECT_EQ(folder.ReadFile("data"), "mine");
}

TEST(DefaultData, CopiesInAGameFolderNamedOutsideTheCodePage) {
    // The folder's own name is the system's: only the names from the game data go through
    // the game's code page.
    for (const char* name : {"Café ★", "\xF0\x9F\x8E\xAE game", "not-utf8-\xFF\xFE"}) {
        AppFolder folder;
        folder.WriteFile(std::string(name) + "/default/database/Bgm.dat", "bgm");
        std::filesystem::current_path(folder / name);
        ScriptedDialogs dialogs({"yes"});
        EXPECT_TRUE(CreateDefaultData()) << name;
        EXPECT_EQ(folder.ReadFile(std::string(name) + "/data/database/Bgm.dat"), "bgm") << name;
        std::filesystem::current_path(folder.Path());
    }
}

TEST(DefaultData, TheCopyAppearsWholeOrNotAtAll) {
    // A start killed while copying leaves its unfinished copy under another name; the next
    // start removes it and copies afresh, and "data" only ever appears complete.
    AppFolder folder;
    folder.WriteFile("default/System.dat", "system");
    folder.WriteFile("default/database/Bgm.dat", "bgm");
    folder.WriteFile("data.copying/System.dat", "sys");  // cut short
    ScriptedDialogs dialogs({"yes"});
    EXPECT_TRUE(CreateDefaultData());
    EXPECT_EQ(folder.ReadFile("data/System.dat"), "system");
    EXPECT_EQ(folder.ReadFile("data/database/Bgm.dat"), "bgm");
    EXPECT_FALSE(folder.Exists("data.copying"));
    // One left beside complete data goes as well, without a question.
    folder.WriteFile("data.copying/x", "x");
    ScriptedDialogs none({});
    EXPECT_TRUE(CreateDefaultData());
    EXPECT_FALSE(folder.Exists("data.copying"));
    EXPECT_EQ(none.Transcript(), "");
}

TEST(Startup, FoldersAndSystemIniWithItsFailureBox) {
    AppFolder folder;
    ScriptedDialogs dialogs({"ok"});
    folder.MakeDir("BMP");
    StartupCreateFolders();
    for (const char* name : {"user_data/rpl4", "data/stg4/old_ver", "BMP/hbt", "wave", "bgm"}) {
        EXPECT_TRUE(std::filesystem::is_directory(folder / name)) << name;
    }
    EXPECT_FALSE(folder.Exists("bmp"));  // the existing folder was used in its own case
    folder.WriteFile("System.ini", "Bpp=16\nWindowMode=1\n");  // no "Exit": defaults again
    StartupReadSystemIni(DefaultIniKeyTable());
    EXPECT_EQ(SystemSettings.nBpp, 0);
    EXPECT_EQ(SystemSettings.nWindowMode, 0);
    EXPECT_TRUE(folder.ReportHas("System.ini の読み込みに失敗しました！"));
    EXPECT_EQ(dialogs.Transcript(),
              "message-box [OK] エラー: System.ini の読み込みに失敗しました！\n-> ok\n");
    folder.WriteFile("System.ini", "Bpp=16\nFreeStage=data\\stg4\\a.stg4\nExit\n");
    StartupReadSystemIni(DefaultIniKeyTable());
    EXPECT_EQ(SystemSettings.nBpp, 16);
    StartupApplyCommandLine("");
    EXPECT_EQ(SystemSettings.strFreeStage, "data\\stg4\\a.stg4");
    char arg0[] = "quorvex", arg1[] = "my", arg2[] = "ステージ.stg4";
    char* argv[] = {arg0, arg1, arg2};
    StartupApplyCommandLine(CommandLineOf(3, argv));
    EXPECT_EQ(SystemSettings.strFreeStage, "my " + SJ("ステージ") + ".stg4");
}

TEST(PlayerMain, EmptyFolderEndsWithTheDataFolderError) {
    AppFolder folder;
    ScriptedDialogs dialogs({"ok"});
    folder.WriteFile("Report_Game.txt", "an earlier run\n");
    EXPECT_NE(PlayerMain(0, nullptr), 0);
    const std::vector<std::string> lines = folder.ReportLines();
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], "App : ver 842");
    EXPECT_EQ(lines[1].rfind("OS : ", 0), 0u);
    EXPECT_EQ(lines[7].rfind("HD Free : ", 0), 0u);
    EXPECT_EQ(lines[8], "Video driver : dummy");
    EXPECT_EQ(lines[9], "「data」フォルダの作成に失敗…");
    EXPECT_EQ(lines[10], "「default」フォルダに問題がある可能性があります。");
    EXPECT_EQ(dialogs.Transcript(), kDataFolderError + "-> ok\n");
    EXPECT_FALSE(folder.Exists("user_data"));  // the start ended before the folder list
}
