// Work a tool was asked for and did not do is never reported as done: every tool run as the
// process a user starts, against files that refuse its bytes (a full device, a folder in a
// file's place, a folder the user cannot enter, a standard output that cannot be opened by a
// name), frames the run never reaches, the waits a run can end in and a stage that runs out of
// memory. Each ends with the status of a failure and a line naming the file and why, never
// with 0 and never by an abort.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "replay_tools.h"
#include "support/built_programs.h"
#include "support/full_disk.h"
#include "support/sanitized_build.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using quorvex::test::MakeFullDevice;
using quorvex::test::SplitLines;
using quorvex::test::TempDir;
using replaytest::GameCopy;

constexpr const char* kMeadow = "data/stg4/Meadow.stg4_000";
constexpr const char* kPalette = "data/CommonPalette.cplt4";
constexpr uid_t kNobody = 65534;
constexpr int kClosed = -2;

// How a tool is started: where its standard output goes, as whom, within what memory.
struct Launch {
    std::string stdoutFile;  // opened for writing (a device too); empty: a file of the streams
    int stdoutFd = -1;       // or this descriptor (kClosed: none at all)
    int readBack = -1;       // a descriptor read to its end for the output (the other end of
                             // stdoutFd, which this process closes once the tool has it)
    bool stdoutReadOnly = false;
    bool asNobody = false;
    uint64_t addressSpace = 0;
    std::vector<std::pair<std::string, std::string>> env;
};

struct Ended {
    int exitCode = -1;  // -1: ended by a signal
    int signal = 0;
    std::string out;
    std::string err;
};

const std::vector<std::pair<std::string, std::string>> kHeadless = {
    {"SDL_VIDEODRIVER", "dummy"},
    {"SDL_AUDIODRIVER", "dummy"},
    {"QUORVEX_SOUNDFONT", "/nonexistent.sf2"}};

// Runs `binary` in `folder`; standard error (and standard output, unless the launch says
// otherwise) into files of `streams`, read back afterwards.
Ended RunProgram(const fs::path& folder, const std::string& binary,
                 const std::vector<std::string>& args, const TempDir& streams,
                 const Launch& launch = {}) {
    const std::string outPath = streams / "out.txt", errPath = streams / "err.txt";
    fs::remove(outPath);
    fs::remove(errPath);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(folder.c_str()) != 0) ::_exit(100);
        // The streams are opened before any change of user, as a shell's redirections are.
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (err < 0 || ::dup2(err, STDERR_FILENO) < 0) ::_exit(101);
        int out = launch.stdoutFd;
        if (out == -1) {
            const std::string path = launch.stdoutFile.empty() ? outPath : launch.stdoutFile;
            out = launch.stdoutReadOnly ? ::open("/dev/null", O_RDONLY)
                                        : ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            if (out < 0) ::_exit(101);
        }
        if (out == kClosed) {
            ::close(STDOUT_FILENO);
        } else if (::dup2(out, STDOUT_FILENO) < 0) {
            ::_exit(101);
        }
        for (const auto& [key, value] : kHeadless) ::setenv(key.c_str(), value.c_str(), 1);
        ::unsetenv("QUORVEX_DIALOG_SCRIPT");
        for (const auto& [key, value] : launch.env) ::setenv(key.c_str(), value.c_str(), 1);
        quorvex::test::KeepInstanceLockIn(streams.Path());
        if (launch.addressSpace != 0) {
            const rlimit limit{launch.addressSpace, launch.addressSpace};
            if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(103);
        }
        if (launch.asNobody &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(104);
        std::vector<std::string> all = {binary};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(binary.c_str(), argv.data());
        ::_exit(102);
    }
    Ended ended;
    // A socket given as standard output is read to its end first: the tool may fill it.
    if (launch.readBack >= 0) {
        ::close(launch.stdoutFd);
        char buffer[4096];
        for (ssize_t n; (n = ::read(launch.readBack, buffer, sizeof buffer)) > 0;)
            ended.out.append(buffer, static_cast<size_t>(n));
    }
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid) {
        if (WIFEXITED(status)) ended.exitCode = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) ended.signal = WTERMSIG(status);
    }
    if (launch.stdoutFd == -1 && launch.stdoutFile.empty() && !launch.stdoutReadOnly)
        ended.out = streams.ReadFile("out.txt");
    ended.err = streams.ReadFile("err.txt");
    return ended;
}

Ended RunTool(const fs::path& folder, const char* tool, const std::vector<std::string>& args,
              const TempDir& streams, const Launch& launch = {}) {
    return RunProgram(folder, quorvex::test::ToolBinary(tool), args, streams, launch);
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::vector<json> Lines(const std::string& text) {
    std::vector<json> lines;
    for (const std::string& line : SplitLines(text)) lines.push_back(json::parse(line));
    return lines;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

struct FullCase {
    const char* name;
    const char* tool;  // "quorvex": the player
    std::vector<std::string> args;
    bool stdoutToDevice;
    std::vector<std::pair<std::string, std::string>> env;
    std::string says;  // FULL stands for the device's path
    std::function<void(const GameCopy&)> prepare = {};
};

// A box at the stage's start: a Coin's loop past the bound of one item, cut when the palette is
// read, is said in a box (the dialog script answers it and writes its transcript).
void MakeStartBox(const GameCopy& game) {
    json palette = replaytest::DumpRecord(game, kPalette);
    ASSERT_TRUE(palette.contains("record"));
    json& commands = palette["record"]["items"][1]["commands"];
    ASSERT_FALSE(commands.empty());
    // Two nested loops of 65,535 over the Coin's command: 65,535 x 65,535 commands, past what
    // one definition may expand to, so the palette is cut when read, with a box.
    json loop = commands[0];
    loop["cmdSet"] = 1;
    loop["kind"] = 24;  // "ループ" of an item
    loop["params"] = {65535, 1};
    loop["flows"] = json::array();
    commands.insert(commands.begin(), loop);
    loop["params"] = {65535, 2};
    commands.insert(commands.begin(), loop);
    ASSERT_TRUE(replaytest::BuildRecord(game, palette, kPalette));
}

TEST(ToolWriteFailures, AFullDeviceFailsEveryWriteOfEveryTool) {
    TempDir devices(false);
    const std::string full = MakeFullDevice(devices);
    if (full.empty()) GTEST_SKIP() << "no character device can be made here (mknod refused)";
    // The dialog script's transcript is its name and ".transcript".
    devices.WriteFile("answers.txt", "ok\n");
    ASSERT_FALSE(MakeFullDevice(devices, "answers.txt.transcript").empty());
    const std::string noSpace = ": cannot be written: No space left on device";
    const std::vector<FullCase> cases = {
        {"qvplay's trace",
         "qvplay",
         {"--frames", "5", "--no-pix", "--trace", "FULL", kMeadow},
         false,
         {},
         "qvplay: --trace FULL" + noSpace},
        {"qvplay's default trace on a full standard output",
         "qvplay",
         {"--frames", "5", "--no-pix", kMeadow},
         true,
         {},
         "qvplay: the trace on standard output" + noSpace},
        {"qvplay's dump",
         "qvplay",
         {"--frames", "5", "--no-pix", "--trace", "t.jsonl", "--dump", "3,FULL", kMeadow},
         false,
         {},
         "qvplay: --dump FULL" + noSpace},
        {"qvplay's input recording",
         "qvplay",
         {"--frames", "5", "--no-pix", "--trace", "t.jsonl", kMeadow},
         false,
         {{"QUORVEX_INPUT_RECORD", "FULL"}},
         "qvplay: QUORVEX_INPUT_RECORD: FULL" + noSpace},
        {"qvplay's dialog transcript",
         "qvplay",
         {"--frames", "20", "--no-pix", "--trace", "t.jsonl", kMeadow},
         false,
         {{"QUORVEX_DIALOG_SCRIPT", devices / "answers.txt"}},
         "qvplay: QUORVEX_DIALOG_SCRIPT: " + (devices / "answers.txt.transcript") + noSpace,
         &MakeStartBox},
        {"the player's trace",
         "quorvex",
         {kMeadow},
         false,
         {{"QUORVEX_TRACE", "FULL"}, {"QUORVEX_FRAME_CLOCK", "fast"}},
         "quorvex: QUORVEX_TRACE FULL" + noSpace},
        {"qvplay's usage", "qvplay", {"--help"}, true, {}, "qvplay: standard output" + noSpace},
        {"qvdata's dump",
         "qvdata",
         {"dump", "data/System.dat"},
         true,
         {},
         "qvdata: standard output" + noSpace},
        {"qvdata's kinds", "qvdata", {"kinds"}, true, {}, "qvdata: standard output" + noSpace},
        // A file built onto a device is written there: a file renamed over it would take the
        // device's place and the build would say done.
        {"qvdata's build onto a device",
         "qvdata",
         {"build", "system.json", "FULL", "--kind", "system"},
         false,
         {},
         "qvdata: FULL: write failed (No space left on device)",
         [](const GameCopy& game) {
             game.Dir().WriteFile("system.json",
                                  replaytest::DumpRecord(game, "data/System.dat").dump());
         }},
        {"qvcode's outcome", "qvcode", {"C1 = 1"}, true, {}, "qvcode: standard output" + noSpace},
        {"qvgame's usage", "qvgame", {"--help"}, true, {}, "qvgame: standard output" + noSpace},
        {"dialogdemo's usage",
         "dialogdemo",
         {"--help"},
         true,
         {},
         "dialogdemo: standard output" + noSpace},
        {"gfxdemo's usage", "gfxdemo", {"--help"}, true, {}, "gfxdemo: standard output" + noSpace},
        // The picture is encoded by the window system and written by the program's own write,
        // with the system's reason (never SDL's "Error seeking in datastream").
        {"gfxdemo's picture", "gfxdemo", {"DD8", "FULL"}, false, {}, "gfxdemo: FULL" + noSpace},
    };
    TempDir streams(false);
    for (const FullCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameCopy game;
        if (c.prepare) c.prepare(game);
        Launch launch;
        if (c.stdoutToDevice) launch.stdoutFile = full;
        for (const auto& [key, value] : c.env)
            launch.env.emplace_back(key, Replace(value, "FULL", full));
        std::vector<std::string> args;
        for (const std::string& arg : c.args) args.push_back(Replace(arg, "FULL", full));
        const std::string binary = std::string(c.tool) == "quorvex"
                                       ? quorvex::test::PlayerBinary()
                                       : quorvex::test::ToolBinary(c.tool);
        const Ended run = RunProgram(game.Dir().Path(), binary, args, streams, launch);
        EXPECT_EQ(run.exitCode, 1) << "signal " << run.signal << "\n" << run.err;
        EXPECT_TRUE(Contains(run.err, Replace(c.says, "FULL", full))) << run.err;
        struct stat st {};
        EXPECT_TRUE(::stat(full.c_str(), &st) == 0 && S_ISCHR(st.st_mode)) << "the device is gone";
    }
}

// A folder where a frame's picture goes: the frames before it are written, the run ends at it
// with the file and why, and the trace's last line says the run failed there.
TEST(ToolWriteFailures, AFolderInAFramesPlaceEndsTheRunThere) {
    GameCopy game;
    game.Dir().MakeDir("frames/frame_00002.png");
    TempDir streams(false);
    const Ended run = RunTool(
        game.Dir().Path(), "qvplay",
        {"--frames", "3", "--no-pix", "--png", "frames", "--trace", "t.jsonl", kMeadow}, streams);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_TRUE(Contains(run.err,
                         "qvplay: --png frames: frames/frame_00002.png: cannot be "
                         "written: Is a directory"))
        << run.err;
    EXPECT_TRUE(game.Dir().Exists("frames/frame_00001.png"));
    EXPECT_FALSE(game.Dir().Exists("frames/frame_00003.png"));
    const std::vector<json> lines = Lines(game.Dir().ReadFile("t.jsonl"));
    ASSERT_EQ(lines.size(), 4u);  // the header, frames 1 and 2, the last line
    EXPECT_EQ(lines.back(), (json{{"done", "failed"}, {"frames", 2}}));
}

struct UnreachedCase {
    std::vector<std::string> args;
    int exitCode;
    std::string says;                  // empty: nothing on standard error
    std::vector<std::string> written;  // pictures of frames in the folder "frames"
};

void PrintTo(const UnreachedCase& c, std::ostream* os) {
    for (const std::string& arg : c.args) *os << arg << " ";
}

// The script ends the run: ten frames holding nothing, and the quit read at the eleventh
// frame's poll ends the run after that frame is presented, at frame 11. Frames asked for past
// it were never written, said as the dump's are.
TEST(ToolWriteFailures, FramesTheRunNeverReachedAreSaid) {
    const std::vector<UnreachedCase> cases = {
        {{"--png", "frames", "--png-frames", "150"},
         1,
         "qvplay: --png-frames 150: nothing written to frames: the run ended at frame 11",
         {}},
        {{"--png", "frames", "--png-frames", "5,150,200"},
         1,
         "qvplay: --png-frames 150,200: nothing written to frames: the run ended at frame 11",
         {"frame_00005.png"}},
        {{"--png", "frames", "--png-every", "30"},
         1,
         "qvplay: --png-every 30: nothing written to frames: the run ended at frame 11",
         {}},
        {{"--dump", "150"},
         1,
         "qvplay: --dump 150: nothing written to dump-150.json: the run ended at frame 11",
         {}},
        {{"--png", "frames", "--png-every", "5"}, 0, "", {"frame_00005.png", "frame_00010.png"}},
    };
    TempDir streams(false);
    for (const UnreachedCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c));
        GameCopy game;
        game.Dir().WriteFile("keys.txt", "10 -\nquit\n");
        std::vector<std::string> args = {"--frames", "200",     "--no-pix", "--input",
                                         "keys.txt", "--trace", "t.jsonl"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back(kMeadow);
        const Ended run = RunTool(game.Dir().Path(), "qvplay", args, streams);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        if (c.says.empty())
            EXPECT_EQ(run.err, "");
        else
            EXPECT_TRUE(Contains(run.err, c.says)) << run.err;
        EXPECT_EQ(Lines(game.Dir().ReadFile("t.jsonl")).back(),
                  (json{{"done", "quit"}, {"frames", 11}}));
        std::vector<std::string> written;
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(game / "frames", ignored))
            written.push_back(entry.path().filename().string());
        std::sort(written.begin(), written.end());
        EXPECT_EQ(written, c.written);
    }
}

struct LockedCase {
    const char* tool;
    std::vector<std::string> args;
    int exitCode;
    std::string says;
};

void PrintTo(const LockedCase& c, std::ostream* os) {
    *os << c.tool;
    for (const std::string& arg : c.args) *os << " " << arg;
}

// A user who cannot enter a folder on the way: every tool says so with the path and the
// system's reason, and none ends on an exception (once an abort, status 134).
TEST(ToolWriteFailures, AFolderTheUserCannotEnterIsSaidNeverAnAbort) {
    if (::getuid() != 0) GTEST_SKIP() << "needs root to run the tools as another user";
    GameCopy game;
    game.Dir().MakeDir("locked/sub");
    game.Dir().WriteFile("locked/keys.txt", "10 -\n");
    TempDir streams(false);
    // The game copy and the streams open to everybody; the locked folder to its owner alone.
    for (const fs::path& root : {game.Dir().Path(), streams.Path()}) {
        fs::permissions(root, fs::perms::all);
        for (const auto& entry : fs::recursive_directory_iterator(root))
            fs::permissions(entry.path(), fs::perms::all);
    }
    fs::permissions(game / "locked", fs::perms::owner_all);
    Launch nobody;
    nobody.asNobody = true;
    const Ended reachable = RunTool(game.Dir().Path(), "qvplay", {"--help"}, streams, nobody);
    if (reachable.exitCode != 0) GTEST_SKIP() << "the build is out of an unprivileged user's reach";

    const std::string denied = "Permission denied";
    const std::vector<std::string> play = {"--frames", "5", "--no-pix"};
    const auto qvplay = [&](std::vector<std::string> options, std::string says) {
        std::vector<std::string> args = play;
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(kMeadow);
        return LockedCase{"qvplay", args, 1, "qvplay: " + says + denied};
    };
    const std::vector<LockedCase> cases = {
        qvplay({"--png", "locked/sub/x"}, "--png locked/sub/x: cannot take the frames: "),
        qvplay({"--trace", "locked/t.jsonl"}, "--trace locked/t.jsonl: cannot be written: "),
        qvplay({"--dump", "3,locked/d.json"}, "--dump locked/d.json: cannot be written: "),
        qvplay({"--record", "locked/r.rpl4_842"},
               "--record locked/r.rpl4_842: cannot be written: "),
        qvplay({"--input", "locked/keys.txt"}, "--input locked/keys.txt: cannot be read: "),
        {"qvcode", {"C1 = 1", "locked/w.json"}, 2, "qvcode: world: locked/w.json: " + denied},
        {"qvdata",
         {"--project", "locked/sub", "dump", "data/System.dat"},
         1,
         "qvdata: --project locked/sub: " + denied},
        {"qvgame",
         {"contact", "locked/sub", "sheet.bmp"},
         1,
         "qvgame: contact locked/sub: " + denied},
        {"qvgame", {"locked/sub", "out"}, 1, "qvgame: locked/sub: " + denied},
        {"gfxdemo",
         {"DD8", "locked/card.bmp"},
         1,
         "gfxdemo: " + (game / "locked/card.bmp") + ": cannot be written: " + denied},
    };
    for (const LockedCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c));
        const Ended run = RunTool(game.Dir().Path(), c.tool, c.args, streams, nobody);
        EXPECT_EQ(run.signal, 0);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_TRUE(Contains(run.err, c.says)) << run.err;
    }
}

struct StdoutCase {
    const char* name;
    std::vector<std::string> trace;  // the --trace option, or none
};

// A standard output the user was given that no name opens again (a socket: opening
// /dev/stdout of a socket fails with ENXIO; the same for a descriptor handed over before a
// change of user): the trace is written to the descriptor itself, by default and when named.
TEST(ToolWriteFailures, TheTraceGoesToTheStandardOutputDescriptorItself) {
    GameCopy game;
    TempDir streams(false);
    const std::vector<StdoutCase> cases = {
        {"by default", {}},
        {"named /dev/stdout", {"--trace", "/dev/stdout"}},
        {"named -", {"--trace", "-"}},
    };
    for (const StdoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        int ends[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
        // What the tool once tried, and what fails for a socket.
        const std::string byName = "/proc/self/fd/" + std::to_string(ends[1]);
        errno = 0;
        EXPECT_LT(::open(byName.c_str(), O_WRONLY), 0);
        EXPECT_EQ(errno, ENXIO);
        std::vector<std::string> args = {"--frames", "3", "--no-pix"};
        args.insert(args.end(), c.trace.begin(), c.trace.end());
        args.push_back(kMeadow);
        Launch launch;
        launch.stdoutFd = ends[1];
        launch.readBack = ends[0];
        const Ended run = RunTool(game.Dir().Path(), "qvplay", args, streams, launch);
        ::close(ends[0]);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        // The header, three frames, the last line.
        const std::vector<json> lines = Lines(run.out);
        ASSERT_EQ(lines.size(), 5u) << run.out;
        EXPECT_EQ(lines.front()["stage"], kMeadow);
        EXPECT_EQ(lines[3]["frame"], 3);
        EXPECT_EQ(lines.back(), (json{{"done", "frames"}, {"frames", 3}}));
    }
}

// A standard output that cannot take the default trace at all is said before the run, without
// an option the user never gave.
TEST(ToolWriteFailures, AStandardOutputThatTakesNothingIsSaidBeforeTheRun) {
    GameCopy game;
    TempDir streams(false);
    Launch closed;
    closed.stdoutFd = kClosed;
    Launch readOnly;
    readOnly.stdoutReadOnly = true;
    const std::pair<Launch, std::string> cases[] = {
        {closed, "it is closed"},
        {readOnly, "it is open for reading only"},
    };
    for (const auto& [launch, why] : cases) {
        SCOPED_TRACE(why);
        const Ended run =
            RunTool(game.Dir().Path(), "qvplay", {"--frames", "3", kMeadow}, streams, launch);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err,
                  "qvplay: the trace goes to standard output: cannot be written: " + why + "\n");
    }
}

// The guide's message of Meadow, the first command of its first flow, made into another wait.
enum class GuideWait { Message, TimedMessage, GameWait, TimedPicture, Picture };

struct WaitCase {
    const char* name;
    GuideWait wait;
    int exitCode;
    const char* done;
    std::string says;  // empty: nothing on standard error
};

void MakeGuideWait(const GameCopy& game, GuideWait wait) {
    if (wait == GuideWait::Message) return;
    json palette = replaytest::DumpRecord(game, kPalette);
    ASSERT_TRUE(palette.contains("record"));
    json& guide = palette["record"]["charas"][6]["flows"][0]["commands"][1];
    ASSERT_EQ(guide["kind"], 19) << "the guide's message";
    // Ten seconds: 100 tenths, 600 frames, past the run's 300.
    switch (wait) {
        case GuideWait::TimedMessage:
            guide["params"][6] = 2;  // shown for a time
            guide["params"][7] = 100;
            break;
        case GuideWait::GameWait:
            guide["kind"] = 18;
            guide["params"] = {100};
            break;
        case GuideWait::TimedPicture:
        case GuideWait::Picture:
            // Picture 1 at the screen's place, layer 1, 100 %, held for a time or until decide,
            // the game waiting.
            guide["kind"] = 32;
            guide["text"] = "";
            guide["params"] = {1,   0, 0, 0, 0, 0, 1, 100, wait == GuideWait::Picture ? 0 : 2,
                               100, 1, 1, 0, 0, 0};
            break;
        case GuideWait::Message:
            break;
    }
    ASSERT_TRUE(replaytest::BuildRecord(game, palette, kPalette));
}

// The run's frames run out inside each wait a stage can open at its start. A wait only the
// decide key ends, with no key to come, held the run (3), and the run names what waited; a wait
// of a time would have ended by itself: the run simply ran out of frames (0).
TEST(ToolWriteFailures, ARunEndedInAWaitSaysWhatItWaitedOn) {
    const std::string held = "qvplay: the run was held where ";
    const std::vector<WaitCase> cases = {
        {"a message until decide", GuideWait::Message, 3, "timeout",
         held + "a message waited for the decide key; give the keys that answer it in an input "
                "script (--input FILE)"},
        {"a picture until decide", GuideWait::Picture, 3, "timeout",
         held + "a picture waited for the decide key"},
        {"a message for a time", GuideWait::TimedMessage, 0, "frames", ""},
        {"a game wait", GuideWait::GameWait, 0, "frames", ""},
        {"a picture for a time", GuideWait::TimedPicture, 0, "frames", ""},
    };
    TempDir streams(false);
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameCopy game;
        MakeGuideWait(game, c.wait);
        const Ended run =
            RunTool(game.Dir().Path(), "qvplay",
                    {"--frames", "300", "--no-pix", "--trace", "t.jsonl", kMeadow}, streams);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        if (c.says.empty())
            EXPECT_EQ(run.err, "");
        else
            EXPECT_TRUE(Contains(run.err, c.says)) << run.err;
        const std::vector<json> lines = Lines(game.Dir().ReadFile("t.jsonl"));
        ASSERT_EQ(lines.size(), 302u);
        // The wait was open when the frames ran out.
        EXPECT_EQ(lines[300]["modal"], 1);
        EXPECT_EQ(lines.back(), (json{{"done", c.done}, {"frames", 300}}));
    }
}

// A copy of the default game whose Slime summons 127 Bats at once when it comes on screen,
// each Bat holding 8,000 flows that only a flow operation starts (some 2 MB of flow state: the
// stage's bound of 256 MB lets about a hundred live together): the stage's start fits in little
// memory, its play asks for much more.
void MakeSummoningGame(const GameCopy& game, bool english) {
    ASSERT_TRUE(replaytest::SetEnglish(game, english));

    constexpr int kHero = 1, kSlime = 2, kBat = 3;
    json palette = replaytest::DumpRecord(game, kPalette);
    ASSERT_TRUE(palette.contains("record"));
    json& charas = palette["record"]["charas"];
    json& bat = charas[kBat];
    json wait = bat["flows"][1]["commands"][0];
    wait["time"] = 1;
    json summon = bat["flows"][1]["commands"][1];
    ASSERT_TRUE(summon.contains("shot"));
    json idle = bat["flows"][0];
    idle["trigger"] = 22;  // "フローの操作でのみ開始"
    idle["commands"] = json::array({wait});
    bat["settingB0"] = 1;
    bat["flows"] = json::array({bat["flows"][0]});
    for (int n = 0; n < 8000; ++n) bat["flows"].push_back(idle);
    summon["kind"] = 14;  // all at once from the centre
    summon["sound"] = 0;
    summon["time"] = 0;
    summon["shot"]["count"] = 127;
    summon["shot"]["formation"] = 4;
    summon["shot"]["summonPalette"] = 0;
    summon["shot"]["summonIndex"] = kBat;
    charas[kSlime]["flows"][0]["commands"] = json::array({summon, wait});
    ASSERT_TRUE(replaytest::BuildRecord(game, palette, kPalette));

    // One more Slime four cells right of the hero's start.
    json stage = replaytest::DumpRecord(game, kMeadow);
    ASSERT_TRUE(stage.contains("record"));
    json& placed = stage["record"]["charas"];
    json hero, slime;
    for (const json& chara : placed) {
        if (chara["inheritIndex"] == kHero) hero = chara;
        if (chara["inheritIndex"] == kSlime) slime = chara;
    }
    ASSERT_FALSE(hero.is_null() || slime.is_null());
    slime["cellX"] = hero["cellX"].get<int>() + 4;
    slime["cellY"] = hero["cellY"];
    placed.push_back(slime);
    ASSERT_TRUE(replaytest::BuildRecord(game, stage, kMeadow));
}

struct MemoryCase {
    bool english;
    std::string box;  // the stage's box as standard error shows it: [caption] text
};

void PrintTo(const MemoryCase& c, std::ostream* os) {
    *os << (c.english ? "English" : "Japanese");
}

// The stage played under bounds on its memory, from one its start does not fit in upwards,
// until its play runs out where the start did not. The run ends through an error, with the box
// in the game's language, caption too, naming the stage as every box does: status 1, as the
// player's. A start that does not fit ends with 1 as well (the game's own box), never by an
// abort.
TEST(ToolWriteFailures, AStageOutOfMemoryFailsTheRunWithItsBoxInTheGamesLanguage) {
    if (QUORVEX_SANITIZED_BUILD) GTEST_SKIP() << "the sanitizers reserve terabytes of addresses";
    const std::vector<MemoryCase> cases = {
        {true, "[Error] There is not enough memory to play the stage data\\stg4\\Meadow.stg4_000."},
        {false, "[エラー] ステージ data\\stg4\\Meadow.stg4_000 の実行中にメモリが不足しました！"},
    };
    TempDir streams(false);
    for (const MemoryCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c));
        GameCopy game;
        MakeSummoningGame(game, c.english);
        bool seen = false;
        for (uint64_t megabytes = 200; megabytes <= 800 && !seen; megabytes += 25) {
            SCOPED_TRACE(megabytes);
            Launch launch;
            launch.addressSpace = megabytes << 20;
            const Ended run = RunTool(
                game.Dir().Path(), "qvplay",
                {"--frames", "300", "--no-pix", "--trace", "t.jsonl", kMeadow}, streams, launch);
            ASSERT_EQ(run.signal, 0) << run.err;
            seen = Contains(run.err, c.box);
            const bool shortOfMemory = seen || Contains(run.err, "メモリが不足しています！") ||
                                       Contains(run.err, "not enough memory");
            if (shortOfMemory) {
                EXPECT_EQ(run.exitCode, 1) << run.err;
                continue;
            }
            // The whole run fits: a larger bound will not make it run out.
            EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 3) << run.exitCode << run.err;
            break;
        }
        EXPECT_TRUE(seen) << "the stage's play never ran out of memory where its start did not";
    }
}

}  // namespace
