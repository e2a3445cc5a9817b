// qvcode: runs one code-language text on a small world and prints what came of it as JSON.
//   qvcode [--] TEXT [WORLD]
// TEXT is UTF-8 (the player reads it as CP932). WORLD is a JSON file, "-" for standard input, or
// the JSON itself when it starts with "{"; without it the text runs on a fresh stage's world.
// Exit status: 0 the text ran, 1 it failed, 2 bad usage or world.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/close_request.h"
#include "base/game_random.h"
#include "engine/code/code_sandbox.h"
#include "engine/code/run_code.h"
#include "platform/file_io.h"
#include "platform/text_encoding.h"
#include "tools/command_line.h"
#include "tools/file_checks.h"
#include "tools/json_text.h"
#include "tools/qvcode/world_json.h"
#include "tools/standard_input.h"
#include "tools/tool_main.h"
#include "tools/tool_usage.h"

namespace {

constexpr char kUsage[] =
    "usage: qvcode [--] TEXT [WORLD]\n"
    "  TEXT   a code text in UTF-8, e.g. 'C1 = C1 + 1'; after --, a text that starts with -\n"
    "  WORLD  a JSON file, - for standard input, or the JSON itself ({...}); a field it does\n"
    "         not name keeps a fresh stage's value, a field it names must be one of the world's\n"
    "exit status: 0 the text ran, 1 it failed, 2 a wrong command line or world\n";

// The world's JSON text and the name a complaint gives it.
struct WorldText {
    std::string name;
    std::string text;
};

WorldText ReadWorldText(const std::string& source) {
    if (!source.empty() && source[0] == '{') return {"the world given", source};
    if (source == "-") {
        std::string text;
        const std::string problem = tools::ReadStandardInput(text);
        if (!problem.empty())
            throw std::runtime_error("standard input: cannot be read: " + problem);
        return {"standard input", text};
    }
    const std::string problem = tools::InputFileProblem(source);
    if (!problem.empty()) {
        // JSON that is no object ("[]", "5") given where a file was looked for is a wrong
        // world, not a missing file.
        nlohmann::json ignored;
        std::error_code unseen;  // a path that cannot be looked at is no JSON either
        if (!std::filesystem::exists(source, unseen) &&
            tools::JsonTextProblem(source, ignored).empty())
            return {"the world given", source};
        throw std::runtime_error(source + ": " + problem);
    }
    std::vector<uint8_t> bytes;
    std::string error;  // names the file and why
    if (!platform::ReadWholeFile(source, bytes, &error)) throw std::runtime_error(error);
    return {source, std::string(bytes.begin(), bytes.end())};
}

nlohmann::json ParseWorld(const std::string& source) {
    const WorldText world = ReadWorldText(source);
    nlohmann::json json;
    const std::string problem = tools::JsonTextProblem(world.text, json);
    if (!problem.empty()) throw std::runtime_error(world.name + " " + problem);
    return json;
}

}  // namespace

static int Main(int argc, char** argv) {
    tools::CommandLine line;
    if (const std::optional<int> stop =
            tools::ReadCommandLine("qvcode", kUsage, argc, argv, {}, line))
        return *stop;
    const std::vector<std::string>& args = line.operands;
    if (args.empty() || args.size() > 2) return tools::ShowUsage(kUsage, tools::UsageFor::Error);
    const std::string& text = args[0];

    CodeSandbox world;
    uint32_t seed = 1;
    try {
        if (args.size() == 2) qvcode::ReadWorld(ParseWorld(args[1]), world, seed);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "qvcode: world: %s\n", error.what());
        return 2;
    }

    GameSrand(seed);
    ResetAppCloseRequest();
    const CodeResult result = RunCode(platform::Utf8ToCp932(text), world);
    const nlohmann::json outcome = qvcode::WriteOutcome(result, world, seed, IsAppCloseRequested());
    tools::WriteAnswer(outcome.dump(2, ' ', false) + "\n");
    return result.bOk ? 0 : 1;
}

int main(int argc, char** argv) {
    return tools::RunToolMain("qvcode", argc, argv, &Main);
}
