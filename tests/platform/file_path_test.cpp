#include <gtest/gtest.h>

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
