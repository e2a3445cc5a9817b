// The next stage of a series: the file the clear command named or the numbered base name,
// each as its newest numbered copy.
#include <gtest/gtest.h>

#include "play/next_stage.h"
#include "support/app_folder.h"

namespace {

class PlayFlowNextStage : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* f : {"Meadow-2.stg4_000", "Meadow-2.stg4_005", "Meadow-2.stg4_04",
                              "Meadow-3.stg4_001", "Cave.stg4_002", "Cave.stg4_010"})
            folder_.WriteFile(std::string("data/stg4/") + f, "x");
    }
    quorvex::test::AppFolder folder_;
};

TEST_F(PlayFlowNextStage, TheNewestNumberedFileByBothNameRules) {
    struct Case {
        int32_t series;
        const char* base;
        const char* next;
        int32_t number;
        const char* path;  // empty: no next stage
    };
    const Case cases[] = {
        {1, "data\\stg4\\Meadow.", "", 2, "data\\stg4\\Meadow-2.stg4_005"},
        {1, "data\\stg4\\Meadow.", "", 3, "data\\stg4\\Meadow-3.stg4_001"},
        {1, "data\\stg4\\Meadow.", "", 4, ""},
        {1, "data\\stg4\\Meadow.", "data\\stg4\\Cave.", 4, "data\\stg4\\Cave.stg4_010"},
        {1, "data\\stg4\\Meadow.", "data\\stg4\\Gone.", 2, ""},
        {0, "data\\stg4\\Meadow.", "", 2, ""},  // not a series
        {1, "data\\stg4\\Meadow.", "", 0, ""},  // no number
        {1, "", "", 2, ""},                     // no base name: nothing to continue
    };
    for (const Case& c : cases) {
        NextStageSource source;
        source.bSeries = c.series;
        source.baseName = c.base;
        source.nextFileName = c.next;
        std::string path = "stale";
        const int found = MakeNextStagePath(path, source, c.number);
        EXPECT_EQ(path, c.path) << c.base << " " << c.next << " " << c.number;
        EXPECT_EQ(found, path.empty() ? 0 : 1);
        EXPECT_EQ(IsLastStage(source, c.number), found ? 0 : 1);
    }
}

}  // namespace
