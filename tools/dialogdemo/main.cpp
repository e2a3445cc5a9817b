// dialogdemo: shows one of the game's dialogs in the player's window over a game-like picture,
// drives it to its answer with synthetic key, text, IME and mouse events, and takes
// screenshots of the display on the way (ImageMagick's import; run it under Xvfb).
//
//   dialogdemo name|launcher|open|save ja|en SHOT-PREFIX
//
// It works in the current folder as in a game folder (user_data, data\stg4 are created).
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/dialog_backend.h"
#include "app/dialog_file.h"
#include "app/dialog_launcher.h"
#include "app/dialog_name.h"
#include "base/system_ini.h"
#include "platform/dialog_events.h"
#include "platform/text_encoding.h"
#include "platform/video/video.h"
#include "platform/window.h"
#include "tools/command_line.h"
#include "tools/file_checks.h"
#include "tools/file_writes.h"
#include "tools/tool_main.h"
#include "tools/tool_usage.h"

namespace {

std::string g_prefix;
std::atomic<bool> g_driverDone{false};
int g_shot = 0;
std::atomic<int> g_shotsMissed{0};

void Pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void Shot() {
    Pause(400);
    const std::string file = g_prefix + "-" + std::to_string(++g_shot) + ".png";
    const std::string command = "import -window root '" + file + "'";
    const int status = std::system(command.c_str());
    if (status == 0) {
        std::printf("screenshot %s\n", file.c_str());
        return;
    }
    // The screenshots are what the demo is for: one not taken fails it.
    std::fprintf(stderr, "dialogdemo: %s: the screenshot was not taken (import exit status %d)\n",
                 file.c_str(), status);
    ++g_shotsMissed;
}

// Each synthetic input is followed by a pause, so the screenshots show the dialog at work.
void Key(int virtualKey, bool shift = false) {
    platform::PushKeyPress(virtualKey, shift);
    Pause(240);
}

void Text(const char* utf8) {
    platform::PushText(utf8);
    Pause(120);
}

void Compose(const char* utf8) {
    platform::PushComposition(utf8);
    Pause(120);
}

void Move(int x, int y) {
    platform::PushMouseMove(x, y);
    Pause(120);
}

void Click(int x, int y) {
    Move(x, y);
    platform::PushClick(x, y);
    Pause(240);
}

// A stand-in for a game screen: sky, hills, ground blocks.
void PresentGamePicture() {
    std::vector<uint32_t> px(640 * 480);
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            uint32_t c = 0x3060C0 + ((y * 96 / 480) << 8) + (y * 60 / 480);
            const int hill = 330 + static_cast<int>(40 * std::sin(x / 70.0));
            if (y > hill) c = 0x2E8B3E;
            if (y >= 416) c = ((x / 32 + y / 32) % 2) ? 0x8B5A2B : 0x9C6B3A;
            px[y * 640 + x] = c;
        }
    }
    platform::video::PresentPixels(px, 640, 480);
}

// A file of the scratch game folder the dialogs list; the demo cannot go on without it.
void WriteFile(const std::string& path, const std::string& bytes) {
    const std::string problem = tools::WriteWholeFile(path, {bytes.begin(), bytes.end()});
    if (!problem.empty()) throw std::runtime_error(problem);
}

void MakeFolder(const std::string& path) {
    const std::string problem = tools::MakeOutputFolder(path);
    if (!problem.empty()) throw std::runtime_error(path + ": " + problem);
}

constexpr char kUsage[] =
    "usage: dialogdemo name|launcher|open|save ja|en SHOT-PREFIX\n"
    "  shows one of the game's dialogs (the name entry, the start-up launcher, the replay\n"
    "  file selector to open or to save) in Japanese or English in the player's window, drives\n"
    "  it to its answer with synthetic events and saves screenshots as SHOT-PREFIX-N.png\n"
    "  (ImageMagick's import; run it under Xvfb); works in the current folder as a game folder;\n"
    "  after --, every argument is taken as it stands, one that starts with - too\n"
    "exit status: 0 the dialog was answered, 1 the window did not open, a file could not be\n"
    "written or a screenshot was not taken, 2 a wrong command line\n";

bool OneOf(const std::string& value, std::initializer_list<const char*> choices) {
    for (const char* choice : choices)
        if (value == choice) return true;
    return false;
}

}  // namespace

static int Main(int argc, char** argv) {
    tools::CommandLine line;
    if (const std::optional<int> stop =
            tools::ReadCommandLine("dialogdemo", kUsage, argc, argv, {}, line))
        return *stop;
    const std::vector<std::string>& args = line.operands;
    if (args.size() != 3 || !OneOf(args[0], {"name", "launcher", "open", "save"}) ||
        !OneOf(args[1], {"ja", "en"}))
        return tools::ShowUsage(kUsage, tools::UsageFor::Error);
    const std::string which = args[0];
    const bool english = args[1] == "en";
    g_prefix = args[2];
    SystemSettings.nEnglish = english ? 1 : 0;

    // Through the player's own driver choice: no display to open ends the demo at once, saying
    // so, rather than showing the dialogs where no screenshot sees them.
    std::string error;
    if (!platform::InitWindowSystem(&error)) {
        std::fprintf(stderr, "dialogdemo: %s\n", error.c_str());
        return 1;
    }
    if (!platform::video::OpenWindow(platform::video::WindowConfig{}, &error)) {
        std::fprintf(stderr, "dialogdemo: the window does not open: %s\n", error.c_str());
        return 1;
    }
    SDL_StartTextInput();
    PresentGamePicture();
    SetDialogBackend(&InWindowDialogBackend());

    WriteFile("data/stg4/stage01.stg4_000", "x");
    WriteFile("data/stg4/stage02.stg4_001", "x");
    WriteFile("data/stg4/boss.stg4_000", "x");
    WriteFile("data/stg4/readme.txt", "x");
    MakeFolder("data/stg4/old_ver");
    WriteFile("user_data/rpl4/stage01__2026__12_12__13_00.rpl4_842", "x");

    std::thread driver([&] {
        Pause(1200);
        if (which == "name") {
            Text("Q");
            Text("v");
            Compose(english ? "x" : "か");
            Shot();
            Key(0x0D);  // commits in the IME, does not press OK
            Compose("");
            Text(english ? "x" : "か");
            Text("Z");  // a fourth character: refused
            Shot();
            Key(0x0D);
        } else if (which == "launcher") {
            Click(133 + 40, 104 + 70);   // DirectDraw
            Click(133 + 20, 104 + 154);  // do not ask again
            Move(133 + 44 + 50, 104 + 200);
            Shot();
            Click(133 + 44 + 50, 104 + 200);  // Start
        } else if (which == "open") {
            Key(0x28);
            Key(0x28);
            Key(0x28);
            Key(0x28);
            Shot();
            Key(0x0D);
        } else {
            Shot();
            Key(0x0D);  // the proposed name exists: the overwrite question
            Shot();
            Key(0x09);
            Key(0x0D);  // No
            Text("best_run");
            Shot();
            Key(0x0D);
        }
        Pause(500);
        Shot();
        g_driverDone = true;
    });

    if (which == "name") {
        std::string name = platform::Utf8ToCp932("あいうえお");
        cNameDialog dialog(&name, english);
        const DialogOutcome outcome = dialog.DoModal(0);
        std::printf("name dialog: %s \"%s\"\n",
                    outcome.answered ? std::to_string(outcome.result).c_str() : "unanswered",
                    platform::Cp932ToUtf8(name).c_str());
    } else if (which == "launcher") {
        MakeFolder("user_data");
        const std::optional<int> mode = RunLauncherStep("Quorvex Demo", english);
        std::printf("launcher: %s, do-not-ask %d\n",
                    mode ? (*mode ? "Direct3D" : "DirectDraw") : "cancelled",
                    LauncherSettings.m_bNoAsk);
    } else if (which == "open") {
        const std::optional<std::string> chosen = RunFileSelectDialog(0, "");
        std::printf("open: %s\n", chosen ? platform::Cp932ToUtf8(*chosen).c_str() : "(cancelled)");
    } else {
        const std::optional<std::string> chosen =
            RunFileSelectDialog(2, "stage01__2026__12_12__13_00.rpl4_842");
        std::printf("save: %s\n", chosen ? platform::Cp932ToUtf8(*chosen).c_str() : "(cancelled)");
    }
    // Keep the window up while the last screenshot is taken.
    while (!g_driverDone) {
        platform::video::PumpPresent(true);
        Pause(30);
    }
    driver.join();
    platform::video::CloseWindow();
    platform::QuitWindowSystem();
    return g_shotsMissed == 0 ? 0 : 1;
}

int main(int argc, char** argv) {
    return tools::RunToolMain("dialogdemo", argc, argv, &Main);
}
