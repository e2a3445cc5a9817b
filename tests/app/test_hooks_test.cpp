// The hooks inside the real frame: a scene reads the pad and the keyboard, feeds the trace and
// asks for sounds, while the script, the frame clock, the trace and the shots run around it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/frame_backend.h"
#include "app/frame_trace.h"
#include "app/input.h"
#include "app/requests.h"
#include "app/scene.h"
#include "app/scene_kinds.h"
#include "app/scene_manager.h"
#include "app/test_hooks.h"
#include "base/close_request.h"
#include "base/report_log.h"
#include "platform/clock.h"
#include "platform/input_devices.h"
#include "platform/png_file.h"
#include "platform/video/video.h"
#include "support/full_disk.h"
#include "support/temp_dir.h"

using quorvex::test::SplitLines;
using quorvex::test::TempDir;

namespace {

// A 640 x 480 frame whose pixels depend on the frame number.
std::vector<uint32_t> Picture(uint32_t frame) {
    std::vector<uint32_t> pixels(640 * 480);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint32_t>(i * 31 + frame);
    return pixels;
}

class PictureBackend final : public FrameBackend {
public:
    bool IsDirect3D() override { return false; }
    int ColorBits() override { return 32; }
    bool LimitFrameRate(int) override { return true; }
    void Sleep1() override {}
    void StampFrameStart() override {}
    uint32_t CountFps() override { return 60; }
    uint32_t GetFrameTime() override { return 1; }
    bool RestoreLostSurfaces() override { return true; }
    void DrawFpsText(int, const std::string&) override {}
    void Present(int, bool) override {
        platform::video::PresentPixels(Picture(++presented), 640, 480);
    }
    PALETTEENTRY* PaletteTable() override { return nullptr; }
    PALETTEENTRY* BasePaletteTable() override { return nullptr; }
    void RotatePalette(PALETTEENTRY*, int, int, int, int, const PALETTEENTRY*) override {}
    void SetDisplayPalette(int, int) override {}
    bool LoadBlendTable(const std::string&) override { return true; }
    bool LoadPaletteFromFile() override { return true; }
    uint32_t presented = 0;
};

struct Seen {
    int dir;
    int button;
    bool directZ;
    uint32_t clock;
};
std::vector<Seen> g_seen;

struct Counter {
    int32_t nTicks = 0;
    static constexpr auto Fields() { return std::tuple{state::Field("ticks", &Counter::nTicks)}; }
};

// Kind 0: reads the pad and the keyboard directly, and feeds the trace.
class ProbeScene : public cScene {
public:
    int Tick() override {
        if (!BeginTick()) return 0;
        m_nState = 1;
        ++counter.nTicks;
        const cInput& pad = InputDevices[0];
        g_seen.push_back(
            {pad.m_nDir, pad.m_nButton, platform::GetAsyncKeyState('Z') != 0, platform::NowMs()});
        if (counter.nTicks == 2) {
            SendAppRequest(WM_APP_PLAY_SOUND, 7);
            SendAppRequest(WM_APP_BGM, 4, 12);
            WriteGameLog("Dead 4");
            TraceEvent("flowStarted", {{"chara", 3}, {"flow", 1}});
        }
        return 0;
    }
    Counter counter;
    TraceFields fields{[this](state::Visitor& v) { state::WalkFields(v, counter); }};
};

cScene* CreateProbe() {
    return new ProbeScene;
}

class TestHooksTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_seen.clear();
        platform::video::SetHeadless(true);
        previousBackend_ = SetFrameBackend(&backend_);
        previousCreator_ = SetSceneCreator(SCENE_TITLE, CreateProbe);
        SceneManager.m_nKind = SCENE_TITLE;
        SetRequestServerThread();  // requests run here, at once
        ResetAppCloseRequest();
    }
    void TearDown() override {
        StopTestHooks();
        SceneManager.DeleteScenes();
        SetSceneCreator(SCENE_TITLE, previousCreator_);
        SetFrameBackend(previousBackend_);
        ResetAppCloseRequest();
    }
    // Starts the hooks with `script`, the fast clock and a trace; runs `frames` frames.
    std::vector<nlohmann::json> Run(const std::string& script, int frames) {
        dir_.WriteFile("keys.txt", script);
        TestHookSettings settings;
        settings.strInputScript = dir_ / "keys.txt";
        settings.strFrameClock = "fast";
        settings.strTrace = dir_ / "trace.jsonl";
        settings.strShotDir = dir_ / "shots";
        std::string error;
        EXPECT_TRUE(StartTestHooks(settings, &error)) << error;
        for (int i = 0; i < frames; ++i) SceneManager.RunFrame();
        StopTestHooks();
        std::vector<nlohmann::json> lines;
        for (const std::string& line : SplitLines(dir_.ReadFile("trace.jsonl")))
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    TempDir dir_{false};
    PictureBackend backend_;
    FrameBackend* previousBackend_ = nullptr;
    SceneCreator previousCreator_ = nullptr;
};

}  // namespace

TEST_F(TestHooksTest, ScriptKeysReachThePadAndDirectReadsFromTheFrameTheyAreFor) {
    platform::ReleaseAllKeys();
    platform::SetVirtualKeyDown('X', true);  // a real key: ignored while scripted
    Run("1 Left+Z\n1 -\n1 Up+X", 5);
    platform::ReleaseAllKeys();
    ASSERT_EQ(g_seen.size(), 5u);
    EXPECT_EQ(g_seen[0].dir, KEY_LEFT);
    EXPECT_EQ(g_seen[0].button, 1);
    EXPECT_TRUE(g_seen[0].directZ);
    EXPECT_EQ(g_seen[1].dir, 0);
    EXPECT_EQ(g_seen[1].button, 0);
    EXPECT_FALSE(g_seen[1].directZ);
    EXPECT_EQ(g_seen[2].dir, KEY_UP);
    EXPECT_EQ(g_seen[2].button, 2);
    EXPECT_EQ(g_seen[3].button, 0);  // after the last line: nothing, the real X included
    // The clock reads frames presented x 1000 / 60.
    const uint32_t clock[] = {0, 16, 33, 50, 66};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(g_seen[i].clock, clock[i]) << i;
}

TEST_F(TestHooksTest, TraceHasALinePerFrameWithFeedsFieldsAndPixels) {
    const std::vector<nlohmann::json> lines = Run("3 -", 3);
    ASSERT_EQ(lines.size(), 4u);
    for (uint32_t i = 0; i < 3; ++i) {
        const nlohmann::json& line = lines[i];
        EXPECT_EQ(line["frame"], i + 1);
        EXPECT_EQ(line["scene"], 0);
        EXPECT_EQ(line["state"], 1);
        EXPECT_EQ(line["modal"], 0);
        EXPECT_EQ(line["ticks"], i + 1);
        char pix[32];
        std::snprintf(pix, sizeof pix, "0x%016llx",
                      static_cast<unsigned long long>(HashFramePixels(Picture(i + 1))));
        EXPECT_EQ(line["pix"], pix);
    }
    // The feeds land in the frame that made them, and only there.
    EXPECT_EQ(lines[1]["sounds"], nlohmann::json::parse("[7]"));
    EXPECT_EQ(lines[1]["bgm"], nlohmann::json::parse("[[4,12]]"));
    EXPECT_EQ(lines[1]["log"], nlohmann::json::parse("[\"Dead 4\"]"));
    EXPECT_EQ(lines[1]["events"],
              nlohmann::json::parse(R"([{"kind":"flowStarted","chara":3,"flow":1}])"));
    EXPECT_TRUE(lines[2]["sounds"].empty());
    EXPECT_TRUE(lines[2]["log"].empty());
    EXPECT_EQ(lines[3], nlohmann::json::parse(R"({"done":"closed","frames":3})"));
    // Field order is part of the format.
    const std::string first = SplitLines(dir_.ReadFile("trace.jsonl"))[0];
    EXPECT_EQ(
        first.rfind("{\"frame\":1,\"scene\":0,\"state\":1,\"modal\":0,\"ticks\":1,\"events\":[],"
                    "\"sounds\":[],\"bgm\":[],\"log\":[],\"pix\":\"0x",
                    0),
        0u)
        << first;
}

TEST_F(TestHooksTest, ShotWritesTheNextPresentedFrame) {
    Run("2 -\nshot title", 4);
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    std::string error;
    ASSERT_TRUE(platform::ReadPngFile(dir_ / "shots/title.png", pixels, &width, &height, &error))
        << error;
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    std::vector<uint32_t> expected = Picture(3);
    for (uint32_t& p : expected) p |= 0xFF000000u;
    EXPECT_EQ(pixels, expected);
}

TEST_F(TestHooksTest, QuitEndsTheTraceAfterItsFrameAndAsksForTheClose) {
    const std::vector<nlohmann::json> lines = Run("1 Z\nquit", 6);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1]["frame"], 2);
    EXPECT_EQ(lines[2], nlohmann::json::parse(R"({"done":"quit","frames":2})"));
    EXPECT_TRUE(IsAppCloseRequested());
    EXPECT_EQ(TestHooksExitCode(), std::nullopt);
}

TEST_F(TestHooksTest, AWaitPastItsLimitEndsWithExitCodeThree) {
    const std::vector<nlohmann::json> lines = Run("wait scene 4 max 2\n5 Z", 6);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3], nlohmann::json::parse(R"({"done":"timeout","frames":3})"));
    EXPECT_TRUE(IsAppCloseRequested());
    EXPECT_EQ(TestHooksExitCode(), 3);
    for (const Seen& seen : g_seen) EXPECT_EQ(seen.button, 0);
}

// A headless run's bound counts every presented frame, those of a wait inside a frame too.
// Where the last one falls decides how the run ends: outside a wait, in a wait that ends by
// itself after its frames, or in a wait a script still has keys for, the frames simply ran
// out; in a wait only the decide key ends and no key will come, the run was held there (exit
// code 3, as a script's timed-out wait), and what held it is named.
TEST_F(TestHooksTest, TheFrameLimitCountsTheFramesOfWaitsToo) {
    struct Case {
        const char* name;
        const char* script;    // empty: no input script
        int framesBeforeWait;  // presented before a wait opens (all of them without a wait)
        bool wait;
        const char* decideKeyFor;  // what the wait waits for the decide key on; null: timed
        const char* done;
        std::optional<int> exitCode;
    };
    const Case cases[] = {
        {"no wait", "", 4, false, nullptr, "frames", std::nullopt},
        {"a message nothing answers", "", 1, true, "a message", "timeout", 3},
        {"a picture nothing answers", "", 1, true, "a picture", "timeout", 3},
        {"a timed wait", "", 1, true, nullptr, "frames", std::nullopt},
        {"a wait the script's keys may answer", "9 -\n1 Z\n", 1, true, "a message", "frames",
         std::nullopt},
        {"a wait after the script's last line", "1 -\n", 1, true, "a message", "timeout", 3},
    };
    constexpr int kLimit = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetAppCloseRequest();
        TestHookSettings settings;
        settings.strFrameClock = "fast";
        settings.strTrace = dir_ / "trace.jsonl";
        if (*c.script) {
            dir_.WriteFile("keys.txt", c.script);
            settings.strInputScript = dir_ / "keys.txt";
        }
        std::string error;
        ASSERT_TRUE(StartTestHooks(settings, &error)) << error;
        SetRunFrameLimit(kLimit);
        const auto present = [] {
            TestHooksOnInputPoll();
            TestHooksOnFramePresented();
        };
        for (int i = 0; i < c.framesBeforeWait; ++i) present();
        if (c.wait) {
            EnterModalLoop(c.decideKeyFor);
            for (int i = c.framesBeforeWait; i < kLimit - 1; ++i) present();
            EXPECT_FALSE(TestHooksFrameLimitReached());
            EXPECT_FALSE(ModalLoopQuitRequested());
            present();
            EXPECT_TRUE(ModalLoopQuitRequested()) << "the open wait is told to end";
            LeaveModalLoop();
        }
        EXPECT_TRUE(TestHooksFrameLimitReached());
        // The frames the ending frame still runs are neither traced nor counted.
        present();
        StopTestHooks();
        const std::vector<std::string> lines = SplitLines(dir_.ReadFile("trace.jsonl"));
        ASSERT_EQ(lines.size(), kLimit + 1u);
        EXPECT_EQ(nlohmann::json::parse(lines.back()),
                  (nlohmann::json{{"done", c.done}, {"frames", kLimit}}));
        EXPECT_EQ(TestHooksRunFrames(), kLimit);
        EXPECT_EQ(TestHooksExitCode(), c.exitCode);
        EXPECT_EQ(TestHooksHeldIn(), c.exitCode ? c.decideKeyFor : "");
        // The run's own loop stops; no close path runs.
        EXPECT_FALSE(IsAppCloseRequested());
    }
}

// A file a hook writes that does not take its bytes ends the run at that frame, failed, with
// the file and the reason; the trace says so in its last line when it is not the file that
// failed. A character device that is always full stands for a full disk.
TEST_F(TestHooksTest, AFileThatDoesNotTakeItsBytesFailsTheRun) {
    const std::string full = quorvex::test::MakeFullDevice(dir_);
    if (full.empty()) GTEST_SKIP() << "no character device can be made here (mknod refused)";
    struct Case {
        const char* name;
        std::string trace;
        std::string pngDir;
        std::string record;
        const char* hook;
        std::string path;
        const char* why;
        int frames;  // presented before the run ended
    };
    dir_.MakeDir("shots/frame_00002.png");
    const Case cases[] = {
        {"a full trace", full, "", "", "QUORVEX_TRACE", full, "No space left on device", 1},
        {"a folder in a picture's place", dir_ / "trace.jsonl", dir_ / "shots", "",
         "QUORVEX_PNG_DIR", dir_ / "shots/frame_00002.png", "Is a directory", 2},
        {"a full recording", dir_ / "trace.jsonl", "", full, "QUORVEX_INPUT_RECORD", full,
         "No space left on device", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetAppCloseRequest();
        TestHookSettings settings;
        settings.strFrameClock = "fast";
        settings.strTrace = c.trace;
        settings.strPngDir = c.pngDir;
        settings.strInputRecord = c.record;
        std::string error;
        ASSERT_TRUE(StartTestHooks(settings, &error)) << error;
        int frames = 0;
        while (!TestHooksRunEnded() && frames < 5) {
            TestHooksOnInputPoll();
            platform::video::PresentPixels(Picture(frames + 1), 640, 480);
            TestHooksOnFramePresented();
            ++frames;
        }
        StopTestHooks();
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(TestHooksExitCode(), 1);
        const std::optional<TestHookOutputFailure> failed = TestHooksOutputFailure();
        ASSERT_TRUE(failed.has_value());
        EXPECT_EQ(failed->hook, c.hook);
        EXPECT_EQ(failed->path, c.path);
        EXPECT_EQ(failed->why, c.why);
        EXPECT_TRUE(IsAppCloseRequested()) << "the run ends at once";
        if (c.trace != full) {
            const std::vector<std::string> lines = SplitLines(dir_.ReadFile("trace.jsonl"));
            ASSERT_EQ(lines.size(), c.frames + 1u);
            EXPECT_EQ(nlohmann::json::parse(lines.back()),
                      (nlohmann::json{{"done", "failed"}, {"frames", c.frames}}));
        }
    }
}

TEST_F(TestHooksTest, UnusableSettingsSayWhich) {
    struct Case {
        TestHookSettings settings;
        std::string error;
    };
    dir_.WriteFile("bad.txt", "10 Left\nfly\n");
    dir_.MakeDir("folder.txt");
    ASSERT_EQ(::mkfifo((dir_ / "pipe.txt").c_str(), 0600), 0);
    const auto script = [&](const char* name) {
        TestHookSettings settings;
        settings.strInputScript = dir_ / name;
        return settings;
    };
    const auto pictures = [&](const char* every, const char* frames, bool folder = true) {
        TestHookSettings settings;
        if (folder) settings.strPngDir = dir_ / "png";
        settings.strPngEvery = every;
        settings.strPngFrames = frames;
        return settings;
    };
    std::vector<Case> cases(4);
    cases[0].settings.strFrameClock = "slow";
    cases[0].error = "QUORVEX_FRAME_CLOCK: \"slow\" is neither fast nor paced";
    cases[1].settings.strInputScript = dir_ / "bad.txt";
    cases[1].error = dir_ / "bad.txt:2: unknown line \"fly\"";
    // A script is named with what stands at its name: only a name that is not there is missing.
    cases[2] = {script("none.txt"), dir_ / "none.txt: cannot be read: no such file"};
    cases[3].settings.strTrace = dir_ / "no/folder/t.jsonl";
    cases[3].error = "QUORVEX_TRACE: " + (dir_ / "no/folder/t.jsonl") +
                     ": cannot be written: No such file or directory";
    cases.push_back(
        {script("folder.txt"), dir_ / "folder.txt: cannot be read: a folder, not a file"});
    cases.push_back({script("pipe.txt"), dir_ / "pipe.txt: cannot be read: a pipe, not a file"});
    cases.push_back({script("/dev/null/keys"), "/dev/null/keys: cannot be read: no such file"});
    TestHookSettings record;
    record.strInputRecord = dir_ / "no/folder/rec.txt";
    cases.push_back({record, "QUORVEX_INPUT_RECORD: " + (dir_ / "no/folder/rec.txt") +
                                 ": cannot be written: No such file or directory"});
    // Two ways of choosing the pictures' frames: one would be dropped without a word.
    cases.push_back({pictures("5", "3"),
                     "QUORVEX_PNG_EVERY and QUORVEX_PNG_FRAMES exclude each other: set one"});
    cases.push_back({pictures("5", "", false), "QUORVEX_PNG_EVERY needs QUORVEX_PNG_DIR"});
    cases.push_back({pictures("", "3", false), "QUORVEX_PNG_FRAMES needs QUORVEX_PNG_DIR"});
    cases.push_back({pictures("0", ""), "QUORVEX_PNG_EVERY: \"0\" is no frame count (1 or more)"});
    cases.push_back({pictures("", "3,x"),
                     "QUORVEX_PNG_FRAMES: \"3,x\" is no list of frames "
                     "(A,B,..., each 1 or more)"});
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(StartTestHooks(c.settings, &error));
        EXPECT_EQ(error, c.error);
        StopTestHooks();
    }
}

TEST_F(TestHooksTest, RecordingWritesTheLiveKeys) {
    dir_.WriteFile("keys.txt", "");
    TestHookSettings settings;
    settings.strInputRecord = dir_ / "rec.txt";
    std::string error;
    ASSERT_TRUE(StartTestHooks(settings, &error)) << error;
    platform::ReleaseAllKeys();
    SceneManager.RunFrame();
    platform::SetVirtualKeyDown(0x27, true);
    SceneManager.RunFrame();
    SceneManager.RunFrame();
    platform::ReleaseAllKeys();
    StopTestHooks();
    // The title's kind holds from the first poll, before its object exists.
    EXPECT_EQ(dir_.ReadFile("rec.txt"), "wait scene 0 state -1\n1 -\n2 Right\n");
    // Without a script the real keys played.
    EXPECT_EQ(g_seen[1].dir, KEY_RIGHT);
}

TEST_F(TestHooksTest, NothingChangesWhenNoHookIsSet) {
    ASSERT_TRUE(StartTestHooks(TestHookSettings{}, nullptr));
    EXPECT_FALSE(TraceOn());
    const uint32_t before = platform::NowMs();
    platform::SleepMs(3);
    EXPECT_GE(platform::MsDiff(platform::NowMs(), before), 3);
}
