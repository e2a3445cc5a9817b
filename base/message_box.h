#pragma once
// Message boxes of the program. Texts and captions are CP932 bytes.
//
// Where a box shows, in order: the dialog script's answer when QUORVEX_DIALOG_SCRIPT runs; the
// game's window, which draws the box itself while it exists; the drawing layer's full-screen
// box; the same box in a window of its own on the desktop (before the game's window exists or
// after it is gone); stderr last. Once the system has asked the program to end (a signal), no
// box waits for an answer: a box up then ends unanswered, and a later one goes to stderr.
#include <string>

enum MesBoxType { MB_OK = 0, MB_OKCANCEL = 1, MB_YESNO = 4 };
enum MesBoxButton { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// Shows a box and returns the button pressed. A box only stderr could show answers OK, Cancel
// or No.
int MesBox(const std::string& text, const std::string& caption, int type);
// As MesBox, with `unshown` the answer when nobody could be asked (only stderr showed the
// box): a question the player asked for (quit?) must not be refused for want of a box.
int MesBoxOr(const std::string& text, const std::string& caption, int type, int unshown);
// Caption "エラー", OK button.
void ErrorBox(const std::string& text);
void ErrorBoxF(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Shows a box only while the game log is on; returns 0 otherwise.
int DebugBoxF(const char* format, ...) __attribute__((format(printf, 1, 2)));
// "メモリが不足しています！" and the close request.
void OutOfMemoryQuit();

// A way of showing a box: returns the button; kMesBoxNotShown when it could not show this one
// (the next way is tried); kMesBoxUnanswered when it showed the box but nobody can answer any
// more (a close, an input script's end): the box takes the answer of a box nobody saw.
using MesBoxHook = int (*)(const std::string& text, const std::string& caption, int type);
constexpr int kMesBoxNotShown = -1;
constexpr int kMesBoxUnanswered = -2;
// The game's window installs its own box while it can draw one; returns the previous hook.
MesBoxHook SetInWindowMesBoxHook(MesBoxHook hook);
// The drawing layer installs its dialog-mode box while it runs full screen.
MesBoxHook SetFullScreenMesBoxHook(MesBoxHook hook);  // returns the previous one
// The program installs the box drawn in a window of its own; returns the previous hook.
MesBoxHook SetDesktopMesBoxHook(MesBoxHook hook);
// The desktop way alone (the drawing layer's full-screen box hands the screen over to it):
// kMesBoxNotShown when no window could show the box, or after a close signal.
int DesktopMesBox(const std::string& text, const std::string& caption, int type);
// A box that passes over the game's window and the full screen (the drawing layer shows it
// with the screen handed over): the script's answer, the desktop's box, else stderr.
int MesBoxBesideTheGame(const std::string& text, const std::string& caption, int type);
