#include "data/record/user_file_texts.h"

#include <cerrno>
#include <string_view>

#include "base/box_path.h"
#include "base/format_string.h"
#include "base/game_language.h"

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

std::string WriteErrorReason(int errorCode, const std::string& refused) {
    for (const WriteError& error : kWriteErrors) {
        if (error.code != errorCode) continue;
        const std::string text = InGameLanguage(error.text);
        if (text.find("%s") == std::string::npos) return text;
        return StringPrintf(text.c_str(), BoxPath(refused).c_str());
    }
    const std::string text =
        InGameLanguage({"ファイルに書き込むことができません。", "The file cannot be written."});
    if (errorCode == 0) return text;
    return text + InGameLanguage({"（エラー番号 ", " (error "}) + std::to_string(errorCode) +
           InGameLanguage({"）", ")"});
}

std::string UnreadableSlotMark() {
    return InGameLanguage({"読み込めません", "Unreadable"});
}
