#pragma once
// The texts this player adds to the game's own (boxes about the player's files, failures the
// game itself never told) come in both of the game's languages; the one shown follows
// System.ini's "English", as the player's dialogs do. The game's own texts and boxes stay as
// they are (base/message_box.h).
#include <string>

#include "base/close_request.h"

// One text in both languages, UTF-8.
struct GameLanguageText {
    const char* ja;
    const char* en;
};

bool IsEnglishGame();
// `text` in the game's language, as CP932.
std::string InGameLanguage(const GameLanguageText& text);

// An error box this player adds: OK button, caption "エラー", or "Error" in an English game, as
// its text (CP932) is in the game's language.
void ErrorBoxInGameLanguage(const std::string& text);
// The line a close for an error kept, in the box its voice takes: the game's own box for the
// game's words, ErrorBoxInGameLanguage for this player's.
void ErrorBoxInVoice(const std::string& text, CloseErrorVoice voice);
