// The seams of docs/ARCHITECTURE.md are the seams of the code. Every row's names are declared
// where the table says, with a seam's shape; its "Default" cell is what the code falls back to;
// every file of its "Installed by" cell makes a real call that installs it. And every hook of
// the product is in the table, whatever its shape: a Set…/Install…/Register… taking a callable
// or a struct of them, an object that registers a callable while it lives, a global callable
// anyone may set, a variable holding a callable that no seam of the table sets, a signal
// handler.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cpp_scan.h"
#include "seam_scan.h"
#include "source_tree.h"

namespace {

using namespace quorvex::test;

// The sources a check reads, by path: the product's files for the real checks, planted ones
// for the checks of the checks.
using Tree = std::map<std::string, std::string>;

Tree ProductTree() {
    Tree tree;
    for (const std::string& file : ProductFiles({".h", ".cpp"}))
        tree[file] = ReadText(SourceRoot() / file);
    return tree;
}

HookTypes TypesOf(const Tree& tree) {
    std::vector<std::string> texts;
    for (const auto& [file, text] : tree) texts.push_back(text);
    return ReadHookTypes(texts);
}

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// ---- the table -----------------------------------------------------------------------------

struct SeamRow {
    std::vector<std::string> names;       // backquoted in the first cell, outside brackets
    std::vector<std::string> declaredIn;  // files
    std::string defaultCell;
    std::vector<std::string> installedBy;  // product files (.cpp); "tests" and tools left out
    std::vector<std::string> through;      // functions of the product that make the call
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

bool IsQualifiedIdentifier(const std::string& word) {
    return !word.empty() && std::all_of(word.begin(), word.end(),
                                        [](char c) { return IsIdentifierChar(c) || c == ':'; });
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
        std::string outside;
        int depth = 0;
        for (char c : cells[0]) {
            if (c == '(') ++depth;
            if (depth == 0) outside += c;
            if (c == ')') --depth;
        }
        for (const std::string& word : Quoted(outside))
            if (IsQualifiedIdentifier(word)) row.names.push_back(word);
        row.declaredIn = Quoted(cells[1]);
        row.defaultCell = Trim(cells[2]);
        for (const std::string& word : Quoted(cells[3])) {
            if (EndsWith(word, ".cpp"))
                row.installedBy.push_back(word);
            else if (IsQualifiedIdentifier(word) &&
                     std::isupper(static_cast<unsigned char>(word[0])) &&
                     std::any_of(word.begin(), word.end(), [](char c) {
                         return std::islower(static_cast<unsigned char>(c));
                     }))
                row.through.push_back(word);  // a function: `ServeAppRequestsOnThisThread`
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<SeamRow> TheTable() {
    return DocumentedSeams(ReadText(SourceRoot() / "docs" / "ARCHITECTURE.md"));
}

// ---- what a seam is ------------------------------------------------------------------------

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

bool TakesACallable(const SetterDeclaration& d, const HookTypes& types) {
    return std::any_of(d.parameters.begin(), d.parameters.end(),
                       [&](const std::string& p) { return CarriesACallable(p, types); });
}

bool IsSeam(const SetterDeclaration& d, const HookTypes& types) {
    if (d.member) return false;
    return TakesACallable(d, types) || (HasTheSeamShape(d) && !TakesAPlainValue(d));
}

// An installer without the one shape is still whole when its header declares the call that
// puts back what it replaced (`InstallCloseSignals` and `RestoreCloseSignals`).
bool HasItsRestore(const SetterDeclaration& d, const std::string& header) {
    const std::string name = LastPart(d.name);
    if (name.rfind("Install", 0) != 0) return false;
    const std::string rest = name.substr(7);
    const std::string code = CodeOnly(header);
    return code.find("Restore" + rest + "(") != std::string::npos ||
           code.find("Uninstall" + rest + "(") != std::string::npos;
}

// Every hook a product header declares, as "name (header)".
std::map<std::string, std::string> DeclaredHooks(const Tree& tree, const HookTypes& types) {
    std::map<std::string, std::string> hooks;
    for (const auto& [file, text] : tree) {
        if (!EndsWith(file, ".h")) continue;
        for (const SetterDeclaration& d : SetterDeclarations(text))
            if (IsSeam(d, types)) hooks[d.name] = file;
        for (const std::string& name : RegistrationClasses(text, types)) hooks[name] = file;
        for (const std::string& name : ExternHooks(text, types)) hooks[name] = file;
    }
    return hooks;
}

// ---- the checks ----------------------------------------------------------------------------

std::vector<std::string> CheckDeclarations(const std::vector<SeamRow>& rows, const Tree& tree,
                                           const HookTypes& types) {
    std::vector<std::string> wrong;
    for (const SeamRow& row : rows) {
        if (row.names.empty()) wrong.push_back("a row names nothing");
        for (const std::string& name : row.names) {
            bool declared = false;
            for (const std::string& file : row.declaredIn) {
                const auto it = tree.find(file);
                if (it == tree.end()) {
                    wrong.push_back(name + ": no file " + file);
                    continue;
                }
                for (const SetterDeclaration& d : SetterDeclarations(it->second)) {
                    if (d.name != LastPart(name)) continue;
                    declared = true;
                    if (!HasTheSeamShape(d) && !HasItsRestore(d, it->second))
                        wrong.push_back(name + " in " + file + " returns " + d.returns +
                                        " and takes " + d.takes + ", and nothing puts back");
                }
                const auto classes = RegistrationClasses(it->second, types);
                if (std::count(classes.begin(), classes.end(), name) != 0) declared = true;
                const auto externs = ExternHooks(it->second, types);
                if (std::count(externs.begin(), externs.end(), name) != 0) {
                    declared = true;
                    wrong.push_back(name + " in " + file +
                                    " is a variable anyone may set: it has no seam's shape");
                }
            }
            if (!declared) wrong.push_back(name + " is declared in none of its row's files");
        }
    }
    return wrong;
}

// The argument text of the call whose '(' is at `open`.
std::string Arguments(const std::string& code, size_t open) {
    const size_t close = MatchingClose(code, open);
    return close == std::string::npos ? "" : Trim(code.substr(open + 1, close - open - 1));
}

// Whether `code` calls `name` with something other than nothing, null or an empty value, or
// (for a class) makes one.
bool Installs(const std::string& code, const std::string& name) {
    const std::regex call("(^|\\W)" + name + R"((\s*>\s*)?\s*(\w+\s*)?\()");
    for (auto it = std::sregex_iterator(code.begin(), code.end(), call);
         it != std::sregex_iterator(); ++it) {
        const size_t open = static_cast<size_t>(it->position(0) + it->length(0) - 1);
        const std::string args = Arguments(code, open);
        if (args.empty() || args == "nullptr" || args == "{}" || args == "NULL") continue;
        return true;
    }
    return false;
}

std::vector<std::string> CheckInstallers(const std::vector<SeamRow>& rows, const Tree& tree) {
    std::vector<std::string> wrong;
    std::map<std::string, std::string> bodies;
    for (const auto& [file, text] : tree)
        for (auto& [name, body] : FunctionBodies(text)) bodies[LastPart(name)] += body;
    for (const SeamRow& row : rows) {
        std::vector<std::string> ways;
        for (const std::string& name : row.names) ways.push_back(LastPart(name));
        for (const std::string& through : row.through) {
            const auto it = bodies.find(LastPart(through));
            const bool calls =
                it != bodies.end() && std::any_of(row.names.begin(), row.names.end(), [&](auto& n) {
                    return it->second.find(LastPart(n) + "(") != std::string::npos;
                });
            if (!calls)
                wrong.push_back(through + " is named as a way to install " + row.names.front() +
                                " but no definition of it calls it");
            else
                ways.push_back(LastPart(through));
        }
        for (const std::string& file : row.installedBy) {
            const auto it = tree.find(file);
            if (it == tree.end()) {
                wrong.push_back(row.names.front() + ": no file " + file);
                continue;
            }
            const std::string code = CodeOnly(it->second);
            if (std::none_of(ways.begin(), ways.end(),
                             [&](const std::string& way) { return Installs(code, way); }))
                wrong.push_back(file + " installs none of " + row.names.front());
        }
    }
    return wrong;
}

// The identifiers of an expression that may name a default: not the literals, not what `new`
// makes.
std::set<std::string> NamesIn(const std::string& expression) {
    static const std::set<std::string> words = {"nullptr", "true",        "false", "this",
                                                "return",  "static_cast", "const", "std",
                                                "load",    "exchange"};
    std::set<std::string> names;
    std::string text = std::regex_replace(expression, std::regex(R"(\bnew\s+[\w:]+)"), " ");
    for (size_t i = 0; i < text.size();) {
        if (!IsIdentifierChar(text[i]) || std::isdigit(static_cast<unsigned char>(text[i]))) {
            while (i < text.size() && IsIdentifierChar(text[i])) ++i;
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && IsIdentifierChar(text[end])) ++end;
        const std::string word = text.substr(i, end - i);
        if (words.count(word) == 0) names.insert(word);
        i = end;
    }
    return names;
}

// What a seam falls back to when nothing is installed, read from the file that defines it: the
// variables its definition touches (or whose accessor it calls), their initial values, and
// the other side of a `held ? held : fallback` on a line that reads one of them.
struct Fallback {
    bool found = false;  // the definition was found
    std::vector<std::string> holders;
    std::set<std::string> names;
};

Fallback FallbackOf(const std::string& name, const Tree& tree) {
    Fallback fallback;
    for (const auto& [file, text] : tree) {
        if (!EndsWith(file, ".cpp")) continue;
        const auto bodies = FunctionBodies(text);
        std::string body;
        for (const auto& [defined, b] : bodies)
            if (LastPart(defined) == LastPart(name) || defined == name + "::" + name) body += b;
        if (body.empty()) continue;
        fallback.found = true;
        const std::string code = CodeOnly(text);
        for (const HookHolder& v : AllVariables(text)) {
            const std::regex used("\\b" + v.name + "\\b");
            const bool touched =
                std::regex_search(body, used) ||
                (!v.accessor.empty() && body.find(LastPart(v.accessor) + "(") != std::string::npos);
            if (!touched) continue;
            fallback.holders.push_back(v.name);
            for (const std::string& n : NamesIn(v.initialiser)) fallback.names.insert(n);
            // `held ? *held : fallback`, on the line that reads it or the next.
            std::istringstream lines(code);
            std::vector<std::string> all;
            for (std::string line; std::getline(lines, line);) all.push_back(line);
            for (size_t i = 0; i < all.size(); ++i) {
                if (!std::regex_search(all[i], used)) continue;
                for (size_t j = i; j < std::min(all.size(), i + 2); ++j) {
                    const size_t question = all[j].find(" ? ");
                    const size_t colon = all[j].rfind(" : ");
                    if (question == std::string::npos || colon == std::string::npos ||
                        colon < question)
                        continue;
                    for (const std::string& n : NamesIn(all[j].substr(colon + 3)))
                        if (n != v.name) fallback.names.insert(n);
                }
            }
        }
        // A local of a function (`previous`) is no default.
        for (auto it = fallback.names.begin(); it != fallback.names.end();) {
            const std::regex local("[\\w>*&]\\s+" + *it + "\\s*=");
            bool fileLevel = false;
            for (const HookHolder& v : AllVariables(text)) fileLevel = fileLevel || v.name == *it;
            if (!fileLevel && std::regex_search(code, local))
                it = fallback.names.erase(it);
            else
                ++it;
        }
        // The types of the default objects name them too.
        std::set<std::string> types;
        for (const HookHolder& v : AllVariables(text))
            if (fallback.names.count(v.name))
                for (const std::string& n : NamesIn(v.type)) types.insert(n);
        fallback.names.insert(types.begin(), types.end());
        for (const std::string& holder : fallback.holders) fallback.names.erase(holder);
    }
    return fallback;
}

bool SaysNone(const std::string& cell) {
    std::string lower;
    for (char c : cell) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* none : {"none", "nothing", "no ", "off", "an empty"})
        if (lower.rfind(none, 0) == 0) return true;
    return false;
}

std::vector<std::string> CheckDefaults(const std::vector<SeamRow>& rows, const Tree& tree) {
    std::vector<std::string> wrong;
    for (const SeamRow& row : rows) {
        Fallback all;
        for (const std::string& name : row.names) {
            Fallback f = FallbackOf(name, tree);
            all.found = all.found || f.found;
            all.holders.insert(all.holders.end(), f.holders.begin(), f.holders.end());
            all.names.insert(f.names.begin(), f.names.end());
        }
        const std::string seam = row.names.empty() ? "?" : row.names.front();
        if (!all.found) {
            wrong.push_back(seam + ": no definition found to read its default from");
            continue;
        }
        std::string holders;
        for (const std::string& h : all.holders) holders += (holders.empty() ? "" : ", ") + h;
        std::string fallbacks;
        for (const std::string& n : all.names) fallbacks += (fallbacks.empty() ? "" : ", ") + n;
        const std::vector<std::string> named = Quoted(row.defaultCell);
        if (all.names.empty()) {
            if (!SaysNone(row.defaultCell))
                wrong.push_back(seam + ": the Default cell \"" + row.defaultCell + "\" names a " +
                                "default, but " + holders +
                                " start(s) empty with nothing standing in (say \"none: …\")");
        } else if (SaysNone(row.defaultCell)) {
            wrong.push_back(seam + ": the Default cell says \"" + row.defaultCell + "\", but " +
                            holders + " fall(s) back to " + fallbacks);
        } else if (std::none_of(named.begin(), named.end(),
                                [&](const std::string& n) { return all.names.count(n) != 0; })) {
            wrong.push_back(seam + ": the Default cell \"" + row.defaultCell +
                            "\" names none of what the code falls back to: " + fallbacks);
        }
    }
    return wrong;
}

std::vector<std::string> CheckEveryHookIsInTheTable(const std::vector<SeamRow>& rows,
                                                    const Tree& tree, const HookTypes& types) {
    std::set<std::string> documented;
    for (const SeamRow& row : rows)
        for (const std::string& name : row.names) documented.insert(LastPart(name));
    std::vector<std::string> missing;
    for (const auto& [name, header] : DeclaredHooks(tree, types))
        if (documented.count(LastPart(name)) == 0) missing.push_back(name + " (" + header + ")");
    return missing;
}

// Every variable that holds a callable is set by a seam of the table: a hook with no row is a
// door nobody reading the document knows of.
std::vector<std::string> CheckHolders(const std::vector<SeamRow>& rows, const Tree& tree,
                                      const HookTypes& types) {
    std::set<std::string> documented;
    for (const SeamRow& row : rows)
        for (const std::string& name : row.names) documented.insert(LastPart(name));
    std::string seamBodies;
    std::map<std::string, bool> definesASeam;
    for (const auto& [file, text] : tree) {
        for (const auto& [name, body] : FunctionBodies(text)) {
            const std::string last = LastPart(name);
            if (documented.count(last) == 0 &&
                documented.count(name.substr(0, name.find(':'))) == 0)
                continue;
            seamBodies += body + "\n";
            definesASeam[file] = true;
        }
    }
    std::vector<std::string> wrong;
    for (const auto& [file, text] : tree) {
        for (const HookHolder& h : HookHolders(text, types)) {
            const std::regex used("\\b" + h.name + "\\b");
            const bool reached =
                std::regex_search(seamBodies, used) ||
                (!h.accessor.empty() &&
                 seamBodies.find(LastPart(h.accessor) + "()") != std::string::npos);
            if (!reached)
                wrong.push_back(file + ":" + std::to_string(h.line) + ": " + h.name + " (" +
                                h.type + ") holds a callable that no seam of the table sets");
        }
        const std::string code = CodeOnly(text);
        static const std::regex signal(R"((^|[^\w])(sigaction|signal)\s*\()");
        if (std::regex_search(code, signal) && !definesASeam[file])
            wrong.push_back(file + ": installs a signal handler outside any seam of the table");
    }
    return wrong;
}

// ---- on the product --------------------------------------------------------------------------

TEST(SeamTable, EverySeamOfTheTableIsDeclaredWhereItSaysWithASeamsShape) {
    const std::vector<SeamRow> rows = TheTable();
    ASSERT_GT(rows.size(), 20u);
    const Tree tree = ProductTree();
    const std::vector<std::string> wrong = CheckDeclarations(rows, tree, TypesOf(tree));
    EXPECT_TRUE(wrong.empty()) << Joined(wrong);
}

TEST(SeamTable, EveryInstallerOfTheTableInstallsIt) {
    const std::vector<std::string> wrong = CheckInstallers(TheTable(), ProductTree());
    EXPECT_TRUE(wrong.empty()) << Joined(wrong);
}

TEST(SeamTable, EveryDefaultCellIsWhatTheCodeFallsBackTo) {
    const std::vector<std::string> wrong = CheckDefaults(TheTable(), ProductTree());
    EXPECT_TRUE(wrong.empty()) << Joined(wrong);
}

TEST(SeamTable, EverySeamTheHeadersDeclareIsInTheTable) {
    const Tree tree = ProductTree();
    const HookTypes types = TypesOf(tree);
    EXPECT_GT(DeclaredHooks(tree, types).size(), 25u);
    const std::vector<std::string> missing = CheckEveryHookIsInTheTable(TheTable(), tree, types);
    EXPECT_TRUE(missing.empty()) << Joined(missing);
}

TEST(SeamTable, EveryVariableHoldingACallableIsSetByASeamOfTheTable) {
    const Tree tree = ProductTree();
    const std::vector<std::string> wrong = CheckHolders(TheTable(), tree, TypesOf(tree));
    EXPECT_TRUE(wrong.empty()) << Joined(wrong);
}

// ---- the checks themselves, on planted tables and sources ----------------------------------

TEST(SeamTable, TheTableIsReadRowByRow) {
    const std::string text =
        "## Floors\n"
        "| `SetNotASeam` | `a.h` | none | `x.cpp` |\n"
        "## Seams\n"
        "| Seam | Declared in | Default | Installed by |\n"
        "|---|---|---|---|\n"
        "| `SetA`, `SetB` (`Thing`: what it is, `SetA(nullptr)` resets) | `a/a.h`, `b/b.h` | "
        "none | `program/w.cpp` (through `InstallAll`), tests |\n"
        "| `ns::Box::SetOverride` (boxes) | `p/box.h` | the `ENV` one | tests |\n"
        "| `TraceFields` (fields of the trace line) | `app/t.h` | none | `play/p.cpp` |\n"
        "## Where state lives\n"
        "| `SetLater` | `c.h` | none | none |\n";
    const std::vector<SeamRow> rows = DocumentedSeams(text);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].names, (std::vector<std::string>{"SetA", "SetB"}));
    EXPECT_EQ(rows[0].declaredIn, (std::vector<std::string>{"a/a.h", "b/b.h"}));
    EXPECT_EQ(rows[0].defaultCell, "none");
    EXPECT_EQ(rows[0].installedBy, std::vector<std::string>{"program/w.cpp"});
    EXPECT_EQ(rows[0].through, std::vector<std::string>{"InstallAll"});
    EXPECT_EQ(rows[1].names, std::vector<std::string>{"ns::Box::SetOverride"});
    EXPECT_EQ(LastPart(rows[1].names[0]), "SetOverride");
    EXPECT_EQ(rows[1].defaultCell, "the `ENV` one");
    EXPECT_TRUE(rows[1].installedBy.empty());
    EXPECT_EQ(rows[2].names, std::vector<std::string>{"TraceFields"});
}

// A planted product: one seam of each shape, each with its default and its installer.
Tree PlantedTree() {
    return {
        {"base/hooks.h",
         "#pragma once\n"
         "using LogTap = void (*)(const std::string&);\n"
         "LogTap SetLogTap(LogTap tap);\n"
         "struct FontCalls {\n    void (*onLost)() = nullptr;\n};\n"
         "FontCalls SetFontCalls(FontCalls calls);\n"
         "using SignalHandler = void (*)();\n"
         "void InstallSignals(SignalHandler onSignal);\n"
         "void RestoreSignals();\n"
         "using FieldProvider = std::function<void(int&)>;\n"
         "class Fields {\npublic:\n    explicit Fields(FieldProvider provider);\n"
         "    ~Fields();\n};\n"
         "class Clock {\npublic:\n    virtual ~Clock() = default;\n    virtual int Now() = 0;\n};\n"
         "Clock* SetClock(Clock* clock);\n"
         "bool SetTrace(bool on);\n"},
        {"base/hooks.cpp",
         "namespace {\n"
         "LogTap g_tap = nullptr;\n"
         "FontCalls g_calls;\n"
         "std::atomic<SignalHandler> g_onSignal{nullptr};\n"
         "struct State {\n    std::vector<FieldProvider> providers;\n};\n"
         "State& TheState() {\n    static State* state = new State;\n    return *state;\n}\n"
         "class SystemClock final : public Clock {\npublic:\n    int Now() override { return 1; "
         "}\n};\n"
         "SystemClock g_systemClock;\n"
         "Clock* g_clock = &g_systemClock;\n"
         "const LogTap kTable[] = {nullptr};\n"
         "}  // namespace\n"
         "LogTap SetLogTap(LogTap tap) {\n    return std::exchange(g_tap, tap);\n}\n"
         "FontCalls SetFontCalls(FontCalls calls) {\n    return std::exchange(g_calls, calls);\n}\n"
         "void InstallSignals(SignalHandler onSignal) {\n    g_onSignal.store(onSignal);\n"
         "    sigaction(SIGINT, &action, nullptr);\n}\n"
         "void RestoreSignals() {}\n"
         "Fields::Fields(FieldProvider provider) {\n"
         "    TheState().providers.push_back(provider);\n}\n"
         "Fields::~Fields() {}\n"
         "Clock* SetClock(Clock* clock) {\n"
         "    Clock* previous = g_clock;\n    g_clock = clock ? clock : &g_systemClock;\n"
         "    return previous;\n}\n"},
        {"program/wiring.cpp",
         "void Wire() {\n    SetLogTap(&Tap);\n    SetFontCalls({.onLost = Lost});\n"
         "    InstallSignals(&OnSignal);\n}\n"},
        {"play/scene.cpp",
         "Scene::Scene() {\n    m_fields = std::make_unique<Fields>([] {});\n}\n"},
    };
}

const char* const kPlantedTable =
    "## Seams\n"
    "| `SetLogTap` (log lines) | `base/hooks.h` | none | `program/wiring.cpp` |\n"
    "| `SetFontCalls` (fonts) | `base/hooks.h` | nothing | `program/wiring.cpp` |\n"
    "| `InstallSignals` (signals) | `base/hooks.h` | none: the system's | `program/wiring.cpp` |\n"
    "| `Fields` (trace fields) | `base/hooks.h` | none | `play/scene.cpp` |\n"
    "| `SetClock` (the clock) | `base/hooks.h` | the system clock (`SystemClock`) | tests |\n";

TEST(SeamTable, APlantedProductWithEveryShapeDocumentedPassesEveryCheck) {
    const Tree tree = PlantedTree();
    const HookTypes types = TypesOf(tree);
    const std::vector<SeamRow> rows = DocumentedSeams(kPlantedTable);
    EXPECT_EQ(CheckDeclarations(rows, tree, types), std::vector<std::string>{});
    EXPECT_EQ(CheckInstallers(rows, tree), std::vector<std::string>{});
    EXPECT_EQ(CheckDefaults(rows, tree), std::vector<std::string>{});
    EXPECT_EQ(CheckEveryHookIsInTheTable(rows, tree, types), std::vector<std::string>{});
    EXPECT_EQ(CheckHolders(rows, tree, types), std::vector<std::string>{});
}

// Each fault planted alone, with the message it gives.
struct Fault {
    const char* what;
    std::string table;  // replaces the planted table when not empty
    std::vector<std::pair<std::string, std::string>> edits;     // file, text appended
    std::vector<std::pair<std::string, std::string>> replaces;  // file, "old\x01new"
    std::string expected;                                       // a part of one message
};

void PrintTo(const Fault& f, std::ostream* os) {
    *os << f.what;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

class SeamFaults : public testing::TestWithParam<Fault> {};

TEST_P(SeamFaults, AreFoundAndNamed) {
    const Fault& f = GetParam();
    Tree tree = PlantedTree();
    for (const auto& [file, text] : f.edits) tree[file] += text;
    for (const auto& [file, change] : f.replaces) {
        const size_t split = change.find('\x01');
        tree[file] = Replace(tree[file], change.substr(0, split), change.substr(split + 1));
    }
    const std::string table = f.table.empty() ? kPlantedTable : f.table;
    const std::vector<SeamRow> rows = DocumentedSeams(table);
    const HookTypes types = TypesOf(tree);
    std::vector<std::string> all;
    for (auto& w : CheckDeclarations(rows, tree, types)) all.push_back(w);
    for (auto& w : CheckInstallers(rows, tree)) all.push_back(w);
    for (auto& w : CheckDefaults(rows, tree)) all.push_back(w);
    for (auto& w : CheckEveryHookIsInTheTable(rows, tree, types)) all.push_back(w);
    for (auto& w : CheckHolders(rows, tree, types)) all.push_back(w);
    const bool named = std::any_of(all.begin(), all.end(), [&](const std::string& w) {
        return w.find(f.expected) != std::string::npos;
    });
    EXPECT_TRUE(named) << "expected a message with: " << f.expected << "\ngot:\n" << Joined(all);
}

INSTANTIATE_TEST_SUITE_P(
    Planted, SeamFaults,
    testing::Values(
        Fault{"a global std::function in a header",
              "",
              {{"app/x.h", "extern std::function<void()> g_onStageEnd;\n"}},
              {},
              "g_onStageEnd (app/x.h)"},
        Fault{"a static std::function no seam sets",
              "",
              {{"app/x.cpp", "namespace {\nstd::function<void()> g_onEnd;\n}\n"}},
              {},
              "g_onEnd (std::function<void()>) holds a callable that no seam of the table sets"},
        Fault{"a static function pointer no seam sets",
              "",
              {{"app/x.cpp", "static int (*g_pick)(int) = nullptr;\n"}},
              {},
              "g_pick"},
        Fault{"a struct of hooks under any name given to a Set...",
              "",
              {{"app/x.h",
                "struct Answers {\n    bool (*ready)() = nullptr;\n};\n"
                "void SetAnswers(const Answers& answers);\n"}},
              {},
              "SetAnswers (app/x.h)"},
        Fault{"an Install... of a callable",
              "",
              {{"app/x.h", "using Tick = void (*)();\nvoid InstallTick(Tick tick);\n"}},
              {},
              "InstallTick (app/x.h)"},
        Fault{"a registration by an object's life",
              "",
              {{"app/x.h",
                "class Listener {\npublic:\n    explicit Listener(std::function<void()> f);\n"
                "    ~Listener();\n};\n"}},
              {},
              "Listener (app/x.h)"},
        Fault{"a signal handler installed outside a seam",
              "",
              {{"app/x.cpp", "void Catch() {\n    std::signal(SIGTERM, &OnTerm);\n}\n"}},
              {},
              "app/x.cpp: installs a signal handler outside any seam of the table"},
        Fault{"a false Default cell: none",
              Replace(kPlantedTable, "the system clock (`SystemClock`)", "none"),
              {},
              {},
              "SetClock: the Default cell says \"none\", but "},
        Fault{"a false Default cell: a name the code does not fall back to",
              Replace(kPlantedTable, "the system clock (`SystemClock`)", "the wall (`WallClock`)"),
              {},
              {},
              "SetClock: the Default cell \"the wall (`WallClock`)\" names none of"},
        Fault{"a Default cell naming a default where there is none",
              Replace(kPlantedTable, "| none | `program", "| the console | `program"),
              {},
              {},
              "SetLogTap: the Default cell \"the console\" names a default"},
        Fault{"an installer named only in a comment",
              "",
              {},
              {{"program/wiring.cpp", "    SetLogTap(&Tap);\x01    // SetLogTap(&Tap);"}},
              "program/wiring.cpp installs none of SetLogTap"},
        Fault{"an installer that only puts the default back",
              "",
              {},
              {{"program/wiring.cpp", "    SetLogTap(&Tap);\x01    SetLogTap(nullptr);"}},
              "program/wiring.cpp installs none of SetLogTap"},
        Fault{"an installer without a restore and without the shape",
              "",
              {},
              {{"base/hooks.h", "void RestoreSignals();\x01"}},
              "InstallSignals in base/hooks.h returns void"},
        Fault{"a row whose name is declared elsewhere",
              Replace(kPlantedTable, "| `SetClock` (the clock) | `base/hooks.h`",
                      "| `SetClock` (the clock) | `base/clock.h`"),
              {},
              {},
              "SetClock: no file base/clock.h"}));

TEST(SeamTable, SettersAreToldApartBySignature) {
    struct Case {
        const char* declaration;
        const char* name;  // "" when nothing is a setter declaration
        bool seam;
        bool shaped;
    };
    const HookTypes types =
        ReadHookTypes({"using SoundLoadHook = void (*)();\nusing SceneCreator = cScene* (*)();\n"
                       "struct SteadyQuery { bool (*isOn)() = nullptr; };\n"
                       "class FrameBackend {\npublic:\n    virtual void Present() = 0;\n};\n"});
    const Case cases[] = {
        {"FrameBackend* SetFrameBackend(FrameBackend* backend);\n", "SetFrameBackend", true, true},
        {"const AudioProjectData* SetAudioProjectData(const AudioProjectData* data);\n",
         "SetAudioProjectData", true, true},
        {"SceneCreator SetSceneCreator(int kind, SceneCreator creator);\n", "SetSceneCreator", true,
         true},
        {"void SetSoundLoadHook(SoundLoadHook hook);\n", "SetSoundLoadHook", true, false},
        {"void SetHooks(std::function<void()> onDone);\n", "SetHooks", true, false},
        {"void SetSteady(SteadyQuery isOn,\n                int rate);\n", "SetSteady", true,
         false},
        {"void InstallCloseSignals(void (*onSignal)());\n", "InstallCloseSignals", true, false},
        {"void RegisterProvider(int id, std::function<void()> f);\n", "RegisterProvider", true,
         false},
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
        EXPECT_EQ(IsSeam(found[0], types), c.seam) << c.declaration;
        EXPECT_EQ(HasTheSeamShape(found[0]), c.shaped) << c.declaration;
    }
}

}  // namespace
