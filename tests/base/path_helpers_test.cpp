#include <gtest/gtest.h>

#include <filesystem>

#include "base/path_helpers.h"
#include "platform/text_encoding.h"
#include "support/temp_dir.h"

using quorvex::test::TempDir;

TEST(PathHelpers, ExtensionsOfTheFileNameOnly) {
    struct Case {
        std::string in;
        const char* ext;
        std::string out;
        bool found;
    };
    const Case cases[] = {
        {"stage.stg4_012", "stg4", "stage.stg4", true},
        {"data\\stg4\\a.b.c", nullptr, "data\\stg4\\a.b", true},
        {"games\\v1.2\\stage", "stg4", "games\\v1.2\\stage", false},  // a dot in a folder name
        {"games/v1.2/stage", "stg4", "games/v1.2/stage", false},
        {"..\\stage", "stg4", "..\\stage", false},
        {"noext", "stg4", "noext", false},
        {"trail.", "x", "trail.x", true},
        {SJ("表") + ".stg4", "rkg", SJ("表") + ".rkg", true},
    };
    for (const Case& c : cases) {
        std::string out = "garbage";
        EXPECT_EQ(ChangeExtension(out, c.in, c.ext), c.found) << c.in;
        EXPECT_EQ(out, c.out) << c.in;
    }
    std::string path = "a\\b.c\\d.txt";
    EXPECT_TRUE(RemoveExtension(path));
    EXPECT_EQ(path, "a\\b.c\\d");
    EXPECT_FALSE(RemoveExtensionStr(path));
    std::string ext = "kept";
    EXPECT_FALSE(GetExtension(ext, "a.b\\c"));
    EXPECT_EQ(ext, "kept");
    const std::string longExt(100, 'e');  // longer than any fixed buffer
    EXPECT_TRUE(GetExtension(ext, "file." + longExt));
    EXPECT_EQ(ext, longExt);
}

TEST(PathHelpers, NumberedNames) {
    std::string out;
    EXPECT_TRUE(MakeNumberedName(out, "user_data\\rpl4\\a.rpl4_842", 3));
    EXPECT_EQ(out, "user_data\\rpl4\\a (3).rpl4_842");
    EXPECT_FALSE(MakeNumberedName(out, "v1.2\\noext", 2));
}

TEST(PathHelpers, StripDirectoryKeepsADoubleByteNameEndingInTheBackslashByte) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"data\\stg4\\" + SJ("表") + ".stg4", SJ("表") + ".stg4"},
        {SJ("表"), SJ("表")},
        {"/home/user/game/x.stg4", "x.stg4"},
        {"plain", "plain"},
        {"\\", "\\"},
        {"dir\\", ""},
    };
    for (const Case& c : cases) {
        std::string path = c.in;
        StripDirectory(path);
        EXPECT_EQ(path, c.out) << c.in;
    }
}

TEST(PathHelpers, FindNumberedFileTakesTheHighestNumber) {
    TempDir dir;
    for (const char* name : {"data/stg4/x.stg4_000", "data/stg4/x.stg4_007", "data/stg4/X.STG4_100",
                             "data/stg4/x.stg4_9999", "data/stg4/x.stg4_abc",
                             "data/stg4/xx.stg4_500", "data/stg4/表.stg4_004"}) {
        dir.WriteFile(name, "");
    }
    std::string out = "unchanged";
    EXPECT_TRUE(FindNumberedFile(out, "data\\stg4\\x.stg4", "stg4"));
    EXPECT_EQ(out, "data\\stg4\\x.stg4_100");
    EXPECT_TRUE(FindNumberedFile(out, "Data\\Stg4\\x.stg4_012", "stg4"));
    EXPECT_EQ(out, "Data\\Stg4\\x.stg4_100");
    EXPECT_TRUE(FindNumberedFile(out, "data\\stg4\\" + SJ("表") + ".stg4", "stg4"));
    EXPECT_EQ(out, "data\\stg4\\" + SJ("表") + ".stg4_004");
    out = "unchanged";
    EXPECT_FALSE(FindNumberedFile(out, "data\\stg4\\none.stg4", "stg4"));
    EXPECT_FALSE(FindNumberedFile(out, "missing\\x.stg4", "stg4"));
    EXPECT_EQ(out, "unchanged");
}

TEST(PathHelpers, FullAndRelativePaths) {
    TempDir dir;
    const std::string cwd = dir.Path().string();
    std::string path = "data\\stg4\\a.stg4_000";
    ASSERT_TRUE(MakeFullPath(path));
    EXPECT_EQ(path, cwd + "/data\\stg4\\a.stg4_000");
    ASSERT_TRUE(MakeRelativePath(path));
    EXPECT_EQ(path, "data\\stg4\\a.stg4_000");
    struct Case {
        std::string in, out;
        bool ok;
    };
    const std::string parent = dir.Path().parent_path().string();
    const Case cases[] = {
        {cwd + "/x/y.stg4", "x\\y.stg4", true},
        {parent + "/other/z.stg4", "..\\other\\z.stg4", true},
        {"already\\relative", "already\\relative", true},
        {"C:\\game\\a.stg4", "C:\\game\\a.stg4", false},  // another drive: no relative form
    };
    for (const Case& c : cases) {
        std::string p = c.in;
        EXPECT_EQ(MakeRelativePathStr(p), c.ok) << c.in;
        EXPECT_EQ(p, c.out) << c.in;
    }
    std::string full = "/abs/path";
    EXPECT_TRUE(MakeFullPath(full));
    EXPECT_EQ(full, "/abs/path");
}

TEST(PathHelpers, AFolderNamedOutsideTheCodePageKeepsPathsRelative) {
    TempDir dir;
    for (const char* name : {"Café ★", "\xF0\x9F\x8E\xAE", "bad-\xFF\xFE"}) {
        std::filesystem::create_directory(dir.Path() / name);
        std::filesystem::current_path(dir.Path() / name);
        std::string path = "user_data\\rpl4\\a.rpl4_842";
        EXPECT_TRUE(MakeFullPath(path)) << name;
        EXPECT_EQ(path, "user_data\\rpl4\\a.rpl4_842") << name;
        std::filesystem::current_path(dir.Path());
    }
    // A name the code page holds ("★" is in it) still gives the full path.
    std::filesystem::create_directory(dir.Path() / "ステージ★");
    std::filesystem::current_path(dir.Path() / "ステージ★");
    std::string path = "a.stg4";
    EXPECT_TRUE(MakeFullPath(path));
    EXPECT_EQ(platform::Cp932ToUtf8(path), (dir.Path() / "ステージ★").string() + "/a.stg4");
    std::filesystem::current_path(dir.Path());
}
