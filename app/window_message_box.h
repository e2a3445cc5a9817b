#pragma once
// Message boxes drawn in the game's window: the buttons of a box type (MB_OK, MB_OKCANCEL,
// MB_YESNO) in the player's language, answered by keyboard or mouse.
#include <string>

// Window thread. The button pressed (IDOK, IDCANCEL, IDYES, IDNO), or -1 when nobody can answer
// any more (the program is asked to end, an input script has ended). Texts are CP932.
int ShowMessageBoxInWindow(const std::string& text, const std::string& caption, int type,
                           bool english);
// The same box in a window of its own on the desktop (any thread): kMesBoxNotShown when no
// window can show it, kMesBoxUnanswered when nobody can answer any more.
int ShowMessageBoxOnDesktop(const std::string& text, const std::string& caption, int type,
                            bool english);
