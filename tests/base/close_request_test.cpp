// Whether a close ends the program as a failure: a failure told (its box shown) ends it with a
// failure status, unless a close signal came first, whose close the failure is then part of.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/close_request.h"
#include "base/signal_close.h"

namespace {

enum class Step { Failure, ErrorLine, Signal, UserClose };

struct FailureCase {
    const char* name;
    std::vector<Step> steps;
    bool failed;  // AppClosedForError afterwards
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

TEST(CloseRequest, AFailureEndsTheRunFailedUnlessASignalClosedItFirst) {
    const std::vector<FailureCase> cases = {
        {"a failure", {Step::Failure}, true},
        {"an error with its line", {Step::ErrorLine}, true},
        {"a signal, then a failure", {Step::Signal, Step::Failure}, false},
        {"a failure, then a signal", {Step::Failure, Step::Signal}, true},
        {"the user's close", {Step::UserClose}, false},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c));
        ResetAppCloseRequest();
        for (const Step step : c.steps) {
            switch (step) {
                case Step::Failure:
                    RequestAppCloseForFailure();
                    break;
                case Step::ErrorLine:
                    RequestAppCloseForError("err V[3] ( 0 , 4 )");
                    break;
                case Step::Signal:
                    RequestAppCloseOnSignal();
                    break;
                case Step::UserClose:
                    RequestAppClose(CloseReason::User);
                    break;
            }
        }
        EXPECT_TRUE(IsAppCloseRequested());
        EXPECT_EQ(AppClosedForError(), c.failed);
    }
    ResetAppCloseRequest();
}

// A line of the player's own keeps its voice for the box that shows it; the game's own lines
// keep the game's box.
TEST(CloseRequest, TheKeptLineRemembersWhoseWordsItIs) {
    ResetAppCloseRequest();
    RequestAppCloseForError("There is not enough memory", CloseErrorVoice::Player);
    RequestAppCloseForError("err V[3] ( 0 , 4 )");  // not kept: the first line of the run is
    CloseErrorVoice voice = CloseErrorVoice::Game;
    EXPECT_EQ(TakeCloseErrorText(&voice), "There is not enough memory");
    EXPECT_EQ(voice, CloseErrorVoice::Player);
    ResetAppCloseRequest();
}

}  // namespace
