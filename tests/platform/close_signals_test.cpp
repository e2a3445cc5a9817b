#include "platform/close_signals.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>

namespace {

std::atomic<int> g_calls{0};
void Count() {
    g_calls.fetch_add(1);
}

using Handler = void (*)(int);
Handler HandlerOf(int signal) {
    struct sigaction action {};
    sigaction(signal, nullptr, &action);
    return action.sa_handler;
}

void Earlier(int) {}

}  // namespace

// One handler takes the three signals that ask the program to end; one the program was started
// with ignored (as nohup starts it) stays ignored, and every signal gets back what it had.
TEST(CloseSignals, TakesTheThreeAndLeavesAnIgnoredOneIgnored) {
    struct Case {
        const char* name;
        Handler before;  // SIGHUP's disposition at the start
        bool hangUpTaken;
    };
    for (const Case& c :
         {Case{"hang-up at its default", SIG_DFL, true}, Case{"hang-up ignored", SIG_IGN, false},
          Case{"hang-up with a handler", &Earlier, true}}) {
        SCOPED_TRACE(c.name);
        const Handler interrupt = ::signal(SIGINT, &Earlier);
        const Handler hangUp = ::signal(SIGHUP, c.before);
        g_calls = 0;
        platform::InstallCloseSignals(&Count);
        ASSERT_EQ(::raise(SIGINT), 0);
        ASSERT_EQ(::raise(SIGTERM), 0);
        EXPECT_EQ(g_calls.load(), 2);
        ASSERT_EQ(::raise(SIGHUP), 0);
        EXPECT_EQ(g_calls.load(), c.hangUpTaken ? 3 : 2);
        platform::RestoreCloseSignals();
        EXPECT_EQ(HandlerOf(SIGINT), &Earlier);
        EXPECT_EQ(HandlerOf(SIGTERM), SIG_DFL);
        EXPECT_EQ(HandlerOf(SIGHUP), c.before);
        ::signal(SIGINT, interrupt);
        ::signal(SIGHUP, hangUp);
    }
}
