#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include "platform/file_io.h"
#include "support/temp_dir.h"

using quorvex::test::TempDir;

TEST(FileIo, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
    TempDir dir;
    dir.WriteFile("save.dat", "old contents");
    std::string error;
    ASSERT_TRUE(platform::WriteFileAtomically(dir / "save.dat", std::vector<uint8_t>{'n', 'e', 'w'},
                                              &error))
        << error;
    EXPECT_EQ(dir.ReadFile("save.dat"), "new");
    EXPECT_FALSE(dir.Exists("save.dat.tmp"));
    std::vector<uint8_t> read;
    ASSERT_TRUE(platform::ReadWholeFile(dir / "save.dat", read, &error));
    EXPECT_EQ(std::string(read.begin(), read.end()), "new");
}

TEST(FileIo, FailedWriteKeepsTheOldFileAndNamesIt) {
    TempDir dir;
    dir.WriteFile("save.dat", "old contents");
    {
        // A full disk, as the process sees it: no file may grow past 64 bytes. The new save
        // fails half-way; the old one is still there, whole.
        struct rlimit previous {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = previous;
        small.rlim_cur = 64;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        std::string error;
        const std::vector<uint8_t> big(4096, 'n');
        const bool written = platform::WriteFileAtomically(dir / "save.dat", big, &error);
        ::setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
        EXPECT_FALSE(written);
        EXPECT_NE(error.find("save.dat"), std::string::npos) << error;
        EXPECT_EQ(dir.ReadFile("save.dat"), "old contents");
        EXPECT_FALSE(dir.Exists("save.dat.tmp"));
    }
    // The target is a folder that cannot be replaced by a file: the rename fails.
    dir.MakeDir("folder.dat/inside");
    std::string error;
    EXPECT_FALSE(platform::WriteFileAtomically(dir / "folder.dat", "x", 1, &error));
    EXPECT_NE(error.find("folder.dat"), std::string::npos) << error;
    EXPECT_FALSE(dir.Exists("folder.dat.tmp"));
    // A folder that does not exist: nothing is created.
    EXPECT_FALSE(platform::WriteFileAtomically(dir / "missing/save.dat", "x", 1, &error));
    EXPECT_EQ(dir.ReadFile("save.dat"), "old contents");
}

TEST(FileIo, ReadsAreBoundedAndNameTheFile) {
    TempDir dir;
    dir.WriteFile("big.bin", std::string(100, 'a'));
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_FALSE(platform::ReadWholeFile(dir / "big.bin", out, &error, 99));
    EXPECT_NE(error.find("big.bin"), std::string::npos);
    EXPECT_TRUE(platform::ReadWholeFile(dir / "big.bin", out, &error, 100));
    EXPECT_EQ(out.size(), 100u);
    EXPECT_FALSE(platform::ReadWholeFile(dir / "none.bin", out, &error));
    EXPECT_NE(error.find("none.bin"), std::string::npos);
    EXPECT_FALSE(platform::ReadWholeFile(dir.Path().string(), out, &error));  // a folder
}
