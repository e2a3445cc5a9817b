#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <future>
#include <tuple>

#include "platform/error_text.h"
#include "platform/file_io.h"
#include "support/full_disk.h"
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
        quorvex::test::FileSizeLimit limit(64);
        ASSERT_TRUE(limit.Set());
        std::string error;
        const std::vector<uint8_t> big(4096, 'n');
        const bool written = platform::WriteFileAtomically(dir / "save.dat", big, &error);
        EXPECT_FALSE(written);
        EXPECT_NE(error.find("save.dat"), std::string::npos) << error;
        EXPECT_EQ(dir.ReadFile("save.dat"), "old contents");
        EXPECT_FALSE(dir.Exists("save.dat.tmp"));
    }
    // The target is a folder: a folder is never replaced by a file.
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

namespace {

std::string KindOf(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return "nothing";
    if (S_ISREG(st.st_mode)) return "file";
    if (S_ISDIR(st.st_mode)) return "folder";
    if (S_ISLNK(st.st_mode)) return "link";
    if (S_ISCHR(st.st_mode)) return "device";
    if (S_ISFIFO(st.st_mode)) return "pipe";
    return "other";
}

}  // namespace

// Every kind of name a write can meet at its target or at its temporary's name. A file is
// replaced whole; a device or a pipe is written where it is and keeps its place (a file renamed
// over the full device used to take its place, and the write said done); a folder is refused;
// a link left at the temporary's name is not followed. A symbolic link at the name stays a link
// and the file at the end of its chain is written (before, the link was replaced by a plain file
// and the file it names kept the old bytes); a link to a folder or a device is refused or
// written as that folder or device is. Nothing waits on a pipe's reader.
TEST(FileIo, AWriteNeverReplacesWhatIsNoFileAndNeverWaits) {
    TempDir dir;
    const std::string full = quorvex::test::MakeFullDevice(dir);
    dir.WriteFile("other.dat", "someone else's");
    dir.MakeDir("elsewhere");
    int pipeReader = -1;
    const auto link = [](const std::string& to, const std::string& at) {
        ASSERT_EQ(::symlink(to.c_str(), at.c_str()), 0) << at;
    };
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        bool written;
        const char* why;                // part of the error when refused
        const char* kindThen;           // what is at the name afterwards
        const char* landsIn = nullptr;  // the file (in the folder) that holds the bytes when
                                        // written through a link; null: the name itself
    };
    const std::vector<Case> cases = {
        {"nothing", [](const std::string&) {}, true, "", "file"},
        {"a file", [&](const std::string& p) { dir.WriteFile(p, "old"); }, true, "", "file"},
        {"a folder", [&](const std::string& p) { dir.MakeDir(p); }, false, "Is a directory",
         "folder"},
        {"a full device",
         [&](const std::string& p) { ASSERT_EQ(::link(full.c_str(), p.c_str()), 0); }, false,
         "No space left on device", "device"},
        {"a pipe nobody reads",
         [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, false,
         "No such device or address", "pipe"},
        {"a pipe being read",
         [&](const std::string& p) {
             ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
             pipeReader = ::open(p.c_str(), O_RDONLY | O_NONBLOCK);
             ASSERT_GE(pipeReader, 0);
         },
         true, "", "pipe"},
        {"a link at the temporary's name",
         [&](const std::string& p) {
             ASSERT_EQ(::symlink((dir / "other.dat").c_str(), (p + ".tmp").c_str()), 0);
         },
         true, "", "file"},
        {"a folder at the temporary's name", [&](const std::string& p) { dir.MakeDir(p + ".tmp"); },
         false, "cannot create temporary file", "nothing"},
        {"a link to a file",
         [&](const std::string& p) {
             dir.WriteFile("elsewhere/linked.dat", "old");
             link(dir / "elsewhere/linked.dat", p);
         },
         true, "", "link", "elsewhere/linked.dat"},
        {"a relative link chain",
         [&](const std::string& p) {
             dir.WriteFile("elsewhere/end.dat", "old");
             link("end.dat", dir / "elsewhere/middle.dat");
             link("elsewhere/middle.dat", p);
         },
         true, "", "link", "elsewhere/end.dat"},
        {"a dangling link", [&](const std::string& p) { link("elsewhere/made.dat", p); }, true, "",
         "link", "elsewhere/made.dat"},
        {"a link to a folder",
         [&](const std::string& p) {
             dir.MakeDir("elsewhere/folder");
             link(dir / "elsewhere/folder", p);
         },
         false, "Is a directory", "link"},
        {"a link to a full device", [&](const std::string& p) { link(full, p); }, false,
         "No space left on device", "link"},
        {"a link loop",
         [&](const std::string& p) {
             link(p + ".loop", p);
             link(p, p + ".loop");
         },
         false, "Too many levels of symbolic links", "link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name).find("full device") != std::string::npos && full.empty())
            continue;  // mknod refused
        const std::string path = dir / (std::string(c.name) + ".dat");
        c.make(path);
        auto write = std::async(std::launch::async, [path] {
            std::string error;
            const bool written = platform::WriteFileAtomically(path, "new", 3, &error);
            return std::pair{written, error};
        });
        if (write.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "the write waited on " << path;
            while (write.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
                if (const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK); reader >= 0)
                    ::close(reader);
        }
        const auto [written, error] = write.get();
        EXPECT_EQ(written, c.written) << error;
        if (!c.written) {
            EXPECT_NE(error.find(path), std::string::npos) << error;
            EXPECT_NE(error.find(c.why), std::string::npos) << error;
        }
        EXPECT_EQ(KindOf(path), c.kindThen);
        if (c.kindThen == std::string("file")) {
            EXPECT_EQ(dir.ReadFile(path), "new");
        }
        if (c.landsIn) {
            EXPECT_EQ(KindOf(dir / c.landsIn), "file");
            EXPECT_EQ(dir.ReadFile(c.landsIn), "new");
            EXPECT_EQ(KindOf(dir / c.landsIn + ".tmp"), "nothing");
        }
        EXPECT_EQ(dir.ReadFile("other.dat"), "someone else's");
        if (pipeReader >= 0) {
            char got[8] = {};
            EXPECT_EQ(::read(pipeReader, got, sizeof got), 3);
            EXPECT_EQ(std::string(got), "new");
            ::close(pipeReader);
            pipeReader = -1;
        }
        // A name that was not written keeps nothing new beside it.
        if (std::string(c.name).find("temporary") == std::string::npos) {
            EXPECT_EQ(KindOf(path + ".tmp"), "nothing");
        }
    }
}

// A file kept aside is a file (or a link): a device, a pipe or a folder keeps its name.
TEST(FileIo, OnlyFilesAreKeptAside) {
    TempDir dir;
    dir.WriteFile("save.dat", "bad");
    ASSERT_EQ(::mkfifo((dir / "pipe.dat").c_str(), 0600), 0);
    dir.MakeDir("folder.dat");
    const std::string full = quorvex::test::MakeFullDevice(dir, "device.dat");
    for (const char* name : {"pipe.dat", "folder.dat", "device.dat"}) {
        SCOPED_TRACE(name);
        if (std::string(name) == "device.dat" && full.empty()) continue;  // mknod refused
        const std::string kind = KindOf(dir / name);
        std::string error;
        EXPECT_FALSE(platform::KeepFileAside(dir / name, nullptr, &error));
        EXPECT_NE(error.find(name), std::string::npos) << error;
        EXPECT_EQ(KindOf(dir / name), kind);
        EXPECT_EQ(KindOf(dir / name + ".damaged-1"), "nothing");
    }
    std::string keptAs;
    ASSERT_TRUE(platform::KeepFileAside(dir / "save.dat", &keptAs));
    EXPECT_EQ(keptAs, dir / "save.dat.damaged-1");
    EXPECT_EQ(dir.ReadFile("save.dat.damaged-1"), "bad");
    // A link stays: the file it names is kept aside beside itself, and the next save through
    // the link writes that file afresh.
    dir.MakeDir("elsewhere");
    dir.WriteFile("elsewhere/real.dat", "bad");
    ASSERT_EQ(::symlink("elsewhere/real.dat", (dir / "linked.dat").c_str()), 0);
    ASSERT_TRUE(platform::KeepFileAside(dir / "linked.dat", &keptAs));
    EXPECT_EQ(keptAs, dir / "elsewhere/real.dat.damaged-1");
    EXPECT_EQ(dir.ReadFile("elsewhere/real.dat.damaged-1"), "bad");
    EXPECT_EQ(KindOf(dir / "linked.dat"), "link");
    ASSERT_TRUE(platform::WriteFileAtomically(dir / "linked.dat", "new", 3));
    EXPECT_EQ(dir.ReadFile("elsewhere/real.dat"), "new");
    EXPECT_EQ(KindOf(dir / "linked.dat"), "link");
}

// What cannot be kept aside says why in words, and the keep-aside says the same: a loop of
// links is named as the system names it (never by its number), a folder, a pipe or a device as
// what it is; a file, through links or not, can be kept.
TEST(FileIo, WhatCannotBeKeptAsideSaysWhyInWords) {
    TempDir dir;
    dir.WriteFile("save.dat", "bad");
    dir.MakeDir("folder.dat");
    ASSERT_EQ(::mkfifo((dir / "pipe.dat").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("loop.b", (dir / "loop.a").c_str()), 0);
    ASSERT_EQ(::symlink("loop.a", (dir / "loop.b").c_str()), 0);
    ASSERT_EQ(::symlink("save.dat", (dir / "link.dat").c_str()), 0);
    struct Case {
        const char* name;
        std::string problem;
        int code;
    };
    const Case cases[] = {
        {"save.dat", "", 0},
        {"link.dat", "", 0},
        {"missing.dat", "", 0},
        {"loop.a", "Too many levels of symbolic links", ELOOP},
        {"folder.dat", "a folder, not a file", EISDIR},
        {"pipe.dat", "a pipe, not a file", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int code = -1;
        EXPECT_EQ(platform::KeepAsideProblem(dir / c.name, &code), c.problem);
        EXPECT_EQ(code, c.code);
        if (c.problem.empty()) continue;
        std::string error;
        code = -1;
        EXPECT_FALSE(platform::KeepFileAside(dir / c.name, nullptr, &error, &code));
        EXPECT_EQ(error, (dir / c.name) + ": cannot keep the file aside: " + c.problem);
        EXPECT_EQ(code, c.code);
    }
    EXPECT_EQ(platform::ErrorText(ELOOP), "Too many levels of symbolic links");
    EXPECT_EQ(platform::ErrorText(0), "an unknown error");
}
