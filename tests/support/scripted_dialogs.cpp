#include "scripted_dialogs.h"

#include "platform/dialog_script.h"

namespace quorvex::test {

ScriptedDialogs::ScriptedDialogs(const std::vector<std::string>& answers) {
    std::string text;
    for (const std::string& answer : answers) text += answer + "\n";
    dir_.WriteFile("dialogs.txt", text);
    script_ = std::make_unique<platform::DialogScript>(dir_ / "dialogs.txt");
    previous_ = platform::DialogScript::SetOverride(script_.get());
}

ScriptedDialogs::~ScriptedDialogs() {
    platform::DialogScript::SetOverride(previous_);
}

std::string ScriptedDialogs::Transcript() const {
    return dir_.ReadFile("dialogs.txt.transcript");
}

}  // namespace quorvex::test
