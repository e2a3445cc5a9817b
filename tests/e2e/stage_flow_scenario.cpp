#include "stage_flow_scenario.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "data/system/system_sounds.h"
#include "tools/qvgame/record_source.h"

namespace stageflow {

using nlohmann::json;

namespace {

bool HasSound(const json& frame, int id) {
    if (!frame.contains("sounds")) return false;
    for (const json& s : frame["sounds"])
        if (s == id) return true;
    return false;
}

int CountEvents(const json& frame, const char* kind) {
    int n = 0;
    if (frame.contains("events"))
        for (const json& e : frame["events"]) n += e.value("kind", "") == kind;
    return n;
}

}  // namespace

const char kFlowKeys[] =
    "wait scene 4 state 2 max 300\n"
    "15 -\n"  // the message: its key lock runs out
    "1 Z\n"   // decide closes it
    "10 -\n"
    "120 Right\n"  // into the pit
    "wait scene 4 state 1 max 600\n"
    "wait scene 4 state 2 max 300\n"
    "15 -\n"
    "1 Z\n"
    "10 -\n"
    "1 Space\n"  // the pause menu
    "6 -\n"
    "1 X\n"  // cancel resumes
    "10 -\n"
    "150 Left\n"  // to the goal
    "wait scene 4 state 4 max 600\n"
    "60 -\n";

const char kFinishEndScreen[] =
    "1 Z\n"
    "wait scene 4 state 1 max 300\n"
    "10 -\n"
    "quit\n";

void BuildFlowGame(const replaytest::GameCopy& game) {
    std::ifstream in(std::string(QUORVEX_SOURCE_TESTS_DIR) + "/e2e/stage_flow/Flow.stg4_000.json");
    std::stringstream text;
    text << in.rdbuf();
    json source = json::parse(text.str());
    std::string error;
    ASSERT_TRUE(qvgame::ExpandRecordSource(source, error)) << error;
    ASSERT_TRUE(replaytest::BuildRecord(game, source, kFlowStage));

    json system = replaytest::DumpRecord(game, "data/System.dat");
    ASSERT_TRUE(system.contains("record"));
    system["record"]["pauseKey"] = 1;
    ASSERT_TRUE(replaytest::BuildRecord(game, system, "data/System.dat"));
}

FlowSummary Summarise(const std::vector<json>& lines) {
    FlowSummary s;
    const json* previous = nullptr;
    int64_t lastPlayFrames = -1;
    int64_t lastPlayed = -1;
    bool inWait = false;
    bool inPause = false;
    int64_t playFramesAtPause = -1;
    for (const json& frame : lines) {
        if (!frame.contains("scene") || frame["scene"] != 4) {
            previous = nullptr;
            continue;
        }
        const int state = frame["state"];
        if (s.states.empty() || s.states.back() != state) s.states.push_back(state);
        const int64_t playFrames = frame.value("playFrames", int64_t{-1});

        // Waits: a stretch of modal frames.
        const bool modal = frame["modal"] == 1;
        if (modal && !inWait) {
            s.waits.emplace_back();
            s.waits.back().playFramesAtOpen = playFrames;
        }
        if (modal) {
            ++s.waits.back().frames;
        } else if (inWait) {
            // The closing press ends the loop before it presents: its sound comes with the
            // game's frame that follows.
            s.waits.back().closedByDecide = HasSound(frame, SE_MESSAGE_CLOSED);
            s.waits.back().playFramesAfter = playFrames;
        }
        inWait = modal;

        // The pause menu.
        const bool pause = state == PLAY_PAUSE;
        if (pause) {
            ++s.pauseFrames;
            if (!inPause) {
                ++s.pauses;
                s.pauseOpenedWithSound4 =
                    HasSound(frame, SE_MENU) || (previous && HasSound(*previous, SE_MENU));
                playFramesAtPause = lastPlayFrames;
            } else if (playFrames != playFramesAtPause) {
                s.playFramesStillDuringPause = false;
            }
        } else if (inPause) {
            s.pauseClosedWithSound2 = HasSound(frame, SE_CANCEL) && !HasSound(frame, SE_DECIDE);
        }
        inPause = pause;

        s.misses += HasSound(frame, SE_MISS);
        // An attempt starts where the play frames count from the start again.
        if (playFrames > 0 && (lastPlayed < 0 || playFrames < lastPlayed)) ++s.laps;
        if (playFrames > 0) lastPlayed = playFrames;
        if (playFrames >= 0) lastPlayFrames = playFrames;
        if (CountEvents(frame, "stageEnd") > 0) {
            ++s.stageEnds;
            s.scoreAtEnd = frame.value("score", int64_t{-1});
            s.totalAtEnd = frame.value("total", int64_t{-1});
            if (previous) s.totalBeforeEnd = previous->value("total", int64_t{-1});
        }
        s.endScreenFrames += state == PLAY_END;
        previous = &frame;
    }
    return s;
}

bool Follows(const std::vector<int>& states, const std::vector<int>& wanted) {
    size_t at = 0;
    for (int s : states)
        if (at < wanted.size() && s == wanted[at]) ++at;
    return at == wanted.size();
}

}  // namespace stageflow
