#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "base/report_log.h"
#include "base/worker_thread.h"
#include "support/temp_dir.h"

// A worker that ignores its stop request must not hang the close: after the deadline the
// report log names it and the process ends.
TEST(WorkerThreadDeathTest, AStuckWorkerEndsTheProcessAfterItsDeadline) {
    quorvex::test::TempDir dir;
    const std::string report = dir / "Report_Game.txt";
    EXPECT_EXIT(
        {
            OpenReport(report);
            static cThread worker("stuck", 50);
            worker.Start([] {
                for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            });
            worker.Exit();
            std::_Exit(3);  // not reached
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EQ(dir.ReadFile("Report_Game.txt"), "Thread stuck did not stop within 50 ms\n");
}
