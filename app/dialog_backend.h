#pragma once
// Dialog back ends: how a dialog of dialog_framework.h and the file chooser are shown.
// - in-window: drawn with our fonts inside the game's window (keyboard, mouse, IME);
// - message boxes: question boxes on the desktop, for the time before the window can draw
//   (start-up);
// - scripted: answers from QUORVEX_DIALOG_SCRIPT, with a transcript of every dialog shown.
// All run on the window thread.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class cDialog;

// What a file chooser offers. Texts and paths are CP932; paths are program paths.
struct FileDialogSpec {
    bool bSave = false;
    std::string strTitle;
    std::string strInitialDir;
    std::string strFilterName;  // "ReplayFile ( *.rpl4_* )"
    std::string strPatterns;    // "*.rpl4_*", several separated by ';'
    std::string strDefaultExt;  // appended to a saved name that has no extension
    std::string strProposed;    // save: the name offered first
    bool bMustExist = true;     // open: only an existing file
    bool bOverwritePrompt = false;
    bool bEnglish = false;
};

class DialogBackend {
public:
    virtual ~DialogBackend() = default;
    virtual const char* Name() const = 0;
    // Shows an open dialog until its own commands close it (or the back end closes it).
    virtual void RunDialog(cDialog& dialog) = 0;
    // The chosen file as a program path, or nothing when cancelled.
    virtual std::optional<std::string> ChooseFile(const FileDialogSpec& spec) = 0;
    // True when dialogs show inside the game's window, full screen included.
    virtual bool DrawsInGameWindow() const { return false; }
};

// The back end dialogs use now: an installed one, else the script when one is set, else the
// in-window one once the window can draw, else message boxes.
DialogBackend& ActiveDialogBackend();
// Installs a back end (null: the automatic choice); returns the previous one.
DialogBackend* SetDialogBackend(DialogBackend* backend);
DialogBackend& ScriptedDialogBackend();
DialogBackend& MessageBoxDialogBackend();
DialogBackend& InWindowDialogBackend();

// A question box drawn in the game's window over its last frame (window thread): the index of
// the button taken, or -1 when nobody can answer any more (a quit, an input script's end).
// `escape` is the button Esc takes (-1: none); `accelerators` the virtual key that takes each
// button (0: none). Texts are CP932.
int RunWindowQuestion(const std::string& caption, const std::string& text,
                      const std::vector<std::string>& buttons, int escape,
                      const std::vector<int>& accelerators = {});
// The same question box in a window of its own on the desktop, for the times the game's window
// cannot draw (before it is shown, after it has gone); any thread, one box at a time. Focus
// starts on button `focus`. Nothing when no window can show it (headless, no display).
std::optional<int> RunDesktopQuestion(const std::string& caption, const std::string& text,
                                      const std::vector<std::string>& buttons, int escape,
                                      const std::vector<int>& accelerators = {}, int focus = 0);

// ---- file chooser rules shared by every back end -------------------------------------------

// True when a file name (CP932) matches one of the ';'-separated '*' / '?' patterns, in any
// letter case.
bool MatchesFilePatterns(const std::string& name, const std::string& patterns);

struct FileEntry {
    std::string strName;  // CP932
    bool bFolder = false;
};
// The folders (with ".." unless at the root) and the matching files of a real folder, each
// group sorted by name.
std::vector<FileEntry> ListFileEntries(const std::filesystem::path& folder,
                                       const std::string& patterns);

enum class FileChoice { Accept, Missing, AskOverwrite, IsFolder, Empty };
// A name typed or picked in `folder` (a real path): the file it means (real path) and whether
// it may be taken as it is. A saved name without an extension gets the default one.
FileChoice CheckFileChoice(const FileDialogSpec& spec, const std::filesystem::path& folder,
                           const std::string& nameCp932, std::filesystem::path* chosen);
// A real path as the program names it: relative to the current folder when inside it, with
// backslashes, CP932.
std::string ProgramPathOf(const std::filesystem::path& real);
// The real folder a program path names (the current folder when it does not exist).
std::filesystem::path RealFolderOf(const std::string& programPath);

// Texts of the file chooser's own questions (CP932).
std::string FileMissingText(const std::string& name, bool english);
// A name that is a folder where a file is asked for (the window's chooser opens the folder
// instead; a dialog script cannot).
std::string FileIsFolderText(const std::string& name, bool english);
std::string FileOverwriteText(const std::string& name, bool english);
