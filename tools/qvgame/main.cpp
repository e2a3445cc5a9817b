// qvgame: builds the bundled default game's assets from its readable sources.
//
//   qvgame SOURCE-DIR GAME-DIR
//   qvgame expand RECORD-SOURCE.json OUT.json
//   qvgame contact GAME-DIR SHEET.bmp
//
// SOURCE-DIR is the game/ folder of the repository (sprites/, sounds.json, music/, System.ini);
// GAME-DIR receives bmp/ (fixed sheets, backgrounds, pictures, blend tables), wave/, bgm/ and
// System.ini. The record files under default/ are built by qvdata from the JSON that "expand"
// makes of each record source (comments dropped, stage maps turned into placed records).
// "contact" lays every bitmap of a game folder, as the drawing layer loads it, on one sheet.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "tools/command_line.h"
#include "tools/file_checks.h"
#include "tools/json_text.h"
#include "tools/qvgame/blend_table.h"
#include "tools/qvgame/bmp_writer.h"
#include "tools/qvgame/contact_sheet.h"
#include "tools/qvgame/ogg_encoder.h"
#include "tools/qvgame/palette.h"
#include "tools/qvgame/pixel_map.h"
#include "tools/qvgame/record_source.h"
#include "tools/qvgame/score.h"
#include "tools/qvgame/sheets.h"
#include "tools/qvgame/wav_synth.h"
#include "tools/tool_main.h"
#include "tools/tool_usage.h"

namespace fs = std::filesystem;

namespace qvgame {
namespace {

constexpr int kOggRate = 22050;

constexpr char kUsage[] =
    "usage: qvgame SOURCE-DIR GAME-DIR\n"
    "       qvgame expand RECORD-SOURCE.json OUT.json\n"
    "       qvgame contact GAME-DIR SHEET.bmp\n"
    "  builds the default game's bitmaps, sounds, music and System.ini from SOURCE-DIR into\n"
    "  GAME-DIR; expand turns a record source into the JSON qvdata builds from; contact lays\n"
    "  every bitmap of a game folder on one sheet; after --, every argument is a name, one that\n"
    "  starts with - too\n"
    "exit status: 0 done, 1 a source is wrong or a file cannot be written, 2 a wrong command "
    "line\n";

bool ReadText(const fs::path& path, std::string& out, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!platform::ReadWholeFile(path.string(), bytes, &error, 16u << 20)) return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

bool Write(const fs::path& root, const std::string& relative, const std::vector<uint8_t>& bytes,
           std::string& error) {
    fs::path path = root / relative;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
        error = path.parent_path().string() + ": cannot create folder (" + ec.message() + ")";
        return false;
    }
    return platform::WriteFileAtomically(path.string(), bytes, &error);
}

bool BuildBitmaps(const fs::path& source, const fs::path& game, std::string& error) {
    SpriteSet sprites;
    if (!LoadPixelMapFolder((source / "sprites").string(), sprites, error)) return false;
    std::vector<SheetFile> sheets;
    if (!BuildSheets(sprites, sheets, error)) return false;
    for (const SheetFile& sheet : sheets)
        if (!Write(game, sheet.path, EncodeBmp8(sheet.image, GamePalette()), error)) return false;
    // One blend table per colour set of 8-bit mode.
    for (int set = 0; set < 24; ++set) {
        char name[32];
        std::snprintf(name, sizeof name, "bmp/hbt/hbt%02d.dat", set);
        if (!Write(game, name, BuildBlendTable(PaletteForColourSet(set)), error)) return false;
    }
    return true;
}

bool BuildSounds(const fs::path& source, const fs::path& game, std::string& error) {
    std::string text;
    if (!ReadText(source / "sounds.json", text, error)) return false;
    std::vector<SoundEffect> sounds;
    if (!ParseSoundList(text, sounds, error)) return false;
    for (const SoundEffect& fx : sounds)
        if (!Write(game, fx.file, EncodeWav16Mono(SynthesizeTones(fx.tones)), error)) return false;
    return true;
}

bool BuildMusic(const fs::path& source, const fs::path& game, std::string& error) {
    std::vector<fs::path> scores;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(source / "music", ec))
        if (entry.is_regular_file() && entry.path().extension() == ".score")
            scores.push_back(entry.path());
    if (ec) {
        error = (source / "music").string() + ": cannot list (" + ec.message() + ")";
        return false;
    }
    std::sort(scores.begin(), scores.end());
    for (const fs::path& path : scores) {
        std::string text;
        if (!ReadText(path, text, error)) return false;
        Score score;
        if (!ParseScore(text, path.string(), score, error)) return false;
        const std::string stem = "bgm/" + path.stem().string();
        if (score.output != "ogg" && !Write(game, stem + ".mid", EncodeMidi(score), error))
            return false;
        if (score.output != "mid") {
            std::vector<uint8_t> ogg;
            if (!EncodeOggVorbis(RenderScore(score, kOggRate), kOggRate, 0.3f, score.title, ogg,
                                 error) ||
                !Write(game, stem + ".ogg", ogg, error))
                return false;
        }
    }
    return true;
}

bool CopySystemIni(const fs::path& source, const fs::path& game, std::string& error) {
    std::string text;
    if (!ReadText(source / "System.ini", text, error)) return false;
    // The player's reader keeps a carriage return in a text value: store plain line feeds.
    std::string clean;
    for (char c : text)
        if (c != '\r') clean += c;
    if (clean.empty() || clean.back() != '\n') clean += '\n';
    return Write(game, "System.ini", std::vector<uint8_t>(clean.begin(), clean.end()), error);
}

int ExpandCommand(const fs::path& source, const fs::path& out) {
    std::string text, error;
    if (!ReadText(source, text, error)) {
        std::fprintf(stderr, "qvgame: %s\n", error.c_str());
        return 1;
    }
    nlohmann::json json;
    const std::string problem = tools::JsonTextProblem(text, json, true);
    if (!problem.empty()) {
        std::fprintf(stderr, "qvgame: %s %s\n", source.string().c_str(), problem.c_str());
        return 1;
    }
    if (!ExpandRecordSource(json, error)) {
        std::fprintf(stderr, "qvgame: %s: %s\n", source.string().c_str(), error.c_str());
        return 1;
    }
    const std::string dumped = json.dump(1) + "\n";
    if (!Write(out.parent_path().empty() ? fs::path(".") : out.parent_path(),
               out.filename().string(), std::vector<uint8_t>(dumped.begin(), dumped.end()),
               error)) {
        std::fprintf(stderr, "qvgame: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

// What a source folder holds: one without them is named as such before any part of the build
// says something about a file inside it.
struct SourcePart {
    const char* name;
    bool folder;
};
constexpr SourcePart kSourceParts[] = {
    {"sprites", true}, {"sounds.json", false}, {"music", true}, {"System.ini", false}};

bool IsGameSource(const fs::path& source) {
    for (const SourcePart& part : kSourceParts) {
        const std::string path = (source / part.name).string();
        const std::string problem =
            part.folder ? tools::FolderProblem(path) : tools::InputFileProblem(path);
        if (!problem.empty()) {
            std::fprintf(stderr, "qvgame: %s: not a game source folder: %s: %s\n",
                         source.string().c_str(), part.name, problem.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace
}  // namespace qvgame

static int Main(int argc, char** argv) {
    tools::CommandLine line;
    if (const std::optional<int> stop =
            tools::ReadCommandLine("qvgame", qvgame::kUsage, argc, argv, {}, line))
        return *stop;
    const std::vector<std::string>& args = line.operands;
    if (args.size() == 3 && args[0] == "expand") return qvgame::ExpandCommand(args[1], args[2]);
    // A folder that is not there is said so before any part of the work blames something else.
    const auto folderMissing = [](const char* what, const std::string& path) {
        const std::string problem = tools::FolderProblem(path);
        if (problem.empty()) return false;
        std::fprintf(stderr, "qvgame: %s%s: %s\n", what, path.c_str(), problem.c_str());
        return true;
    };
    if (args.size() == 3 && args[0] == "contact") {
        if (folderMissing("contact ", args[1])) return 1;
        std::string error;
        if (!qvgame::WriteContactSheet(args[1], args[2], error)) {
            std::fprintf(stderr, "qvgame: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (args.size() != 2) return tools::ShowUsage(qvgame::kUsage, tools::UsageFor::Error);
    if (folderMissing("", args[0]) || !qvgame::IsGameSource(args[0])) return 1;
    const fs::path source = args[0], game = args[1];
    std::string error;
    if (!qvgame::BuildBitmaps(source, game, error) || !qvgame::BuildSounds(source, game, error) ||
        !qvgame::BuildMusic(source, game, error) || !qvgame::CopySystemIni(source, game, error)) {
        std::fprintf(stderr, "qvgame: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

int main(int argc, char** argv) {
    return tools::RunToolMain("qvgame", argc, argv, &Main);
}
