// The README's list of fuzz targets names every target the build makes (one per
// tests/fuzz/fuzz_<name>.cpp), and no target that is gone.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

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

TEST(ReadmeFuzzList, QuotedNamesAreReadWithoutPlaceholders) {
    const std::string text =
        "Run `build/tests/fuzz/fuzz_<name>` or `fuzz_wav` (`fuzz_play_stage`), fuzz_bare, "
        "`fuzz_<name>.cpp`, `fuzz_ogg`.";
    EXPECT_EQ(QuotedFuzzTargets(text),
              (std::set<std::string>{"fuzz_ogg", "fuzz_play_stage", "fuzz_wav"}));
}

}  // namespace
