#pragma once
// The resets of the progress record that start a game, and the game type the title chose.
#include <cstdint>

class cUserData;

// A new story game: a fresh record, the hero on the world map's start cell, no save slot,
// auto-save off, and the story lives.
void ResetGameProgress(cUserData& data);
// The challenge record when its save cannot be read: fresh, with one empty result per
// challenge stage of the project.
void ResetChallengeProgress(cUserData& data);
// Game type 0 story, 1 challenge, 2 free play, 3 replay; the rankings follow its settings.
void SetGameType(int32_t type);
// The lives of game type `type` into the record: unlimited when the project says so, else the
// type's lives with one of them in play.
void SetTypeLives(cUserData& data, int32_t type);
