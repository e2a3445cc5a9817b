#pragma once
// A contact sheet of a game folder: every bitmap of the fixed surface table that the folder
// holds, and every stage background, picture, effect, sword and dedicated character bitmap,
// loaded through the player's own drawing layer (DirectDraw, 32 bits) and laid out at their
// real size on one picture with their file names. Transparent pixels show as a checkerboard.
#include <string>

namespace qvgame {

// Runs in `gameDir` (it becomes the current folder); writes a 24-bit BMP to `outPath` (a real
// path, absolute or relative to the folder the tool was started in).
bool WriteContactSheet(const std::string& gameDir, const std::string& outPath, std::string& error);

}  // namespace qvgame
