// A progress file that does not exist yet is a first visit: loading it fails quietly, while a
// file that is there and does not read is still reported.
#include <gtest/gtest.h>

#include "data/user/save_slots.h"
#include "data/user/user_data.h"
#include "support/app_folder.h"

namespace {

TEST(ProgressMissingReport, AMissingChallengeFileFailsWithoutAReportLine) {
    quorvex::test::AppFolder folder;
    cUserData data;
    EXPECT_FALSE(LoadChallengeData(data));
    EXPECT_TRUE(folder.ReportLines().empty()) << folder.ReportLines().front();
}

TEST(ProgressMissingReport, AnUnreadableChallengeFileIsReported) {
    quorvex::test::AppFolder folder;
    folder.WriteFile("user_data/challenge/Challenge.dat", std::string(40, '\xff'));
    cUserData data;
    EXPECT_FALSE(LoadChallengeData(data));
    EXPECT_EQ(folder.ReportLines().size(), 1u);
}

}  // namespace
