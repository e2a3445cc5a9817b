// The in-window dialog back end driven by synthetic SDL key, text, IME and mouse events on the
// dummy video driver: the same loop and drawing the game's window uses.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/app_globals.h"
#include "app/dialog_backend.h"
#include "app/dialog_file.h"
#include "app/dialog_launcher.h"
#include "app/dialog_name.h"
#include "app/window_message_box.h"
#include "base/message_box.h"
#include "platform/dialog_events.h"
#include "platform/text_encoding.h"
#include "platform/video/video.h"
#include "support/app_folder.h"
#include "support/scoped_override.h"

using quorvex::test::AppFolder;

namespace {

using platform::PushClick;
using platform::PushComposition;
using platform::PushKeyPress;
using platform::PushText;

std::string U8(const char* utf8) {
    return platform::Utf8ToCp932(utf8);
}

// What the window system sends the game's window: its close box, the focus coming or going.
void PushWindowEvent(SDL_WindowEventID what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(what);
    SDL_PushEvent(&e);
}
void PushCloseBox() {
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
}

std::string OutcomeText(DialogOutcome outcome) {
    return outcome.answered ? "answer " + std::to_string(outcome.result) : "unanswered";
}
std::string ChosenText(const std::optional<std::string>& chosen) {
    return chosen ? *chosen : "cancelled";
}

// The name dialog, with a look at the window when OK is pressed.
struct PeekingNameDialog : cNameDialog {
    using cNameDialog::cNameDialog;
    void OnCommand(uint16_t id, int notify) override {
        if (id == IDC_NAME_OK) {
            int w = 0, h = 0;
            shown = platform::video::LastFrame(&w, &h);
        }
        cNameDialog::OnCommand(id, notify);
    }
    std::vector<uint32_t> shown;
};

class InWindowDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_StartTextInput();  // text events are dropped while text input is off
        seams_.Add(SetDialogBackend, &InWindowDialogBackend());
        // A known game picture under the dialogs.
        platform::video::PresentPixels(std::vector<uint32_t>(640 * 480, 0x202020), 640, 480);
    }
    void TearDown() override {
        seams_.Restore();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    static int PixelsUnlike(uint32_t colour) {
        int w = 0, h = 0;
        int count = 0;
        for (uint32_t p : platform::video::LastFrame(&w, &h)) count += (p & 0xFFFFFF) != colour;
        return count;
    }
    static uint32_t At(const std::vector<uint32_t>& frame, int x, int y) {
        return frame[y * 640 + x] & 0xFFFFFF;
    }

    AppFolder folder;
    quorvex::test::ScopedOverrides seams_;
};

TEST_F(InWindowDialogs, NameDialogTypesThroughTheLimiterAndEnterDuringCompositionIsTheImes) {
    std::string name = "OLDNAME";
    cNameDialog dialog(&name, false);
    PushText("A");
    PushComposition("x");  // the IME composes; Enter commits it and must not press OK
    PushKeyPress(0x0D);
    PushComposition("");
    PushText("B");
    PushKeyPress(0x1B);  // Esc does not close the name box: it has no Cancel
    PushText("CD");
    PushKeyPress(0x0D);
    EXPECT_EQ(dialog.DoModal(0), DialogOutcome::Answer(1));
    EXPECT_EQ(name, "ABC");
    // The game's picture is back afterwards.
    EXPECT_EQ(PixelsUnlike(0x202020), 0);
}

TEST_F(InWindowDialogs, NameDialogEditingKeysAndTheOkButton) {
    std::string name = U8("あいうえお");
    cNameDialog dialog(&name, true);
    PushKeyPress(0x23);  // End: caret after "あいう" (the stored name was cut to three)
    PushKeyPress(0x08);  // Backspace
    PushText("Z");
    PushKeyPress(0x24);                       // Home
    PushKeyPress(0x2E);                       // Delete
    PushClick(240 + 45 + 30, 220 + 64 + 12);  // OK
    EXPECT_EQ(dialog.DoModal(0), DialogOutcome::Answer(1));
    EXPECT_EQ(name, U8("いZ"));
}

TEST_F(InWindowDialogs, LauncherByMouse) {
    folder.MakeDir("user_data");
    LauncherSettings = cLauncherSettings{};
    PushClick(133 + 40, 104 + 70);        // DirectDraw
    PushClick(133 + 20, 104 + 154);       // do not ask again
    PushClick(133 + 44 + 50, 104 + 200);  // Start
    EXPECT_EQ(RunLauncherStep("Game", false), std::optional<int>(0));
    const std::string expect(
        "\x4A\x03\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00", 20);
    EXPECT_EQ(folder.ReadFile("user_data/Boot.dat"), expect);
    LauncherSettings = cLauncherSettings{};
}

TEST_F(InWindowDialogs, LauncherByKeysAndItsCloseBoxCancels) {
    folder.MakeDir("user_data");
    LauncherSettings = cLauncherSettings{};
    cLauncherDialog keys(&LauncherSettings, "Game", true);
    PushKeyPress(0x09, true);  // back from Start to the check box
    PushKeyPress(0x20);        // tick it
    PushKeyPress(0x09, true);  // to the radio group
    PushKeyPress(0x28);        // Down: DirectDraw
    PushKeyPress(0x0D);        // Enter: the default button
    EXPECT_EQ(keys.DoModal(0), DialogOutcome::Answer(1));
    EXPECT_EQ(LauncherSettings.m_nDrawMode, 0);
    EXPECT_EQ(LauncherSettings.m_bNoAsk, 1);

    const std::string saved = folder.ReadFile("user_data/Boot.dat");
    cLauncherDialog closed(&LauncherSettings, "Game", false);
    PushClick(133 + 20, 104 + 44);                                // Direct3D
    PushClick(133 - 3 + 339 - 3 - 18 + 8, 104 - 23 + 3 + 2 + 7);  // the close box
    EXPECT_EQ(closed.DoModal(0), DialogOutcome::Answer(0));
    EXPECT_EQ(LauncherSettings.m_nDrawMode, 0);
    EXPECT_EQ(folder.ReadFile("user_data/Boot.dat"), saved);
    LauncherSettings = cLauncherSettings{};
}

TEST_F(InWindowDialogs, OpenReplayFromTheListByKeys) {
    folder.WriteFile("user_data/rpl4/a.rpl4_842", "x");
    folder.WriteFile("user_data/rpl4/b.rpl4_842", "x");
    folder.WriteFile("user_data/rpl4/notes.txt", "x");
    PushKeyPress(0x28);  // the list: ".."
    PushKeyPress(0x28);  // a.rpl4_842
    PushKeyPress(0x28);  // b.rpl4_842
    PushKeyPress(0x28);  // still b: notes.txt is not offered
    PushKeyPress(0x0D);
    EXPECT_EQ(RunFileSelectDialog(1, ""),
              std::optional<std::string>("user_data\\rpl4\\b.rpl4_842"));
}

TEST_F(InWindowDialogs, OpenInsistsOnAnExistingFileAndCancelButtonCancels) {
    folder.MakeDir("user_data/rpl4");
    PushText("gone.rpl4_842");
    PushKeyPress(0x0D);                        // not there: a notice
    PushKeyPress(0x0D);                        // its OK
    PushClick(110 + 330 + 40, 90 + 266 + 12);  // Cancel
    std::string result = "junk";
    cFileSelectDialog dialog(&result, 1, true);
    EXPECT_EQ(dialog.DoModal(0), DialogOutcome::Answer(0));
    EXPECT_EQ(result, "");
}

TEST_F(InWindowDialogs, SaveOffersTheProposedNameAndAsksBeforeOverwriting) {
    folder.WriteFile("user_data/rpl4/st.rpl4_842", "x");
    PushKeyPress(0x0D);  // the proposed name, which exists
    PushKeyPress(0x09);  // the question: to "No"
    PushKeyPress(0x0D);
    PushText("fresh");  // a new name replaces the selected one
    PushKeyPress(0x0D);
    EXPECT_EQ(RunFileSelectDialog(2, "st.rpl4_842"),
              std::optional<std::string>("user_data\\rpl4\\fresh.rpl4_842"));

    PushKeyPress(0x0D);
    PushKeyPress(0x0D);  // "Yes": replace it
    EXPECT_EQ(RunFileSelectDialog(2, "st.rpl4_842"),
              std::optional<std::string>("user_data\\rpl4\\st.rpl4_842"));
}

TEST_F(InWindowDialogs, QuitDuringADialogClosesItAndReachesTheMainLoop) {
    std::string name = "AB";
    cNameDialog dialog(&name, false);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(dialog.DoModal(0), DialogOutcome::Unanswered());
    EXPECT_EQ(name, "AB");
    SDL_Event again{};
    EXPECT_EQ(SDL_PeepEvents(&again, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT), 1);
}

TEST_F(InWindowDialogs, DialogIsDrawnOverTheGamePicture) {
    std::string name;
    PeekingNameDialog dialog(&name, false);
    PushText("A");
    PushKeyPress(0x0D);
    EXPECT_EQ(dialog.DoModal(0), DialogOutcome::Answer(1));
    ASSERT_EQ(dialog.shown.size(), 640u * 480u);
    EXPECT_EQ(At(dialog.shown, 100, 100), 0x202020u);  // the game around it
    EXPECT_EQ(At(dialog.shown, 245, 290), 0xD4D0C8u);  // the dialog's face
    EXPECT_EQ(At(dialog.shown, 380, 262), 0xFFFFFFu);  // inside the edit box
    int ink = 0;                                       // the label's text
    for (int y = 230; y < 246; ++y)
        for (int x = 252; x < 392; ++x) ink += At(dialog.shown, x, y) != 0xD4D0C8u;
    EXPECT_GT(ink, 40);
}

// One key rule for every dialog and box in the window: Esc presses its Cancel (a dialog without
// one stays open: what follows the key then answers it), Enter its default button. Each ends
// with the game's picture back exactly as it was. Before, Esc did nothing in the file chooser
// (its "load stage file" and "save replay file" stayed up), unlike the dialog it stands in for.
TEST_F(InWindowDialogs, EscIsCancelAndEnterTheDefaultButtonInEveryDialog) {
    folder.WriteFile("data/stg4/a.stg4_000", "x");
    folder.WriteFile("user_data/rpl4/b.rpl4_842", "x");
    std::string name;
    const auto nameDialog = [&] {
        name = "AB";
        cNameDialog dialog(&name, true);
        return OutcomeText(dialog.DoModal(0)) + " " + name;
    };
    // Its Start writes Boot.dat; its Cancel writes nothing.
    const auto launcher = [&] {
        LauncherSettings = cLauncherSettings{};
        std::filesystem::remove(folder / "user_data/Boot.dat");
        cLauncherDialog dialog(&LauncherSettings, "Game", true);
        const std::string outcome = OutcomeText(dialog.DoModal(0));
        return outcome + (folder.Exists("user_data/Boot.dat") ? " written" : "");
    };
    const auto chooser = [](int mode, const std::string& proposed) {
        return [=] { return ChosenText(RunFileSelectDialog(mode, proposed)); };
    };
    const auto box = [](int type) {
        return [=] { return std::to_string(ShowMessageBoxInWindow("Text", "Box", type, true)); };
    };
    const auto text = [](const char* typed) { return [=] { PushText(typed); }; };
    const auto nothing = [] {};
    struct Case {
        const char* dialog;
        int key;
        std::function<void()> before, after;  // pushed before and after the key
        std::function<std::string()> run;
        std::string expect;
    };
    constexpr int kEsc = 0x1B, kEnter = 0x0D;
    const Case cases[] = {
        // The name box has no Cancel: Esc leaves it up, and the name typed after it is taken.
        {"name", kEsc, nothing,
         [] {
             PushText("Z");
             PushKeyPress(0x0D);
         },
         nameDialog, "answer 1 Z"},
        {"name", kEnter, text("Z"), nothing, nameDialog, "answer 1 Z"},
        {"launcher", kEsc, nothing, nothing, launcher, "answer 0"},
        {"launcher", kEnter, nothing, nothing, launcher, "answer 1 written"},
        {"load stage file", kEsc, text("a.stg4_000"), nothing, chooser(0, ""), "cancelled"},
        {"load stage file", kEnter, text("a.stg4_000"), nothing, chooser(0, ""),
         "data\\stg4\\a.stg4_000"},
        {"load replay file", kEsc, text("b.rpl4_842"), nothing, chooser(1, ""), "cancelled"},
        {"load replay file", kEnter, text("b.rpl4_842"), nothing, chooser(1, ""),
         "user_data\\rpl4\\b.rpl4_842"},
        {"save replay file", kEsc, nothing, nothing, chooser(2, "st.rpl4_842"), "cancelled"},
        {"save replay file", kEnter, nothing, nothing, chooser(2, "st.rpl4_842"),
         "user_data\\rpl4\\st.rpl4_842"},
        {"OK box", kEsc, nothing, nothing, box(MB_OK), std::to_string(IDOK)},
        {"OK box", kEnter, nothing, nothing, box(MB_OK), std::to_string(IDOK)},
        {"OK/Cancel box", kEsc, nothing, nothing, box(MB_OKCANCEL), std::to_string(IDCANCEL)},
        {"OK/Cancel box", kEnter, nothing, nothing, box(MB_OKCANCEL), std::to_string(IDOK)},
        // A Yes/No question has no Cancel: Esc leaves it up, and N answers it.
        {"Yes/No box", kEsc, nothing, [] { PushKeyPress('N'); }, box(MB_YESNO),
         std::to_string(IDNO)},
        {"Yes/No box", kEnter, nothing, nothing, box(MB_YESNO), std::to_string(IDYES)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + (c.key == kEsc ? " Esc" : " Enter"));
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        c.before();
        PushKeyPress(c.key);
        c.after();
        PushCloseBox();  // whatever is still up then goes
        EXPECT_EQ(c.run(), c.expect);
        EXPECT_EQ(PixelsUnlike(0x202020), 0) << "the window is not as it was";
    }
    LauncherSettings = cLauncherSettings{};
}

// With the window in the background a dialog is shown once and then makes no frame, whatever
// comes (the mouse passing over it); the focus it saw go is the game's too, so the game's frames
// rest after it. Before, a dialog drew 20 frames a second and more, and swallowed the focus
// change: the game then played on in the background after the dialog.
TEST_F(InWindowDialogs, ADialogInTheBackgroundMakesNoFrameAndTheGameRestsAfterIt) {
    ASSERT_EQ(bAppActive.load(), 1);
    std::string name = "AB";
    cNameDialog dialog(&name, false);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    for (int i = 0; i < 10; ++i) platform::PushMouseMove(250 + i, 300);
    PushCloseBox();
    const uint64_t before = platform::video::FramesPresented();
    EXPECT_EQ(dialog.DoModal(0), DialogOutcome::Answer(0));
    // Its first picture and the game's picture put back.
    EXPECT_EQ(platform::video::FramesPresented() - before, 2u);
    EXPECT_EQ(bAppActive.load(), 0);

    // The focus back: what changed meanwhile is drawn at once.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    PushCloseBox();
    const uint64_t again = platform::video::FramesPresented();
    cNameDialog next(&name, false);
    EXPECT_EQ(next.DoModal(0), DialogOutcome::Answer(0));
    EXPECT_EQ(platform::video::FramesPresented() - again, 3u);
    EXPECT_EQ(bAppActive.load(), 1);
}

}  // namespace
