// The folders are floors: a file may include its own floor and the floors below it, never one
// above. This reads every `#include "folder/..."` of the product and checks it against the list.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "source_tree.h"

namespace {

namespace fs = std::filesystem;
using quorvex::test::FloorList;
using quorvex::test::ProductFiles;
using quorvex::test::ReadText;
using quorvex::test::SourceRoot;

void CollectReachable(const std::string& floor, std::set<std::string>& out) {
    if (!out.insert(floor).second) return;
    for (const std::string& below : FloorList().at(floor)) CollectReachable(below, out);
}

std::set<std::string> AllowedFrom(const std::string& floor) {
    std::set<std::string> allowed;
    CollectReachable(floor, allowed);
    return allowed;
}

// The wrong-way includes of one file's text, as "path:line: includes folder/...".
std::vector<std::string> FindViolations(const std::string& floor, const std::string& path,
                                        const std::string& text) {
    std::vector<std::string> found;
    const std::set<std::string> allowed = AllowedFrom(floor);
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        const size_t hash = line.find_first_not_of(" \t");
        if (hash == std::string::npos || line.compare(hash, 8, "#include") != 0) continue;
        const size_t open = line.find('"', hash);
        if (open == std::string::npos) continue;
        const size_t slash = line.find('/', open);
        const size_t close = line.find('"', open + 1);
        if (slash == std::string::npos || close == std::string::npos || slash > close) continue;
        const std::string target = line.substr(open + 1, slash - open - 1);
        if (FloorList().count(target) == 0) continue;  // not a product floor (a system header)
        if (allowed.count(target) == 0) {
            found.push_back(path + ":" + std::to_string(number) + ": includes " +
                            line.substr(open + 1, close - open - 1));
        }
    }
    return found;
}

TEST(Layering, EveryProductIncludeLooksDown) {
    std::vector<std::string> violations;
    const std::vector<std::string> files = ProductFiles({".h", ".cpp", ".c"});
    for (const std::string& rel : files) {
        const std::string floor = rel.substr(0, rel.find('/'));
        for (std::string& v : FindViolations(floor, rel, ReadText(SourceRoot() / rel)))
            violations.push_back(std::move(v));
    }
    EXPECT_GT(files.size(), 100u);
    std::string report;
    for (const std::string& v : violations) report += v + "\n";
    EXPECT_TRUE(violations.empty()) << report;
}

// The stored behaviour switches are named by the version that brought them; code above data/
// reads them through the accessors of data/system/behaviour_switches.h, which name the
// behaviour.
TEST(Layering, StoredBehaviourSwitchesAreReadOnlyInData) {
    std::vector<std::string> readers;
    for (const std::string& rel : ProductFiles({".h", ".cpp", ".c"})) {
        if (rel.rfind("data/", 0) == 0) continue;
        if (ReadText(SourceRoot() / rel).find("bCompat") != std::string::npos)
            readers.push_back(rel);
    }
    std::string report;
    for (const std::string& r : readers) report += r + "\n";
    EXPECT_TRUE(readers.empty()) << report;
}

// The record base is the lowest part of data/: every record builds on it, so it names no other
// data folder. The tables that records are repaired against (databases, palettes) are handed to
// it by their owners.
TEST(Layering, TheRecordBaseIncludesNoOtherDataFolder) {
    const fs::path root = SourceRoot();
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(root / "data" / "record")) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        std::istringstream lines(ReadText(entry.path()));
        std::string line;
        for (int number = 1; std::getline(lines, line); ++number) {
            const size_t at = line.find("#include \"data/");
            if (at == std::string::npos || line.find("#include \"data/record/") == at) continue;
            found.push_back(fs::relative(entry.path(), root).string() + ":" +
                            std::to_string(number) + ": " + line.substr(at));
        }
    }
    std::string report;
    for (const std::string& f : found) report += f + "\n";
    EXPECT_TRUE(found.empty()) << report;
}

// The floor table of docs/ARCHITECTURE.md, read from the rows of its "## Floors" section:
// `| `floor` | `below`, `below` | what it holds |`. Each floor with the floors it names.
std::map<std::string, std::vector<std::string>> DocumentedFloors(const std::string& text) {
    std::map<std::string, std::vector<std::string>> floors;
    std::istringstream lines(text);
    std::string line;
    bool inSection = false;
    while (std::getline(lines, line)) {
        if (line.rfind("## ", 0) == 0) inSection = line == "## Floors";
        if (!inSection || line.rfind("| `", 0) != 0) continue;
        const size_t nameEnd = line.find('`', 3);
        const size_t cellEnd = line.find('|', nameEnd);
        const size_t belowEnd = line.find('|', cellEnd + 1);
        if (nameEnd == std::string::npos || belowEnd == std::string::npos) continue;
        std::vector<std::string>& below = floors[line.substr(3, nameEnd - 3)];
        const std::string cell = line.substr(cellEnd + 1, belowEnd - cellEnd - 1);
        for (size_t open = cell.find('`'); open != std::string::npos;) {
            const size_t close = cell.find('`', open + 1);
            if (close == std::string::npos) break;
            below.push_back(cell.substr(open + 1, close - open - 1));
            open = cell.find('`', close + 1);
        }
    }
    return floors;
}

// The document the next engineer reads names the same floors, each with the same floors
// below it, as the list this test enforces.
TEST(Layering, TheArchitectureDocumentListsTheFloorsThisTestEnforces) {
    const fs::path doc = SourceRoot() / "docs" / "ARCHITECTURE.md";
    ASSERT_TRUE(fs::exists(doc)) << doc;
    const auto documented = DocumentedFloors(ReadText(doc));
    std::map<std::string, std::set<std::string>> want, have;
    for (const auto& [floor, below] : FloorList()) want[floor] = {below.begin(), below.end()};
    for (const auto& [floor, below] : documented) have[floor] = {below.begin(), below.end()};
    EXPECT_EQ(have, want);
}

TEST(Layering, TheFloorTableOfADocumentIsReadRowByRow) {
    const std::string text =
        "## Floors\n"
        "| Floor | Includes directly | What |\n"
        "|---|---|---|\n"
        "| `base` | `platform` | services |\n"
        "| `app` | `gfx`, `data` | the `frame` runtime |\n"
        "| `platform` | | stand-ins |\n"
        "## Seams\n"
        "| `SetX` | `a/b.h` | none |\n";
    const auto floors = DocumentedFloors(text);
    ASSERT_EQ(floors.size(), 3u);
    EXPECT_EQ(floors.at("base"), std::vector<std::string>{"platform"});
    EXPECT_EQ(floors.at("app"), (std::vector<std::string>{"gfx", "data"}));
    EXPECT_TRUE(floors.at("platform").empty());
}

TEST(Layering, PlantedWrongWayIncludesAreNamedWithFileAndLine) {
    const std::string text =
        "#include <vector>\n"
        "#include \"data/record/data_file.h\"\n"
        "#include \"gfx/dd.h\"\n"
        "  #include \"program/app_links.h\"\n"
        "#include \"base/report_log.h\"\n";
    const std::vector<std::string> found = FindViolations("data", "data/x.cpp", text);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], "data/x.cpp:3: includes gfx/dd.h");
    EXPECT_EQ(found[1], "data/x.cpp:4: includes program/app_links.h");
}

TEST(Layering, FloorsReachWhatTheirFloorsBelowReach) {
    struct Row {
        const char* floor;
        const char* target;
        bool allowed;
    };
    const Row rows[] = {
        {"platform", "base", false}, {"base", "platform", true},     {"gfx", "data", false},
        {"data", "gfx", false},      {"audio", "base", true},        {"audio", "gfx", false},
        {"app", "audio", true},      {"actors", "gfx", true},        {"actors", "engine", false},
        {"engine", "actors", true},  {"engine", "play", false},      {"play", "app", true},
        {"frontend", "play", true},  {"frontend", "program", false}, {"program", "frontend", true},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(AllowedFrom(row.floor).count(row.target) == 1, row.allowed)
            << row.floor << " -> " << row.target;
    }
}

}  // namespace
