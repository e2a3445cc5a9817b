#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "base/close_request.h"
#include "base/format_string.h"
#include "base/guarded_access.h"
#include "base/report_log.h"
#include "support/app_folder.h"

using quorvex::test::AppFolder;

namespace {
struct Record {
    int a;
    short b;
    char name[10];
    std::string text;
};
}  // namespace

TEST(GuardedAccess, InRangeAccessIsSilent) {
    AppFolder folder;
    std::vector<int> v{1, 2, 3};
    std::list<int> l{4, 5, 6};
    cVector::At(v, 2) = 30;
    EXPECT_EQ(v[2], 30);
    EXPECT_EQ(cList::At(l, 1), 5);
    EXPECT_FALSE(IsAppCloseRequested());
    EXPECT_TRUE(folder.ReportLines().empty());
}

TEST(GuardedAccess, VectorOutOfRangeLogsClosesAndYieldsElementZero) {
    struct Case {
        int index;
        const char* line;
    };
    for (const Case& c : {Case{-1, "err V[-1] ( 5 , 8 )"}, Case{5, "err V[5] ( 5 , 8 )"},
                          Case{1000000, "err V[1000000] ( 5 , 8 )"}}) {
        AppFolder folder;
        SetGameLog(true, "EC_Game.txt");
        std::vector<double> v{10, 11, 12, 13, 14};
        double& element = cVector::At(v, c.index);
        EXPECT_EQ(&element, &v[0]) << c.index;
        EXPECT_EQ(folder.ReportLines(), std::vector<std::string>{c.line});
        EXPECT_EQ(folder.ReadFile("EC_Game.txt"), std::string(c.line) + "\n");
        EXPECT_TRUE(IsAppCloseRequested());
        EXPECT_EQ(AppCloseReason(), CloseReason::InternalError);
    }
}

TEST(GuardedAccess, EmptyVectorYieldsAFreshZeroElement) {
    AppFolder folder;
    std::vector<Record> empty;
    Record& first = cVector::At(empty, 0);
    EXPECT_EQ(first.a, 0);
    first.a = 99;
    first.text = "dirty";
    Record& second = cVector::At(empty, 3);
    EXPECT_EQ(second.a, 0);
    EXPECT_TRUE(second.text.empty());
    EXPECT_EQ(folder.ReportLines().size(), 2u);
    EXPECT_TRUE(IsAppCloseRequested());
}

TEST(GuardedAccess, ListOutOfRangeYieldsAFreshZeroFilledElementEachTime) {
    AppFolder folder;
    std::list<Record> l(3);
    Record& fallback = cList::At(l, 3);
    EXPECT_EQ(fallback.a, 0);
    EXPECT_EQ(fallback.b, 0);
    EXPECT_EQ(fallback.name[9], 0);
    fallback.a = 1234;
    fallback.text = "written by the caller";
    const Record& again = cList::At(l, -2);
    EXPECT_EQ(again.a, 0);
    EXPECT_TRUE(again.text.empty());
    const std::string size = std::to_string(sizeof(Record));
    EXPECT_EQ(folder.ReportLines(), (std::vector<std::string>{"err L[3] ( 3 , " + size + " )",
                                                              "err L[-2] ( 3 , " + size + " )"}));
    for (const Record& r : l) EXPECT_EQ(r.a, 0);  // the real elements were not touched
}

TEST(GuardedAccess, FillSetsEveryElementAndLeavesEmptyVectorsAlone) {
    AppFolder folder;
    std::vector<int> v(4, 1);
    cVector::Fill(v, 9);
    EXPECT_EQ(v, (std::vector<int>{9, 9, 9, 9}));
    std::vector<unsigned char> empty;
    cVector::Fill(empty, static_cast<unsigned char>(3));
    EXPECT_TRUE(empty.empty());
    EXPECT_FALSE(IsAppCloseRequested());
}

TEST(FormatString, FormatsTextsOfAnyLength) {
    for (size_t length : {size_t{0}, size_t{5000}, size_t{5119}, size_t{5120}, size_t{50000}}) {
        const std::string data(length, 'x');
        std::string out = "old";
        FormatString(out, "[%s]%d", data.c_str(), 42);
        EXPECT_EQ(out, "[" + data + "]42") << length;
        std::string appended = "head";
        EXPECT_EQ(&AppendFormat(appended, "%s|", data.c_str()), &appended);
        EXPECT_EQ(appended, "head" + data + "|");
    }
    // A per-cent sign inside an argument stays one per-cent sign.
    std::string out;
    FormatString(out, "%s の読み込みに失敗…", "100%.stg4");
    EXPECT_EQ(out, "100%.stg4 の読み込みに失敗…");
}
