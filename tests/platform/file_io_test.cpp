#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <future>
#include <tuple>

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

// Names a game file could have that are no regular file: a pipe nobody writes to (its open()
// would wait for a writer for ever), a device and a folder. Each read is refused at once as one
// that is there but cannot be read, naming the file; a pipe's open is put off the whole time
// (a reader that waited is freed by opening the pipe for writing, so a fault fails the test
// rather than hanging it).
TEST(FileIo, OnlyRegularFilesAreOpenedAndNothingWaitsOnAPipe) {
    TempDir dir;
    dir.MakeDir("bgm");
    ASSERT_EQ(::mkfifo((dir / "bgm/WorldMap.ogg").c_str(), 0600), 0);
    dir.MakeDir("folder.dat");
    ASSERT_EQ(::symlink("/dev/zero", (dir / "device.dat").c_str()), 0);
    ASSERT_EQ(::symlink("/dev/null", (dir / "null.dat").c_str()), 0);
    dir.WriteFile("real.dat", "ok");
    ASSERT_EQ(::symlink((dir / "real.dat").c_str(), (dir / "link.dat").c_str()), 0);
    struct Case {
        const char* name;
        platform::ReadOutcome outcome;
    };
    const Case cases[] = {{"bgm/WorldMap.ogg", platform::ReadOutcome::Failed},
                          {"folder.dat", platform::ReadOutcome::Failed},
                          {"device.dat", platform::ReadOutcome::Failed},
                          {"null.dat", platform::ReadOutcome::Failed},
                          {"link.dat", platform::ReadOutcome::Ok},  // a link to a file is one
                          {"none.dat", platform::ReadOutcome::Missing}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir / c.name;
        auto read = std::async(std::launch::async, [path] {
            std::vector<uint8_t> out;
            std::string error;
            const platform::ReadOutcome outcome =
                platform::ReadWholeFileOutcome(path, out, &error, 1 << 20);
            std::string viaFile;
            if (std::FILE* file = platform::OpenGameFileForReading(path, &viaFile)) {
                viaFile = "opened";
                std::fclose(file);
            }
            return std::tuple{outcome, error, viaFile, out.size()};
        });
        if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "the read waited on " << path;
            while (read.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
                if (const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK); writer >= 0)
                    ::close(writer);
        }
        const auto [outcome, error, viaFile, size] = read.get();
        EXPECT_EQ(outcome, c.outcome);
        if (c.outcome == platform::ReadOutcome::Ok) {
            EXPECT_EQ(size, 2u);
            EXPECT_EQ(viaFile, "opened");
            continue;
        }
        EXPECT_NE(error.find(c.name), std::string::npos) << error;
        EXPECT_NE(viaFile.find(c.name), std::string::npos) << viaFile;
    }
}
