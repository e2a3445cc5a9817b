#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/input_recorder.h"
#include "app/input_script.h"
#include "platform/virtual_keys.h"

namespace {

ScriptKeys Keys(const char* text) {
    return ParseScriptKeys(text).value();
}

// The keys of each frame a script gives while the view stays as it is.
std::vector<std::string> Frames(const char* text, int count, ScriptView view = {}) {
    std::string error;
    std::optional<InputScript> script = ParseInputScript(text, "t.txt", &error);
    EXPECT_TRUE(script) << error;
    if (!script) return {};
    InputScriptPlayer player(std::move(*script));
    std::vector<std::string> frames;
    for (int i = 0; i < count; ++i) frames.push_back(ScriptKeysText(player.NextFrame(view).keys));
    return frames;
}

}  // namespace

TEST(InputScript, KeyNamesAndVirtualKeys) {
    EXPECT_EQ(ScriptKeysText(0), "-");
    EXPECT_EQ(ScriptKeysText(Keys("z+left")), "Left+Z");
    EXPECT_EQ(ScriptKeysText(Keys("Esc+F3+Space+F+D+S+A+V+C+X+Z+Down+Up+Right+Left+F1+F2")),
              "Left+Right+Up+Down+Z+X+C+V+A+S+D+F+Space+F1+F2+F3+Esc");
    EXPECT_EQ(ScriptVirtualKeys(Keys("Left+Z+F2+Esc")),
              (std::vector<int>{vk::kLeft, 'Z', vk::kF1 + 1, vk::kEscape}));
    EXPECT_FALSE(ParseScriptKeys("Left+"));
    EXPECT_FALSE(ParseScriptKeys("Q"));
    EXPECT_FALSE(ParseScriptKeys(""));
}

TEST(InputScript, LinesParseToSteps) {
    struct Case {
        const char* line;
        size_t steps;
        ScriptStep::Kind kind;
    };
    const Case cases[] = {
        {"30 Right+Z", 1, ScriptStep::Kind::Hold},
        {"  1 -   # nothing held", 1, ScriptStep::Kind::Hold},
        {"tap X", 2, ScriptStep::Kind::Hold},
        {"tap Space+Up 3", 6, ScriptStep::Kind::Hold},
        {"wait scene 4", 1, ScriptStep::Kind::Wait},
        {"wait scene play state 1 max 600", 1, ScriptStep::Kind::Wait},
        {"wait scene 0 max 5 state -1", 1, ScriptStep::Kind::Wait},
        {"shot title-1.a", 1, ScriptStep::Kind::Shot},
        {"quit", 1, ScriptStep::Kind::Quit},
        {"# only a comment", 0, ScriptStep::Kind::Hold},
        {"   ", 0, ScriptStep::Kind::Hold},
    };
    for (const Case& c : cases) {
        std::string error;
        const std::optional<InputScript> script = ParseInputScript(c.line, "t.txt", &error);
        ASSERT_TRUE(script) << c.line << ": " << error;
        ASSERT_EQ(script->steps.size(), c.steps) << c.line;
        if (c.steps) {
            EXPECT_EQ(script->steps[0].kind, c.kind) << c.line;
        }
    }
    const InputScript wait = *ParseInputScript("\n\nwait scene play state 1 max 600", "w", nullptr);
    EXPECT_EQ(wait.steps[0].line, 3);
    EXPECT_EQ(wait.steps[0].scene, 4);
    EXPECT_EQ(wait.steps[0].state, 1);
    EXPECT_EQ(wait.steps[0].maxFrames, 600);
}

TEST(InputScript, MalformedLinesNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"30 Right\n10 Q",
         "keys.txt:2: unknown key in \"Q\" (keys: Left Right Up Down Z X C V A S "
         "D F Space F1 F2 F3 Esc)"},
        {"0 Left", "keys.txt:1: \"0\" is no frame count (1 or more)"},
        {"-3 Left", "keys.txt:1: \"-3\" is no frame count (1 or more)"},
        {"30", "keys.txt:1: a hold is \"N KEYS\""},
        {"30 Left Right", "keys.txt:1: a hold is \"N KEYS\""},
        {"3x Left", "keys.txt:1: \"3x\" is no frame count (1 or more)"},
        {"tap", "keys.txt:1: a tap is \"tap KEY [n]\""},
        {"tap -", "keys.txt:1: a tap needs a key"},
        {"tap Z 0", "keys.txt:1: \"0\" is no tap count (1 or more)"},
        {"wait 4", "keys.txt:1: a wait is \"wait scene K [state S] [max N]\""},
        {"wait scene 9", "keys.txt:1: \"9\" is no scene kind (0..5 or a name)"},
        {"wait scene 4 state", "keys.txt:1: \"state\" needs a number"},
        {"wait scene 4 max 0", "keys.txt:1: \"0\" is no frame count (1 or more)"},
        {"wait scene 4 state 1 state 2", "keys.txt:1: unexpected \"state\" in a wait"},
        {"wait scene 4 until 3", "keys.txt:1: unexpected \"until\" in a wait"},
        {"shot", "keys.txt:1: a shot is \"shot NAME\" (letters, digits, '_', '-', '.')"},
        {"shot ../up", "keys.txt:1: a shot is \"shot NAME\" (letters, digits, '_', '-', '.')"},
        {"quit now", "keys.txt:1: a quit stands alone"},
        {"\n# fine\njump Z", "keys.txt:3: unknown line \"jump\""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseInputScript(c.text, "keys.txt", &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(InputScript, HoldsAndTapsGiveTheirFramesThenNothing) {
    EXPECT_EQ(Frames("2 Left\n1 Z+X\ntap C 2", 13),
              (std::vector<std::string>{"Left", "Left", "Z+X", "C", "C", "-", "-", "C", "C", "-",
                                        "-", "-", "-"}));
}

TEST(InputScript, WaitHoldsNoKeysUntilTheSceneAndStateHold) {
    std::string error;
    InputScriptPlayer player(
        *ParseInputScript("wait scene 4 state 2 max 3\n1 Z\nwait scene 4\n1 X", "t", &error));
    EXPECT_EQ(player.NextFrame({0, -1}).keys, 0u);
    EXPECT_EQ(player.NextFrame({4, 1}).keys, 0u);
    // Reached: the next line gives this very frame its keys; a wait already met takes no frame.
    EXPECT_EQ(ScriptKeysText(player.NextFrame({4, 2}).keys), "Z");
    EXPECT_EQ(ScriptKeysText(player.NextFrame({4, 5}).keys), "X");
    EXPECT_TRUE(player.Finished());
}

TEST(InputScript, AWaitPastItsLimitFailsWithItsLine) {
    InputScriptPlayer player(
        *ParseInputScript("# start\nwait scene 4 state 1 max 2\n5 Z", "s.txt", nullptr));
    EXPECT_EQ(player.NextFrame({0, 1}).failure, "");
    EXPECT_EQ(player.NextFrame({0, 1}).failure, "");
    const ScriptFrame failed = player.NextFrame({0, 1});
    EXPECT_EQ(failed.failure,
              "s.txt:2: wait scene 4 state 1 not reached in 2 frames (scene 0, state 1)");
    // The rest of the script is not played.
    EXPECT_EQ(player.NextFrame({4, 1}).keys, 0u);
    EXPECT_TRUE(player.Finished());
}

TEST(InputScript, ShotsAndQuitGoWithTheFrameThatReachesThem) {
    InputScriptPlayer player(
        *ParseInputScript("1 Z\nshot a\nshot b\n1 X\nshot c\nquit\n1 C", "t", nullptr));
    ScriptFrame frame = player.NextFrame({});
    EXPECT_TRUE(frame.shots.empty());
    frame = player.NextFrame({});
    EXPECT_EQ(frame.shots, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(ScriptKeysText(frame.keys), "X");
    frame = player.NextFrame({});
    EXPECT_EQ(frame.shots, (std::vector<std::string>{"c"}));
    EXPECT_TRUE(frame.quit);
    EXPECT_EQ(frame.keys, 0u);
}

TEST(InputRecorder, RunsOfEqualKeysBecomeHoldLinesThatPlayBackTheSame) {
    std::vector<std::string> lines;
    InputRecorder recorder([&](const std::string& line) { lines.push_back(line); });
    const std::vector<ScriptKeys> live = {
        0, 0, Keys("Right"), Keys("Right"), Keys("Right+Z"), Keys("Right"), 0};
    for (ScriptKeys keys : live) recorder.AddFrame(keys);
    recorder.Finish();
    recorder.Finish();  // nothing open: nothing more
    EXPECT_EQ(lines, (std::vector<std::string>{"2 -", "2 Right", "1 Right+Z", "1 Right", "1 -"}));

    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    InputScriptPlayer player(*ParseInputScript(text, "rec", nullptr));
    for (ScriptKeys keys : live) EXPECT_EQ(player.NextFrame({}).keys, keys);
}

TEST(InputRecorder, SceneChangesBecomeWaitsThatAbsorbLongerLoading) {
    struct Live {
        ScriptView view;
        ScriptKeys keys;
    };
    const std::vector<Live> live = {
        {{0, 1}, Keys("Z")},     {{0, 1}, Keys("Z")},     {{4, -1}, 0},        {{4, 0}, 0},
        {{4, 2}, Keys("Right")}, {{4, 2}, Keys("Right")}, {{1, 0}, Keys("X")},
    };
    std::vector<std::string> lines;
    InputRecorder recorder([&](const std::string& line) { lines.push_back(line); });
    for (const Live& frame : live) {
        recorder.SetScene(frame.view.scene, frame.view.state);
        recorder.AddFrame(frame.keys);
    }
    recorder.Finish();
    EXPECT_EQ(lines,
              (std::vector<std::string>{"wait scene 0 state 1", "2 Z", "wait scene 4 state -1",
                                        "2 -", "2 Right", "wait scene 1 state 0", "1 X"}));

    // The playback's scene 0 lasts three frames longer and scene 1 comes one frame later:
    // every frame of a scene still gets the keys it had live.
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    InputScriptPlayer player(*ParseInputScript(text, "rec", nullptr));
    const std::vector<Live> playback = {
        {{0, 1}, Keys("Z")},
        {{0, 1}, Keys("Z")},
        {{0, 7}, 0},
        {{0, 7}, 0},
        {{0, 7}, 0},
        {{4, -1}, 0},
        {{4, 0}, 0},
        {{4, 2}, Keys("Right")},
        {{4, 2}, Keys("Right")},
        {{4, 7}, 0},
        {{1, 0}, Keys("X")},
    };
    for (size_t i = 0; i < playback.size(); ++i)
        EXPECT_EQ(player.NextFrame(playback[i].view).keys, playback[i].keys) << "frame " << i;
}
