// Saves of the real player and the writing tools, run as the processes a user starts, against
// two things a save can meet on a user's machine: a limit on the size of the files the process
// may write (RLIMIT_FSIZE, as `ulimit -f` sets it, with SIGXFSZ at the system's default action),
// and a save name that is a symbolic link. A write past the limit fails as on a full disk: the
// box or the line says why, the file saved before stays byte for byte, no temporary is left and
// the program ends normally (before, SIGXFSZ killed it: status 153, no box, ".tmp" left). A save
// through a link keeps the link and writes the file it names (before, a plain file replaced the
// link and the file it named kept the old save).
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/user/option_data.h"
#include "data/user/user_data.h"
#include "replay_tools.h"
#include "support/built_programs.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using quorvex::test::TempDir;
using replaytest::GameCopy;

struct Ended {
    int exitCode = -1;  // -1: ended by a signal
    int signal = 0;
    std::string output;  // standard output and error, in order
};

struct Launch {
    rlim_t fileSize = RLIM_INFINITY;  // no file of the process may grow past it
    std::string stdoutFile;           // standard output into this file of the folder; empty: a pipe
    std::vector<std::pair<std::string, std::string>> env;
    bool asNobody = false;  // run as the user nobody (root may read and write anything)
};

constexpr uid_t kNobody = 65534;

// Everything under `root` open to every user, so that a program run as nobody works there.
void OpenToEverybody(const fs::path& root) {
    fs::permissions(root, fs::perms::all);
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (!entry.is_symlink()) fs::permissions(entry.path(), fs::perms::all);
}

// Runs `binary` in `folder` as a shell would under `ulimit -f`: the limit set and SIGXFSZ at its
// default action, whatever this test process does with it. Standard error (and output) go
// through a pipe, which no size limit touches, so what the program says is read whole.
Ended RunProgram(const fs::path& folder, const std::string& binary,
                 const std::vector<std::string>& args, const Launch& launch) {
    TempDir lock(false);
    if (launch.asNobody) OpenToEverybody(lock.Path());
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(folder.c_str()) != 0) ::_exit(100);
        ::dup2(pipeFds[1], STDERR_FILENO);
        if (launch.stdoutFile.empty()) {
            ::dup2(pipeFds[1], STDOUT_FILENO);
        } else if (!std::freopen(launch.stdoutFile.c_str(), "w", stdout)) {
            ::_exit(101);
        }
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("QUORVEX_SOUNDFONT", "/nonexistent.sf2", 1);
        ::unsetenv("QUORVEX_DIALOG_SCRIPT");
        for (const auto& [key, value] : launch.env) ::setenv(key.c_str(), value.c_str(), 1);
        quorvex::test::KeepInstanceLockIn(lock.Path());
        ::signal(SIGXFSZ, SIG_DFL);
        const struct rlimit limit { launch.fileSize, launch.fileSize };
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(103);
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
    ::close(pipeFds[1]);
    Ended ended;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        ended.output.append(buffer, static_cast<size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid) {
        if (WIFEXITED(status)) ended.exitCode = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) ended.signal = WTERMSIG(status);
    }
    return ended;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Every ".tmp" under `folder`.
std::vector<std::string> Temporaries(const fs::path& folder) {
    std::vector<std::string> found;
    std::error_code ignored;
    for (auto it = fs::recursive_directory_iterator(folder, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored))
        if (it->path().extension() == ".tmp") found.push_back(it->path().string());
    return found;
}

// What every save leaves: no temporary anywhere in the game copy.
void ExpectNoTemporaries(const GameCopy& game) {
    EXPECT_TRUE(Temporaries(game.Dir().Path()).empty())
        << ::testing::PrintToString(Temporaries(game.Dir().Path()));
}

// A whole-file write refused: status 1 and a line that says `says`, the file saved before
// (`file`; empty: none) left holding `before`, and no temporary left.
void ExpectWriteRefused(const GameCopy& game, const Ended& run, const std::string& says,
                        const std::string& file, const std::string& before) {
    EXPECT_EQ(run.exitCode, 1) << "signal " << run.signal << "\n" << run.output;
    EXPECT_TRUE(Contains(run.output, says)) << run.output;
    if (!file.empty()) {
        EXPECT_EQ(game.Dir().ReadFile(file), before);
    }
    ExpectNoTemporaries(game);
}

// A session of the player whose keys and dialog answers come from these scripts, its frames run
// as fast as they are made.
Launch Scripted(const GameCopy& game, const std::string& keys, const std::string& answers) {
    game.Dir().WriteFile("keys.qvin", keys);
    game.Dir().WriteFile("answers.txt", answers);
    Launch launch;
    launch.env = {{"QUORVEX_INPUT_SCRIPT", game / "keys.qvin"},
                  {"QUORVEX_DIALOG_SCRIPT", game / "answers.txt"},
                  {"QUORVEX_FRAME_CLOCK", "fast"}};
    return launch;
}

std::string Text(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The options saved before: the music off. The session below turns it on.
std::string OptionsBefore() {
    cOptionData options;
    options.bBgm = 0;
    options.strFixedName = "OLD";
    return Text(options.ToFileBytes());
}

// From the title to the option scene: the music switch (its second row) from off to on, back to
// the title and out through its last entry. The options are saved on leaving the scene.
const std::string kMusicOn =
    "wait scene 0 state 1 max 600\n"
    "tap Down 5\n"
    "tap Z\n"
    "wait scene 5 state 1 max 100\n"
    "tap Down\n"
    "tap Z\n"
    "tap Down\n"
    "tap Z\n"
    "tap X\n"
    "wait scene 0 state 1 max 100\n"
    "tap Down\n"
    "tap Z\n"
    "60 -\n";

// The session above; its boxes (a damaged file, where it was kept) are answered OK.
Ended PlayOptionsSession(const GameCopy& game, bool asNobody = false) {
    Launch launch = Scripted(game, kMusicOn, "\n\n\n");
    launch.asNobody = asNobody;
    return RunProgram(game.Dir().Path(), quorvex::test::PlayerBinary(), {}, launch);
}

std::string Kind(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return "nothing";
    if (S_ISLNK(st.st_mode)) return "link";
    if (S_ISREG(st.st_mode)) return "file";
    return "other";
}

}  // namespace

// A new game on slot 1, then the world map's menu saves into slot 2, where a save of an earlier
// session is: the story save (some 8.5 KB) is the one file of the session past the limit below.
const std::string kSaveIntoSlotTwo =
    "wait scene 0 state 1 max 600\n"
    "tap Z\n"
    "5 -\n"
    "tap Z\n"
    "wait scene 1 state 1 max 300\n"
    "tap X\n"
    "wait scene 2 state 1 max 100\n"
    "tap Z\n"
    "5 -\n"
    "tap Down\n"
    "tap Z\n"
    "tap Up\n"
    "tap Z\n"
    "30 -\n"
    "quit\n";

// The player under a limit of 4,096 bytes a file (the report log and the dialog transcript stay
// under it): the story save cannot be written. Its box names the file and says it is too large;
// the save of the earlier session stays byte for byte; no temporary is left; the session goes on
// to its end, status 0.
TEST(SaveLimits, ThePlayersSavePastTheFileSizeLimitIsRefusedWithItsBox) {
    GameCopy game;
    cUserData earlier;
    earlier.nTotalScore = 4321;
    const std::string before = Text(earlier.ToFileBytes());
    ASSERT_GT(before.size(), 4096u);
    game.Dir().WriteFile("user_data/story/Story02.dat", before);
    Launch launch = Scripted(game, kSaveIntoSlotTwo, "\n");
    launch.fileSize = 4096;
    const Ended run = RunProgram(game.Dir().Path(), quorvex::test::PlayerBinary(), {}, launch);
    EXPECT_EQ(run.exitCode, 0) << "signal " << run.signal << "\n" << run.output;
    EXPECT_EQ(game.Dir().ReadFile("answers.txt.transcript"),
              "message-box [OK] Error: user_data\\story\\Story02.dat could not be saved!\n"
              "The file is too large.\nAny file saved before is left as it was.\n-> \n");
    EXPECT_EQ(game.Dir().ReadFile("user_data/story/Story02.dat"), before) << "byte for byte";
    ExpectNoTemporaries(game);
}

struct ToolCase {
    const char* name;
    const char* tool;
    std::vector<std::string> args;
    std::string stdoutFile;  // empty: the pipe
    std::string file;        // the file written (saved before with other bytes); empty: none
    std::string says;
    std::function<void(const GameCopy&)> prepare = {};
};

void PrintTo(const ToolCase& c, std::ostream* os) {
    *os << c.name;
}

// Each tool that writes a file, under a limit of 1,024 bytes a file and with something bigger
// to write: it ends with status 1 and a line naming the file and why, as on a full disk; a file
// saved before stays; no temporary is left.
TEST(SaveLimits, EveryWritingToolFailsPastTheLimitAsOnAFullDisk) {
    const std::string tooLarge = "File too large";
    const std::vector<ToolCase> cases = {
        {"qvdata build",
         "qvdata",
         {"build", "system.json", "System.dat", "--kind", "system"},
         "",
         "System.dat",
         "qvdata: System.dat: write failed (" + tooLarge + ")",
         [](const GameCopy& game) {
             game.Dir().WriteFile("system.json",
                                  replaytest::DumpRecord(game, "data/System.dat").dump());
         }},
        {"qvplay --record",
         "qvplay",
         {"--frames", "300", "--no-pix", "--trace", "/dev/null", "--record", "run.rpl4_842",
          "data/stg4/Cave.stg4_000"},
         "",
         "run.rpl4_842",
         "qvplay: --record run.rpl4_842: cannot be written: " + tooLarge},
        {"qvcode's outcome on standard output",
         "qvcode",
         {"C1 = 1"},
         "outcome.json",
         "",
         "qvcode: standard output: cannot be written: " + tooLarge},
        {"qvgame's contact sheet",
         "qvgame",
         {"contact", ".", "sheet.bmp"},
         "",
         "sheet.bmp",
         tooLarge},
    };
    for (const ToolCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameCopy game;
        if (c.prepare) c.prepare(game);
        const std::string before = "saved before";
        if (!c.file.empty()) game.Dir().WriteFile(c.file, before);
        Launch launch;
        launch.fileSize = 1024;
        launch.stdoutFile = c.stdoutFile;
        const Ended run =
            RunProgram(game.Dir().Path(), quorvex::test::ToolBinary(c.tool), c.args, launch);
        ExpectWriteRefused(game, run, c.says, c.file, before);
    }
}

// The player's options saved through a symbolic link at user_data\Option.dat, of each kind a
// user may put there: the link stays and the file at its end takes the new options (the music
// switched over: on from the options saved before, off from the defaults where none were read),
// with no temporary beside either. A damaged file behind the link is kept aside beside itself
// first.
TEST(SaveLinks, APlayersSaveThroughALinkWritesTheFileItNames) {
    struct Case {
        const char* name;
        std::function<void(const GameCopy&)> make;
        const char* landsIn;      // the file that holds the new options
        const char* keptAsideAs;  // the damaged file kept aside; null: none
        int musicThen;            // the music switch saved
    };
    const auto link = [](const std::string& to, const std::string& at) {
        ASSERT_EQ(::symlink(to.c_str(), at.c_str()), 0) << at;
    };
    const Case cases[] = {
        {"a link to a file in another folder",
         [&](const GameCopy& game) {
             game.Dir().WriteFile("mine/Option.dat", OptionsBefore());
             link(game / "mine/Option.dat", game / "user_data/Option.dat");
         },
         "mine/Option.dat", nullptr, 1},
        {"a chain of relative links",
         [&](const GameCopy& game) {
             game.Dir().WriteFile("mine/Options.real", OptionsBefore());
             link("Options.real", game / "mine/Options.link");
             link("../mine/Options.link", game / "user_data/Option.dat");
         },
         "mine/Options.real", nullptr, 1},
        {"a dangling link",
         [&](const GameCopy& game) {
             game.Dir().MakeDir("mine");
             link("../mine/New.dat", game / "user_data/Option.dat");
         },
         "mine/New.dat", nullptr, 0},
        {"a link to a damaged file",
         [&](const GameCopy& game) {
             game.Dir().WriteFile("mine/Option.dat", "not options");
             link("../mine/Option.dat", game / "user_data/Option.dat");
         },
         "mine/Option.dat", "mine/Option.dat.damaged-1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameCopy game;
        game.Dir().MakeDir("user_data");
        c.make(game);
        const Ended run = PlayOptionsSession(game);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(Kind(game / "user_data/Option.dat"), "link");
        cOptionData saved;
        ASSERT_TRUE(saved.LoadFromFile(game / c.landsIn)) << run.output;
        EXPECT_EQ(saved.bBgm, c.musicThen);
        EXPECT_EQ(Kind(game / c.landsIn), "file");
        const std::string transcript = game.Dir().ReadFile("answers.txt.transcript");
        if (c.keptAsideAs) {
            EXPECT_EQ(game.Dir().ReadFile(c.keptAsideAs), "not options");
            EXPECT_TRUE(Contains(transcript, "kept as")) << transcript;
        } else {
            EXPECT_EQ(transcript, "");
        }
        ExpectNoTemporaries(game);
    }
}

// qvdata's build onto a name that is a link writes the file the link names.
TEST(SaveLinks, AToolsBuildThroughALinkWritesTheFileItNames) {
    GameCopy game;
    game.Dir().WriteFile("system.json", replaytest::DumpRecord(game, "data/System.dat").dump());
    game.Dir().WriteFile("mine/System.dat", "saved before");
    ASSERT_EQ(::symlink("mine/System.dat", (game / "System.dat").c_str()), 0);
    const Ended run = RunProgram(game.Dir().Path(), quorvex::test::ToolBinary("qvdata"),
                                 {"build", "system.json", "System.dat", "--kind", "system"}, {});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Kind(game / "System.dat"), "link");
    EXPECT_TRUE(game.Dir().ReadFile("mine/System.dat") == game.Dir().ReadFile("data/System.dat"))
        << "the file the link names holds the build";
    ExpectNoTemporaries(game);
}

namespace {

// "ステージ" as CP932 bytes, the name a folder unpacked from a Windows archive keeps (read as
// UTF-8 it became "?X?e?[?W", a name nobody had).
const std::string kCp932Name = "\x83\x58\x83\x65\x81\x5B\x83\x57";
const std::string kUtf8Name = "ステージ";
const std::string kLoopReason = "Too many levels of symbolic links (the links go round in a loop).";

void Link(const std::string& to, const std::string& at) {
    ASSERT_EQ(::symlink(to.c_str(), at.c_str()), 0) << at;
}

bool RunsAsRoot() {
    return ::geteuid() == 0;
}

// How the name the program is given stands on disk.
enum class NameKind { Plain, Cp932, Utf8, Loop, Dangling, Folder, NoPermission };

struct NameRow {
    const char* what;
    NameKind kind;
};

const NameRow kNameRows[] = {
    {"a plain name", NameKind::Plain},
    {"a name of CP932 bytes", NameKind::Cp932},
    {"a UTF-8 name", NameKind::Utf8},
    {"a loop of symbolic links", NameKind::Loop},
    {"a link to nothing", NameKind::Dangling},
    {"a folder", NameKind::Folder},
    {"a file nobody may read", NameKind::NoPermission},
};

// Puts `bytes` at the name of `kind` in `folder` (relative to the game) and returns the name's
// last part: the file itself, a loop, a link to nothing, a folder, a file of mode 0.
std::string PutName(const GameCopy& game, const std::string& folder, NameKind kind,
                    const std::string& bytes) {
    const auto file = [&](const std::string& name) {
        game.Dir().WriteFile(folder + "/" + name, bytes);
        return name;
    };
    switch (kind) {
        case NameKind::Plain:
            return file("Plain.stg4_000");
        case NameKind::Cp932:
            return file(kCp932Name + ".stg4_000");
        case NameKind::Utf8:
            return file(kUtf8Name + ".stg4_000");
        case NameKind::Loop:
            game.Dir().MakeDir(folder);
            Link("Loop2.stg4_000", game / (folder + "/Loop.stg4_000"));
            Link("Loop.stg4_000", game / (folder + "/Loop2.stg4_000"));
            return "Loop.stg4_000";
        case NameKind::Dangling:
            game.Dir().MakeDir(folder);
            Link("Nowhere.stg4_000", game / (folder + "/Gone.stg4_000"));
            return "Gone.stg4_000";
        case NameKind::Folder:
            game.Dir().MakeDir(folder + "/Folder.stg4_000");
            return "Folder.stg4_000";
        case NameKind::NoPermission:
            file("Locked.stg4_000");
            ::chmod((game / (folder + "/Locked.stg4_000")).c_str(), 0);
            return "Locked.stg4_000";
    }
    return {};
}

// What a save to a name that stands on disk as `kind` comes to.
struct SaveOutcome {
    std::string landsIn;             // the file that takes the new save; empty: none
    std::vector<std::string> boxes;  // the boxes shown, in order
};

// `at`: the save's name in the game copy; `shown`: as a box names it.
SaveOutcome SaveOutcomeOf(NameKind kind, const std::string& at, const std::string& shown) {
    switch (kind) {
        case NameKind::Plain:
            return {at, {}};
        case NameKind::Cp932:
            return {"mine/" + kCp932Name + ".dat", {}};
        case NameKind::Utf8:
            return {"mine/" + kUtf8Name + ".dat", {}};
        case NameKind::Dangling:
            return {"mine/New.dat", {}};
        case NameKind::Loop:
            return {"",
                    {shown + " cannot be read!\n" + kLoopReason +
                         "\nIt is left as it is; nothing can be saved under this name until "
                         "it is mended.",
                     shown + " could not be saved!\n" + kLoopReason +
                         "\nAny file saved before is left as it was."}};
        case NameKind::Folder:
            return {"",
                    {shown + " cannot be read!\nA folder named " + shown +
                         " is in the way.\nThe folder is left as it is; nothing can be saved "
                         "under this name until it is moved.",
                     shown + " could not be saved!\nA folder named " + shown +
                         " is in the way.\nAny file saved before is left as it was."}};
        case NameKind::NoPermission:
            return {at,
                    {shown + " cannot be read!\nThe file cannot be read.\nThe file will not be "
                             "overwritten; it will be kept under another name.",
                     "The file that could not be read was kept under another name.\n" + shown +
                         "\nkept as " + shown + ".damaged-1"}};
    }
    return {};
}

// The save name `at` (in the game copy) put on disk as `kind` stands, `bytes` in the file
// read: the file itself; a link by a relative path to `landsIn` or to nothing in "mine"; a loop
// of two links; a folder; a file of mode 0.
void PutSaveName(const GameCopy& game, NameKind kind, const fs::path& at,
                 const std::string& landsIn, const std::string& bytes) {
    const fs::path folder = at.parent_path();
    std::string up;  // from the name's folder back to the game copy
    for ([[maybe_unused]] const fs::path& part : folder) up += "../";
    const std::string loop = at.stem().string() + ".loop";
    switch (kind) {
        case NameKind::Plain:
            game.Dir().WriteFile(at.string(), bytes);
            break;
        case NameKind::Cp932:
        case NameKind::Utf8:
            game.Dir().WriteFile(landsIn, bytes);
            Link(up + landsIn, game / at.string());
            break;
        case NameKind::Dangling:
            game.Dir().MakeDir("mine");
            Link(up + "mine/New.dat", game / at.string());
            break;
        case NameKind::Loop:
            Link(loop, game / at.string());
            Link(at.filename().string(), game / (folder / loop).string());
            break;
        case NameKind::Folder:
            game.Dir().MakeDir(at.string());
            break;
        case NameKind::NoPermission:
            game.Dir().WriteFile(at.string(), bytes);
            ::chmod((game / at.string()).c_str(), 0);
            break;
    }
}

// A save of the player's to the name `at`, a file there held `before`, in each way the name can
// stand on disk (kNameRows) through a session `play` that saves there: the session ends
// normally, the file the save comes to takes it (`check` reads it), a name that cannot be read
// or saved is told in boxes and left as it stands, and no temporary is left.
void SaveToEveryNameKind(
    const std::string& at, const std::string& before,
    const std::function<Ended(const GameCopy&, bool asNobody)>& play,
    const std::function<void(const GameCopy&, NameKind, const std::string& landsIn)>& check) {
    std::string shown = at;
    std::replace(shown.begin(), shown.end(), '/', '\\');
    for (const NameRow& row : kNameRows) {
        SCOPED_TRACE(row.what);
        const SaveOutcome expect = SaveOutcomeOf(row.kind, at, shown);
        GameCopy game;
        game.Dir().MakeDir(fs::path(at).parent_path().string());
        // Root reads every file: a file nobody may read is met as nobody.
        const bool asNobody = row.kind == NameKind::NoPermission && RunsAsRoot();
        if (asNobody) OpenToEverybody(game.Dir().Path());
        PutSaveName(game, row.kind, at, expect.landsIn, before);
        const Ended run = play(game, asNobody);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        std::string boxes;
        for (const std::string& box : expect.boxes)
            boxes += "message-box [OK] Error: " + box + "\n-> \n";
        EXPECT_EQ(game.Dir().ReadFile("answers.txt.transcript"), boxes);
        if (!expect.landsIn.empty()) {
            SCOPED_TRACE(run.output);
            check(game, row.kind, expect.landsIn);
        }
        if (row.kind == NameKind::Loop) {
            const fs::path loop =
                fs::path(at).parent_path() / (fs::path(at).stem().string() + ".loop");
            EXPECT_EQ(Kind(game / at), "link");
            EXPECT_EQ(Kind(game / loop.string()), "link");
        }
        ExpectNoTemporaries(game);
    }
}

}  // namespace

// A stage named on the command line, in each way a name can stand on disk, given to the player
// and to qvplay as the system hands the name over (its bytes). A name of CP932 bytes or of UTF-8
// plays as a plain one does (once, the CP932 one was read as UTF-8 and said not to exist); a
// loop of links is told with the system's reason (once, "The file does not exist."); a link to
// nothing does not exist; a folder and a file nobody may read are refused by the load, which
// ends the start. The title follows a stage that is not there or cannot be reached.
TEST(NamesOnDisk, ACommandLineStageIsOpenedByTheBytesOfItsName) {
    enum class Outcome { Plays, Title, StartFails };
    struct Expect {
        Outcome outcome;
        std::string box;     // the player's box after the name as boxes show it; empty: none
        std::string qvplay;  // what qvplay says after "qvplay: NAME: "; empty: it plays
    };
    const auto expectFor = [](NameKind kind) -> Expect {
        switch (kind) {
            case NameKind::Plain:
            case NameKind::Cp932:
            case NameKind::Utf8:
                return {Outcome::Plays, "", ""};
            case NameKind::Loop:
                return {Outcome::Title, " could not be loaded!\n" + kLoopReason,
                        "Too many levels of symbolic links"};
            case NameKind::Dangling:
                return {Outcome::Title, " could not be loaded!\nThe file does not exist.",
                        "no such stage file"};
            case NameKind::Folder:
                return {Outcome::StartFails, "", "a folder, not a file"};
            case NameKind::NoPermission:
                return {Outcome::StartFails, "", "Permission denied"};
        }
        return {};
    };
    const std::string meadow = [] {
        GameCopy game;
        return game.Dir().ReadFile("data/stg4/Meadow.stg4_000");
    }();
    for (const NameRow& row : kNameRows) {
        SCOPED_TRACE(row.what);
        const Expect expect = expectFor(row.kind);
        GameCopy game;
        // Root reads every file: a file nobody may read is met as nobody.
        const bool asNobody = row.kind == NameKind::NoPermission && RunsAsRoot();
        if (asNobody) OpenToEverybody(game.Dir().Path());
        const std::string name = "data/stg4/" + PutName(game, "data/stg4", row.kind, meadow);
        std::string shown = name;  // as a box names it
        std::replace(shown.begin(), shown.end(), '/', '\\');
        if (row.kind == NameKind::Cp932) shown = "data\\stg4\\" + kUtf8Name + ".stg4_000";

        const bool toTitle = expect.outcome == Outcome::Title;
        Launch launch = Scripted(
            game, std::string("wait scene ") + (toTitle ? "title" : "play") + " max 600\nquit\n",
            "\n\n");
        launch.asNobody = asNobody;
        const Ended run =
            RunProgram(game.Dir().Path(), quorvex::test::PlayerBinary(), {name}, launch);
        const std::string transcript = game.Dir().ReadFile("answers.txt.transcript");
        switch (expect.outcome) {
            case Outcome::Plays:
                EXPECT_EQ(run.exitCode, 0) << run.output;
                EXPECT_EQ(transcript, "");
                break;
            case Outcome::Title:
                EXPECT_EQ(run.exitCode, 0) << run.output;
                EXPECT_EQ(transcript, "message-box [OK] Error: " + shown + expect.box + "\n-> \n");
                break;
            case Outcome::StartFails:
                EXPECT_EQ(run.exitCode, 1) << run.output;
                EXPECT_EQ(transcript, "message-box [OK] エラー: ステージファイル " + shown +
                                          " の読み込みに失敗しました！\n-> \n");
                break;
        }

        const Ended tool =
            RunProgram(game.Dir().Path(), quorvex::test::ToolBinary("qvplay"),
                       {"--frames", "5", "--no-pix", "--trace", "t.jsonl", name}, launch);
        if (expect.qvplay.empty()) {
            EXPECT_EQ(tool.exitCode, 0) << tool.output;
        } else {
            EXPECT_EQ(tool.exitCode, 1) << tool.output;
            EXPECT_TRUE(Contains(tool.output, "qvplay: " + name + ": " + expect.qvplay))
                << tool.output;
        }
    }
}

// The player's options file in each way its name can stand on disk, through one session that
// changes the music switch and saves the options. A file, or a link to one whatever the code of
// its name, takes the new options; a link to nothing makes the file it names. What cannot be
// read and cannot be kept aside either (a loop of links) is told as it is: left as it stands,
// and the save that follows fails saying why in words (once, "will be kept under another name"
// and "(error 40)"); a folder likewise. A file nobody may read is kept aside.
TEST(NamesOnDisk, TheOptionsFileIsToldAsItStandsOnDisk) {
    SaveToEveryNameKind(
        "user_data/Option.dat", OptionsBefore(),
        [](const GameCopy& game, bool asNobody) { return PlayOptionsSession(game, asNobody); },
        [](const GameCopy& game, NameKind kind, const std::string& landsIn) {
            // The music switched over: on from the options read before, off from the defaults
            // where none were read.
            const bool read =
                kind == NameKind::Plain || kind == NameKind::Cp932 || kind == NameKind::Utf8;
            cOptionData saved;
            ASSERT_TRUE(saved.LoadFromFile(game / landsIn));
            EXPECT_EQ(saved.bBgm, read ? 1 : 0);
        });
}

namespace {

// One whole file a tool writes, into the folder "out" of the game copy.
struct OutputRow {
    const char* name;
    const char* tool;
    std::vector<std::string> args;
    std::string file;  // the file written, in the game copy
    std::function<void(const GameCopy&)> prepare = {};
};

void PrintTo(const OutputRow& row, std::ostream* os) {
    *os << row.name;
}

// A run of `frames` of the Meadow with `options`; a replay needs the play frames after the
// stage's start.
std::vector<std::string> Qvplay(std::vector<std::string> options, const char* frames = "5") {
    std::vector<std::string> args = {"--frames", frames, "--no-pix", "--trace", "/dev/null"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("data/stg4/Meadow.stg4_000");
    return args;
}

void SystemJson(const GameCopy& game) {
    game.Dir().WriteFile("system.json", replaytest::DumpRecord(game, "data/System.dat").dump());
}

// Every whole file the tools write (the player's saves are the rows of SaveLimits and SaveLinks
// above and of failed_saves_test.cpp).
const std::vector<OutputRow>& OutputRows() {
    static const std::vector<OutputRow> rows = {
        {"qvplay --dump", "qvplay", Qvplay({"--dump", "3,out/dump.json"}), "out/dump.json"},
        {"qvplay --record", "qvplay",
         Qvplay({"--input", "keys.txt", "--record", "out/run.rpl4_842"}, "300"), "out/run.rpl4_842",
         // Play frames to record, then a quit: the guide's message is never answered.
         [](const GameCopy& game) { game.Dir().WriteFile("keys.txt", "250 -\nquit\n"); }},
        {"qvplay --png", "qvplay", Qvplay({"--png", "out", "--png-frames", "3"}),
         "out/frame_00003.png"},
        {"qvdata build",
         "qvdata",
         {"build", "system.json", "out/System.dat", "--kind", "system"},
         "out/System.dat",
         &SystemJson},
        {"qvgame contact", "qvgame", {"contact", ".", "out/sheet.bmp"}, "out/sheet.bmp"},
        {"gfxdemo's picture", "gfxdemo", {"DD8", "out/card.bmp"}, "out/card.bmp"},
    };
    return rows;
}

}  // namespace

// Each whole file a tool writes, past the file-size limit and in a folder the user may not
// write: the file written before stays byte for byte, the tool says why naming the option or the
// file, and ends with 1; no temporary is left. Written through a symbolic link, the file the link
// names takes the bytes and the link stays. Once, qvplay's --dump past the limit left a cut
// 4 KB file where the old one was.
TEST(OutputWrites, EveryWholeFileOfEveryToolIsWrittenWholeOrNotAtAll) {
    const std::string before = "saved before";
    for (const OutputRow& row : OutputRows()) {
        SCOPED_TRACE(::testing::PrintToString(row));
        const auto run = [&](const GameCopy& game, const Launch& launch) {
            return RunProgram(game.Dir().Path(), quorvex::test::ToolBinary(row.tool), row.args,
                              launch);
        };
        {
            SCOPED_TRACE("past the file-size limit");
            GameCopy game;
            if (row.prepare) row.prepare(game);
            game.Dir().WriteFile(row.file, before);
            Launch launch;
            launch.fileSize = 1024;
            ExpectWriteRefused(game, run(game, launch), "File too large", row.file, before);
        }
        {
            SCOPED_TRACE("in a folder the user may not write");
            GameCopy game;
            if (row.prepare) row.prepare(game);
            game.Dir().WriteFile(row.file, before);
            Launch launch;
            // Root writes anywhere: the folder is met as nobody, for whom it is read-only.
            if (RunsAsRoot()) {
                OpenToEverybody(game.Dir().Path());
                fs::permissions(game / "out", fs::perms::owner_all | fs::perms::group_read |
                                                  fs::perms::group_exec | fs::perms::others_read |
                                                  fs::perms::others_exec);
                launch.asNobody = true;
            } else {
                fs::permissions(game / "out", fs::perms::owner_read | fs::perms::owner_exec);
            }
            const Ended refused = run(game, launch);
            fs::permissions(game / "out", fs::perms::owner_all);
            ExpectWriteRefused(game, refused, "Permission denied", row.file, before);
        }
        {
            SCOPED_TRACE("through a symbolic link");
            GameCopy game;
            if (row.prepare) row.prepare(game);
            game.Dir().WriteFile("mine/kept", before);
            game.Dir().MakeDir("out");
            Link("../mine/kept", game / row.file);
            const Ended written = run(game, {});
            EXPECT_EQ(written.exitCode, 0) << written.output;
            EXPECT_EQ(Kind(game / row.file), "link");
            EXPECT_EQ(Kind(game / "mine/kept"), "file");
            EXPECT_NE(game.Dir().ReadFile("mine/kept"), before);
            ExpectNoTemporaries(game);
        }
    }
}

// A story save into slot 2 from the world map's menu, the slot's name in each way it can stand on
// disk. A file, or a link to one whatever the code of its name, takes the new save; a link to
// nothing makes the file it names; a loop of links and a folder are told as they stand, and the
// save to them fails saying why; a file nobody may read is kept aside first.
TEST(NamesOnDisk, AStorySaveIsToldAsItsNameStandsOnDisk) {
    cUserData earlier;
    earlier.nTotalScore = 4321;
    const std::string before = Text(earlier.ToFileBytes());
    SaveToEveryNameKind(
        "user_data/story/Story02.dat", before,
        [](const GameCopy& game, bool asNobody) {
            Launch launch = Scripted(game, kSaveIntoSlotTwo, "\n\n\n");
            launch.asNobody = asNobody;
            return RunProgram(game.Dir().Path(), quorvex::test::PlayerBinary(), {}, launch);
        },
        [&](const GameCopy& game, NameKind, const std::string& landsIn) {
            cUserData saved;
            ASSERT_TRUE(saved.LoadFromFile(game / landsIn));
            EXPECT_NE(Text(saved.ToFileBytes()), before) << "the session's own save";
        });
}
