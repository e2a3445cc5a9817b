#include "data/record/user_file_texts.h"

#include <cerrno>
#include <string_view>

#include "base/box_path.h"
#include "base/format_string.h"
#include "base/game_language.h"
#include "platform/error_text.h"

namespace {

// The causes a player can act on, in the words the game's own platform uses for them.
struct WriteError {
    int code;
    GameLanguageText text;  // "%s" (when there) is the file refused
};
constexpr WriteError kWriteErrors[] = {
    {ENOSPC, {"ディスクに十分な空き領域がありません。", "There is not enough space on the disk."}},
    {EDQUOT, {"ディスクに十分な空き領域がありません。", "There is not enough space on the disk."}},
    {EFBIG, {"ファイルが大きすぎます。", "The file is too large."}},
    {EACCES, {"アクセスが拒否されました。", "Access is denied."}},
    {EPERM, {"アクセスが拒否されました。", "Access is denied."}},
    {EROFS, {"メディアは書き込み禁止になっています。", "The media is write protected."}},
    {EISDIR,
     {"%s という名前のフォルダーがあるため、書き込めません。", "A folder named %s is in the way."}},
    {ENOENT, {"保存先のフォルダーが見つかりません。", "The folder to save in cannot be found."}},
    {ENOTDIR, {"保存先のフォルダーが見つかりません。", "The folder to save in cannot be found."}},
    {ENAMETOOLONG, {"ファイル名が長すぎます。", "The file name is too long."}},
    {EMFILE, {"開いているファイルが多すぎます。", "Too many files are open."}},
    {ENFILE, {"開いているファイルが多すぎます。", "Too many files are open."}},
    {EIO, {"デバイスの I/O エラーです。", "The device reported an I/O error."}},
    {ELOOP,
     {"シンボリック リンクの階層が多すぎます (リンクが循環しています)。",
      "Too many levels of symbolic links (the links go round in a loop)."}},
};

}  // namespace

std::string UnusableFileText(const std::string& path, LoadResult result) {
    if (result == LoadResult::Folder) {
        return BoxPath(path) + InGameLanguage({" が読み込めません！\n", " cannot be read!\n"}) +
               StringPrintf(InGameLanguage({"%s という名前のフォルダーがあります。",
                                            "A folder named %s is in the way."})
                                .c_str(),
                            BoxPath(path).c_str()) +
               InGameLanguage(
                   {"\nフォルダーはそのまま残します。移動するまで、この名前では保存できません。",
                    "\nThe folder is left as it is; nothing can be saved under this "
                    "name until it is moved."});
    }
    static constexpr GameLanguageText kNewer = {
        "ソフトより上位のバージョンのファイルです。",
        "The file is from a newer version of the software."};
    static constexpr GameLanguageText kUnreadable = {"ファイルを読むことができません。",
                                                     "The file cannot be read."};
    static constexpr GameLanguageText kDamaged = {"ファイルが破損しています。",
                                                  "The file is damaged."};
    const GameLanguageText& why = result == LoadResult::Newer        ? kNewer
                                  : result == LoadResult::Unreadable ? kUnreadable
                                                                     : kDamaged;
    return BoxPath(path) + InGameLanguage({" が読み込めません！\n", " cannot be read!\n"}) +
           InGameLanguage(why) +
           InGameLanguage(
               {"\nこのファイルは上書きせずに、別の名前で残します。",
                "\nThe file will not be overwritten; it will be kept under another name."});
}

std::string KeptAsideText(const std::string& from, const std::string& to) {
    return InGameLanguage({"読み込めなかったファイルを、別の名前で残しました。\n",
                           "The file that could not be read was kept under another name.\n"}) +
           BoxPath(from) + InGameLanguage({"\n→ ", "\nkept as "}) + BoxPath(to);
}

std::string FailedSaveText(const std::string& path, int errorCode, const std::string& refused) {
    return BoxPath(path) +
           InGameLanguage({" を保存できませんでした！\n", " could not be saved!\n"}) +
           WriteErrorReason(errorCode, refused.empty() ? path : refused) +
           InGameLanguage({"\n前に保存したファイルは、そのまま残っています。",
                           "\nAny file saved before is left as it was."});
}

namespace {

// The cause in the game's language: a cause of the table in its words, any other in the
// system's own after `fallback` (a number says nothing to a player).
std::string ErrorReason(int errorCode, const std::string& refused,
                        const GameLanguageText& fallback) {
    for (const WriteError& error : kWriteErrors) {
        if (error.code != errorCode) continue;
        const std::string text = InGameLanguage(error.text);
        if (text.find("%s") == std::string::npos) return text;
        return StringPrintf(text.c_str(), BoxPath(refused).c_str());
    }
    const std::string text = InGameLanguage(fallback);
    if (errorCode == 0) return text;
    return text + InGameLanguage({"（", " ("}) + platform::ErrorText(errorCode) +
           InGameLanguage({"）", ")"});
}

}  // namespace

std::string WriteErrorReason(int errorCode, const std::string& refused) {
    return ErrorReason(errorCode, refused,
                       {"ファイルに書き込むことができません。", "The file cannot be written."});
}

std::string ReadErrorReason(int errorCode, const std::string& refused) {
    return ErrorReason(errorCode, refused,
                       {"ファイルを読むことができません。", "The file cannot be read."});
}

std::string LeftAsItIsText(const std::string& path, int errorCode) {
    const std::string why = errorCode != 0
                                ? ReadErrorReason(errorCode, path)
                                : InGameLanguage({"ファイルではありません。", "It is not a file."});
    return BoxPath(path) + InGameLanguage({" が読み込めません！\n", " cannot be read!\n"}) + why +
           InGameLanguage({"\nそのまま残します。直すまで、この名前では保存できません。",
                           "\nIt is left as it is; nothing can be saved under this name until it "
                           "is mended."});
}

std::string UnreadableSlotMark() {
    return InGameLanguage({"読み込めません", "Unreadable"});
}
