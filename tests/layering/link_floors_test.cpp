// What the include check cannot see: a floor that defines what a lower floor declares (a table
// read below and defined above, a default back end declared below and made above). This reads
// the symbols of every object file of the product library and fails when one uses a symbol
// that only objects of a floor it may not include define.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "source_tree.h"

namespace {

namespace fs = std::filesystem;
using quorvex::test::FloorList;

// One line of `nm -A`: "path.o:[address] type symbol" (no address for an undefined one).
struct SymbolLine {
    std::string object;
    char type = 0;
    std::string symbol;
};

bool ParseNmLine(const std::string& line, SymbolLine& out) {
    const size_t colon = line.find(".o:");
    if (colon == std::string::npos) return false;
    std::istringstream rest(line.substr(colon + 3));
    std::vector<std::string> words;
    for (std::string word; rest >> word;) words.push_back(word);
    if (words.size() < 2 || words[words.size() - 2].size() != 1) return false;
    out.object = line.substr(0, colon + 2);
    out.type = words[words.size() - 2][0];
    out.symbol = words.back();
    return true;
}

std::set<std::string> Reachable(const std::string& floor) {
    std::set<std::string> out;
    std::vector<std::string> toVisit{floor};
    while (!toVisit.empty()) {
        const std::string f = toVisit.back();
        toVisit.pop_back();
        if (!out.insert(f).second) continue;
        for (const std::string& below : FloorList().at(f)) toVisit.push_back(below);
    }
    return out;
}

// The floor of an object file named by its source path ("app/frame_backend.cpp.o").
std::string FloorOf(const std::string& object) {
    const std::string path = fs::path(object).lexically_normal().generic_string();
    const std::string floor = path.substr(0, path.find('/'));
    return FloorList().count(floor) ? floor : std::string();
}

// "object uses symbol, defined only above it in floors ..." for every such use.
std::vector<std::string> UpwardUses(const std::vector<SymbolLine>& lines) {
    std::map<std::string, std::set<std::string>> definedIn;  // symbol -> floors
    for (const SymbolLine& l : lines)
        // Upper case: a global definition (lower case ones are local to their object).
        if (l.type != 'U' && std::isupper(static_cast<unsigned char>(l.type)) &&
            !FloorOf(l.object).empty())
            definedIn[l.symbol].insert(FloorOf(l.object));
    std::vector<std::string> found;
    for (const SymbolLine& l : lines) {
        const std::string floor = FloorOf(l.object);
        if (l.type != 'U' || floor.empty()) continue;
        const auto defined = definedIn.find(l.symbol);
        if (defined == definedIn.end()) continue;  // a system library's
        const std::set<std::string> allowed = Reachable(floor);
        bool reachable = false;
        std::string above;
        for (const std::string& f : defined->second) {
            if (allowed.count(f)) reachable = true;
            above += " " + f;
        }
        if (!reachable) found.push_back(l.object + " uses " + l.symbol + ", defined in" + above);
    }
    return found;
}

TEST(LinkFloors, NoObjectUsesASymbolDefinedOnlyAboveItsFloor) {
    const fs::path dir = QUORVEX_CORE_OBJECT_DIR;
    if (!fs::exists(dir)) GTEST_SKIP() << "no object folder " << dir << " (another generator)";
    const std::string command = "cd '" + dir.string() +
                                "' && find . -name '*.o' -print0 | sort -z | "
                                "xargs -0 nm -A 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::vector<SymbolLine> lines;
    std::string line;
    for (int c; (c = std::fgetc(pipe)) != EOF;) {
        if (c != '\n') {
            line += static_cast<char>(c);
            continue;
        }
        SymbolLine parsed;
        if (ParseNmLine(line, parsed)) lines.push_back(parsed);
        line.clear();
    }
    const int status = pclose(pipe);
    if (lines.empty() && status != 0) GTEST_SKIP() << "nm is not available";
    ASSERT_GT(lines.size(), 10000u);
    std::string report;
    for (const std::string& use : UpwardUses(lines)) report += use + "\n";
    EXPECT_TRUE(report.empty()) << report;
}

// The reader on planted `nm -A` lines: a table defined above the floor that reads it, a back
// end's function defined above, and uses that are fine (below, beside, a system library's).
TEST(LinkFloors, PlantedUpwardUsesAreNamed) {
    const std::vector<std::string> text = {
        "./audio/direct_sound.cpp.o:                 U SeVolumeTable",
        "./audio/direct_sound.cpp.o:                 U memcpy",
        "./audio/direct_sound.cpp.o:                 U _Z11WriteReportPKcz",
        "./base/report_log.cpp.o:0000000000000040 T _Z11WriteReportPKcz",
        "./program/startup_sequence.cpp.o:0000000000000000 R SeVolumeTable",
        "./app/scene_manager.cpp.o:                 U _Z15GetFrameBackendv",
        "./program/frame_backend_program.cpp.o:0000000000000010 T _Z15GetFrameBackendv",
        "./program/wiring.cpp.o:                 U _Z15GetFrameBackendv",
        "./gfx/dd.cpp.o:0000000000000000 W _ZN4InlineC1Ev",
        "./data/x.cpp.o:                 U _ZN4InlineC1Ev",
        "./data/x.cpp.o:0000000000000000 W _ZN4InlineC1Ev",
        "not a symbol line",
    };
    std::vector<SymbolLine> lines;
    for (const std::string& l : text) {
        SymbolLine parsed;
        if (ParseNmLine(l, parsed)) lines.push_back(parsed);
    }
    ASSERT_EQ(lines.size(), 11u);
    const std::vector<std::string> want = {
        "./audio/direct_sound.cpp.o uses SeVolumeTable, defined in program",
        "./app/scene_manager.cpp.o uses _Z15GetFrameBackendv, defined in program",
    };
    EXPECT_EQ(UpwardUses(lines), want);
}

}  // namespace
