#include "x_player.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <thread>

#include "support/built_programs.h"

namespace xtest {

using Clock = std::chrono::steady_clock;

PlayerUnderX::PlayerUnderX(const PlayerStart& start) {
    const std::string keys = scratch_ / "keys.txt";
    const std::string answers = scratch_ / "answers.txt";
    const std::string trace = scratch_ / "trace.jsonl";
    if (!start.inputScript.empty()) scratch_.WriteFile("keys.txt", start.inputScript);
    if (!start.dialogScript.empty()) scratch_.WriteFile("answers.txt", start.dialogScript);
    const std::string lock =
        start.instanceLock.empty() ? scratch_ / "instance.lock" : start.instanceLock;
    const std::string binary = quorvex::test::PlayerBinary();
    pid_ = ::fork();
    if (pid_ == 0) {
        ::setpgid(0, 0);
        if (::chdir(start.folder.c_str()) != 0) ::_exit(100);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP}) ::signal(signal, SIG_DFL);
        ::unsetenv("SDL_VIDEODRIVER");
        ::unsetenv("WAYLAND_DISPLAY");
        ::setenv("DISPLAY", start.display.c_str(), 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("QUORVEX_SOUNDFONT", "/nonexistent.sf2", 1);
        ::setenv("QUORVEX_TRACE", trace.c_str(), 1);
        ::setenv("QUORVEX_TRACE_PIX", "0", 1);
        ::setenv("QUORVEX_INSTANCE_LOCK", lock.c_str(), 1);
        if (start.inputScript.empty()) {
            ::unsetenv("QUORVEX_INPUT_SCRIPT");
        } else {
            ::setenv("QUORVEX_INPUT_SCRIPT", keys.c_str(), 1);
        }
        if (start.dialogScript.empty()) {
            ::unsetenv("QUORVEX_DIALOG_SCRIPT");
        } else {
            ::setenv("QUORVEX_DIALOG_SCRIPT", answers.c_str(), 1);
        }
        // The window system's libraries keep what they allocate until the process ends: the
        // leak checker would turn every run's exit code into its own.
        const char* asan = std::getenv("ASAN_OPTIONS");
        ::setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(binary.c_str())};
        for (const std::string& argument : start.arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv(binary.c_str(), argv.data());
        ::_exit(102);
    }
    if (pid_ > 0) ::setpgid(pid_, pid_);  // whichever of the two runs first
}

PlayerUnderX::~PlayerUnderX() {
    if (pid_ <= 0) return;
    ::kill(-pid_, SIGKILL);
    if (!ended_) ::waitpid(pid_, nullptr, 0);
}

std::vector<std::string> PlayerUnderX::TraceLines() const {
    std::vector<std::string> lines;
    std::istringstream in(scratch_.ReadFile("trace.jsonl"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string PlayerUnderX::Transcript() const {
    return scratch_.ReadFile("answers.txt.transcript");
}

bool PlayerUnderX::Ended() {
    if (ended_ || pid_ <= 0) return true;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
    ended_ = true;
    if (WIFEXITED(status)) exitCode_ = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) killedBy_ = WTERMSIG(status);
    return true;
}

bool PlayerUnderX::WaitUntil(const std::function<bool()>& condition, double seconds) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < until) {
        if (condition()) return true;
        if (Ended()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return condition();
}

bool PlayerUnderX::WaitForTraceLineWith(const std::string& text, double seconds) {
    return WaitUntil(
        [&] {
            for (const std::string& line : TraceLines())
                if (line.find(text) != std::string::npos) return true;
            return false;
        },
        seconds);
}

double PlayerUnderX::WaitForEnd(Clock::time_point from, double seconds) {
    const auto until = from + std::chrono::duration<double>(seconds);
    while (!Ended()) {
        if (Clock::now() > until) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return std::chrono::duration<double>(Clock::now() - from).count();
}

bool PlayerUnderX::GroupLeft() const {
    return pid_ > 0 && ::kill(-pid_, 0) == 0;
}

}  // namespace xtest
