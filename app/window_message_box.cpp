#include "app/window_message_box.h"

#include <vector>

#include "app/dialog_backend.h"
#include "base/message_box.h"
#include "platform/text_encoding.h"

namespace {

struct BoxButton {
    int id;
    const char* english;
    const char* japanese;  // UTF-8
    int accelerator;       // the virtual key of its letter, 0 for none
};

constexpr BoxButton kOk{IDOK, "OK", "OK", 0};
constexpr BoxButton kCancel{IDCANCEL, "Cancel", "キャンセル", 0};
constexpr BoxButton kYes{IDYES, "Yes", "はい(Y)", 'Y'};
constexpr BoxButton kNo{IDNO, "No", "いいえ(N)", 'N'};

}  // namespace

int ShowMessageBoxInWindow(const std::string& text, const std::string& caption, int type,
                           bool english) {
    // Esc takes Cancel, or the only button of an OK box; a Yes/No question needs an answer.
    std::vector<BoxButton> buttons{kOk};
    int escape = 0;
    if (type == MB_OKCANCEL) {
        buttons = {kOk, kCancel};
        escape = 1;
    } else if (type == MB_YESNO) {
        buttons = {kYes, kNo};
        escape = -1;
    }
    std::vector<std::string> labels;
    std::vector<int> accelerators;
    for (const BoxButton& button : buttons) {
        labels.push_back(english ? std::string(button.english)
                                 : platform::Utf8ToCp932(button.japanese));
        accelerators.push_back(button.accelerator);
    }
    const int taken = RunWindowQuestion(caption, text, labels, escape, accelerators);
    return taken < 0 ? -1 : buttons[taken].id;
}
