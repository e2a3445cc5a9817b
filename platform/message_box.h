#pragma once
// The message-box answers that need no window. Texts are UTF-8 here (the caller converts from
// CP932). With QUORVEX_DIALOG_SCRIPT set, answers come from that file, one a line, and every
// box shown is appended to "<file>.transcript". A box is drawn, in the game's window or in one
// of its own on the desktop, above this floor; where none can be, the box goes to stderr.
#include <optional>
#include <string>

namespace platform {

class DialogScript;

enum class BoxButtons { Ok, OkCancel, YesNo };
enum class BoxAnswer { Ok, Cancel, Yes, No };

// The script's answer when a dialog script runs, else nothing. A script with no line left
// answers `unanswered` when given (the asker's answer of a box nobody saw: a quit the player
// asked for goes ahead), else the box's default.
std::optional<BoxAnswer> ScriptedMessageBox(const std::string& textUtf8,
                                            const std::string& captionUtf8, BoxButtons buttons,
                                            std::optional<BoxAnswer> unanswered = std::nullopt);
// The answer a script line gives a box: one of its buttons in any letter case, blanks around it
// ignored, or the box's default for an empty line. Any other line (a name, a file, another
// box's button) is no answer to the box: it takes the default too, and `script` says so.
BoxAnswer ScriptedBoxAnswer(DialogScript& script, const std::string& line, BoxButtons buttons);
// The last resort: the box's caption and text on stderr.
void WriteMessageBoxToStderr(const std::string& textUtf8, const std::string& captionUtf8);
// The answer taken for a box that only stderr showed: OK, Cancel or No.
BoxAnswer DefaultAnswer(BoxButtons buttons);
// The button's name as a box shows it ("OK", "Cancel", "Yes", "No").
const char* AnswerName(BoxAnswer answer);

}  // namespace platform
