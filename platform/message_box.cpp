#include "platform/message_box.h"

#include <cctype>
#include <cstdio>
#include <mutex>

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
    // No answer left: the box takes the answer of a box nobody saw.
    const std::string answer =
        script->Answer("message-box", caption + ": " + text, ButtonsName(buttons)).value_or("");
    return ParseAnswer(answer, buttons);
}

void WriteMessageBoxToStderr(const std::string& text, const std::string& caption) {
    static std::mutex stderrMutex;
    std::lock_guard lock(stderrMutex);
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
}

}  // namespace platform
