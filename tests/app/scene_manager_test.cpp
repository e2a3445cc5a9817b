#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "app/colour_cycle.h"
#include "app/frame_backend.h"
#include "app/input.h"
#include "app/requests.h"
#include "app/scene_kinds.h"
#include "app/scene_manager.h"
#include "base/close_request.h"
#include "platform/input_devices.h"
#include "support/scoped_override.h"

namespace {

std::vector<std::string> g_log;

PALETTEENTRY Entry(int i) {
    return PALETTEENTRY{static_cast<uint8_t>(i), 0, 0, 0};
}

// A backend that records what the frame asked of it.
class RecordingBackend : public FrameBackend {
public:
    bool IsDirect3D() override { return direct3D; }
    int ColorBits() override { return bits; }
    bool LimitFrameRate(int) override {
        g_log.push_back("limit");
        return true;
    }
    void Sleep1() override {}
    void StampFrameStart() override { g_log.push_back("stamp"); }
    uint32_t CountFps() override { return 60; }
    uint32_t GetFrameTime() override { return frameTime; }
    bool RestoreLostSurfaces() override {
        g_log.push_back("restore");
        return restoreOk;
    }
    void DrawFpsText(int mode, const std::string& text) override {
        g_log.push_back("fps" + std::to_string(mode) + ":" + text);
    }
    void Present(int fps, bool fast) override {
        g_log.push_back("present" + std::to_string(fps) + (fast ? "fast" : ""));
    }
    PALETTEENTRY* PaletteTable() override { return palette; }
    PALETTEENTRY* BasePaletteTable() override { return base; }
    void RotatePalette(PALETTEENTRY* out, int first, int last, int count, int direction,
                       const PALETTEENTRY* in) override {
        g_log.push_back("rotate" + std::to_string(first) + "-" + std::to_string(last) + "by" +
                        std::to_string(count) + "dir" + std::to_string(direction));
        if (out != in) return;
        std::vector<PALETTEENTRY> range(out + first, out + last + 1);
        const int n = last - first + 1;
        for (int i = 0; i < n; ++i) out[first + i] = range[(i + count) % n];
    }
    void SetDisplayPalette(int first, int count) override {
        g_log.push_back("display" + std::to_string(first) + "+" + std::to_string(count));
    }
    bool LoadBlendTable(const std::string& path) override {
        g_log.push_back("blend:" + path);
        return blendOk;
    }
    bool LoadPaletteFromFile() override {
        for (int i = 0; i < 256; ++i) palette[i] = Entry(i);
        return true;
    }
    void ClearFrame() override { g_log.push_back("clear"); }

    bool direct3D = false;
    int bits = 32;
    uint32_t frameTime = 5;
    bool restoreOk = true;
    bool blendOk = true;
    PALETTEENTRY palette[256] = {};
    PALETTEENTRY base[256] = {};
};

// A scene of a kind: fades in over two ticks, runs, and fades out to `next` when told.
class TestScene : public cScene {
public:
    explicit TestScene(int kind) : kind_(kind) { g_log.push_back("new" + std::to_string(kind_)); }
    ~TestScene() override { g_log.push_back("delete" + std::to_string(kind_)); }
    void Init() override {
        g_log.push_back("init" + std::to_string(kind_));
        if (throwInInit) throw "broken scene";
    }
    int Tick() override {
        if (!BeginTick()) return 0;
        g_log.push_back("tick" + std::to_string(kind_) + "s" + std::to_string(m_nState) + "b" +
                        std::to_string(InputDevices[0].m_nButton));
        switch (m_nState) {
            case 0:
                return FadeIn();
            case 1:
                if (leaveTo >= 0) {
                    SceneManager.m_nNextKind = leaveTo;
                    m_nState = 2;
                }
                return 0;
            default:
                return FadeOut();
        }
    }
    int FadeIn() override {
        if (++m_nStep >= 2) m_nState = 1;
        return 0;
    }
    int FadeOut() override {
        SceneManager.m_nPrevKind = kind_;
        SceneManager.m_nKind = SceneManager.m_nNextKind;
        return 0;
    }
    static inline int leaveTo = -1;
    static inline bool throwInInit = false;

private:
    int kind_;
};

template <int Kind>
cScene* CreateTest() {
    return new TestScene(Kind);
}

cScene* CreateOutOfMemory() {
    throw std::bad_alloc();
}

class SceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        seams_.Add(SetFrameBackend, &backend);
        SetRequestServerThread();
        seams_.Add(SetAppRequestHandler, [](const AppRequest& r) {
            g_log.push_back("bgm" + std::to_string(r.wParam));
            return AppAnswer{};
        });
        seams_.Add(SetSceneCreator, 0, CreateTest<0>);
        seams_.Add(SetSceneCreator, 1, CreateTest<1>);
        seams_.Add(SetSceneCreator, 2, CreateTest<2>);
        seams_.Add(SetSceneCreator, 3, CreateTest<3>);
        seams_.Add(SetSceneCreator, 4, CreateTest<4>);
        seams_.Add(SetSceneCreator, 5, CreateTest<5>);
        TestScene::leaveTo = -1;
        TestScene::throwInInit = false;
        ResetAppCloseRequest();
        SceneManager.m_nKind = SCENE_TITLE;
        SceneManager.m_bKeepScenes = 0;
        SceneManager.m_nShowFps = 0;
        SceneManager.m_nLastBgm = 0;
        SceneManager.m_bLastBgmLoop = 0;
        SceneManager.m_nFrameTimeIndex = 0;
        SceneManager.m_nFrameTimeAverage = 0;
        platform::ReleaseAllKeys();
    }
    void TearDown() override {
        SceneManager.DeleteScenes();
        seams_.Restore();
        ResetAppCloseRequest();
        platform::ReleaseAllKeys();
    }
    RecordingBackend backend;
    quorvex::test::ScopedOverrides seams_;
};

TEST_F(SceneManagerTest, SwitchDeletesOtherKindsInOrderAndCreatesTheRequested) {
    for (int kind = 0; kind < 6; ++kind) {
        SceneManager.m_bKeepScenes = 1;
        SceneManager.SwitchScene(kind);
    }
    SceneManager.m_bKeepScenes = 0;
    g_log.clear();
    SceneManager.SwitchScene(2);
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"delete0", "delete1", "delete3", "delete4", "delete5"}));
    EXPECT_NE(SceneManager.Scene(2), nullptr);
    EXPECT_FALSE(SceneManager.PlaySceneExists());
    EXPECT_EQ(pPlayScene, nullptr);

    g_log.clear();
    SceneManager.SwitchScene(2);  // already there: nothing happens
    EXPECT_TRUE(g_log.empty());

    SceneManager.m_bKeepScenes = 1;
    SceneManager.SwitchScene(4);
    EXPECT_EQ(g_log, (std::vector<std::string>{"new4"}));
    EXPECT_NE(SceneManager.Scene(2), nullptr);
    EXPECT_TRUE(SceneManager.PlaySceneExists());

    SceneManager.m_bKeepScenes = 0;
    g_log.clear();
    SceneManager.SwitchScene(9);  // no such kind: everything goes, nothing comes
    EXPECT_EQ(g_log, (std::vector<std::string>{"delete2", "delete4"}));
    for (int kind = 0; kind < 6; ++kind) EXPECT_EQ(SceneManager.Scene(kind), nullptr);
}

TEST_F(SceneManagerTest, PlaySceneHooksHearOfThePlaySlotAndPaceAFastStage) {
    struct Hooks : PlaySceneHooks {
        std::vector<cScene*> seen;
        void OnPlaySceneChanged(cScene* scene) override { seen.push_back(scene); }
        int PlaySceneStageFps() override { return 120; }
    } hooks;
    {
        quorvex::test::ScopedOverride installed(SetPlaySceneHooks, &hooks);
        SceneManager.m_nKind = SCENE_PLAY;
        ASSERT_TRUE(SceneManager.RunFrame());
        ASSERT_EQ(hooks.seen.size(), 1u);
        EXPECT_EQ(hooks.seen[0], SceneManager.Scene(4));
        EXPECT_EQ(g_log.back(), "present60fast");  // a stage above 60 frames a second
        SceneManager.DeleteScenes();
        EXPECT_EQ(hooks.seen.back(), nullptr);
    }
    // The default answers as if there were no play scene.
    EXPECT_EQ(SetPlaySceneHooks(nullptr), nullptr);
    EXPECT_EQ(PlaySceneStageFps(), 60);
    SceneManager.SwitchScene(4);
    EXPECT_EQ(pPlayScene, nullptr);
}

TEST_F(SceneManagerTest, FrameRunsItsStepsInOrder) {
    platform::SetVirtualKeyDown('Z', true);
    SceneManager.m_nShowFps = 1;
    SceneManager.m_nFps = 60;
    ASSERT_TRUE(SceneManager.RunFrame());
    // Pacing, stamp, surface check, the poll before the scene (it sees button 1), the new
    // scene's Init on its first tick, the frame-rate text, the present.
    EXPECT_EQ(g_log, (std::vector<std::string>{"limit", "stamp", "restore", "new0", "init0",
                                               "tick0s0b1", "fps1:FPS60( 0)", "present60"}));

    backend.direct3D = true;  // Direct3D paces in its present and loses no surfaces
    SceneManager.m_nShowFps = 2;
    g_log.clear();
    ASSERT_TRUE(SceneManager.RunFrame());
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"stamp", "tick0s0b1", "fps2:FPS60( 0)", "present60"}));

    // A kind the program has no scene for yet: the frame clears the screen in the scene's place.
    SetSceneCreator(0, nullptr);
    SceneManager.DeleteScenes();
    g_log.clear();
    ASSERT_TRUE(SceneManager.RunFrame());
    EXPECT_EQ(g_log, (std::vector<std::string>{"stamp", "clear", "fps2:FPS60( 0)", "present60"}));

    backend.direct3D = false;
    backend.restoreOk = false;
    g_log.clear();
    EXPECT_FALSE(SceneManager.RunFrame());
    EXPECT_EQ(g_log.back(), "restore");
}

TEST_F(SceneManagerTest, FrameTimeAverageAppearsAfterSixteenFrames) {
    SceneManager.m_nShowFps = 1;
    backend.frameTime = 7;
    std::vector<std::string> texts;
    for (int frame = 0; frame < 17; ++frame) {
        g_log.clear();
        SceneManager.RunFrame();
        for (const std::string& line : g_log)
            if (line.rfind("fps", 0) == 0) texts.push_back(line);
    }
    EXPECT_EQ(texts[14], "fps1:FPS60( 0)");
    EXPECT_EQ(texts[15], "fps1:FPS60( 7)");
    EXPECT_EQ(texts[16], "fps1:FPS60( 7)");
}

TEST_F(SceneManagerTest, SceneChangeTakesOneFrameForTheFadeOutThenTicksTheNewScene) {
    for (int frame = 0; frame < 3; ++frame) SceneManager.RunFrame();  // title faded in
    TestScene::leaveTo = SCENE_OPTION;
    g_log.clear();
    SceneManager.RunFrame();  // decides to leave
    SceneManager.RunFrame();  // last fade-out step: makes the option current
    EXPECT_EQ(SceneManager.m_nKind.load(), SCENE_OPTION);
    EXPECT_EQ(SceneManager.m_nPrevKind, SCENE_TITLE);
    EXPECT_NE(SceneManager.Scene(SCENE_TITLE), nullptr);
    g_log.clear();
    SceneManager.RunFrame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"limit", "stamp", "restore", "delete0", "new5",
                                               "init5", "tick5s0b0", "present60"}));

    // Back to the title: a fresh object that runs its Init again.
    SceneManager.m_nKind = SCENE_TITLE;
    TestScene::leaveTo = -1;
    g_log.clear();
    SceneManager.RunFrame();
    EXPECT_EQ(g_log[3], "delete5");
    EXPECT_EQ(g_log[5], "init0");
}

TEST_F(SceneManagerTest, FailuresOfScenesCloseTheProgram) {
    TestScene::throwInInit = true;
    SceneManager.RunFrame();
    SceneManager.RunFrame();
    EXPECT_TRUE(IsAppCloseRequested());
    EXPECT_EQ(AppCloseReason(), CloseReason::InternalError);
    ASSERT_NE(SceneManager.Scene(0), nullptr);
    EXPECT_EQ(SceneManager.Scene(0)->m_nState, 0);
    for (const std::string& line : g_log)
        EXPECT_EQ(line.rfind("tick", 0), std::string::npos) << line;

    // A scene that cannot be allocated: no object, no tick, close requested.
    ResetAppCloseRequest();
    SetSceneCreator(1, CreateOutOfMemory);
    SceneManager.m_nKind = SCENE_WORLDMAP;
    SceneManager.RunFrame();
    EXPECT_EQ(SceneManager.Scene(1), nullptr);
    EXPECT_TRUE(IsAppCloseRequested());
}

TEST_F(SceneManagerTest, SceneBgmRequestsSkipTheSameLoopingBgm) {
    struct Step {
        int bgm, loop, slot;
        bool sent;
    };
    const Step steps[] = {
        {3, 1, 0, true}, {3, 1, 1, false},  // same looping BGM keeps playing
        {3, 0, 2, true}, {3, 0, 2, true},   // not looping: always asked for
        {3, 1, 3, true}, {0, 1, 0, true},   // BGM 0 stops: always sent
        {0, 1, 0, true}, {5, 1, 1, true},
    };
    for (const Step& s : steps) {
        g_log.clear();
        SceneManager.RequestSceneBgm(s.bgm, static_cast<uint8_t>(s.loop), s.slot);
        EXPECT_EQ(!g_log.empty(), s.sent) << s.bgm << "/" << s.loop;
        if (s.sent) {
            EXPECT_EQ(g_log[0], "bgm" + std::to_string(s.slot));
        }
    }
    SceneManager.m_nLastBgm = 0;  // stage set-up forgets the last request
    g_log.clear();
    SceneManager.RequestSceneBgm(5, 1, 1);
    EXPECT_EQ(g_log.size(), 1u);
}

TEST(ColourCycle, PingPongRunsBetweenTheBounds) {
    int32_t value = 0, falling = 0;
    std::vector<int> values;
    std::vector<int> turns;
    for (int call = 0; call < 34; ++call) {
        if (PingPongStep(&value, &falling, 16, 0, 255)) turns.push_back(call);
        values.push_back(value);
    }
    EXPECT_EQ(values[14], 240);
    EXPECT_EQ(values[15], 240);  // stays once at the top
    EXPECT_EQ(values[16], 224);
    EXPECT_EQ(values[29], 16);
    EXPECT_EQ(values[30], 16);  // and once at the bottom: that call turns
    EXPECT_EQ(values[31], 32);
    EXPECT_EQ(turns, (std::vector<int>{30}));
}

class ColourCycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        seams_.Add(SetFrameBackend, &backend);
        ResetColourCycle();
        ColourCycle = ColourCycleSettings{};
    }
    void TearDown() override {
        seams_.Restore();
        ResetColourCycle();
        ColourCycle = ColourCycleSettings{};
    }
    RecordingBackend backend;
    quorvex::test::ScopedOverrides seams_;
};

TEST_F(ColourCycleTest, Direct3DChannelsAndFourColours) {
    backend.direct3D = true;
    CyclePaletteColors();
    CyclePaletteColors();  // second call shows the value stepped by the first
    EXPECT_EQ(CycleColorTable[1].dwColor, 0xFF101010u);
    EXPECT_EQ(CycleColorTable[1].nColorOp, 7);
    EXPECT_EQ(CycleColorTable[2].nColorOp, 10);
    EXPECT_EQ(CycleColorTable[7].dwColor, 0xFF100004u);
    EXPECT_EQ(CycleColorTable[8].dwColor, 0xFF040010u);
    EXPECT_EQ(CycleColorTable[9].dwColor, 0xFF100000u);

    std::vector<uint32_t> phases;
    uint32_t lastMask = 0;
    for (int call = 0; call < 4 * 31; ++call) {
        CyclePaletteColors();
        const uint32_t c = CycleColorTable[9].dwColor;
        const uint32_t mask =
            ((c >> 16 & 0xFF) ? 4 : 0) | ((c >> 8 & 0xFF) ? 2 : 0) | ((c & 0xFF) ? 1 : 0);
        if (mask && mask != lastMask) phases.push_back(mask);
        if (mask) lastMask = mask;
    }
    EXPECT_EQ(phases, (std::vector<uint32_t>{4, 2, 1, 6, 4}));  // red, green, blue, yellow, red
}

TEST_F(ColourCycleTest, EightBitPaletteTurnsEverySixthCall) {
    backend.bits = 8;
    CyclePaletteColors();
    EXPECT_TRUE(g_log.empty());  // switched off by the project
    ColourCycle.bPaletteCycle = 1;
    for (int i = 0; i < 256; ++i) backend.base[i] = Entry(i);
    for (int call = 0; call < 5; ++call) CyclePaletteColors();
    EXPECT_TRUE(g_log.empty());
    CyclePaletteColors();
    ASSERT_EQ(g_log.size(), 9u);
    EXPECT_EQ(g_log[0], "rotate208-211by1dir1");
    EXPECT_EQ(g_log[7], "rotate236-239by1dir1");
    EXPECT_EQ(g_log[8], "display208+32");
    EXPECT_EQ(backend.base[208].peRed, 209);
}

TEST_F(ColourCycleTest, ColourSetPalettes) {
    EXPECT_TRUE(LoadHbtPalette(3));  // 32 bits: nothing to do
    EXPECT_TRUE(g_log.empty());
    backend.bits = 8;
    struct Case {
        int set;
        std::string file;
        std::string rotation;
    };
    const Case cases[] = {{7, "blend:bmp\\hbt\\hbt07.dat", "rotate16-207by112dir1"},
                          {3, "blend:bmp\\hbt\\hbt03.dat", "rotate16-207by48dir1"},
                          {-4, "blend:bmp\\hbt\\hbt00.dat", "rotate16-207by0dir1"},
                          {99, "blend:bmp\\hbt\\hbt00.dat", "rotate16-207by0dir1"}};
    for (const Case& c : cases) {
        g_log.clear();
        EXPECT_TRUE(LoadHbtPalette(c.set));
        EXPECT_EQ(g_log, (std::vector<std::string>{c.file, c.rotation, "display0+255"}));
    }
    g_log.clear();
    EXPECT_TRUE(LoadHbtPalette(12));  // every row becomes row 1
    EXPECT_EQ(g_log, (std::vector<std::string>{"blend:bmp\\hbt\\hbt12.dat", "display0+255"}));
    for (int row = 0; row < 12; ++row) EXPECT_EQ(backend.base[16 + 16 * row + 5].peRed, 21);
    EXPECT_EQ(backend.base[208].peRed, 208);

    backend.blendOk = false;
    EXPECT_FALSE(LoadHbtPalette(1));
}

}  // namespace
