// The rules of the game's dialogs through the scripted back end: name limits and binding,
// file-chooser specs per mode, Boot.dat, cancel; plus the framework's own rules.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/dialog_backend.h"
#include "app/dialog_file.h"
#include "app/dialog_framework.h"
#include "app/dialog_launcher.h"
#include "app/dialog_name.h"
#include "data/data_file_kinds.h"
#include "platform/text_encoding.h"
#include "support/app_folder.h"
#include "support/scoped_override.h"
#include "support/scripted_dialogs.h"

using quorvex::test::AppFolder;
using quorvex::test::ScriptedDialogs;

namespace {

std::string U(const char* utf8) {
    return platform::Utf8ToCp932(utf8);
}

// Types `typed` one character at a time at the end of `start` through the limiter.
std::string TypeEach(const std::string& start, const std::string& typed, int* caret = nullptr) {
    EditText prev{start, static_cast<int>(start.size()), static_cast<int>(start.size())};
    for (size_t pos = 0; pos < typed.size();) {
        const size_t len =
            (static_cast<unsigned char>(typed[pos]) >= 0x81 && pos + 1 < typed.size()) ? 2 : 1;
        EditText changed = prev;
        changed.strText.insert(changed.nSelEnd, typed.substr(pos, len));
        changed.nSelStart = changed.nSelEnd = changed.nSelEnd + static_cast<int>(len);
        prev = LimitEditText(changed, prev, kNameLimits, false, false);
        pos += len;
    }
    if (caret) *caret = prev.nSelEnd;
    return prev.strText;
}

TEST(EditLimiter, NameBoxKeepsThreeCharactersCountedInCp932) {
    int caret = -1;
    EXPECT_EQ(TypeEach("", "ABCD", &caret), "ABC");
    EXPECT_EQ(caret, 3);  // the fourth keystroke left the caret at 4, limited to the text
    EXPECT_EQ(TypeEach("", U("あいう")), U("あいう"));
    EXPECT_EQ(TypeEach("", U("あいうえ")), U("あいう"));

    // A paste of two double-byte characters and a letter fits; one more character does not.
    const EditText empty{"", 0, 0};
    const EditText paste{U("漢字A"), 5, 5};
    EXPECT_EQ(LimitEditText(paste, empty, kNameLimits, false, false).strText, U("漢字A"));
    const EditText tooMuch{U("漢字AB"), 6, 6};
    const EditText kept = LimitEditText(tooMuch, empty, kNameLimits, false, false);
    EXPECT_EQ(kept.strText, "");
    EXPECT_EQ(kept.nSelEnd, 0);

    // A keystroke in the middle is undone with the caret where it went, inside the old text.
    const EditText before{"ABC", 1, 1};
    const EditText middle{"AXBC", 2, 2};
    const EditText undone = LimitEditText(middle, before, kNameLimits, false, false);
    EXPECT_EQ(undone.strText, "ABC");
    EXPECT_EQ(undone.nSelEnd, 2);

    // Attaching cuts a stored value that is too long instead of refusing it.
    const EditText stored{U("あいうえお"), 0, 0};
    EXPECT_EQ(LimitEditText(stored, stored, kNameLimits, true, false).strText, U("あいう"));
}

TEST(EditLimiter, MultiLineTextFlowsIntoTheNextLine) {
    const cEditLimits limits{64, 4, 3, false};
    const EditText prev{"abcd\r\nef", 4, 4};
    const EditText changed{"abcdX\r\nef", 5, 5};
    const EditText out = LimitEditText(changed, prev, limits, false, false);
    EXPECT_EQ(out.strText, "abcd\r\nXef");
    EXPECT_EQ(out.nSelEnd, 7);
    // Backspace that would join a full line to the next one keeps the line break.
    const EditText full{"abcd\r\nef", 6, 6};
    const EditText joined{"abcdef", 4, 4};
    EXPECT_EQ(LimitEditText(joined, full, limits, false, true).strText, "abcd\r\nef");
}

TEST(DialogFramework, SecondCommandWhileOneRunsIsRefused) {
    struct Reentrant : cDialog {
        Reentrant()
            : cDialog(1, DialogTemplate{"t", true, 10, 10, {{5, DialogItemType::Button, "b"}}}) {}
        void OnCommand(uint16_t id, int) override {
            ++calls;
            if (id == 5) inner = Command(6, DN_CLICKED);
        }
        int calls = 0;
        bool inner = true;
    } dialog;
    EXPECT_TRUE(dialog.Command(5, DN_CLICKED));
    EXPECT_FALSE(dialog.inner);
    EXPECT_EQ(dialog.calls, 1);
}

TEST(DialogFramework, OnlyOneDialogRunsAtATime) {
    AppFolder folder;
    ScriptedDialogs script({"name ABC"});
    std::string inner = "Q";
    struct Outer : cDialog {
        explicit Outer(std::string* name)
            : cDialog(1, DialogTemplate{"outer", true, 10, 10, {}}), m_pName(name) {}
        void OnInit() override {
            cNameDialog second(m_pName, false);
            innerResult = second.DoModal(0);
            Close(7);
        }
        std::string* m_pName;
        DialogOutcome innerResult = DialogOutcome::Answer(-1);
    } outer(&inner);
    EXPECT_EQ(outer.DoModal(0), DialogOutcome::Answer(7));
    EXPECT_EQ(outer.innerResult, DialogOutcome::Unanswered());  // never shown
    EXPECT_EQ(inner, "Q");
    EXPECT_FALSE(cDialog::AnyOpen());
}

TEST(DialogFramework, PlacementStaysOnTheWorkArea) {
    struct Case {
        int x, y, expectX, expectY;
    } cases[] = {{-20, 10, 0, 10}, {600, 300, 540, 300}, {10, 470, 10, 400}, {100, 100, 100, 100}};
    for (const Case& c : cases) {
        int x = c.x, y = c.y;
        ClampDialogToWorkArea(&x, &y, 100, 80, 0, 0, 640, 480);
        EXPECT_EQ(x, c.expectX) << c.x;
        EXPECT_EQ(y, c.expectY) << c.y;
    }
}

TEST(DialogFramework, KeyboardHookRules) {
    struct Case {
        HookEvent event;
        HookAction expect;
    } cases[] = {
        {{0x0D, true, true, true, true, false}, HookAction::PassOn},        // Enter to the IME
        {{0x0D, true, true, true, false, false}, HookAction::PostKeyDown},  // Enter to the dialog
        {{0x1B, true, false, false, false, false},
         HookAction::PassOn},                                           // Esc: the chooser takes it
        {{0x1B, true, false, false, true, false}, HookAction::PassOn},  // ... composing too
        {{0x09, true, true, true, false, false}, HookAction::PassOn},
        {{0x25, true, true, true, false, false}, HookAction::PostDialogKey},
        {{0x20, true, true, true, true, false}, HookAction::PostKeyDown},
        {{0x75, true, true, true, false, false}, HookAction::PostDialogKey},
        {{0x41, false, true, true, false, false}, HookAction::PostKeyUp},
        {{0x41, true, false, true, false, false}, HookAction::PassOn},  // another window is active
    };
    for (const Case& c : cases) {
        bool held = false;
        EXPECT_EQ(KeyboardHookRule(c.event, &held), c.expect) << c.event.nVirtualKey;
    }
    // Control-key mode: nothing is posted while Ctrl is held.
    bool held = false;
    HookEvent ctrl{0x11, true, true, true, false, true};
    EXPECT_EQ(KeyboardHookRule(ctrl, &held), HookAction::PostKeyDown);
    EXPECT_TRUE(held);
    EXPECT_EQ(KeyboardHookRule({0x41, true, true, true, false, true}, &held), HookAction::PassOn);
    EXPECT_EQ(KeyboardHookRule({0x11, false, true, true, false, true}, &held),
              HookAction::PostKeyUp);
    EXPECT_FALSE(held);
}

TEST(NameDialog, BindingFollowsTheTitleChoice) {
    std::string option = "OPT", entry = "ENT";
    EXPECT_EQ(ChooseNameBinding(5, &option, &entry), &option);
    EXPECT_EQ(ChooseNameBinding(2, &option, &entry), &entry);
    EXPECT_EQ(ChooseNameBinding(2, &option, nullptr), nullptr);
}

TEST(NameDialog, ScriptedTypingObeysTheLimitAndOkStores) {
    AppFolder folder;
    ScriptedDialogs script({"name WXYZ", "name close", "name " + std::string("かなカナ"), "name"});
    std::string name = "ABCDE";
    cNameDialog first(&name, false);
    EXPECT_EQ(first.DoModal(0), DialogOutcome::Answer(1));
    EXPECT_EQ(name, "WXY");  // the whole text was selected, the fourth letter refused

    name = "ABCDE";
    cNameDialog closed(&name, false);
    EXPECT_EQ(closed.DoModal(0), DialogOutcome::Answer(0));
    EXPECT_EQ(name, "ABCDE");

    cNameDialog kana(&name, false);
    EXPECT_EQ(kana.DoModal(0), DialogOutcome::Answer(1));
    EXPECT_EQ(name, U("かなカ"));
    EXPECT_LE(name.size(), 7u);

    // No binding: an empty box, and OK stores nothing.
    cNameDialog unbound(nullptr, true);
    EXPECT_EQ(unbound.DoModal(0), DialogOutcome::Answer(1));
    const std::string transcript = script.Transcript();
    EXPECT_NE(transcript.find("登録名(3文字まで) | ABC"), std::string::npos)
        << transcript;  // stored name shown cut
    EXPECT_NE(transcript.find("     Name"), std::string::npos);
}

TEST(FileSelectDialog, SpecsPerMode) {
    const FileDialogSpec stage = FileSelectSpec(0, false, "");
    EXPECT_EQ(stage.strTitle, U("ステージファイルの読み込み"));
    EXPECT_EQ(stage.strInitialDir, "data\\stg4\\");
    EXPECT_EQ(stage.strFilterName, "StageFile ( *.stg4_*;*.rpl4_* )");
    EXPECT_TRUE(stage.bMustExist);
    EXPECT_FALSE(stage.bSave);

    const FileDialogSpec replay = FileSelectSpec(1, true, "");
    EXPECT_EQ(replay.strTitle, "load replay file");
    EXPECT_EQ(replay.strInitialDir, "user_data\\rpl4");
    EXPECT_EQ(replay.strFilterName, "ReplayFile ( *.rpl4_* )");

    const FileDialogSpec save = FileSelectSpec(2, false, "st__2026.rpl4_842");
    EXPECT_EQ(save.strTitle, U("リプレイファイルの保存"));
    EXPECT_EQ(save.strFilterName, "ReplayFile ( *.rpl4_842 )");
    EXPECT_EQ(save.strPatterns, "*.rpl4_842");
    EXPECT_EQ(save.strDefaultExt, "rpl4_842");
    EXPECT_EQ(save.strProposed, "st__2026.rpl4_842");
    EXPECT_TRUE(save.bOverwritePrompt);
    EXPECT_EQ(FileSelectSpec(2, true, "").strTitle, "save replay file");

    struct Match {
        const char* name;
        const char* patterns;
        bool expect;
    } matches[] = {
        {"a.stg4_000", "*.stg4_*;*.rpl4_*", true}, {"A.RPL4_842", "*.stg4_*;*.rpl4_*", true},
        {"a.rpl4_841", "*.rpl4_842", false},       {"a.stg4", "*.stg4_*", false},
        {"x.rpl4_842", " *.rpl4_842 ", true},      {"", "*", true}};
    for (const Match& m : matches)
        EXPECT_EQ(MatchesFilePatterns(m.name, m.patterns), m.expect) << m.name;
}

TEST(FileSelectDialog, ScriptedOpenAndCancel) {
    AppFolder folder;
    folder.WriteFile("user_data/rpl4/run.rpl4_842", "x");
    ScriptedDialogs script({"cancel", "cancel"});
    EXPECT_EQ(RunFileSelectDialog(0, ""), std::nullopt);
    std::string result = "junk";
    cFileSelectDialog cancelled(&result, 0, false);
    EXPECT_EQ(cancelled.DoModal(0), DialogOutcome::Answer(0));
    EXPECT_EQ(result, "");  // a cancelled open leaves the buffer empty
}

TEST(FileSelectDialog, ScriptedOpenMustExist) {
    AppFolder folder;
    folder.WriteFile("user_data/rpl4/run.rpl4_842", "x");
    ScriptedDialogs script({"open nothing.rpl4_842", "open run.rpl4_842"});
    EXPECT_EQ(RunFileSelectDialog(1, ""), std::nullopt);
    EXPECT_EQ(RunFileSelectDialog(1, ""),
              std::optional<std::string>("user_data\\rpl4\\run.rpl4_842"));
    const std::string transcript = script.Transcript();
    EXPECT_NE(
        transcript.find(
            "リプレイファイルの読み込み @ user_data\\rpl4 {ReplayFile ( *.rpl4_* ) | *.rpl4_*}"),
        std::string::npos)
        << transcript;
    EXPECT_NE(transcript.find("refused"), std::string::npos);
}

TEST(FileSelectDialog, ScriptedSaveAddsExtensionAndAsksBeforeOverwriting) {
    AppFolder folder;
    folder.WriteFile("user_data/rpl4/old.rpl4_842", "x");
    ScriptedDialogs script(
        {"save mine", "save old.rpl4_842", "no", "save old.rpl4_842", "yes", "cancel"});
    EXPECT_EQ(RunFileSelectDialog(2, "st.rpl4_842"),
              std::optional<std::string>("user_data\\rpl4\\mine.rpl4_842"));
    EXPECT_EQ(RunFileSelectDialog(2, "st.rpl4_842"), std::nullopt);
    EXPECT_EQ(RunFileSelectDialog(2, "st.rpl4_842"),
              std::optional<std::string>("user_data\\rpl4\\old.rpl4_842"));
    std::string result = "st.rpl4_842";
    cFileSelectDialog cancelled(&result, 2, false);
    EXPECT_EQ(cancelled.DoModal(0), DialogOutcome::Answer(0));
    EXPECT_EQ(result, "st.rpl4_842");  // a cancelled save keeps the proposed name
    const std::string transcript = script.Transcript();
    EXPECT_NE(transcript.find("name=st.rpl4_842"), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("old.rpl4_842 は既に存在します。"), std::string::npos) << transcript;
}

class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override { LauncherSettings = cLauncherSettings{}; }
    void TearDown() override { LauncherSettings = cLauncherSettings{}; }
    AppFolder folder;
};

TEST_F(LauncherTest, DirectDrawNoAskStartWritesBootDat) {
    folder.MakeDir("user_data");
    ScriptedDialogs script({"launcher ddraw noask start"});
    EXPECT_EQ(RunLauncherStep("Game", false), std::optional<int>(0));
    const std::string bytes = folder.ReadFile("user_data/Boot.dat");
    const std::string expect(
        "\x4A\x03\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00", 20);
    EXPECT_EQ(bytes, expect);
    const std::string transcript = script.Transcript();
    EXPECT_NE(transcript.find("Game | 描画モード | Direct3D (x) | DirectDraw ( )"),
              std::string::npos)
        << transcript;
}

TEST_F(LauncherTest, CancelLeavesBootDatAndEndsTheStart) {
    folder.MakeDir("user_data");
    cLauncherSettings saved;
    saved.m_nDrawMode = 1;
    ASSERT_TRUE(saved.SaveToFile("user_data\\Boot.dat"));
    const std::string before = folder.ReadFile("user_data/Boot.dat");
    ScriptedDialogs script({"launcher ddraw noask cancel", "launcher ddraw close"});
    EXPECT_EQ(RunLauncherStep("Game", true), std::nullopt);
    EXPECT_EQ(RunLauncherStep("Game", true), std::nullopt);
    EXPECT_EQ(folder.ReadFile("user_data/Boot.dat"), before);
    EXPECT_EQ(LauncherSettings.m_nDrawMode, 1);
    EXPECT_NE(script.Transcript().find(
                  "Drawing mode | Direct3D (x) | DirectDraw ( ) | Configure the detail settings at "
                  "\"System.ini\". | Do not ask this dialog again ( ) | Start | Cancel"),
              std::string::npos)
        << script.Transcript();
}

TEST_F(LauncherTest, StoredNoAskSkipsTheDialog) {
    folder.MakeDir("user_data");
    folder.WriteFile(
        "user_data/Boot.dat",
        std::string(
            "\x4A\x03\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00",
            20));
    ScriptedDialogs script({});
    EXPECT_EQ(RunLauncherStep("Game", false), std::optional<int>(0));
    EXPECT_EQ(script.Transcript(), "");
}

TEST_F(LauncherTest, NewerOrDamagedBootDatKeepsTheDefaults) {
    folder.MakeDir("user_data");
    folder.WriteFile(
        "user_data/Boot.dat",
        std::string(
            "\x84\x03\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00",
            20));
    ScriptedDialogs script({"launcher start", "launcher start"});
    EXPECT_EQ(RunLauncherStep("Game", false), std::optional<int>(1));
    EXPECT_EQ(LauncherSettings.m_bNoAsk, 0);
    folder.WriteFile("user_data/Boot.dat", std::string("\x4A\x03\x00\x00\x02\x00", 6));
    LauncherSettings = cLauncherSettings{};
    EXPECT_EQ(RunLauncherStep("Game", false), std::optional<int>(1));
}

// Every dialog of the game, left unanswered each way that can happen without a window: a
// dialog script whose answers ran out, and no way of showing it at all (no script, no display:
// the question goes to stderr). None of its commands runs: the name stays as bound, no file is
// chosen (so no replay is saved or replaced), Boot.dat is not written and the start goes on with
// the mode it holds. Before, the script's end pressed each dialog's default button (the name
// dialog's OK entered an empty name, the launcher's Start wrote Boot.dat), and stderr's answer
// started the game with Boot.dat written.
TEST(UnansweredDialogs, RunNoneOfTheirCommands) {
    struct Way {
        const char* name;
        bool script;
    };
    const Way ways[] = {{"the script has no answer left", true}, {"nothing can show it", false}};
    struct Dialog {
        const char* name;
        // Runs the dialog; what it gave, as text, for the expectation.
        std::function<std::string(AppFolder&)> run;
        std::string expected;
    };
    const Dialog dialogs[] = {
        {"name entry",
         [](AppFolder&) {
             std::string name = "OLD";
             const DialogOutcome outcome = cNameDialog(&name, false).DoModal(0);
             return std::string(outcome.answered ? "answered " : "unanswered ") + name;
         },
         "unanswered OLD"},
        {"name entry of the options or a stage's end",
         [](AppFolder&) { return RunRankingNameDialog().value_or("(none)"); }, "(none)"},
        {"drawing mode",
         [](AppFolder& folder) {
             LauncherSettings = cLauncherSettings{};
             LauncherSettings.m_nDrawMode = 0;
             const std::optional<int> mode = RunLauncherStep("Game", false);
             LauncherSettings = cLauncherSettings{};
             return (mode ? std::to_string(*mode) : std::string("cancelled")) +
                    (folder.Exists("user_data/Boot.dat") ? " written" : " not written");
         },
         "0 not written"},
        {"replay to save",
         [](AppFolder&) { return RunFileSelectDialog(2, "st.rpl4_842").value_or("(none)"); },
         "(none)"},
        {"replay to open", [](AppFolder&) { return RunFileSelectDialog(1, "").value_or("(none)"); },
         "(none)"},
        {"stage to open", [](AppFolder&) { return RunFileSelectDialog(0, "").value_or("(none)"); },
         "(none)"},
    };
    for (const Way& way : ways) {
        for (const Dialog& dialog : dialogs) {
            SCOPED_TRACE(std::string(dialog.name) + ", " + way.name);
            AppFolder folder;
            folder.MakeDir("user_data/rpl4");
            std::optional<ScriptedDialogs> script;
            if (way.script) script.emplace(std::vector<std::string>{});
            quorvex::test::ScopedOverride backend(
                SetDialogBackend, way.script ? nullptr : &MessageBoxDialogBackend());
            testing::internal::CaptureStderr();
            const std::string gave = dialog.run(folder);
            const std::string stderrText = testing::internal::GetCapturedStderr();
            EXPECT_EQ(gave, dialog.expected);
            EXPECT_FALSE(cDialog::AnyOpen());
            if (script) {
                EXPECT_NE(script->Transcript().find("(unexpected: script exhausted)"),
                          std::string::npos)
                    << script->Transcript();
            } else {
                EXPECT_FALSE(stderrText.empty()) << "the question is shown where it can be";
            }
        }
    }
}

// The one question inside a dialog: a save onto a file that exists asks before replacing it,
// and a script with no answer left for that question replaces nothing.
TEST(UnansweredDialogs, AnOverwriteQuestionNobodyAnsweredReplacesNothing) {
    AppFolder folder;
    folder.WriteFile("user_data/rpl4/old.rpl4_842", "x");
    ScriptedDialogs script({"save old.rpl4_842"});
    EXPECT_EQ(RunFileSelectDialog(2, "st.rpl4_842"), std::nullopt);
    EXPECT_NE(script.Transcript().find("は既に存在します。"), std::string::npos)
        << script.Transcript();
}

}  // namespace

namespace {

TEST(LauncherSettingsFile, DataToolReadsAndBuildsBootDat) {
    const DataFileKind* kind = DataFileKindForFile("user_data\\Boot.dat");
    ASSERT_NE(kind, nullptr);
    EXPECT_STREQ(kind->name, "boot");
    const std::string bytes(
        "\x4A\x03\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00", 20);
    rec::Json json;
    ASSERT_TRUE(
        kind->dump(std::vector<uint8_t>(bytes.begin(), bytes.end()), "Boot.dat", json).Ok());
    EXPECT_EQ(json["drawing_mode"], 0);
    EXPECT_EQ(json["do_not_ask"], 1);
    const std::vector<uint8_t> built = kind->build(json);
    EXPECT_EQ(std::string(built.begin(), built.end()), bytes);
}

}  // namespace
