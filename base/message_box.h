#pragma once
// Message boxes of the program. Texts and captions are CP932 bytes.
#include <string>

enum MesBoxType { MB_OK = 0, MB_OKCANCEL = 1, MB_YESNO = 4 };
enum MesBoxButton { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// Shows a box and returns the button pressed.
int MesBox(const std::string& text, const std::string& caption, int type);
// Caption "エラー", OK button.
void ErrorBox(const std::string& text);
void ErrorBoxF(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Shows a box only while the game log is on; returns 0 otherwise.
int DebugBoxF(const char* format, ...) __attribute__((format(printf, 1, 2)));
// "メモリが不足しています！" and the close request.
void OutOfMemoryQuit();

// The drawing layer installs this while it runs full screen (its DDMesBox); it returns the
// button, or -1 to fall back to the plain box.
using MesBoxHook = int (*)(const std::string& text, const std::string& caption, int type);
MesBoxHook SetFullScreenMesBoxHook(MesBoxHook hook);  // returns the previous one
