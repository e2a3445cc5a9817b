#include "platform/close_signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "support/temp_dir.h"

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

// Under a file-size limit a write past it ends the process with SIGXFSZ, unless the signal is
// ignored: then the write fails with EFBIG, as a full disk fails, and the program goes on to
// say so. Each write runs in a child process, where the limit and the signal are its own.
TEST(CloseSignals, AWritePastTheSizeLimitFailsOnceTheSignalIsIgnored) {
    quorvex::test::TempDir dir;
    for (const bool ignored : {false, true}) {
        SCOPED_TRACE(ignored ? "ignored" : "at its default");
        const std::string path = dir / (ignored ? "ignored.dat" : "default.dat");
        const pid_t child = ::fork();
        if (child == 0) {
            ::signal(SIGXFSZ, SIG_DFL);
            if (ignored) platform::FailWritesPastTheSizeLimit();
            const struct rlimit limit { 16, 16 };
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(10);
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0) ::_exit(11);
            const char bytes[32] = {};
            if (::write(fd, bytes, sizeof bytes) != 16) ::_exit(12);  // up to the limit
            const bool failed = ::write(fd, bytes, sizeof bytes) < 0 && errno == EFBIG;
            ::_exit(failed ? 0 : 13);
        }
        ASSERT_GT(child, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (ignored) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
        }
    }
}
