// The seams of docs/ARCHITECTURE.md are the seams of the code: every `Set…` its table names is
// declared where the table says, with the one shape (it returns what it takes: the one it
// replaces), every file the table says installs it calls it, and every seam the product's
// headers declare is in the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "source_tree.h"

namespace {

using quorvex::test::ProductFiles;
using quorvex::test::ReadText;
using quorvex::test::SourceRoot;

// One row of the seam table: its `Set…` names and the files of its "Declared in" and
// "Installed by" cells.
struct SeamRow {
    std::vector<std::string> names;
    std::vector<std::string> declaredIn;
    std::vector<std::string> installedBy;  // product files only (.cpp), not "tests"
};

std::vector<std::string> Cells(const std::string& row) {
    std::vector<std::string> cells;
    size_t start = row.find('|');
    while (start != std::string::npos) {
        const size_t end = row.find('|', start + 1);
        if (end == std::string::npos) break;
        cells.push_back(row.substr(start + 1, end - start - 1));
        start = end;
    }
    return cells;
}

std::vector<std::string> Quoted(const std::string& cell) {
    std::vector<std::string> words;
    for (size_t open = cell.find('`'); open != std::string::npos;) {
        const size_t close = cell.find('`', open + 1);
        if (close == std::string::npos) break;
        words.push_back(cell.substr(open + 1, close - open - 1));
        open = cell.find('`', close + 1);
    }
    return words;
}

bool IsIdentifierChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// "Set" followed by a capital, anywhere in the last part of a (qualified) name.
bool IsSetterName(const std::string& name) {
    for (size_t at = name.find("Set"); at != std::string::npos; at = name.find("Set", at + 1)) {
        if (at + 3 < name.size() && std::isupper(static_cast<unsigned char>(name[at + 3])))
            return true;
    }
    return false;
}

std::string LastPart(const std::string& name) {
    const size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The rows of the "## Seams" section's table.
std::vector<SeamRow> DocumentedSeams(const std::string& text) {
    std::vector<SeamRow> rows;
    std::istringstream lines(text);
    std::string line;
    bool inSection = false;
    while (std::getline(lines, line)) {
        if (line.rfind("## ", 0) == 0) inSection = line == "## Seams";
        if (!inSection || line.rfind("| `", 0) != 0) continue;
        const std::vector<std::string> cells = Cells(line);
        if (cells.size() < 4) continue;
        SeamRow row;
        for (const std::string& word : Quoted(cells[0]))
            if (IsSetterName(word) && std::all_of(word.begin(), word.end(), [](char c) {
                    return IsIdentifierChar(c) || c == ':';
                }))
                row.names.push_back(word);
        row.declaredIn = Quoted(cells[1]);
        for (const std::string& word : Quoted(cells[3]))
            if (EndsWith(word, ".cpp")) row.installedBy.push_back(word);
        rows.push_back(row);
    }
    return rows;
}

// A declaration of a setter in a header: `Ret Name(params);`, with the type of its last
// parameter, both without const, references and spaces.
struct SetterDeclaration {
    std::string name;
    std::string returns;
    std::string takes;
    bool member = false;  // an instance member (indented, not static)
};

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// "const AudioProjectData* data" -> "AudioProjectData*"; "bool on" -> "bool".
std::string TypeOf(std::string text, bool hasName) {
    const size_t equals = text.find('=');
    if (equals != std::string::npos) text = text.substr(0, equals);
    text = Trim(text);
    if (hasName) {
        size_t end = text.size();
        while (end > 0 && IsIdentifierChar(text[end - 1])) --end;
        if (end > 0) text = text.substr(0, end);
    }
    std::string type;
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        if (word == "const" || word == "static" || word == "inline" || word == "extern") continue;
        type += word;
    }
    type.erase(std::remove(type.begin(), type.end(), '&'), type.end());
    return type;
}

std::string WithoutComments(const std::string& text) {
    std::istringstream lines(text);
    std::string out;
    for (std::string line; std::getline(lines, line);) {
        const size_t comment = line.find("//");
        out += (comment == std::string::npos ? line : line.substr(0, comment)) + "\n";
    }
    return out;
}

// The setters a header declares (calls, definitions and virtual members are left out).
std::vector<SetterDeclaration> SetterDeclarations(const std::string& header) {
    const std::string text = WithoutComments(header);
    std::vector<SetterDeclaration> found;
    for (size_t at = 0; at < text.size(); ++at) {
        if (!IsIdentifierChar(text[at]) || (at > 0 && IsIdentifierChar(text[at - 1]))) continue;
        size_t end = at;
        while (end < text.size() && IsIdentifierChar(text[end])) ++end;
        const std::string name = text.substr(at, end - at);
        size_t open = end;
        while (open < text.size() && text[open] == ' ') ++open;
        if (!IsSetterName(name) || open >= text.size() || text[open] != '(') {
            at = end;
            continue;
        }
        int depth = 0;
        size_t close = open;
        for (; close < text.size(); ++close) {
            if (text[close] == '(') ++depth;
            if (text[close] == ')' && --depth == 0) break;
        }
        size_t after = close + 1;
        while (after < text.size() && (text[after] == ' ' || text[after] == '\n')) ++after;
        const size_t statementStart = text.find_last_of(";{}#\n", at);
        std::string prefix = text.substr(statementStart + 1, at - statementStart - 1);
        at = end;
        if (close >= text.size() || after >= text.size() || text[after] != ';') continue;
        if (prefix.find_first_of("(=,") != std::string::npos) continue;
        const bool indented = !prefix.empty() && (prefix[0] == ' ' || prefix[0] == '\t');
        prefix = Trim(prefix);
        if (prefix.empty() || prefix.rfind("virtual", 0) == 0 || prefix.rfind("return", 0) == 0)
            continue;
        // The last parameter, split at the commas outside brackets.
        const std::string params = text.substr(open + 1, close - open - 1);
        std::string last;
        int nested = 0;
        for (char c : params) {
            if (c == '(' || c == '<') ++nested;
            if (c == ')' || c == '>') --nested;
            if (c == ',' && nested == 0) {
                last.clear();
                continue;
            }
            last += c;
        }
        SetterDeclaration declaration;
        declaration.name = name;
        declaration.returns = TypeOf(prefix, false);
        declaration.takes = TypeOf(last, true);
        declaration.member = indented && prefix.rfind("static", 0) != 0;
        found.push_back(declaration);
    }
    return found;
}

// A setter that returns what it takes puts back the one it replaced when given its own answer.
bool HasTheSeamShape(const SetterDeclaration& d) {
    return !d.takes.empty() && d.takes != "void" && d.returns == d.takes;
}

// Plain values are switches and settings, not seams, whatever their shape.
bool TakesAPlainValue(const SetterDeclaration& d) {
    static const std::set<std::string> plain = {
        "bool",     "int",     "unsigned",    "int8_t",          "uint8_t",  "int16_t",
        "uint16_t", "int32_t", "uint32_t",    "int64_t",         "uint64_t", "size_t",
        "double",   "float",   "std::string", "std::string_view"};
    return plain.count(d.takes) != 0;
}

// What a hook, a back end or a handler is called in this code: a setter taking one is a seam
// whatever it returns.
bool TakesAHook(const SetterDeclaration& d) {
    static const char* const kinds[] = {"Hook",   "Hooks",     "Fn",      "Handler",  "Factory",
                                        "Source", "Backend",   "Port",    "Observer", "Tap",
                                        "Drawer", "Evaluator", "Creator", "Runner",   "Wait",
                                        "Links",  "Starter",   "World",   "Surfaces", "Host",
                                        "Mirror", "Query",     "Sink",    "Callback", "Targets"};
    std::string type = d.takes;
    while (!type.empty() && type.back() == '*') type.pop_back();
    if (type.rfind("std::function", 0) == 0) return true;
    return std::any_of(std::begin(kinds), std::end(kinds),
                       [&](const char* kind) { return EndsWith(type, kind); });
}

bool IsSeam(const SetterDeclaration& d) {
    if (d.member || TakesAPlainValue(d)) return false;
    return HasTheSeamShape(d) || TakesAHook(d);
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

TEST(SeamTable, EverySeamOfTheTableIsDeclaredWhereItSaysWithTheOneShape) {
    const std::vector<SeamRow> rows =
        DocumentedSeams(ReadText(SourceRoot() / "docs" / "ARCHITECTURE.md"));
    ASSERT_GT(rows.size(), 20u);
    std::vector<std::string> wrong;
    for (const SeamRow& row : rows) {
        if (row.names.empty()) wrong.push_back("a row names no Set…");
        for (const std::string& name : row.names) {
            bool declared = false;
            for (const std::string& file : row.declaredIn) {
                for (const SetterDeclaration& d :
                     SetterDeclarations(ReadText(SourceRoot() / file))) {
                    if (d.name != LastPart(name)) continue;
                    declared = true;
                    if (!HasTheSeamShape(d))
                        wrong.push_back(name + " in " + file + " returns " + d.returns +
                                        " and takes " + d.takes);
                }
            }
            if (!declared) wrong.push_back(name + " is declared in none of its row's files");
        }
        for (const std::string& file : row.installedBy) {
            const std::string text = ReadText(SourceRoot() / file);
            const bool calls =
                std::any_of(row.names.begin(), row.names.end(), [&](const std::string& n) {
                    return text.find(LastPart(n) + "(") != std::string::npos;
                });
            if (!calls) wrong.push_back(file + " installs none of " + row.names.front());
        }
    }
    EXPECT_TRUE(wrong.empty()) << Joined(wrong);
}

TEST(SeamTable, EverySeamTheHeadersDeclareIsInTheTable) {
    std::set<std::string> documented;
    for (const SeamRow& row : DocumentedSeams(ReadText(SourceRoot() / "docs" / "ARCHITECTURE.md")))
        for (const std::string& name : row.names) documented.insert(LastPart(name));
    std::vector<std::string> missing;
    int seams = 0;
    for (const std::string& header : ProductFiles({".h"})) {
        for (const SetterDeclaration& d : SetterDeclarations(ReadText(SourceRoot() / header))) {
            if (!IsSeam(d)) continue;
            ++seams;
            if (documented.count(d.name) == 0) missing.push_back(d.name + " (" + header + ")");
        }
    }
    EXPECT_GT(seams, 20);
    EXPECT_TRUE(missing.empty()) << Joined(missing);
}

// The reader itself, on a planted table and planted headers.
TEST(SeamTable, TheTableIsReadRowByRow) {
    const std::string text =
        "## Floors\n"
        "| `SetNotASeam` | `a.h` | none | `x.cpp` |\n"
        "## Seams\n"
        "| Seam | Declared in | Default | Installed by |\n"
        "|---|---|---|---|\n"
        "| `SetA`, `SetB` (`Thing`: what it is, `SetA(nullptr)` resets) | `a/a.h`, `b/b.h` | "
        "none | `program/w.cpp`, tests |\n"
        "| `ns::Box::SetOverride` (boxes) | `p/box.h` | the `ENV` one | tests |\n"
        "## Where state lives\n"
        "| `SetLater` | `c.h` | none | none |\n";
    const std::vector<SeamRow> rows = DocumentedSeams(text);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].names, (std::vector<std::string>{"SetA", "SetB"}));
    EXPECT_EQ(rows[0].declaredIn, (std::vector<std::string>{"a/a.h", "b/b.h"}));
    EXPECT_EQ(rows[0].installedBy, std::vector<std::string>{"program/w.cpp"});
    EXPECT_EQ(rows[1].names, std::vector<std::string>{"ns::Box::SetOverride"});
    EXPECT_EQ(LastPart(rows[1].names[0]), "SetOverride");
    EXPECT_TRUE(rows[1].installedBy.empty());
}

TEST(SeamTable, SettersAreToldApartBySignature) {
    struct Case {
        const char* declaration;
        const char* name;  // "" when nothing is a setter declaration
        bool seam;
        bool shaped;
    };
    const Case cases[] = {
        {"FrameBackend* SetFrameBackend(FrameBackend* backend);\n", "SetFrameBackend", true, true},
        {"const AudioProjectData* SetAudioProjectData(const AudioProjectData* data);\n",
         "SetAudioProjectData", true, true},
        {"SceneCreator SetSceneCreator(int kind, SceneCreator creator);\n", "SetSceneCreator", true,
         true},
        {"void SetSoundLoadHook(SoundLoadHook hook);\n", "SetSoundLoadHook", true, false},
        {"void SetHooks(std::function<void()> onDone);\n", "SetHooks", true, false},
        {"void SetSteady(SteadyQuery isOn,\n                SteadyDrawer draw);\n", "SetSteady",
         true, false},
        {"    static DialogScript* SetOverride(DialogScript* script);\n", "SetOverride", true,
         true},
        {"bool SetDigestTrace(bool on);\n", "SetDigestTrace", false, true},
        {"void SetFrameClockMode(FrameClockMode mode);\n", "SetFrameClockMode", false, false},
        {"    void SetTarget(cCharaBase* target);\n", "SetTarget", false, false},
        {"    cScene* SetScene(cScene* scene);\n", "SetScene", false, true},
        {"    virtual void SetScreenTint(const EngineTintRequest& tint) = 0;\n", "", false, false},
        {"    void SetOutput(MidiRenderer* r) { m_pRenderer = r; }\n", "", false, false},
        {"    g_previous = SetFrameBackend(&backend);\n", "", false, false},
        {"// SetFrameBackend(FrameBackend* backend);\n", "", false, false},
    };
    for (const Case& c : cases) {
        const std::vector<SetterDeclaration> found = SetterDeclarations(c.declaration);
        if (std::string(c.name).empty()) {
            EXPECT_TRUE(found.empty()) << c.declaration;
            continue;
        }
        ASSERT_EQ(found.size(), 1u) << c.declaration;
        EXPECT_EQ(found[0].name, c.name);
        EXPECT_EQ(IsSeam(found[0]), c.seam) << c.declaration;
        EXPECT_EQ(HasTheSeamShape(found[0]), c.shaped) << c.declaration;
    }
}

}  // namespace
