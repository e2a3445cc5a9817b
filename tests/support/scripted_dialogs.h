#pragma once
// Answers the message boxes and dialogs shown while it lives from a list (one answer each, in
// order), and keeps the transcript of what was shown.
#include <memory>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace platform {
class DialogScript;
}

namespace quorvex::test {

class ScriptedDialogs {
public:
    explicit ScriptedDialogs(const std::vector<std::string>& answers);
    ~ScriptedDialogs();
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // Every question shown so far: "kind [buttons] caption: text" then "-> answer" lines.
    std::string Transcript() const;

private:
    TempDir dir_{false};
    std::unique_ptr<platform::DialogScript> script_;
    platform::DialogScript* previous_ = nullptr;
};

}  // namespace quorvex::test
