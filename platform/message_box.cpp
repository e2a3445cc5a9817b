#include "platform/message_box.h"

#include <SDL.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/dialog_choice.h"
#include "platform/dialog_script.h"

namespace platform {
namespace {

const char* ButtonsName(BoxButtons buttons) {
    switch (buttons) {
        case BoxButtons::Ok:
            return "OK";
        case BoxButtons::OkCancel:
            return "OK/Cancel";
        case BoxButtons::YesNo:
            return "Yes/No";
    }
    return "OK";
}

// A script answer in any letter case, blanks around it ignored; an answer the box has no
// button for, or none, takes the box's default.
BoxAnswer ParseAnswer(const std::string& answer, BoxButtons buttons) {
    std::string word;
    for (char c : answer) {
        if (c != ' ' && c != '\t')
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const bool yesNo = buttons == BoxButtons::YesNo;
    if (yesNo && word == "yes") return BoxAnswer::Yes;
    if (yesNo && word == "no") return BoxAnswer::No;
    if (buttons == BoxButtons::OkCancel && word == "cancel") return BoxAnswer::Cancel;
    if (!yesNo && word == "ok") return BoxAnswer::Ok;
    return DefaultAnswer(buttons);
}

}  // namespace

BoxAnswer DefaultAnswer(BoxButtons buttons) {
    switch (buttons) {
        case BoxButtons::Ok:
            return BoxAnswer::Ok;
        case BoxButtons::OkCancel:
            return BoxAnswer::Cancel;
        case BoxButtons::YesNo:
            return BoxAnswer::No;
    }
    return BoxAnswer::Ok;
}

std::optional<BoxAnswer> ScriptedMessageBox(const std::string& text, const std::string& caption,
                                            BoxButtons buttons) {
    DialogScript* script = DialogScript::Active();
    if (!script) return std::nullopt;
    const std::string answer =
        script->Answer("message-box", caption + ": " + text, ButtonsName(buttons));
    return ParseAnswer(answer, buttons);
}

void WriteMessageBoxToStderr(const std::string& text, const std::string& caption) {
    static std::mutex stderrMutex;
    std::lock_guard lock(stderrMutex);
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
}

std::optional<BoxAnswer> ShowDesktopMessageBox(const std::string& text, const std::string& caption,
                                               BoxButtons buttons) {
    if (!HaveDisplay()) return std::nullopt;
    SDL_MessageBoxButtonData data[2]{};
    int count = 0;
    switch (buttons) {
        case BoxButtons::Ok:
            data[count++] = {
                SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                static_cast<int>(BoxAnswer::Ok), "OK"};
            break;
        case BoxButtons::OkCancel:
            data[count++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT,
                             static_cast<int>(BoxAnswer::Ok), "OK"};
            data[count++] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                             static_cast<int>(BoxAnswer::Cancel), "Cancel"};
            break;
        case BoxButtons::YesNo:
            data[count++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT,
                             static_cast<int>(BoxAnswer::Yes), "Yes"};
            data[count++] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                             static_cast<int>(BoxAnswer::No), "No"};
            break;
    }
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.title = caption.c_str();
    box.message = text.c_str();
    box.numbuttons = count;
    box.buttons = data;
    int pressed = static_cast<int>(DefaultAnswer(buttons));
    if (SDL_ShowMessageBox(&box, &pressed) != 0) return std::nullopt;
    return static_cast<BoxAnswer>(pressed);
}

BoxAnswer ShowMessageBox(const std::string& text, const std::string& caption, BoxButtons buttons) {
    if (std::optional<BoxAnswer> scripted = ScriptedMessageBox(text, caption, buttons))
        return *scripted;
    if (std::optional<BoxAnswer> shown = ShowDesktopMessageBox(text, caption, buttons))
        return *shown;
    WriteMessageBoxToStderr(text, caption);
    return DefaultAnswer(buttons);
}

}  // namespace platform
