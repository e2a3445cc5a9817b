#pragma once
// Message boxes of the program. Texts and captions are CP932 bytes.
//
// Where a box shows, in order: the dialog script's answer when QUORVEX_DIALOG_SCRIPT runs; the
// game's window, which draws the box itself while it exists; the drawing layer's full-screen
// box; the desktop's own box (before the window exists or after it is gone); stderr last.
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

// A way of showing a box: returns the button, or -1 when it could not show this one (the next
// way is tried).
using MesBoxHook = int (*)(const std::string& text, const std::string& caption, int type);
// The game's window installs its own box while it can draw one; returns the previous hook.
MesBoxHook SetInWindowMesBoxHook(MesBoxHook hook);
// The drawing layer installs its dialog-mode box while it runs full screen.
MesBoxHook SetFullScreenMesBoxHook(MesBoxHook hook);  // returns the previous one
