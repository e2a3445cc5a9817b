#pragma once
// A small game folder and a headless drawing layer for the front-end scenes, driven frame by
// frame through the scene manager with the pad set by the test. The window thread's requests
// are answered on the test thread: sounds and BGM requests are recorded, dialogs answered
// from queues.
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/scene.h"
#include "frontend/stage_starter.h"
#include "support/app_folder.h"

namespace fronttest {

// A play scene stand-in for the starter: it can play, and records what was started.
class FakeStarter final : public StageStarter {
public:
    bool StartStageFile(const std::string& path, bool) override {
        started.push_back(path);
        return loads;
    }
    bool StartReplayFile(const std::string& path) override {
        started.push_back(path);
        return loads;
    }
    bool CanPlay() override { return canPlay; }

    bool loads = true;
    bool canPlay = true;
    std::vector<std::string> started;
};

class FrontTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // One frame: the pad's raw directions and buttons, then the current scene's Tick.
    void Frame(int dir = 0, int buttons = 0);
    // A press of one frame followed by a frame with nothing pressed.
    void Tap(int dir, int buttons = 0);
    void TapButton(int buttons) { Tap(0, buttons); }
    // Frames with nothing pressed until scene `kind` runs state `state`; false after `max`.
    bool RunUntil(int kind, int state, int max = 200);
    // Starts the program's frames at scene `kind` (previous kind `previous`).
    void StartAt(int kind, int previous = 0);
    cScene* Current() const;
    template <class T>
    T* CurrentAs() const {
        return dynamic_cast<T*>(Current());
    }

    // Sounds played since the last call.
    std::vector<int> TakeSounds();
    // Writes `n` used story slots (Story01 .. StoryNN).
    void WriteSlots(int n);

    quorvex::test::AppFolder folder_;
    FakeStarter starter_;
    std::vector<int> sounds_;
    std::vector<int> bgm_;
    std::deque<std::optional<std::string>> fileAnswers_;
    std::deque<std::string> nameAnswers_;
};

}  // namespace fronttest
