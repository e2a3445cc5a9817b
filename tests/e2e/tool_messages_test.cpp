// The tools' complaints name what is wrong: the field, the file, the folder or the option, in
// the tool's own English words, each row a wrong use run as the process a user starts. A file
// that can never be read (a pipe with no writer) is refused before anything waits on it, and the
// README's ranges of qvcode's world are the ranges the tool checks.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "replay_tools.h"
#include "support/built_programs.h"
#include "support/temp_dir.h"

namespace {

using quorvex::test::TempDir;
using replaytest::GameCopy;

constexpr const char* kMeadow = "data/stg4/Meadow.stg4_000";

struct Output {
    int exitCode = -1;  // -1: killed, e.g. after waiting too long
    std::string out;
    std::string err;
};

// What a tool's standard input is: a file holding the row's input, a folder, or nothing at all.
enum class Input { Text, Folder, Closed };

// Runs a tool of this build in `folder` with `input` as its standard input; a tool still running
// after 20 s is killed by its alarm, so a wait for ever shows as a failed row, not a hung test.
Output RunTool(const std::filesystem::path& folder, const char* tool,
               const std::vector<std::string>& args, const std::string& input,
               Input given = Input::Text) {
    TempDir streams(false);
    streams.WriteFile("in.txt", input);
    const std::string in = given == Input::Folder ? streams.Path().string() : streams / "in.txt";
    const std::string out = streams / "out.txt", err = streams / "err.txt";
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(folder.c_str()) != 0) ::_exit(100);
        if (!std::freopen(in.c_str(), "r", stdin) || !std::freopen(out.c_str(), "w", stdout) ||
            !std::freopen(err.c_str(), "w", stderr))
            ::_exit(101);
        if (given == Input::Closed) ::close(STDIN_FILENO);
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("QUORVEX_SOUNDFONT", "/nonexistent.sf2", 1);
        ::unsetenv("QUORVEX_DIALOG_SCRIPT");
        ::alarm(20);
        std::vector<std::string> all = {tool};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        const std::string binary = quorvex::test::ToolBinary(tool);
        ::execv(binary.c_str(), argv.data());
        ::_exit(102);
    }
    Output output;
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        output.exitCode = WEXITSTATUS(status);
    output.out = streams.ReadFile("out.txt");
    output.err = streams.ReadFile("err.txt");
    return output;
}

bool IsAscii(const std::string& text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) > 0x7F) return false;
    return true;
}

struct WrongUse {
    const char* tool;
    std::vector<std::string> args;
    int exitCode;
    std::string says;  // a part of the complaint on standard error
    std::string input = {};
    Input given = Input::Text;
};

std::string Describe(const WrongUse& row) {
    std::string line = row.tool;
    for (const std::string& arg : row.args) line += " '" + arg + "'";
    return line;
}

// Each row ends as it says, with a complaint in English on standard error that names what it
// is about, and nothing on standard output.
void ExpectComplaints(const std::filesystem::path& folder, const std::vector<WrongUse>& rows) {
    for (const WrongUse& row : rows) {
        SCOPED_TRACE(Describe(row));
        const Output run = RunTool(folder, row.tool, row.args, row.input, row.given);
        EXPECT_EQ(run.exitCode, row.exitCode) << run.err;
        EXPECT_NE(run.err.find(row.says), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("json.exception"), std::string::npos) << run.err;
        EXPECT_TRUE(IsAscii(run.err)) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

// A game folder with the odd things a user may name: an empty file, a broken one, a folder
// that holds no game, a stage of a later version, and a pipe nobody writes to.
class ToolMessages : public ::testing::Test {
protected:
    void SetUp() override {
        game_.Dir().WriteFile("empty.json", "");
        game_.Dir().WriteFile("blank.json", "  \n\t\n");
        game_.Dir().WriteFile("broken.json", "{\n  \"seed\": ,\n}\n");
        game_.Dir().MakeDir("nogame");
        game_.Dir().WriteFile("empty.stg4_000", "");
        game_.Dir().WriteFile("future.stg4_000", std::string("\x84\x03\x00\x00", 4) + "rest");
        ASSERT_EQ(::mkfifo((game_ / "keys.fifo").c_str(), 0600), 0);
    }
    const std::filesystem::path& Folder() const { return game_.Dir().Path(); }
    GameCopy game_;
};

TEST_F(ToolMessages, QvcodeNamesTheWorldFieldOfAWrongType) {
    const auto world = [](const char* json, std::string says) {
        return WrongUse{"qvcode", {"C1 = 1", json}, 2, "qvcode: world: " + says};
    };
    ExpectComplaints(
        Folder(),
        {
            world(R"({"compatCodeLegacy": "yes"})",
                  R"(compatCodeLegacy takes true or false, not the text "yes")"),
            world(R"({"compatUnlimitedLives": null})",
                  R"(compatUnlimitedLives takes true or false, not "null")"),
            world(R"({"selfIsHero": 1})", R"(selfIsHero takes true or false, not "1")"),
            world(R"({"self": {"vars": 3}})", "self: vars must be an array of at most 9 numbers"),
            world(
                R"({"hero": {"vars": [1, "2"]}})",
                R"(hero: vars[1] takes a whole number from -2147483648 to 2147483647, not the text "2")"),
            world(R"({"targets": {"1": {}}})", "targets must be an array of at most 4 entries"),
            world(R"({"hero": 5})", "hero: a character must be an object"),
            world(R"({"common": [1, 2]})", "common must be an object"),
            world(R"({"self": {"hpGauges": 3}})", "self: hpGauges must be an array of numbers"),
            world(
                R"({"hero": {"spGauges": [1, 2.5]}})",
                R"(hero: spGauges[1] takes a whole number from -2147483648 to 2147483647, not "2.5")"),
            world(R"({"self": {"z": true}})",
                  R"(self: z takes a whole number from 0 to 255, not "true")"),
        });
}

// Each field takes the range of its own type (impd is a signed byte, as imp is); operator takes
// the two values it has a meaning for; a variable is named by its number as written back.
TEST_F(ToolMessages, QvcodeRefusesWhatTheFieldDoesNotTake) {
    const auto world = [](const char* json, std::string says) {
        return WrongUse{"qvcode", {"C1 = 1", json}, 2, "qvcode: world: " + says};
    };
    ExpectComplaints(
        Folder(), {
                      world(R"({"self": {"impd": 128}})",
                            R"(self: impd takes a whole number from -128 to 127, not "128")"),
                      world(R"({"self": {"impd": -129}})",
                            R"(self: impd takes a whole number from -128 to 127, not "-129")"),
                      world(R"({"self": {"operator": 2}})",
                            R"(self: operator takes a whole number from 0 to 1, not "2")"),
                      world(R"({"targets": [{"operator": -1}]})",
                            R"(targets[0]: operator takes a whole number from 0 to 1, not "-1")"),
                      world(R"({"common": {"01": 3}})", R"(common: no variable "01")"),
                      world(R"({"common": {" 5": 3}})", R"(common: no variable " 5")"),
                      world(R"({"stage": {"+5": 3}})", R"(stage: no variable "+5")"),
                      world(R"({"stage": {"5 ": 3}})", R"(stage: no variable "5 ")"),
                      world(R"({"common": {"1001": 3}})", R"(common: no variable "1001")"),
                      world(R"({"common": {"-1": 3}})", R"(common: no variable "-1")"),
                      world(R"({"common": {"": 3}})", R"(common: no variable "")"),
                  });
}

TEST_F(ToolMessages, QvcodeNamesTheWorldItCouldNotRead) {
    ExpectComplaints(
        Folder(),
        {
            {"qvcode", {"C1 = 1", "empty.json"}, 2, "qvcode: world: empty.json is empty"},
            {"qvcode", {"C1 = 1", "blank.json"}, 2, "qvcode: world: blank.json is empty"},
            {"qvcode", {"C1 = 1", "-"}, 2, "qvcode: world: standard input is empty", ""},
            // A standard input that cannot be read is never taken for an empty one.
            {"qvcode",
             {"C1 = 1", "-"},
             2,
             "qvcode: world: standard input: cannot be read: a folder, not a file",
             "",
             Input::Folder},
            {"qvcode",
             {"C1 = 1", "-"},
             2,
             "qvcode: world: standard input: cannot be read: it is closed",
             "",
             Input::Closed},
            {"qvcode",
             {"C1 = 1", "broken.json"},
             2,
             "qvcode: world: broken.json is not JSON: line 2, column 11"},
            {"qvcode",
             {"C1 = 1", "-"},
             2,
             "qvcode: world: standard input is not JSON: line 1, column 2",
             "{]"},
            {"qvcode",
             {"C1 = 1", "{\"seed\": 1"},
             2,
             "qvcode: world: the world given is not JSON: line 1, column 11"},
            // JSON that is no object, where no file of that name is.
            {"qvcode",
             {"C1 = 1", "[]"},
             2,
             "qvcode: world: the world must be a JSON object ({...}), not an array"},
            {"qvcode", {"C1 = 1", "5"}, 2, "the world must be a JSON object ({...}), not a number"},
            {"qvcode", {"C1 = 1", "null"}, 2, "the world must be a JSON object ({...}), not null"},
            {"qvcode", {"C1 = 1", "keys.fifo"}, 2, "qvcode: world: keys.fifo: a pipe, not a file"},
            {"qvcode", {"C1 = 1", "nogame"}, 2, "qvcode: world: nogame: a folder, not a file"},
            {"qvcode", {"C1 = 1", "nothing.json"}, 2, "qvcode: world: nothing.json: no such file"},
        });
}

TEST_F(ToolMessages, EveryToolRefusesAnOptionItDoesNotKnowByName) {
    ExpectComplaints(
        Folder(),
        {
            {"qvcode", {"--frames", "5"}, 2, "qvcode: unknown option --frames"},
            {"qvcode", {"C1 = 1", "--seed"}, 2, "qvcode: unknown option --seed"},
            {"qvcode", {"-x", "C1 = 1"}, 2, "qvcode: unknown option -x"},
            {"qvdata", {"dump", "--frames", "5"}, 2, "qvdata: unknown option --frames"},
            {"qvdata", {"dump", kMeadow, "--kind"}, 2, "qvdata: --kind needs a value"},
            {"qvdata", {"dump", kMeadow, "--project"}, 2, "qvdata: --project needs a value"},
            {"qvgame", {"--frames", "5"}, 2, "qvgame: unknown option --frames"},
            {"qvgame", {"contact", "nogame", "--out"}, 2, "qvgame: unknown option --out"},
            {"gfxdemo", {"--frames", "5"}, 2, "gfxdemo: unknown option --frames"},
            {"gfxdemo", {"DD8", "--card"}, 2, "gfxdemo: unknown option --card"},
            {"dialogdemo", {"name", "en", "--shots"}, 2, "dialogdemo: unknown option --shots"},
        });
}

TEST_F(ToolMessages, QvdataAndQvgameNameTheFileOrFolderInEnglish) {
    ExpectComplaints(
        Folder(),
        {
            {"qvdata", {"dump", "nogame"}, 1, "qvdata: nogame: a folder, not a file"},
            {"qvdata",
             {"dump", "keys.fifo", "--kind", "stage"},
             1,
             "qvdata: keys.fifo: a pipe, not a file"},
            {"qvdata",
             {"dump", "empty.stg4_000"},
             1,
             "qvdata: empty.stg4_000: offset 0: too short for a data file"},
            {"qvdata",
             {"dump", "future.stg4_000"},
             1,
             "qvdata: future.stg4_000: data version 900 is newer than 842"},
            {"qvdata", {"build", "empty.json", "out.stg4_000"}, 1, "qvdata: empty.json is empty"},
            {"qvdata",
             {"build", "broken.json", "out.stg4_000"},
             1,
             "qvdata: broken.json is not JSON: line 2, column 11"},
            {"qvgame",
             {"contact", "nogame", "sheet.bmp"},
             1,
             "qvgame: nogame: not a game folder: bmp/plt/Palette.bmp: no such file"},
            {"qvgame",
             {"nogame", "out"},
             1,
             "qvgame: nogame: not a game source folder: sprites: no such folder"},
            {"qvgame", {"expand", "empty.json", "out.json"}, 1, "qvgame: empty.json is empty"},
            {"qvgame",
             {"expand", "broken.json", "out.json"},
             1,
             "qvgame: broken.json is not JSON: line 2, column 11"},
        });
}

// A pipe with no writer would hold the run before its first frame; it is refused at once, as
// the player refuses such a file for game data. A folder named as a stage is said to be one.
TEST_F(ToolMessages, QvplayRefusesFilesThatAreNoFiles) {
    ExpectComplaints(
        Folder(),
        {
            {"qvplay",
             {"--frames", "5", "--input", "keys.fifo", kMeadow},
             1,
             "qvplay: --input keys.fifo: cannot be read: a pipe, not a file"},
            {"qvplay",
             {"--frames", "5", "--replay", "keys.fifo"},
             1,
             "qvplay: keys.fifo: a pipe, not a file"},
            {"qvplay", {"--frames", "5", "nogame"}, 1, "qvplay: nogame: a folder, not a file"},
        });
}

// A name a tool is given that is there but is no file, of every kind, and one that is not there,
// each said to be what it is by every tool and loader that reads one: never "missing" for a
// name that is there, never a wait on a pipe.
TEST_F(ToolMessages, EveryReaderSaysWhatANameThatIsNoFileIs) {
    namespace fs = std::filesystem;
    struct Kind {
        const char* name;
        std::function<void(const fs::path&)> make;  // nothing: the name is not there
        const char* words;
    };
    const Kind kinds[] = {
        {"missing", {}, "no such file"},
        {"folder", [](const fs::path& at) { fs::create_directory(at); }, "a folder, not a file"},
        {"pipe", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
         "a pipe, not a file"},
        {"device", [](const fs::path& at) { fs::create_symlink("/dev/null", at); },
         "a device, not a file"},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const std::string name = std::string("thing-") + kind.name;
        const fs::path folder = Folder();
        if (kind.make) kind.make(folder / name);
        // A game folder whose System.dat, world map or palette bitmap is the name.
        const std::string project = "project-" + std::string(kind.name);
        const std::string worldProject = project + "-map";
        for (const std::string& copy : {project, worldProject}) {
            fs::create_directories(folder / copy);
            fs::copy(folder / "data", folder / copy / "data", fs::copy_options::recursive);
        }
        const std::string sheet = "sheet-" + std::string(kind.name);
        fs::create_directories(folder / sheet / "bmp/plt");
        for (const auto& [at, file] :
             {std::pair{project, "data/System.dat"}, std::pair{worldProject, "data/WorldMap.dat"},
              std::pair{sheet, "bmp/plt/Palette.bmp"}}) {
            fs::remove(folder / at / file);
            if (kind.make) kind.make(folder / at / file);
        }
        const std::string words = kind.words;
        const bool missing = kind.make == nullptr;
        ExpectComplaints(
            folder,
            {
                {"qvdata", {"dump", name, "--kind", "stage"}, 1, "qvdata: " + name + ": " + words},
                {"qvdata",
                 {"build", name, "out.dat", "--kind", "system"},
                 1,
                 "qvdata: " + name + ": " + words},
                {"qvdata",
                 {"--project", project, "dump", "data/System.dat"},
                 1,
                 "qvdata: --project " + project + ": data\\System.dat: " + words},
                {"qvdata",
                 {"--project", worldProject, "dump", "data/System.dat"},
                 1,
                 "qvdata: --project " + worldProject + ": data\\WorldMap.dat: " + words},
                {"qvcode", {"C1 = 1", name}, 2, "qvcode: world: " + name + ": " + words},
                {"qvplay",
                 {"--frames", "5", name},
                 1,
                 "qvplay: " + name + ": " + (missing ? "no such stage file" : words)},
                {"qvplay",
                 {"--frames", "5", "--replay", name},
                 1,
                 "qvplay: " + name + ": " + (missing ? "no such replay file" : words)},
                {"qvplay",
                 {"--frames", "5", "--input", name, kMeadow},
                 1,
                 "qvplay: --input " + name + ": cannot be read: " + words},
                {"qvgame",
                 {"contact", sheet, "sheet.bmp"},
                 1,
                 "qvgame: " + sheet + ": not a game folder: bmp/plt/Palette.bmp: " + words},
                {"qvgame", {"expand", name, "out.json"}, 1, "qvgame: " + name + ": " + words},
            });
    }
}

// A text that starts with "-" is a text after "--".
TEST_F(ToolMessages, QvcodeTakesATextAfterTheEndOfOptions) {
    const Output run = RunTool(Folder(), "qvcode", {"--", "-5"}, "");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(nlohmann::json::parse(run.out)["value"], -5);
}

// One row of the README's tables of qvcode's world: a field and the whole numbers it takes.
struct DocumentedRange {
    std::string field;
    int64_t least;
    int64_t most;
    bool character;
};

// The rows of the README's world and character tables whose "takes" column is a range of
// whole numbers ("0 to 255 (byte)", "0 or 1").
std::vector<DocumentedRange> ReadmeRanges() {
    std::ifstream readme(std::filesystem::path(QUORVEX_SOURCE_TESTS_DIR) / ".." / "README.md");
    std::stringstream text;
    text << readme.rdbuf();
    const std::string all = text.str();
    const size_t start = all.find("## Running a code text: qvcode");
    const size_t end = all.find("The outcome (output):", start);
    std::vector<DocumentedRange> ranges;
    if (start == std::string::npos || end == std::string::npos) return ranges;
    std::istringstream section(all.substr(start, end - start));
    const std::regex row(
        R"(^\| `(\w+)`(, `\w+`)? \| [^|]* \| (-?\d+) (to|or) (-?\d+)( \([^)]*\))? \|)");
    bool character = false;
    for (std::string line; std::getline(section, line);) {
        if (line.rfind("A character", 0) == 0) character = true;
        std::smatch m;
        if (std::regex_search(line, m, row))
            ranges.push_back({m[1], std::stoll(m[3]), std::stoll(m[5]), character});
    }
    return ranges;
}

// Every range the README gives is the range the tool checks: both ends are taken and kept, one
// past either end is refused with the field's name and that range.
TEST_F(ToolMessages, QvcodeChecksTheRangesTheReadmeGives) {
    const std::vector<DocumentedRange> ranges = ReadmeRanges();
    // seed, time, scrollX (scrollY shares its row), score, lives, and the character's numbers.
    ASSERT_EQ(ranges.size(), 21u);
    for (const DocumentedRange& r : ranges) {
        SCOPED_TRACE(r.field);
        const auto worldWith = [&](int64_t value) {
            const nlohmann::json field = {{r.field, value}};
            return (r.character ? nlohmann::json{{"self", field}} : field).dump();
        };
        for (const int64_t value : {r.least, r.most}) {
            const Output run = RunTool(Folder(), "qvcode", {"1", worldWith(value)}, "");
            ASSERT_EQ(run.exitCode, 0) << run.err;
            const nlohmann::json world = nlohmann::json::parse(run.out)["world"];
            EXPECT_EQ((r.character ? world["self"] : world)[r.field], value);
        }
        const std::string name = (r.character ? "self: " : "") + r.field;
        for (const int64_t value : {r.least - 1, r.most + 1}) {
            const Output run = RunTool(Folder(), "qvcode", {"1", worldWith(value)}, "");
            EXPECT_EQ(run.exitCode, 2);
            EXPECT_NE(run.err.find("qvcode: world: " + name + " takes a whole number from " +
                                   std::to_string(r.least) + " to " + std::to_string(r.most) +
                                   ", not \"" + std::to_string(value) + "\""),
                      std::string::npos)
                << run.err;
        }
    }
}

}  // namespace
