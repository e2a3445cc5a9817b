#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/file_path.h"
#include "platform/text_encoding.h"
#include "support/temp_dir.h"

using quorvex::test::TempDir;

TEST(FilePath, SplitKeepsADoubleByteCharacterWhoseSecondByteIsABackslash) {
    // "表" is 0x95 0x5C in CP932.
    EXPECT_EQ(platform::SplitCp932Path("data\\stg4\\\x95\x5C.stg4"),
              (std::vector<std::string>{"data", "stg4", "\x95\x5C.stg4"}));
    EXPECT_EQ(platform::SplitCp932Path("a/b\\c"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(platform::SplitCp932Path("\x95\x5C\\"), (std::vector<std::string>{"\x95\x5C", ""}));
}

TEST(FilePath, ResolvesWindowsPathsToTheFilesOnDisk) {
    TempDir dir;
    dir.WriteFile("data/database/Anime.dat", "x");
    dir.WriteFile("data/stg4/表.stg4_000", "x");             // CP932 name stored as UTF-8
    dir.WriteFile("bmp/\x83\x65\x83\x58\x83\x67.BMP", "x");  // raw CP932 bytes on disk ("テスト")
    dir.WriteFile("case/a.txt", "x");
    dir.WriteFile("case/A.TXT", "x");
    struct Case {
        std::string query;
        std::string expected;
    };
    const Case cases[] = {
        {"DATA\\Database\\anime.DAT", "data/database/Anime.dat"},
        {"data/database/Anime.dat", "data/database/Anime.dat"},
        {"data\\STG4\\" + SJ("表") + ".stg4_000", "data/stg4/表.stg4_000"},
        {"bmp\\" + SJ("テスト") + ".bmp", "bmp/\x83\x65\x83\x58\x83\x67.BMP"},
        {".\\data\\\\database\\", "data/database"},
        {"new folder\\" + SJ("ファイル") + ".dat", "new folder/ファイル.dat"},  // not there yet
        {"data\\..\\data\\stg4", "data/../data/stg4"},
        {"case\\A.txt", "case/A.TXT"},  // two names differ only in case: the first in byte order
        {"case\\a.txt", "case/a.txt"},  // an exact name always wins
        {"", "."},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::ResolvePath(c.query), c.expected) << c.query;
    EXPECT_EQ(platform::ResolvePath((dir.Path() / "DATA").string() + "\\DATABASE\\ANIME.DAT"),
              (dir.Path() / "data/database/Anime.dat").string());
}

TEST(FilePath, ExistenceChecksFollowTheResolver) {
    TempDir dir;
    dir.WriteFile("Data/System.dat", "x");
    EXPECT_TRUE(platform::FileExists("data\\system.DAT"));
    EXPECT_FALSE(platform::FileExists("data"));
    EXPECT_TRUE(platform::DirectoryExists("DATA\\"));
    EXPECT_FALSE(platform::DirectoryExists("data\\System.dat"));
    EXPECT_FALSE(platform::FileExists("default\\System.dat"));
}

// A name as the file system gives it (the command line, a folder's listing) becomes a program
// path that leads back to the same bytes on disk, whatever code the name is in: UTF-8 that CP932
// holds is converted, for boxes and data; a name of CP932 bytes (unpacked from a Windows
// archive), UTF-8 CP932 cannot hold and bytes of no code stay as they are. Once, a CP932 name
// was read as UTF-8 and became "?X?e?[?W", a file nobody had. (A folder holding one name in both
// codes at once gives the UTF-8 one to the program path, as it does to a name from the data: each
// case has a folder of its own.)
TEST(FilePath, ANameFromTheFileSystemLeadsBackToItsOwnBytes) {
    struct Case {
        const char* what;
        std::string onDisk;
        std::string programPath;
    };
    const Case cases[] = {
        {"plain", "data/stg4/Plain.stg4_000", "data/stg4/Plain.stg4_000"},
        {"UTF-8 CP932 holds", "data/stg4/ステージ.stg4_000",
         "data/stg4/" + SJ("ステージ") + ".stg4_000"},
        {"CP932 bytes", "data/stg4/\x83\x58\x83\x65\x81\x5B\x83\x57.stg4_000",
         "data/stg4/\x83\x58\x83\x65\x81\x5B\x83\x57.stg4_000"},
        {"UTF-8 CP932 cannot hold", "data/Caf\xC3\xA9 \xF0\x9F\x8E\xAE/x.stg4_000",
         "data/Caf\xC3\xA9 \xF0\x9F\x8E\xAE/x.stg4_000"},
        {"a UTF-8 folder over a CP932 file", "ゲーム/\x83\x58\x83\x65.stg4_000",
         SJ("ゲーム") + "/\x83\x58\x83\x65.stg4_000"},
        {"bytes of no code", "data/Caf\xE9.stg4_000", "data/Caf\xE9.stg4_000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.WriteFile(c.onDisk, "x");
        const std::string path = platform::FileSystemNameToCp932(c.onDisk);
        EXPECT_EQ(path, c.programPath);
        EXPECT_EQ(platform::ResolvePath(path), c.onDisk);
        EXPECT_TRUE(platform::FileExists(path));
        // A full path too: the folder the program runs in may have such a name.
        const std::string full = (dir.Path() / c.onDisk).string();
        EXPECT_EQ(platform::ResolvePath(platform::FileSystemNameToCp932(full)), full);
    }
}

// A link is a name in its folder even when it leads nowhere or round in a loop: the resolver
// keeps its bytes, so the reason given is the link's, never "no such file" for another name.
TEST(FilePath, ALinkToNothingOrInALoopKeepsItsName) {
    TempDir dir;
    dir.MakeDir("data");
    ASSERT_EQ(::symlink("\x83\x58.b", (dir.Path() / "data/\x83\x58.a").c_str()), 0);
    ASSERT_EQ(::symlink("\x83\x58.a", (dir.Path() / "data/\x83\x58.b").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere", (dir.Path() / "data/Gone").c_str()), 0);
    EXPECT_EQ(platform::ResolvePath("data\\\x83\x58.A"), "data/\x83\x58.a");
    EXPECT_EQ(platform::ResolvePath("DATA\\gone"), "data/Gone");
}
