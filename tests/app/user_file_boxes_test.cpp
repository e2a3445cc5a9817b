// The boxes this player adds about the player's own files, as they reach the screen: caption and
// text follow the game's language (System.ini "English"), each box names its file relative to
// the game folder with backslashes, and a folder in the way of a save is named by its own name.
// The game's own error boxes keep their caption in either language.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "app/load_error_report.h"
#include "base/game_language.h"
#include "base/message_box.h"
#include "base/system_ini.h"
#include "data/record/user_file_notices.h"
#include "data/record/user_file_texts.h"
#include "platform/error_text.h"
#include "platform/text_encoding.h"
#include "support/scripted_dialogs.h"

using quorvex::test::ScriptedDialogs;

namespace {

struct Case {
    const char* what;
    std::string (*make)();  // the notice, in the language set
    const char* ja;         // caption and text, UTF-8
    const char* en;
};

const Case kCases[] = {
    {"damaged", [] { return UnusableFileText("user_data/story/Story02.dat", LoadResult::Damaged); },
     "エラー: user_data\\story\\Story02.dat が読み込めません！\nファイルが破損しています。\n"
     "このファイルは上書きせずに、別の名前で残します。",
     "Error: user_data\\story\\Story02.dat cannot be read!\nThe file is damaged.\nThe file will "
     "not be overwritten; it will be kept under another name."},
    {"newer", [] { return UnusableFileText("user_data\\Option.dat", LoadResult::Newer); },
     "エラー: user_data\\Option.dat "
     "が読み込めません！\nソフトより上位のバージョンのファイルです。\n"
     "このファイルは上書きせずに、別の名前で残します。",
     "Error: user_data\\Option.dat cannot be read!\nThe file is from a newer version of the "
     "software.\nThe file will not be overwritten; it will be kept under another name."},
    {"unreadable",
     [] { return UnusableFileText("./user_data/story/Meadow.rkg", LoadResult::Unreadable); },
     "エラー: user_data\\story\\Meadow.rkg が読み込めません！\nファイルを読むことができません。\n"
     "このファイルは上書きせずに、別の名前で残します。",
     "Error: user_data\\story\\Meadow.rkg cannot be read!\nThe file cannot be read.\nThe file "
     "will not be overwritten; it will be kept under another name."},
    {"a folder at the file's name, read",
     [] { return UnusableFileText("user_data/story/Story03.dat", LoadResult::Folder); },
     "エラー: user_data\\story\\Story03.dat が読み込めません！\nuser_data\\story\\Story03.dat "
     "という名前のフォルダーがあります。\nフォルダーはそのまま残します。移動するまで、この名前では"
     "保存できません。",
     "Error: user_data\\story\\Story03.dat cannot be read!\nA folder named "
     "user_data\\story\\Story03.dat is in the way.\nThe folder is left as it is; nothing can be "
     "saved under this name until it is moved."},
    {"a loop of links at the file's name, read",
     [] { return LeftAsItIsText("user_data/Option.dat", ELOOP); },
     "エラー: user_data\\Option.dat が読み込めません！\nシンボリック リンクの階層が多すぎます "
     "(リンクが循環しています)。\nそのまま残します。直すまで、この名前では保存できません。",
     "Error: user_data\\Option.dat cannot be read!\nToo many levels of symbolic links (the links "
     "go round in a loop).\nIt is left as it is; nothing can be saved under this name until it is "
     "mended."},
    {"a pipe at the file's name, read", [] { return LeftAsItIsText("user_data/Option.dat", 0); },
     "エラー: user_data\\Option.dat "
     "が読み込めません！\nファイルではありません。\nそのまま残します。"
     "直すまで、この名前では保存できません。",
     "Error: user_data\\Option.dat cannot be read!\nIt is not a file.\nIt is left as it is; "
     "nothing can be saved under this name until it is mended."},
    {"a loop of links at the file's name, saved",
     [] { return FailedSaveText("user_data/Option.dat", ELOOP); },
     "エラー: user_data\\Option.dat を保存できませんでした！\nシンボリック "
     "リンクの階層が多すぎます "
     "(リンクが循環しています)。\n前に保存したファイルは、そのまま残っています。",
     "Error: user_data\\Option.dat could not be saved!\nToo many levels of symbolic links (the "
     "links go round in a loop).\nAny file saved before is left as it was."},
    {"kept aside",
     [] {
         return KeptAsideText("user_data/challenge/Challenge.dat",
                              "user_data/challenge/Challenge.dat.damaged-2");
     },
     "エラー: "
     "読み込めなかったファイルを、別の名前で残しました。\nuser_data\\challenge\\Challenge.dat"
     "\n→ user_data\\challenge\\Challenge.dat.damaged-2",
     "Error: The file that could not be read was kept under another name.\n"
     "user_data\\challenge\\Challenge.dat\nkept as user_data\\challenge\\Challenge.dat.damaged-2"},
    {"a folder in the way of the temporary file",
     [] {
         return FailedSaveText("user_data\\story\\Story01.dat", EISDIR,
                               "user_data/story/Story01.dat.tmp");
     },
     "エラー: user_data\\story\\Story01.dat "
     "を保存できませんでした！\nuser_data\\story\\Story01.dat.tmp "
     "という名前のフォルダーがあるため、書き込めません。\n前に保存したファイルは、そのまま残ってい"
     "ます。",
     "Error: user_data\\story\\Story01.dat could not be saved!\nA folder named "
     "user_data\\story\\Story01.dat.tmp is in the way.\nAny file saved before is left as it was."},
    {"a folder of the file's own name",
     [] { return FailedSaveText("user_data/rpl4/a.rpl4_842", EISDIR); },
     "エラー: user_data\\rpl4\\a.rpl4_842 を保存できませんでした！\nuser_data\\rpl4\\a.rpl4_842 "
     "という名前のフォルダーがあるため、書き込めません。\n前に保存したファイルは、そのまま残ってい"
     "ます。",
     "Error: user_data\\rpl4\\a.rpl4_842 could not be saved!\nA folder named "
     "user_data\\rpl4\\a.rpl4_842 is in the way.\nAny file saved before is left as it was."},
    {"a full disk", [] { return FailedSaveText("user_data\\Option.dat", ENOSPC); },
     "エラー: user_data\\Option.dat "
     "を保存できませんでした！\nディスクに十分な空き領域がありません。\n"
     "前に保存したファイルは、そのまま残っています。",
     "Error: user_data\\Option.dat could not be saved!\nThere is not enough space on the disk.\n"
     "Any file saved before is left as it was."},
    // A cause without words of its own is named in the system's words, never by its number.
    {"an error of no known kind", [] { return FailedSaveText("user_data\\Option.dat", ENOTSUP); },
     nullptr, nullptr},
};

}  // namespace

TEST(UserFileBoxes, EachBoxSpeaksTheGamesLanguageCaptionIncluded) {
    const int32_t english = SystemSettings.nEnglish;
    const std::string unknown = platform::ErrorText(ENOTSUP);
    for (const int32_t language : {0, 1}) {
        SystemSettings.nEnglish = language;
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(c.what) + (language ? ", English game" : ", Japanese game"));
            TakeUserFileNotices();
            PostUserFileNotice(c.make());
            ScriptedDialogs dialogs({"ok"});
            ShowUserFileNotices();
            std::string expected;
            if (c.ja) {
                expected = language ? c.en : c.ja;
            } else {
                expected = language
                               ? "Error: user_data\\Option.dat could not be saved!\nThe file "
                                 "cannot be written. (" +
                                     unknown + ")\nAny file saved before is left as it was."
                               : "エラー: user_data\\Option.dat を保存できませんでした！\n"
                                 "ファイルに書き込むことができません。（" +
                                     unknown + "）\n前に保存したファイルは、そのまま残っています。";
            }
            EXPECT_EQ(dialogs.Transcript(), "message-box [OK] " + expected + "\n-> ok\n");
        }
        // The game's own boxes keep their caption whatever the language.
        ScriptedDialogs dialogs({"ok", "ok"});
        ErrorBox(SJ("System.ini の読み込みに失敗しました！"));
        ErrorBoxInGameLanguage("x");
        EXPECT_EQ(dialogs.Transcript(),
                  std::string("message-box [OK] エラー: System.ini の読み込みに失敗しました！\n-> "
                              "ok\nmessage-box [OK] ") +
                      (language ? "Error" : "エラー") + ": x\n-> ok\n");
    }
    SystemSettings.nEnglish = english;
}
