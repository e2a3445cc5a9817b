// Every kind of answer line of a dialog script meeting every kind of box and dialog that takes
// one: a line of the kind the asker takes answers it; any other (a name where a Yes/No box asks,
// a box's button where a file is asked for) is taken as an empty line would be, the asker's
// default, and said on stderr and in the transcript with the line's number.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "app/dialog_file.h"
#include "app/dialog_launcher.h"
#include "app/dialog_name.h"
#include "platform/dialog_script.h"
#include "platform/message_box.h"
#include "support/app_folder.h"
#include "support/scripted_dialogs.h"

namespace {

using platform::BoxAnswer;
using platform::BoxButtons;
using quorvex::test::AppFolder;
using quorvex::test::ScriptedDialogs;

// One line of each kind: the default, the four buttons of boxes, the two file dialogs' lines,
// the two dialogs' lines, and a bare name.
constexpr std::array<const char*, 10> kLines = {"",          "yes",      "no",
                                                "ok",        "cancel",   "open run.rpl4_842",
                                                "save mine", "name QVP", "launcher ddraw start",
                                                "QVP"};

std::string Box(BoxButtons buttons) {
    return platform::AnswerName(*platform::ScriptedMessageBox("text", "caption", buttons));
}

std::string FileChosen(int mode, const std::string& proposed) {
    return RunFileSelectDialog(mode, proposed).value_or("cancelled");
}

// An asker, given the script's lines (the one under test last) in a game folder holding the
// replay run.rpl4_842 and old.rpl4_842, and what it came to for each line of kLines. "!" marks
// a misfit: said, and taken as the empty line is.
struct AskerRow {
    const char* name;
    std::vector<std::string> before;  // lines that lead to the question under test
    std::function<std::string()> ask;
    std::array<const char*, kLines.size()> outcomes;
};

const std::string kRun = "user_data\\rpl4\\run.rpl4_842";
const std::string kMine = "user_data\\rpl4\\mine.rpl4_842";
const std::string kOld = "user_data\\rpl4\\old.rpl4_842";
const std::string kQvp = "user_data\\rpl4\\QVP.rpl4_842";

std::vector<AskerRow> Askers() {
    const auto nameDialog = [] {
        std::string name = "ABC";
        cNameDialog dialog(&name, false);
        const DialogOutcome outcome = dialog.DoModal(0);
        return (outcome.answered ? std::to_string(outcome.result) : std::string("unanswered")) +
               " " + name;
    };
    const auto launcher = [] {
        // The settings are the program's: each row starts from the defaults and leaves them.
        LauncherSettings = cLauncherSettings{};
        const std::optional<int> mode = RunLauncherStep("Game", false);
        LauncherSettings = cLauncherSettings{};
        return mode ? (*mode == 1 ? std::string("Direct3D") : std::string("DirectDraw"))
                    : std::string("cancelled");
    };
    // The lines:  ""  yes  no  ok  cancel  open  save  name  launcher  QVP
    return {
        {"an OK box",
         {},
         [] { return Box(BoxButtons::Ok); },
         {"OK", "!OK", "!OK", "OK", "!OK", "!OK", "!OK", "!OK", "!OK", "!OK"}},
        {"an OK/Cancel box",
         {},
         [] { return Box(BoxButtons::OkCancel); },
         {"Cancel", "!Cancel", "!Cancel", "OK", "Cancel", "!Cancel", "!Cancel", "!Cancel",
          "!Cancel", "!Cancel"}},
        {"a Yes/No box",
         {},
         [] { return Box(BoxButtons::YesNo); },
         {"No", "Yes", "No", "!No", "!No", "!No", "!No", "!No", "!No", "!No"}},
        // A bare name that is not there is refused as the dialog refuses it, no misfit.
        {"an open-file dialog",
         {},
         [] { return FileChosen(1, ""); },
         {"cancelled", "!cancelled", "!cancelled", "!cancelled", "cancelled", kRun.c_str(),
          "!cancelled", "!cancelled", "!cancelled", "cancelled"}},
        {"a save-file dialog",
         {},
         [] { return FileChosen(2, "st.rpl4_842"); },
         {"cancelled", "!cancelled", "!cancelled", "!cancelled", "cancelled", "!cancelled",
          kMine.c_str(), "!cancelled", "!cancelled", kQvp.c_str()}},
        {"the question whether to replace a file",
         {"save old.rpl4_842"},
         [] { return FileChosen(2, "st.rpl4_842"); },
         {"cancelled", kOld.c_str(), "cancelled", "!cancelled", "!cancelled", "!cancelled",
          "!cancelled", "!cancelled", "!cancelled", "!cancelled"}},
        // OK stores the name shown (ABC) unless a line typed another.
        {"the name dialog",
         {},
         nameDialog,
         {"1 ABC", "!1 ABC", "!1 ABC", "1 ABC", "!1 ABC", "!1 ABC", "!1 ABC", "1 QVP", "!1 ABC",
          "1 QVP"}},
        // Its default button starts the game in the mode marked (Direct3D).
        {"the launcher dialog",
         {},
         launcher,
         {"Direct3D", "!Direct3D", "!Direct3D", "!Direct3D", "cancelled", "!Direct3D", "!Direct3D",
          "!Direct3D", "DirectDraw", "!Direct3D"}},
    };
}

TEST(DialogScriptMisfits, EveryAnswerKindMeetsEveryAsker) {
    for (const AskerRow& asker : Askers()) {
        for (size_t i = 0; i < kLines.size(); ++i) {
            const std::string line = kLines[i];
            SCOPED_TRACE(std::string(asker.name) + " answered \"" + line + "\"");
            AppFolder folder;
            folder.WriteFile("user_data/rpl4/run.rpl4_842", "x");
            folder.WriteFile("user_data/rpl4/old.rpl4_842", "x");
            std::vector<std::string> lines = asker.before;
            lines.push_back(line);
            ScriptedDialogs script(lines);
            testing::internal::CaptureStderr();
            const std::string outcome = asker.ask();
            const std::string err = testing::internal::GetCapturedStderr();
            const std::string expected = asker.outcomes[i];
            const bool misfit = expected[0] == '!';
            EXPECT_EQ(outcome, misfit ? expected.substr(1) : expected);
            const std::string said = "\"" + line + "\" is no answer to ";
            const std::string transcript = script.Transcript();
            const std::string number = std::to_string(lines.size());
            EXPECT_EQ(transcript.find("misfit line " + number + ": " + said) != std::string::npos,
                      misfit)
                << transcript;
            EXPECT_EQ(err.find(":" + number + ": " + said) != std::string::npos, misfit) << err;
        }
    }
}

// The words of both reports: the script's file and line, the line, the asker and what it took.
TEST(DialogScriptMisfits, TheReportNamesTheLineTheAskerAndWhatWasTaken) {
    AppFolder folder;
    ScriptedDialogs script({"name QVP"});
    testing::internal::CaptureStderr();
    EXPECT_EQ(platform::ScriptedMessageBox("Quit?", "Question", BoxButtons::YesNo), BoxAnswer::No);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(script.Transcript(),
              "message-box [Yes/No] Question: Quit?\n-> name QVP\n"
              "misfit line 1: \"name QVP\" is no answer to a Yes/No box: taken as No\n");
    EXPECT_EQ(err.rfind("QUORVEX_DIALOG_SCRIPT: ", 0), 0u) << err;
    EXPECT_NE(err.find("dialogs.txt:1: \"name QVP\" is no answer to a Yes/No box: taken as No\n"),
              std::string::npos)
        << err;
}

// A script that cannot be read is said with why in the transcript, not as a missing file.
TEST(DialogScriptMisfits, AScriptThatIsNoFileIsSaidToBeWhatItIs) {
    AppFolder folder;
    folder.MakeDir("answers");
    platform::DialogScript script((folder.Path() / "answers").string());
    const auto previous = platform::DialogScript::SetOverride(&script);
    EXPECT_EQ(platform::ScriptedMessageBox("text", "caption", BoxButtons::YesNo), BoxAnswer::No);
    platform::DialogScript::SetOverride(previous);
    EXPECT_EQ(folder.ReadFile("answers.transcript"),
              "message-box [Yes/No] caption: text\n"
              "-> (unexpected: the script cannot be read: a folder, not a file)\n");
}

}  // namespace
