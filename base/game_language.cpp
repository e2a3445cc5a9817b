#include "base/game_language.h"

#include "base/message_box.h"
#include "base/system_ini.h"
#include "platform/text_encoding.h"

bool IsEnglishGame() {
    return SystemSettings.nEnglish != 0;
}

std::string InGameLanguage(const GameLanguageText& text) {
    return platform::Utf8ToCp932(IsEnglishGame() ? text.en : text.ja);
}

void ErrorBoxInGameLanguage(const std::string& text) {
    MesBox(text, InGameLanguage({"エラー", "Error"}), MB_OK);
}

void ErrorBoxInVoice(const std::string& text, CloseErrorVoice voice) {
    if (voice == CloseErrorVoice::Player)
        ErrorBoxInGameLanguage(text);
    else
        ErrorBox(text);
}
