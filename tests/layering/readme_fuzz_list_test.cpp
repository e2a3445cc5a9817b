// The README's list of fuzz targets names every target the build makes (one per
// tests/fuzz/fuzz_<name>.cpp), and no target that is gone; every fuzz run it shows keeps what
// it finds out of the committed seed folders.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "source_tree.h"

namespace {

namespace fs = std::filesystem;
using quorvex::test::ReadText;
using quorvex::test::SourceRoot;

// Every `fuzz_<name>` quoted in a text, placeholders ("fuzz_<name>") left out.
std::set<std::string> QuotedFuzzTargets(const std::string& text) {
    std::set<std::string> names;
    for (size_t at = text.find("`fuzz_"); at != std::string::npos;
         at = text.find("`fuzz_", at + 1)) {
        const size_t close = text.find('`', at + 1);
        if (close == std::string::npos) break;
        const std::string name = text.substr(at + 1, close - at - 1);
        if (name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") == std::string::npos)
            names.insert(name);
    }
    return names;
}

// The folder each fuzz run shown in a text writes what it finds into: libFuzzer's first folder
// argument, the first word after the target that is no option. A run is a `build-asan/...`
// command up to its closing backquote or the end of its line (a comment's "\" goes on).
std::vector<std::string> FuzzRunOutputFolders(std::string text) {
    for (size_t at; (at = text.find("\\\n#")) != std::string::npos;) text.erase(at, 3);
    std::vector<std::string> folders;
    const std::string binary = "build-asan/tests/fuzz/fuzz_";
    for (size_t at = text.find(binary); at != std::string::npos; at = text.find(binary, at + 1)) {
        const size_t end = std::min(text.find('`', at), text.find('\n', at));
        std::istringstream words(text.substr(at, end - at));
        std::string word;
        words >> word;  // the target
        std::string folder;
        while (folder.empty() && words >> word)
            if (word[0] != '-') folder = word;
        folders.push_back(folder);
    }
    return folders;
}

TEST(ReadmeFuzzList, NamesEveryFuzzTarget) {
    std::set<std::string> targets;
    for (const auto& entry : fs::directory_iterator(SourceRoot() / "tests" / "fuzz")) {
        const std::string file = entry.path().filename().string();
        if (file.rfind("fuzz_", 0) == 0 && entry.path().extension() == ".cpp")
            targets.insert(entry.path().stem().string());
    }
    ASSERT_GT(targets.size(), 10u);
    EXPECT_EQ(QuotedFuzzTargets(ReadText(SourceRoot() / "README.md")), targets);
}

// A run given the seed folder first would write its finds among the committed seeds.
TEST(ReadmeFuzzList, RunsKeepTheirFindsOutOfTheSeedFolders) {
    for (const char* file : {"README.md", "tests/fuzz/CMakeLists.txt"}) {
        SCOPED_TRACE(file);
        const std::vector<std::string> folders =
            FuzzRunOutputFolders(ReadText(SourceRoot() / file));
        EXPECT_FALSE(folders.empty());
        for (const std::string& folder : folders) {
            EXPECT_FALSE(folder.empty()) << "a run with no folder keeps nothing";
            EXPECT_NE(folder.rfind("tests/fuzz/corpus", 0), 0u) << folder;
        }
    }
}

TEST(ReadmeFuzzList, RunsAreReadUpToTheirEnd) {
    const std::string text =
        "A `build-asan/tests/fuzz/fuzz_wav -max_total_time=60 /tmp/wav tests/fuzz/corpus/wav`,\n"
        "# build-asan/tests/fuzz/fuzz_<name> -runs=9 \\\n#   tests/fuzz/corpus/<name>\n"
        "`build-asan/tests/fuzz/fuzz_ogg -help=1`";
    EXPECT_EQ(FuzzRunOutputFolders(text),
              (std::vector<std::string>{"/tmp/wav", "tests/fuzz/corpus/<name>", ""}));
}

TEST(ReadmeFuzzList, QuotedNamesAreReadWithoutPlaceholders) {
    const std::string text =
        "Run `build/tests/fuzz/fuzz_<name>` or `fuzz_wav` (`fuzz_play_stage`), fuzz_bare, "
        "`fuzz_<name>.cpp`, `fuzz_ogg`.";
    EXPECT_EQ(QuotedFuzzTargets(text),
              (std::set<std::string>{"fuzz_ogg", "fuzz_play_stage", "fuzz_wav"}));
}

}  // namespace
