#include "app/dialog_backend.h"

#include <algorithm>
#include <initializer_list>
#include <sstream>
#include <system_error>

#include "app/dialog_framework.h"
#include "platform/dialog_script.h"
#include "platform/file_path.h"
#include "platform/message_box.h"
#include "platform/text/cp932_chars.h"
#include "platform/text_encoding.h"
#include "platform/video/video.h"

namespace fs = std::filesystem;

namespace {

DialogBackend* g_installed = nullptr;  // window thread only

bool Glob(const char* pattern, const char* name) {
    // Iterative '*' matching with one back-track point: linear in practice, no recursion.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name) {
        if (*pattern == '?' || (*pattern && *pattern != '*' && *pattern == *name)) {
            ++pattern;
            ++name;
        } else if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (star) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*') ++pattern;
    return *pattern == 0;
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// Whether a script line's first word starts the line of another asker than the one asking: a
// box's button, a file dialog's verb or a dialog's word. `taken` are the words of these the
// asker itself takes.
bool StartsAnotherAskersLine(const std::string& first, std::initializer_list<std::string> taken) {
    const std::string word = platform::AsciiLower(first);
    for (const std::string& own : taken)
        if (word == own) return false;
    static const char* const kAskersWords[] = {"yes", "no", "ok", "cancel", "open", "save"};
    for (const char* askers : kAskersWords)
        if (word == askers) return true;
    for (const char* dialog : kDialogWords)
        if (word == dialog) return true;
    return false;
}

// What a dialog shows, for a transcript: caption and the texts of its items (UTF-8).
std::string DescribeDialog(const cDialog& dialog) {
    std::string text = platform::Cp932ToUtf8(dialog.m_strCaption);
    for (const DialogItem& item : dialog.Layout().items) {
        const DialogItemState& state = dialog.Item(item.nId);
        if (state.strText.empty()) continue;
        text += " | " + platform::Cp932ToUtf8(state.strText);
        if (item.type == DialogItemType::Radio || item.type == DialogItemType::Check)
            text += state.nChecked ? " (x)" : " ( )";
    }
    return text;
}

// Types text into an edit box the way keys do: each character replaces the selection and the
// limiter sees every change.
void TypeInto(cDialog& dialog, uint16_t id, const std::string& cp932) {
    DialogItemState& state = dialog.Item(id);
    for (size_t pos = 0; pos < cp932.size();) {
        const size_t len = platform::Cp932CharLength(cp932, pos);
        const int from = std::min(state.nSelStart, state.nSelEnd);
        const int to = std::max(state.nSelStart, state.nSelEnd);
        state.strText.replace(from, to - from, cp932.substr(pos, len));
        state.nSelStart = state.nSelEnd = from + static_cast<int>(len);
        dialog.Command(id, DN_EDIT_UPDATE);
        pos += len;
    }
}

class ScriptedBackend final : public DialogBackend {
public:
    const char* Name() const override { return "scripted"; }

    // "<name> word word ...": a word naming an item's script word clicks it (a check box to
    // on; "-word" to off), "close" uses the close box, anything else is typed into the focused
    // edit box. A dialog still open afterwards gets its default button. A line that is no
    // answer to the dialog (a box's button, a file, another dialog's line, a word it has no
    // item or edit box for) is taken as an empty line: the default button alone. A script with no
    // answer left leaves the dialog unanswered: nothing is clicked.
    void RunDialog(cDialog& dialog) override {
        platform::DialogScript* script = platform::DialogScript::Active();
        std::vector<std::string> words;
        if (script) {
            const std::optional<std::string> line =
                script->Answer(std::string("dialog ") + dialog.Layout().szScriptName,
                               DescribeDialog(dialog), "words");
            if (!line) {
                dialog.EndUnanswered();
                return;
            }
            words = Words(*line);
        }
        const bool named = !words.empty() && words.front() == dialog.Layout().szScriptName;
        if (named) words.erase(words.begin());
        if (!words.empty() && !Fits(dialog, words, named)) {
            script->Misfit(std::string("the ") + dialog.Layout().szScriptName + " dialog",
                           DefaultButtonName(dialog));
            words.clear();
        }
        std::string typed;
        auto flushTyped = [&] {
            if (!typed.empty() && TypingTarget(dialog))
                TypeInto(dialog, TypingTarget(dialog), platform::Utf8ToCp932(typed));
            typed.clear();
        };
        for (const std::string& word : words) {
            if (!dialog.IsOpen()) return;
            if (word == "close") {
                flushTyped();
                dialog.CloseBox();
                return;
            }
            const DialogItem* item = FindItemWord(dialog, word);
            if (!item) {
                typed += typed.empty() ? word : " " + word;
                continue;
            }
            flushTyped();
            const bool off = word.size() > 1 && word[0] == '-';
            switch (item->type) {
                case DialogItemType::Check:
                    if ((dialog.Item(item->nId).nChecked != 0) == off)
                        dialog.ClickCheckable(item->nId);
                    break;
                case DialogItemType::Radio:
                    dialog.ClickCheckable(item->nId);
                    break;
                default:
                    dialog.Command(item->nId, DN_CLICKED);
                    break;
            }
        }
        flushTyped();
        if (dialog.IsOpen() && dialog.DefaultButton())
            dialog.Command(dialog.DefaultButton(), DN_CLICKED);
    }

    std::optional<std::string> ChooseFile(const FileDialogSpec& spec) override {
        platform::DialogScript* script = platform::DialogScript::Active();
        if (!script) return std::nullopt;
        const std::string what =
            platform::Cp932ToUtf8(spec.strTitle) + " @ " +
            platform::Cp932ToUtf8(spec.strInitialDir) + " {" +
            platform::Cp932ToUtf8(spec.strFilterName) + " | " + spec.strPatterns + "}" +
            (spec.bSave ? " name=" + platform::Cp932ToUtf8(spec.strProposed) : "");
        const std::string verb = spec.bSave ? "save" : "open";
        // No answer left: nothing is chosen, as by Cancel.
        std::string answer = script->Answer(verb + "-file", what, "path/cancel").value_or("");
        std::vector<std::string> words = Words(answer);
        if (!words.empty() && words[0] == verb) {
            answer = answer.substr(answer.find(words[0]) + words[0].size());
            words.erase(words.begin());
        } else if (!words.empty() && StartsAnotherAskersLine(words[0], {"cancel"})) {
            // A box's button or another dialog's line: "save yes" names a file called yes.
            script->Misfit(spec.bSave ? "a save-file dialog" : "an open-file dialog", "Cancel");
            return std::nullopt;
        }
        if (words.empty() || (words.size() == 1 && words[0] == "cancel")) return std::nullopt;
        const size_t first = answer.find_first_not_of(" \t");
        const std::string name =
            platform::Utf8ToCp932(answer.substr(first, answer.find_last_not_of(" \t") - first + 1));
        // A bare name is taken in the dialog's first folder, as a typed name would be.
        const bool bare = name.find_first_of("\\/") == std::string::npos;
        const fs::path folder = bare ? RealFolderOf(spec.strInitialDir) : fs::current_path();
        fs::path chosen;
        switch (CheckFileChoice(spec, folder, name, &chosen)) {
            case FileChoice::Accept:
                return ProgramPathOf(chosen);
            case FileChoice::AskOverwrite: {
                // No answer left: the file is not replaced.
                const std::string reply =
                    script
                        ->Answer("message-box",
                                 platform::Cp932ToUtf8(FileOverwriteText(name, spec.bEnglish)),
                                 "Yes/No")
                        .value_or("");
                if (platform::ScriptedBoxAnswer(*script, reply, platform::BoxButtons::YesNo) ==
                    platform::BoxAnswer::Yes)
                    return ProgramPathOf(chosen);
                return std::nullopt;
            }
            case FileChoice::IsFolder: {
                // The folder may be the name with the extension the save would have added.
                const std::string folderName =
                    bare ? platform::FileSystemNameToCp932(chosen.filename().string()) : name;
                script->Note("refused",
                             platform::Cp932ToUtf8(FileIsFolderText(folderName, spec.bEnglish)));
                return std::nullopt;
            }
            default:
                script->Note("refused",
                             platform::Cp932ToUtf8(FileMissingText(name, spec.bEnglish)));
                return std::nullopt;
        }
    }

private:
    // The item a script word names: its layout's word ("ok", "ddraw", "-noask" for a check box
    // to off) or its id.
    static const DialogItem* FindItemWord(const cDialog& dialog, const std::string& word) {
        const bool off = word.size() > 1 && word[0] == '-';
        return FindWord(dialog, off ? word.substr(1) : word);
    }

    static const DialogItem* FindWord(const cDialog& dialog, const std::string& word);

    // The edit box typed words go to: the focused item when it is one.
    static uint16_t TypingTarget(const cDialog& dialog) {
        const DialogItem* item = dialog.FindItem(dialog.m_nFocusId);
        return item && item->type == DialogItemType::Edit ? item->nId : 0;
    }

    // Whether the line's words answer the dialog: unless the line names the dialog first, its
    // first word starts no other asker's line; without an edit box to type into, every word
    // names an item or the close box.
    static bool Fits(const cDialog& dialog, const std::vector<std::string>& words, bool named) {
        const auto known = [&](const std::string& word) {
            return word == "close" || FindItemWord(dialog, word) != nullptr;
        };
        if (!named && !known(words.front()) && StartsAnotherAskersLine(words.front(), {}))
            return false;
        return TypingTarget(dialog) || std::all_of(words.begin(), words.end(), known);
    }

    // "its default button (OK)", as the dialog shows it.
    static std::string DefaultButtonName(const cDialog& dialog) {
        if (!dialog.DefaultButton()) return "its close box";
        return "its default button (" +
               platform::Cp932ToUtf8(dialog.Item(dialog.DefaultButton()).strText) + ")";
    }
};

// An item a script word names: its layout's word ("ok", "ddraw") or its id.
const DialogItem* ScriptedBackend::FindWord(const cDialog& dialog, const std::string& word) {
    for (const DialogItem& item : dialog.Layout().items) {
        if (item.type == DialogItemType::Static || item.type == DialogItemType::Edit ||
            item.type == DialogItemType::GroupBox || item.type == DialogItemType::Picture)
            continue;
        if ((item.szWord && word == item.szWord) || std::to_string(item.nId) == word) return &item;
    }
    return nullptr;
}

// A question on the desktop (CP932 texts): the button taken, or -1 when nobody answered it: a
// close ended it, or no window could show it (the question then goes to stderr).
int AskOnDesktop(const std::string& caption, const std::string& text,
                 const std::vector<std::string>& buttons, int focus, int escape) {
    if (!buttons.empty()) {
        if (const std::optional<int> taken =
                RunDesktopQuestion(caption, text, buttons, escape, {}, focus))
            return *taken;
    }
    platform::WriteMessageBoxToStderr(platform::Cp932ToUtf8(text), platform::Cp932ToUtf8(caption));
    return -1;
}

class MessageBoxBackend final : public DialogBackend {
public:
    const char* Name() const override { return "message boxes"; }

    // One box for the radio group and the other push buttons, one Yes/No box per check box,
    // then the default button. A dialog with an edit box cannot be shown this way: nobody
    // answers it. A box that nobody answered (a close, no window to show it) leaves the dialog
    // unanswered, whatever was clicked before.
    void RunDialog(cDialog& dialog) override {
        const std::string& caption = dialog.m_strCaption;
        std::string text;
        std::vector<uint16_t> ids;
        std::vector<std::string> labels;
        int checked = -1, escape = -1;
        for (const DialogItem& item : dialog.Layout().items) {
            const DialogItemState& state = dialog.Item(item.nId);
            switch (item.type) {
                case DialogItemType::Edit:
                    AskOnDesktop(caption, platform::Utf8ToCp932(DescribeDialog(dialog)), {}, -1,
                                 -1);
                    dialog.EndUnanswered();
                    return;
                case DialogItemType::Static:
                case DialogItemType::GroupBox:
                    if (!state.strText.empty()) text += state.strText + "\n";
                    break;
                case DialogItemType::Radio:
                    if (state.nChecked) checked = static_cast<int>(ids.size());
                    ids.push_back(item.nId);
                    labels.push_back(state.strText);
                    break;
                case DialogItemType::Button:
                    escape = static_cast<int>(ids.size());
                    ids.push_back(item.nId);
                    labels.push_back(state.strText);
                    break;
                default:
                    break;
            }
        }
        if (!ids.empty()) {
            const int pressed =
                AskOnDesktop(caption, text, labels, checked < 0 ? 0 : checked, escape);
            if (pressed < 0) {
                dialog.EndUnanswered();
                return;
            }
            const uint16_t id = ids[pressed];
            if (dialog.FindItem(id)->type == DialogItemType::Radio) {
                dialog.ClickCheckable(id);
            } else {
                dialog.Command(id, DN_CLICKED);
                if (!dialog.IsOpen()) return;
            }
        }
        for (const DialogItem& item : dialog.Layout().items) {
            if (item.type != DialogItemType::Check || !dialog.IsOpen()) continue;
            const bool on = dialog.Item(item.nId).nChecked != 0;
            const int answer = AskOnDesktop(caption, dialog.Item(item.nId).strText, {"Yes", "No"},
                                            on ? 0 : 1, on ? 0 : 1);
            if (answer < 0) {
                dialog.EndUnanswered();
                return;
            }
            if ((answer == 0) != on) dialog.ClickCheckable(item.nId);
        }
        if (dialog.IsOpen() && dialog.DefaultButton())
            dialog.Command(dialog.DefaultButton(), DN_CLICKED);
    }

    std::optional<std::string> ChooseFile(const FileDialogSpec& spec) override {
        AskOnDesktop(spec.strTitle, spec.strInitialDir, {}, -1, -1);
        return std::nullopt;
    }
};

}  // namespace

DialogBackend& ScriptedDialogBackend() {
    static ScriptedBackend backend;
    return backend;
}

DialogBackend& MessageBoxDialogBackend() {
    static MessageBoxBackend backend;
    return backend;
}

DialogBackend* SetDialogBackend(DialogBackend* backend) {
    DialogBackend* previous = g_installed;
    g_installed = backend;
    return previous;
}

DialogBackend& ActiveDialogBackend() {
    if (g_installed) return *g_installed;
    if (platform::DialogScript::Active()) return ScriptedDialogBackend();
    if (platform::video::IsWindowOpen() && !platform::video::IsHeadless())
        return InWindowDialogBackend();
    return MessageBoxDialogBackend();
}

// ---- file chooser rules ---------------------------------------------------------------------

bool MatchesFilePatterns(const std::string& name, const std::string& patterns) {
    const std::string lowerName = platform::AsciiLower(name);
    size_t start = 0;
    while (start <= patterns.size()) {
        size_t end = patterns.find(';', start);
        if (end == std::string::npos) end = patterns.size();
        std::string pattern = platform::AsciiLower(patterns.substr(start, end - start));
        pattern.erase(0, pattern.find_first_not_of(' '));
        pattern.erase(pattern.find_last_not_of(' ') + 1);
        if (!pattern.empty() && Glob(pattern.c_str(), lowerName.c_str())) return true;
        start = end + 1;
    }
    return false;
}

std::vector<FileEntry> ListFileEntries(const fs::path& folder, const std::string& patterns) {
    std::vector<FileEntry> folders, files;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const std::string name = platform::FileSystemNameToCp932(it->path().filename().string());
        std::error_code kindError;
        if (it->is_directory(kindError)) {
            folders.push_back({name, true});
        } else if (MatchesFilePatterns(name, patterns)) {
            files.push_back({name, false});
        }
    }
    auto byName = [](const FileEntry& a, const FileEntry& b) {
        return platform::AsciiLower(a.strName) < platform::AsciiLower(b.strName);
    };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    std::vector<FileEntry> entries;
    const fs::path absolute = fs::absolute(folder, error);
    if (absolute.has_relative_path()) entries.push_back({"..", true});
    entries.insert(entries.end(), folders.begin(), folders.end());
    entries.insert(entries.end(), files.begin(), files.end());
    return entries;
}

FileChoice CheckFileChoice(const FileDialogSpec& spec, const fs::path& folder,
                           const std::string& nameCp932, fs::path* chosen) {
    std::string name = nameCp932;
    name.erase(0, name.find_first_not_of(' '));
    name.erase(name.find_last_not_of(' ') == std::string::npos ? 0
                                                               : name.find_last_not_of(' ') + 1);
    if (name.empty()) return FileChoice::Empty;
    // A bare name lives in the folder shown; a path is the program's own (or absolute).
    const bool bare = name.find_first_of("\\/") == std::string::npos;
    fs::path path = bare ? fs::path(platform::ResolveNameIn(folder.string(), name))
                         : fs::path(platform::ResolvePath(name));
    std::error_code error;
    if (fs::is_directory(path, error)) {
        *chosen = path;
        return FileChoice::IsFolder;
    }
    if (spec.bSave && !spec.strDefaultExt.empty() && !path.has_extension()) {
        path += "." + platform::Cp932ToUtf8(spec.strDefaultExt);
        // The name with its extension is the one saved to: a folder there is as much in the way.
        if (fs::is_directory(path, error)) {
            *chosen = path;
            return FileChoice::IsFolder;
        }
    }
    *chosen = path;
    const bool exists = fs::exists(path, error);
    if (!spec.bSave && spec.bMustExist && !exists) return FileChoice::Missing;
    if (spec.bSave && spec.bOverwritePrompt && exists) return FileChoice::AskOverwrite;
    return FileChoice::Accept;
}

std::string ProgramPathOf(const fs::path& real) {
    std::error_code error;
    const fs::path absolute = fs::weakly_canonical(fs::absolute(real, error), error);
    const fs::path base = fs::weakly_canonical(fs::current_path(error), error);
    std::string text = absolute.string();
    const fs::path relative = absolute.lexically_relative(base);
    if (!relative.empty() && *relative.begin() != "..") {
        text = relative.string();
        std::replace(text.begin(), text.end(), '/', '\\');
    }
    return platform::FileSystemNameToCp932(text);
}

fs::path RealFolderOf(const std::string& programPath) {
    std::error_code error;
    const fs::path path = platform::ResolvePath(programPath);
    if (!programPath.empty() && fs::is_directory(path, error)) return fs::absolute(path, error);
    return fs::current_path(error);
}

std::string FileMissingText(const std::string& name, bool english) {
    return english ? name + "\nFile not found.\nCheck the file name and try again."
                   : name + platform::Utf8ToCp932(
                                "\nファイルが見つかりません。\nファイル名を確認してください。");
}

std::string FileIsFolderText(const std::string& name, bool english) {
    return english ? name + "\nThis is a folder, not a file.\nChoose a file."
                   : name + platform::Utf8ToCp932(
                                "\nファイルではなく、フォルダーです。\nファイルを選んでください。");
}

std::string FileOverwriteText(const std::string& name, bool english) {
    return english ? name + " already exists.\nDo you want to replace it?"
                   : name + platform::Utf8ToCp932(" は既に存在します。\n上書きしますか？");
}
