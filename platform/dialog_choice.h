#pragma once
// A box with buttons of the caller's choosing (SDL's message box), for dialogs shown before the
// game's window can draw. Texts are UTF-8. Without a display the question goes to stderr and
// the default button answers.
#include <string>
#include <vector>

namespace platform {

// The index of the button pressed; `defaultIndex` when no box can be shown; `escapeIndex`
// (or -1) when the box is closed without a button.
int ShowChoiceBox(const std::string& captionUtf8, const std::string& textUtf8,
                  const std::vector<std::string>& buttonsUtf8, int defaultIndex, int escapeIndex);

// True when a real display can show windows (not the dummy driver).
bool HaveDisplay();

}  // namespace platform
