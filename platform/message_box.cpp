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

// The button a script answer names, in any letter case with blanks around it ignored; nothing
// when the box has no such button.
std::optional<BoxAnswer> ButtonNamed(const std::string& answer, BoxButtons buttons) {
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
    if (word.empty()) return DefaultAnswer(buttons);
    return std::nullopt;
}

}  // namespace

const char* AnswerName(BoxAnswer answer) {
    switch (answer) {
        case BoxAnswer::Ok:
            return "OK";
        case BoxAnswer::Cancel:
            return "Cancel";
        case BoxAnswer::Yes:
            return "Yes";
        case BoxAnswer::No:
            return "No";
    }
    return "OK";
}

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
                                            BoxButtons buttons,
                                            std::optional<BoxAnswer> unanswered) {
    DialogScript* script = DialogScript::Active();
    if (!script) return std::nullopt;
    // No answer left: the box takes the answer of a box nobody saw.
    const std::optional<std::string> answer =
        script->Answer("message-box", caption + ": " + text, ButtonsName(buttons));
    if (!answer && unanswered) return unanswered;
    return ScriptedBoxAnswer(*script, answer.value_or(""), buttons);
}

BoxAnswer ScriptedBoxAnswer(DialogScript& script, const std::string& line, BoxButtons buttons) {
    if (const std::optional<BoxAnswer> named = ButtonNamed(line, buttons)) return *named;
    const BoxAnswer taken = DefaultAnswer(buttons);
    script.Misfit(
        std::string(buttons == BoxButtons::Ok ? "an " : "a ") + ButtonsName(buttons) + " box",
        AnswerName(taken));
    return taken;
}

void WriteMessageBoxToStderr(const std::string& text, const std::string& caption) {
    static std::mutex stderrMutex;
    std::lock_guard lock(stderrMutex);
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
}

}  // namespace platform
