#pragma once
// The player started in a game folder on a test's X display, in a process group of its own so
// that whatever it started is found afterwards, with its frame trace in a file the test reads
// while it runs.
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace xtest {

struct PlayerStart {
    std::string display;                 // ":N"
    std::string folder;                  // the game folder it runs in
    std::vector<std::string> arguments;  // the command line
    std::string inputScript;             // lines of QUORVEX_INPUT_SCRIPT; empty: none
    std::string dialogScript;            // lines of QUORVEX_DIALOG_SCRIPT; empty: none
    std::string instanceLock;            // the one-copy lock; empty: one of the run's own
};

class PlayerUnderX {
public:
    explicit PlayerUnderX(const PlayerStart& start);
    // A player still running is killed with its whole group.
    ~PlayerUnderX();
    PlayerUnderX(const PlayerUnderX&) = delete;
    PlayerUnderX& operator=(const PlayerUnderX&) = delete;

    pid_t Pid() const { return pid_; }
    // The lines of its frame trace so far.
    std::vector<std::string> TraceLines() const;
    // The questions its dialog script was asked so far, with their answers.
    std::string Transcript() const;
    // Waits up to `seconds` for `condition`, false when the player ended or time ran out first.
    bool WaitUntil(const std::function<bool()>& condition, double seconds);
    // Waits as WaitUntil for a line of its frame trace that holds `text`.
    bool WaitForTraceLineWith(const std::string& text, double seconds);
    // Waits up to `seconds` for the end; the seconds from `from` to the end, -1 when it did not
    // end in time.
    double WaitForEnd(std::chrono::steady_clock::time_point from, double seconds);
    bool Ended();
    int ExitCode() const { return exitCode_; }  // -1 until it exited
    int KilledBy() const { return killedBy_; }  // the signal that ended it, 0 for none
    // Whether a process of its group is still there (after its end: one it left behind).
    bool GroupLeft() const;

private:
    quorvex::test::TempDir scratch_{false};
    pid_t pid_ = -1;
    bool ended_ = false;
    int exitCode_ = -1;
    int killedBy_ = 0;
};

}  // namespace xtest
