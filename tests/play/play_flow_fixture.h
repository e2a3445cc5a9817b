#pragma once
// A play scene on a small stage with a headless drawing layer, fonts and the window thread's
// requests answered on the test thread (sounds recorded, the name dialog answered), for the
// modal loops, the messages and the rankings. Modal loops read their keys from an input script.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "support/app_folder.h"

class cPlayScene;

class PlayFlowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A play scene with its stage set up.
    cPlayScene& Scene();
    // Starts the frame hooks: the script's keys, the fast clock, a trace and shots in the
    // test folder.
    void StartScript(const std::string& script);
    // Ends the hooks; the trace lines written, as text.
    std::vector<std::string> StopScript();
    // Presented frames in the trace with a modal loop running.
    static int ModalFrames(const std::vector<std::string>& lines);

    std::vector<int> TakeSounds();

    quorvex::test::AppFolder folder_;
    std::vector<int> sounds_;
    std::deque<std::string> nameAnswers_;
    int nameRequests_ = 0;

private:
    std::unique_ptr<cPlayScene> scene_;
    bool hooks_ = false;
};
