#pragma once
// The message-box service. Texts are UTF-8 here (the caller converts from CP932).
// With QUORVEX_DIALOG_SCRIPT set, answers come from that file, one a line, and every box
// shown is appended to "<file>.transcript"; without a display the box goes to stderr and
// answers with its default button.
#include <string>

namespace platform {

enum class BoxButtons { Ok, OkCancel, YesNo };
enum class BoxAnswer { Ok, Cancel, Yes, No };

BoxAnswer ShowMessageBox(const std::string& textUtf8, const std::string& captionUtf8,
                         BoxButtons buttons);

}  // namespace platform
