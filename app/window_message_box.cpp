#include "app/window_message_box.h"

#include <optional>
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

// The buttons of a box type in the player's language.
struct BoxButtons {
    std::vector<BoxButton> buttons;
    std::vector<std::string> labels;  // CP932
    std::vector<int> accelerators;
    int escape = 0;  // Esc takes Cancel, or the only button of an OK box
};

BoxButtons ButtonsOf(int type, bool english) {
    BoxButtons set{{kOk}, {}, {}, 0};
    if (type == MB_OKCANCEL) {
        set.buttons = {kOk, kCancel};
        set.escape = 1;
    } else if (type == MB_YESNO) {
        set.buttons = {kYes, kNo};
        set.escape = -1;  // a Yes/No question needs an answer
    }
    for (const BoxButton& button : set.buttons) {
        set.labels.push_back(english ? std::string(button.english)
                                     : platform::Utf8ToCp932(button.japanese));
        set.accelerators.push_back(button.accelerator);
    }
    return set;
}

}  // namespace

int ShowMessageBoxInWindow(const std::string& text, const std::string& caption, int type,
                           bool english) {
    const BoxButtons set = ButtonsOf(type, english);
    const int taken = RunWindowQuestion(caption, text, set.labels, set.escape, set.accelerators);
    return taken < 0 ? -1 : set.buttons[taken].id;
}

int ShowMessageBoxOnDesktop(const std::string& text, const std::string& caption, int type,
                            bool english) {
    const BoxButtons set = ButtonsOf(type, english);
    const std::optional<int> taken =
        RunDesktopQuestion(caption, text, set.labels, set.escape, set.accelerators);
    if (!taken) return kMesBoxNotShown;
    return *taken < 0 ? kMesBoxUnanswered : set.buttons[*taken].id;
}
