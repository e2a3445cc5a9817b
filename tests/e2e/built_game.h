#pragma once
// A copy of the built default game for a test: the game's own files only. The build's game
// folder is also where README command 1 plays, and a play leaves its report log, user data and
// start folders there; a test that took those along would start from someone's play instead of
// a shipped game.
#include <filesystem>

namespace builtgame {

// Copies the files the build made (System.ini, bmp/, wave/, bgm/, default/) into `folder`
// (made when missing) and makes data/ afresh from default/, as the build does.
void CopyGameFiles(const std::filesystem::path& folder);
// The same from the game folder `built`.
void CopyGameFilesFrom(const std::filesystem::path& built, const std::filesystem::path& folder);

}  // namespace builtgame
