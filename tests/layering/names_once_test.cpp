// A number the game gives a meaning to has one name, defined once where every floor that uses
// it can include it: a second definition can drift from the first, and a bare number says
// nothing. This reads every named constant of the product (and, for the kinds with one name,
// of the tools, tests and benchmarks too) and every test of the drawing layer's back end.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cpp_scan.h"
#include "source_tree.h"

namespace {

using quorvex::test::CodeOnly;
using quorvex::test::ConstantDefinition;
using quorvex::test::DefinedConstants;
using quorvex::test::IsIdentifierChar;
using quorvex::test::LineOf;
using quorvex::test::OutsideFiles;
using quorvex::test::ProductFiles;
using quorvex::test::ReadText;
using quorvex::test::SourceRoot;

struct Place {
    std::string file;
    ConstantDefinition constant;
};

struct FileConstants {
    std::string file;
    std::vector<ConstantDefinition> constants;
};

std::vector<FileConstants> Scan(const std::vector<std::pair<std::string, std::string>>& texts) {
    std::vector<FileConstants> scanned;
    for (const auto& [file, text] : texts) scanned.push_back({file, DefinedConstants(text)});
    return scanned;
}

// The product's files, then the tools', tests' and benchmarks', read once.
const std::vector<FileConstants>& Scanned(bool outsideToo) {
    static const auto read = [](const std::vector<std::string>& files) {
        std::vector<std::pair<std::string, std::string>> texts;
        for (const std::string& file : files)
            texts.emplace_back(file, ReadText(SourceRoot() / file));
        return Scan(texts);
    };
    static const std::vector<FileConstants> product = read(ProductFiles({".h", ".cpp"}));
    static const std::vector<FileConstants> all = [] {
        std::vector<FileConstants> files = product;
        for (FileConstants& f : read(OutsideFiles({".h", ".cpp"}))) files.push_back(std::move(f));
        return files;
    }();
    return outsideToo ? all : product;
}

// Every named constant outside a class, by name.
std::map<std::string, std::vector<Place>> ConstantsByName(const std::vector<FileConstants>& files) {
    std::map<std::string, std::vector<Place>> byName;
    for (const FileConstants& f : files)
        for (const ConstantDefinition& c : f.constants)
            if (!c.member) byName[c.name].push_back({f.file, c});
    return byName;
}

std::string Where(const Place& p) {
    return p.file + ":" + std::to_string(p.constant.line) + " (= " + p.constant.value + ")";
}

bool IsHeader(const std::string& file) {
    return file.size() > 2 && file.compare(file.size() - 2, 2, ".h") == 0;
}

// The same name defined in two files is a copy when the two agree, and a name that a header
// gives to every file that includes it when one is a header. Two files' own constants that
// share a name and differ (each screen's kMenuY) are each file's own.
std::vector<std::string> DuplicatedNames(const std::map<std::string, std::vector<Place>>& byName) {
    std::vector<std::string> found;
    for (const auto& [name, places] : byName) {
        std::set<std::string> files;
        for (const Place& p : places) files.insert(p.file);
        if (files.size() < 2) continue;
        bool copy = false;
        for (size_t a = 0; a < places.size() && !copy; ++a)
            for (size_t b = a + 1; b < places.size() && !copy; ++b)
                copy = places[a].file != places[b].file &&
                       (places[a].constant.value == places[b].constant.value ||
                        IsHeader(places[a].file) || IsHeader(places[b].file));
        if (!copy) continue;
        std::string line = name + ":";
        for (const Place& p : places) line += " " + Where(p);
        found.push_back(line);
    }
    return found;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

TEST(NamesOnce, NoNamedConstantOfTheProductIsDefinedTwice) {
    const auto byName = ConstantsByName(Scanned(false));
    ASSERT_GT(byName.size(), 500u);
    const std::vector<std::string> found = DuplicatedNames(byName);
    EXPECT_TRUE(found.empty()) << Joined(found);
}

// The kinds of number the game names once, each with the one file that names it: a constant
// of that kind under another name anywhere (a tool's own title choices, a play file's own game
// type) is a second definition the duplicate check cannot see by name.
struct Kind {
    const char* what;
    const char* pattern;  // matched against the whole name, case ignored
    std::vector<std::string> where;
};

std::vector<Kind> KindsWithOneName() {
    return {
        {"unlimited lives", ".*unlimited_?lives", {"data/user/user_data.h"}},
        {"the decide button", "k\\w*decide", {"app/input.h"}},
        // The scene kinds are the enum of app/scene_manager.h.
        {"a scene kind",
         "(k|scene_?)(title|world_?map|map_?menu|challenge|play|option)(_?scene|_?kind)?",
         {"app/scene_manager.h"}},
        {"a title choice",
         "(k_?)?title_?(choice\\w*|newgame|continue|challenge|free\\w*|replay|option|exit|menu_"
         "count)",
         {"data/system/system_tables.h"}},
        {"a game type",
         "(k_?)?(game_?type\\w*|free_?play\\w*|story_?mode)",
         {"data/system/system_tables.h"}},
        {"a ranking genre",
         "(k_?)?(rank_?\\w*genres?\\w*|\\w*clear_?time_?genre|rank_cleartime)",
         {"data/system/system_tables.h"}},
        {"a system text",
         "(k_?)?(systext_\\w+|system_?text_?count|\\w*genre_?label\\w*)",
         {"data/system/system_tables.h"}},
        {"a shot trajectory", "(k_?)?(traj_\\w+|trajectory_?count)", {"data/shot_kinds.h"}},
        {"a shot formation", "(k_?)?(form_\\w+|formation_?count)", {"data/shot_kinds.h"}},
        {"a warp mode", "(k_?)?warp_(by|from|to)_\\w+", {"data/behaviour/move_shot.h"}},
        {"a character status count", "k_?chara_?status_?count", {"engine/status_op_fields.h"}},
        // Numbers of the standard library are taken from <numbers>.
        {"pi or the root of 2", "k_?(pi|sqrt_?2)", {}},
        {"the hex digits", "k_?hex(_?digits)?", {"data/record/record_json.cpp"}},
        {"the colour a screen is cleared to",
         "k_?(clear|empty|dark|black)_?colou?r|k_?dark",
         {"gfx/dd.h"}},
        {"the gauge width", "k_?gauge_?width", {"gfx/dd.h"}},
    };
}

// The files of `where` and of every other definition of a name of the kind.
std::vector<std::string> KindMismatches(const Kind& kind, const std::vector<FileConstants>& files) {
    const std::regex pattern(kind.pattern, std::regex::icase);
    std::vector<std::string> wrong;
    std::set<std::string> seen;
    for (const auto& [file, constants] : files) {
        for (const ConstantDefinition& c : constants) {
            if (!std::regex_match(c.name, pattern)) continue;
            seen.insert(file);
            if (std::find(kind.where.begin(), kind.where.end(), file) == kind.where.end())
                wrong.push_back(std::string(kind.what) + ": " + c.name + " defined in " + file +
                                ":" + std::to_string(c.line));
        }
    }
    for (const std::string& file : kind.where)
        if (seen.count(file) == 0)
            wrong.push_back(std::string(kind.what) + ": nothing defined in " + file);
    return wrong;
}

TEST(NamesOnce, EachKindWithOneNameIsDefinedOnlyWhereItsNameLives) {
    std::vector<std::string> wrong;
    for (const Kind& kind : KindsWithOneName())
        for (std::string& w : KindMismatches(kind, Scanned(true))) wrong.push_back(std::move(w));
    EXPECT_TRUE(wrong.empty()) << Joined(wrong);
}

// The places that take a number of a named kind: a digit there is a name left out.
struct Use {
    std::string what;
    std::string pattern;                  // group 1 is the value given
    bool product;                         // tests may read a stored list by its positions
    std::vector<std::string> words = {};  // tried only where one of these is written
};

// Members that hold a number of a named kind (read straight or by an atomic's load()): a number
// one is set to or compared with is one of the kind, in the code and in a test's assertion.
struct Holder {
    const char* what;
    std::vector<std::string> members;
    const char* operators;  // those that give a member a number in the code
};

// The patterns that find a number given to a holder: after one of its operators, either side
// of a comparing assertion, and in a comparing matcher. Inside an assertion the member ends a
// path of members, calls and subscripts (`rig.Scene().At(0)->rec.nTrajectory`), cast at most;
// a number of something read through it (`Count(x.m_nGameType)`) is not one of the kind.
std::vector<Use> UsesOf(const Holder& h) {
    std::string names;
    for (const std::string& m : h.members) names += (names.empty() ? "" : "|") + m;
    const std::string member = R"(\b(?:)" + names + R"()(?:\.load\(\))?)";
    const std::string number = R"((\d+)[uUlL]*)";
    const std::string path =
        R"((?:static_cast<[\w:]+>\(\s*)?(?:[\w.:\[\]]|->|\([^()]*\))*)" + member + R"(\s*\)?)";
    const std::string assertion = R"(\b(?:EXPECT|ASSERT)_(?:EQ|NE|LT|LE|GT|GE)\(\s*)";
    const std::string matcher = R"(\b(?:EXPECT|ASSERT)_THAT\(\s*)";
    const std::string comparing = R"((?:(?:::)?testing::)?(?:Eq|Ne|Lt|Le|Gt|Ge)\(\s*)";
    std::vector<Use> uses = {
        {h.what, member + R"(\s*(?:)" + h.operators + R"()\s*)" + number, false},
        {h.what, assertion + path + R"(\s*,\s*)" + number + R"(\s*\))", false},
        {h.what, assertion + number + R"(\s*,\s*)" + path + R"(\s*\))", false},
        {h.what, matcher + path + R"(\s*,\s*)" + comparing + number + R"(\s*\)\s*\))", false},
    };
    for (Use& use : uses) use.words = h.members;
    return uses;
}

struct CompiledUse {
    Use use;
    std::regex pattern;
};

const std::vector<CompiledUse>& Uses() {
    static const Holder holders[] = {
        {"a title choice", {"m_nTitleChoice"}, "=|==|!="},
        {"a game type", {"m_nGameType"}, "=|==|!="},
        {"a scene kind", {"m_nKind", "m_nNextKind", "m_nPrevKind"}, "=|==|!="},
        {"a trajectory", {"nTrajectory"}, "==|!=|<=|>=|<|>"},
        {"a formation", {"nFormation"}, "==|!=|<=|>=|<|>"},
    };
    static const Use passed[] = {
        {"a game type", R"(SetGameType\(\s*(\d+)\s*\))", false},
        {"a game type",
         R"(At\(\s*[\w.]*(?:LivesByType|UnlimitedByType|RankRules)\s*,\s*(\d+)\s*\))", false},
        {"a game type", R"((?:LivesByType|UnlimitedByType|RankRules)\s*\[\s*(\d+)\s*\])", false},
        {"a scene kind", R"((?:RequestNextScene|m_nKind\.store)\(\s*(\d+)\s*\))", false},
        {"a formation", R"(nFormation\s*,\s*(\d+))", true},
        {"a system text", R"(SystemTexts\s*(?:,|\[)\s*(\d+))", true},
    };
    static const std::vector<CompiledUse> compiled = [] {
        std::vector<CompiledUse> all;
        for (const Holder& h : holders)
            for (Use& use : UsesOf(h)) all.push_back({use, std::regex(use.pattern)});
        for (const Use& use : passed) all.push_back({use, std::regex(use.pattern)});
        return all;
    }();
    return compiled;
}

bool WritesAnyOf(const std::string& code, const std::vector<std::string>& words) {
    return words.empty() || std::any_of(words.begin(), words.end(), [&](const std::string& w) {
               return code.find(w) != std::string::npos;
           });
}

// Each number given bare, in the order of the file.
std::vector<std::string> BareNumbersAt(const std::string& file, const std::string& text) {
    const bool product = file.rfind("tests/", 0) != 0;
    const std::string code = CodeOnly(text);
    std::map<size_t, std::string> found;
    for (const CompiledUse& c : Uses()) {
        if ((c.use.product && !product) || !WritesAnyOf(code, c.use.words)) continue;
        for (auto it = std::sregex_iterator(code.begin(), code.end(), c.pattern);
             it != std::sregex_iterator(); ++it) {
            const size_t at = static_cast<size_t>(it->position(1));
            found.emplace(at, file + ":" + std::to_string(LineOf(code, at)) + ": " + c.use.what +
                                  " given as " + (*it)[1].str());
        }
    }
    std::vector<std::string> inOrder;
    for (auto& [at, line] : found) inOrder.push_back(std::move(line));
    return inOrder;
}

TEST(NamesOnce, NamedKindsAreGivenByName) {
    std::vector<std::string> files = ProductFiles({".h", ".cpp"});
    for (const std::string& file : OutsideFiles({".h", ".cpp"})) files.push_back(file);
    std::vector<std::string> found;
    for (const std::string& file : files) {
        // The data upgrades insert texts at the index the stored version had.
        if (file == "data/system/system_upgrade.cpp" || file.rfind("tests/layering/", 0) == 0)
            continue;
        for (std::string& f : BareNumbersAt(file, ReadText(SourceRoot() / file)))
            found.push_back(std::move(f));
    }
    EXPECT_TRUE(found.empty()) << Joined(found);
}

// The drawing layer's back end is asked of DDIsD3D(); lpDTCon is for reaching the Direct3D
// context's fields (`lpDTCon->`), made and released by DDInit and DDRelease.
std::vector<std::string> BackEndHandTests(const std::string& file, const std::string& text) {
    const std::string code = CodeOnly(text);
    std::vector<std::string> found;
    static const std::regex allowed(R"(^(lpDTCon\s*->|lpDTCon\s*=[^=]|lpDTCon\s*;))");
    for (size_t at = code.find("lpDTCon"); at != std::string::npos;
         at = code.find("lpDTCon", at + 1)) {
        if (at > 0 && IsIdentifierChar(code[at - 1])) continue;
        if (at + 7 < code.size() && IsIdentifierChar(code[at + 7])) continue;
        const std::string rest = code.substr(at, 40);
        if (std::regex_search(rest, allowed)) continue;
        // `*lpDTCon` and `delete lpDTCon` reach the context itself.
        size_t before = at;
        while (before > 0 && code[before - 1] == ' ') --before;
        if (before > 0 && code[before - 1] == '*') continue;
        if (before >= 6 && code.compare(before - 6, 6, "delete") == 0) continue;
        // The one function that tells the back end.
        const size_t function = code.rfind("bool DDIsD3D() {", at);
        if (function != std::string::npos && code.find('}', function) > at) continue;
        found.push_back(
            file + ":" + std::to_string(LineOf(code, at)) + ": " +
            text.substr(text.rfind('\n', at) + 1, text.find('\n', at) - text.rfind('\n', at) - 1));
    }
    return found;
}

TEST(NamesOnce, TheBackEndIsAskedOfDDIsD3DOnly) {
    std::vector<std::string> files = ProductFiles({".h", ".cpp"});
    for (const std::string& file : OutsideFiles({".h", ".cpp"}))
        if (file.rfind("tests/layering/", 0) != 0) files.push_back(file);
    std::vector<std::string> found;
    for (const std::string& file : files)
        for (std::string& f : BackEndHandTests(file, ReadText(SourceRoot() / file)))
            found.push_back(std::move(f));
    EXPECT_TRUE(found.empty()) << Joined(found);
}

// ---- the readers themselves, on planted sources ------------------------------------------

struct ScanCase {
    const char* what;
    const char* text;
    std::vector<std::string> constants;  // "name=value", members marked "name=value (member)"
};

void PrintTo(const ScanCase& c, std::ostream* os) {
    *os << c.what;
}

class ConstantScan : public testing::TestWithParam<ScanCase> {};

TEST_P(ConstantScan, FindsTheNamedConstantsWithTheirValuesAndScopes) {
    std::vector<std::string> got;
    for (const ConstantDefinition& c : DefinedConstants(GetParam().text))
        got.push_back(c.name + "=" + c.value + (c.member ? " (member)" : ""));
    EXPECT_EQ(got, GetParam().constants);
}

INSTANTIATE_TEST_SUITE_P(
    Planted, ConstantScan,
    testing::Values(
        ScanCase{"namespace scope",
                 "namespace {\nconstexpr int kFreePlay = 2;\nconstexpr double kPi = 3.14;\n}\n",
                 {"kFreePlay=2", "kPi=3.14"}},
        ScanCase{"header inline constexpr",
                 "inline constexpr int kCharaStatusCount = 15;\nint Count();\n",
                 {"kCharaStatusCount=15"}},
        ScanCase{"function local and static const",
                 "void F() {\n    static const char kHex[] = \"0123456789abcdef\";\n}\n",
                 {"kHex=\"0123456789abcdef\""}},
        ScanCase{"braced initialiser",
                 "constexpr BoxButton kOk{IDOK, \"OK\", 0};\n",
                 {"kOk={IDOK, \"OK\", 0}"}},
        ScanCase{"class members are members",
                 "struct KeyConfig {\n    static constexpr int kEntries = 12;\n"
                 "    enum State : int { STATE_FADE_IN = 0, STATE_MAIN };\n};\n",
                 {"kEntries=12 (member)", "STATE_FADE_IN=0 (member)", "STATE_MAIN=0+1 (member)"}},
        ScanCase{"unscoped enum at namespace scope",
                 "enum : int32_t {\n    GAMETYPE_STORY = 0,\n    GAMETYPE_FREE = 2,\n};\n",
                 {"GAMETYPE_STORY=0", "GAMETYPE_FREE=2"}},
        ScanCase{"scoped enums name nothing outside", "enum class Show { Plain, Hex };\n", {}},
        ScanCase{"object-like defines only",
                 "#define QV_LIMIT 10\n#define QV_GROUP(...) [] { __VA_ARGS__; }\n",
                 {"QV_LIMIT=10"}},
        ScanCase{"comments and strings hide nothing and make nothing",
                 "// constexpr int kGone = 1;\nconst char* t = \"constexpr int kNo = 2;\";\n"
                 "constexpr int kYes = 3;  /* } */\n",
                 {"kYes=3"}},
        ScanCase{"functions and lower-case names are no constants",
                 "constexpr int Twice(int k) { return 2 * k; }\nconst int count = 4;\n"
                 "const cInput& ActorWorld::Pad() {\n    static const cInput idle;\n"
                 "    return idle;\n}\n",
                 {}},
        ScanCase{"a local struct's member inside a function",
                 "void F() {\n    struct Row { static constexpr int kW = 1; };\n"
                 "    constexpr int kH = 2;\n}\n",
                 {"kW=1 (member)", "kH=2"}}));

TEST(NamesOnce, DuplicatesAreCopiesOrHeaderNames) {
    const auto byName = ConstantsByName(Scan({
        {"play/a.cpp",
         "namespace {\nconstexpr int kCrushed = 2;\nconstexpr int kMenuY = 272;\n}\n"},
        {"play/b.cpp",
         "namespace {\nconstexpr int kCrushed = 2;\nconstexpr int kMenuY = 240;\n}\n"},
        {"engine/c.h", "inline constexpr int kCount = 15;\n"},
        {"engine/d.cpp", "constexpr int kCount = 16;\n"},
        {"app/e.h", "struct A { static constexpr int kEntries = 12; };\n"},
        {"app/f.cpp", "void F() { static const int kEntries = 12; }\n"},
    }));
    EXPECT_EQ(DuplicatedNames(byName), (std::vector<std::string>{
                                           "kCount: engine/c.h:1 (= 15) engine/d.cpp:1 (= 16)",
                                           "kCrushed: play/a.cpp:2 (= 2) play/b.cpp:2 (= 2)",
                                       }));
}

TEST(NamesOnce, KindsAreFoundUnderAnyNameOfThem) {
    const std::vector<FileConstants> texts = Scan({
        {"data/system/system_tables.h", "enum : int32_t { TITLE_FREE = 3, TITLE_REPLAY = 4 };\n"},
        {"tools/qvplay/main.cpp", "constexpr int kTitleChoiceFreePlay = 3;\n"},
        {"play/stage_start.cpp", "namespace {\nconstexpr int kFreePlay = 2;\n}\n"},
    });
    const Kind title{
        "a title choice", KindsWithOneName()[3].pattern, {"data/system/system_tables.h"}};
    const Kind game{"a game type", KindsWithOneName()[4].pattern, {"data/system/system_tables.h"}};
    EXPECT_EQ(KindMismatches(title, texts),
              std::vector<std::string>{
                  "a title choice: kTitleChoiceFreePlay defined in tools/qvplay/main.cpp:1"});
    EXPECT_EQ(
        KindMismatches(game, texts),
        (std::vector<std::string>{"a game type: kFreePlay defined in play/stage_start.cpp:2",
                                  "a game type: nothing defined in data/system/system_tables.h"}));
}

TEST(NamesOnce, BareNumbersOfNamedKindsAreFound) {
    const std::string text =
        "void F() {\n"
        "    SceneManager.m_nTitleChoice = 3;\n"
        "    SceneManager.m_nTitleChoice = TITLE_FREE;\n"
        "    if (SceneManager.m_nGameType == 2) SetGameType(1);\n"
        "    x = cVector::At(SystemData.LivesByType, 2);\n"
        "    bSync = nTrajectory >= 4 && nTrajectory <= TRAJ_FALL;\n"
        "    ClampIndex(nFormation, 5, \"shot formation\", ctx);\n"
        "    // m_nTitleChoice = 4 in a comment says nothing\n"
        "}\n";
    EXPECT_EQ(BareNumbersAt("x.cpp", text),
              (std::vector<std::string>{
                  "x.cpp:2: a title choice given as 3", "x.cpp:4: a game type given as 2",
                  "x.cpp:4: a game type given as 1", "x.cpp:5: a game type given as 2",
                  "x.cpp:6: a trajectory given as 4", "x.cpp:7: a formation given as 5"}));
}

// Each form a test states a number in, against a holder of a named kind or not.
TEST(NamesOnce, NumbersInAssertionsAreFoundAgainstTheHolderOnly) {
    struct Form {
        const char* code;
        const char* found;  // "" when nothing is to be found
    };
    const Form forms[] = {
        {"EXPECT_EQ(SceneManager.m_nGameType, 2);", "a game type given as 2"},
        {"ASSERT_EQ(SceneManager.m_nTitleChoice, 3);", "a title choice given as 3"},
        {"EXPECT_NE(2, SceneManager.m_nGameType);", "a game type given as 2"},
        {"ASSERT_NE(manager->m_nNextKind, 1u);", "a scene kind given as 1"},
        {"EXPECT_EQ(SceneManager.m_nKind.load(), 4);", "a scene kind given as 4"},
        {"while (SceneManager.m_nKind.load() == 5) Frame();", "a scene kind given as 5"},
        {"EXPECT_EQ(\n    SceneManager.m_nPrevKind,\n    2);", "a scene kind given as 2"},
        {"EXPECT_EQ(rig.Scene().Attacks().At(0)->shotRec.nTrajectory, 0);",
         "a trajectory given as 0"},
        {"EXPECT_EQ(static_cast<int>(rec.nTrajectory), 8);", "a trajectory given as 8"},
        {"EXPECT_LT(shot.nFormation, 6);", "a formation given as 6"},
        {"EXPECT_THAT(SceneManager.m_nGameType, testing::Eq(2));", "a game type given as 2"},
        {"ASSERT_THAT(SceneManager.m_nGameType, Ne(3));", "a game type given as 3"},
        {"EXPECT_EQ(SceneManager.m_nGameType, GAMETYPE_FREE);", ""},
        {"EXPECT_EQ(GAMETYPE_FREE, SceneManager.m_nGameType);", ""},
        {"EXPECT_EQ(calls.size(), 2);", ""},
        {"EXPECT_EQ(CountOf(SceneManager.m_nGameType), 2);", ""},
        {"EXPECT_EQ(2, TypesSeen(SceneManager.m_nGameType));", ""},
        {"EXPECT_EQ(lives.m_nGameTypeCount, 2);", ""},
        {"EXPECT_EQ(shot.nTrajectoryFrames, 2);", ""},
        {"EXPECT_EQ(frames, 2);  // SceneManager.m_nGameType", ""},
        {"EXPECT_EQ(label, \"SceneManager.m_nGameType, 2\");", ""},
        {"EXPECT_EQ(history[2], SceneManager.m_nGameType);", ""},
        {"EXPECT_EQ(count, 2);\nSceneManager.m_nGameType = GAMETYPE_FREE;", ""},
    };
    for (const Form& form : forms) {
        std::vector<std::string> found;  // without the place
        for (const std::string& f : BareNumbersAt("tests/x_test.cpp", form.code))
            found.push_back(f.substr(f.find(": ") + 2));
        const std::vector<std::string> expected =
            *form.found == '\0' ? std::vector<std::string>{} : std::vector<std::string>{form.found};
        EXPECT_EQ(found, expected) << form.code;
    }
}

TEST(NamesOnce, HandTestsOfTheBackEndAreFound) {
    const std::string text =
        "inline bool DDIsD3D() {\n"
        "    return lpDTCon != nullptr;\n"
        "}\n"
        "void F() {\n"
        "    if (lpDTCon) lpDTCon->nAlphaOp = 0;\n"
        "    lpDTCon = new DTCONDATA();\n"
        "    DTCONDATA& con = *lpDTCon;\n"
        "    delete lpDTCon;\n"
        "    return !lpDTCon && ok;\n"
        "    const bool d3d = lpDTCon != nullptr;  // lpDTCon in a comment\n"
        "}\n";
    EXPECT_EQ(BackEndHandTests("gfx/x.cpp", text),
              (std::vector<std::string>{"gfx/x.cpp:5:     if (lpDTCon) lpDTCon->nAlphaOp = 0;",
                                        "gfx/x.cpp:9:     return !lpDTCon && ok;",
                                        "gfx/x.cpp:10:     const bool d3d = lpDTCon != nullptr;  "
                                        "// lpDTCon in a comment"}));
}

}  // namespace
