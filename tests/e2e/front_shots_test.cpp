// Pictures of the front end's screens for a person to look at: the title in picture and text
// mode, the slot list, the world map with its ranking overlay and the confirmation, the
// world-map menu's save confirmation, the challenge list and an option being edited. Runs only
// with QUORVEX_SCREENSHOT_DIR set (and a display, for example under xvfb-run).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "front_project.h"

namespace fronte2e {
namespace {

// Each picture is the frame after the `shot` line; a frame without keys follows it, so that
// the picture shows the screen as it rests (a decide press draws no cursor in its frame).
std::string Shot(const std::string& name) {
    return "shot " + name + "\n1 -\n";
}

TEST(FrontShots, EveryFrontEndScreen) {
    const char* dir = std::getenv("QUORVEX_SCREENSHOT_DIR");
    if (!dir || !*dir) GTEST_SKIP() << "set QUORVEX_SCREENSHOT_DIR to save the pictures";
    FrontProject project;
    project.Build("e2e.stg4_000.json", "data/stg4/e2e.stg4_000");
    project.PutEntryOnStartCell("data\\stg4\\e2e.stg4", true);
    const std::string script = "wait scene 0 state 1 max 300\n" + Shot("title") + "tap Z\n5 -\n" +
                               Shot("slot_list") +
                               "tap Z\n"
                               "wait scene 1 state 1 max 200\n"
                               "tap C\n5 -\n" +
                               Shot("map_overlay") + "tap Z\n5 -\n" + Shot("map_confirm") +
                               "tap X\n5 -\ntap X\n"
                               "wait scene 2 state 1 max 100\n"
                               "tap Z\n5 -\ntap Z\n5 -\n" +
                               Shot("menu_save") +
                               "tap X\ntap X\n5 -\n"
                               "tap Down 3\ntap Z\ntap Up\ntap Z\n"
                               "wait scene 0 state 1 max 100\n"
                               "tap Down 2\ntap Z\n"
                               "wait scene 3 state 1 max 100\n" +
                               Shot("challenge") +
                               "tap X\n"
                               "wait scene 0 state 1 max 100\n"
                               "tap Down 3\ntap Z\n"
                               "wait scene 5 state 1 max 100\n"
                               "tap Down 2\ntap Z\ntap Up\n5 -\n" +
                               Shot("option_edit") +
                               "tap X\ntap X\n"
                               "wait scene 0 state 1 max 100\n"
                               "tap Down\ntap Z\n"
                               "60 -\n";
    const FrontRun run = project.Play(script);
    EXPECT_EQ(run.exitCode, 0) << run.stderrText;
    for (const char* name : {"title", "slot_list", "map_overlay", "map_confirm", "menu_save",
                             "challenge", "option_edit"})
        EXPECT_TRUE(
            std::filesystem::exists(std::filesystem::path(dir) / (std::string(name) + ".png")))
            << name;

    // The title in text mode.
    project.Edit("data/System.dat", [](nlohmann::json& system) { system["titlePictures"] = 0; });
    const FrontRun text = project.Play("wait scene 0 state 1 max 300\ntap Down 2\n" +
                                       Shot("title_text") + "tap Down 4\ntap Z\n60 -\n");
    EXPECT_EQ(text.exitCode, 0) << text.stderrText;
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dir) / "title_text.png"));
}

}  // namespace
}  // namespace fronte2e
