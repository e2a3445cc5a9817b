// docs/ARCHITECTURE.md names the code as it stands: every file or folder it quotes is there,
// and every name it quotes is in the code, so a removed function cannot stay in the document.
// Its floor table is the only one: the README points at it instead of keeping a copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cpp_scan.h"
#include "source_tree.h"

namespace {

namespace fs = std::filesystem;
using quorvex::test::FloorList;
using quorvex::test::OutsideFiles;
using quorvex::test::ProductFiles;
using quorvex::test::ReadText;
using quorvex::test::SourceRoot;
using quorvex::test::WithoutComments;
using quorvex::test::Words;

std::vector<std::string> QuotedWords(const std::string& text) {
    std::vector<std::string> words;
    for (size_t open = text.find('`'); open != std::string::npos;) {
        const size_t close = text.find('`', open + 1);
        if (close == std::string::npos) break;
        words.push_back(text.substr(open + 1, close - open - 1));
        open = text.find('`', close + 1);
    }
    return words;
}

// What a quoted word claims: a path that exists, a name the code has, or nothing checkable
// (a pattern with "…", a piece of code, a prefix of the glossary).
enum class Claim { None, Path, Name };

Claim ClaimOf(const std::string& word, std::string& subject) {
    if (word.find("…") != std::string::npos || word.find('*') != std::string::npos ||
        word.find('<') != std::string::npos)
        return Claim::None;
    static const std::regex path(R"(^[\w.-]+(/[\w.-]+)*/?$)");
    if (word.find('/') != std::string::npos) {
        if (!std::regex_match(word, path)) return Claim::None;
        subject = word;
        return Claim::Path;
    }
    static const std::regex name(R"(^[A-Za-z_][\w:]*(\(\))?$)");
    if (!std::regex_match(word, name)) return Claim::None;
    subject = word.substr(0, word.find('('));
    const size_t colons = subject.rfind("::");
    if (colons != std::string::npos) subject = subject.substr(colons + 2);
    // The glossary's prefixes and the short member names are no names of their own.
    if (subject.size() <= 3 || subject.back() == '_') return Claim::None;
    return Claim::Name;
}

std::set<std::string> WordsOf(const std::string& text) {
    const std::vector<std::string> words = Words(text);
    return {words.begin(), words.end()};
}

std::vector<std::string> StaleQuotes(const std::string& document, const std::set<std::string>& code,
                                     const fs::path& root) {
    std::vector<std::string> stale;
    for (const std::string& word : QuotedWords(document)) {
        std::string subject;
        switch (ClaimOf(word, subject)) {
            case Claim::Path:
                if (!fs::exists(root / subject)) stale.push_back(word + ": no such file or folder");
                break;
            case Claim::Name:
                if (code.count(subject) == 0) stale.push_back(word + ": in no source");
                break;
            case Claim::None:
                break;
        }
    }
    return stale;
}

TEST(ArchitectureDocument, EveryFileAndNameItQuotesIsInTheCode) {
    std::set<std::string> code;
    std::vector<std::string> files = ProductFiles({".h", ".cpp"});
    for (const std::string& file : OutsideFiles({".h", ".cpp"}))
        if (file.rfind("tests/layering/", 0) != 0) files.push_back(file);  // its own plants
    for (const std::string& file : files)
        for (const std::string& word : WordsOf(WithoutComments(ReadText(SourceRoot() / file))))
            code.insert(word);
    for (const std::string& word : WordsOf(ReadText(SourceRoot() / "CMakeLists.txt")))
        code.insert(word);  // the build's targets
    const std::string document = ReadText(SourceRoot() / "docs" / "ARCHITECTURE.md");
    ASSERT_GT(QuotedWords(document).size(), 200u);
    const std::vector<std::string> stale = StaleQuotes(document, code, SourceRoot());
    std::string report;
    for (const std::string& s : stale) report += s + "\n";
    EXPECT_TRUE(stale.empty()) << report;
}

TEST(ArchitectureDocument, StaleQuotesAreFound) {
    const std::set<std::string> code = {"SetFrameClockMode", "DDIsD3D", "SetOverride", "lpDTCon"};
    const std::string document =
        "Settings (`SetFrameClockMode`, `SetModalFrameLimit`) are not seams; code asks "
        "`DDIsD3D()` and not `lpDTCon`; `platform::DialogScript::SetOverride`; "
        "`QUORVEX_…`, `m_`, `= {}`, `SJ(\"…\")`, `*_draw.cpp`, `#include \"folder/…\"`; "
        "`docs/ARCHITECTURE.md`, `docs/GONE.md`, `tests/layering/`.";
    EXPECT_EQ(StaleQuotes(document, code, SourceRoot()),
              (std::vector<std::string>{"SetModalFrameLimit: in no source",
                                        "docs/GONE.md: no such file or folder"}));
}

// A table row of the README that names a floor folder is a copy of the floor table.
std::vector<std::string> FloorRows(const std::string& readme) {
    std::vector<std::string> rows;
    std::istringstream lines(readme);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("| `", 0) != 0) continue;
        for (const auto& [floor, below] : FloorList())
            if (line.rfind("| `" + floor + "/`", 0) == 0 || line.rfind("| `" + floor + "`", 0) == 0)
                rows.push_back(line.substr(0, 40));
    }
    return rows;
}

TEST(ArchitectureDocument, TheReadmeKeepsNoCopyOfTheFloorTable) {
    const std::string readme = ReadText(SourceRoot() / "README.md");
    EXPECT_NE(readme.find("docs/ARCHITECTURE.md"), std::string::npos);
    const std::vector<std::string> rows = FloorRows(readme);
    std::string report;
    for (const std::string& r : rows) report += r + "\n";
    EXPECT_TRUE(rows.empty()) << report;
    EXPECT_EQ(FloorRows("| `tools/` | tools |\n| `play/` | the play scene |\n| `app` | x |\n"),
              (std::vector<std::string>{"| `play/` | the play scene |", "| `app` | x |"}));
}

}  // namespace
