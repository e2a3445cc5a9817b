// How boxes name files: one form whatever the path came from.
#include <gtest/gtest.h>

#include <string>

#include "base/box_path.h"
#include "platform/text_encoding.h"
#include "support/temp_dir.h"

TEST(BoxPath, EveryPathInsideTheGameFolderIsNamedRelativeToItTheWindowsWay) {
    quorvex::test::TempDir game;  // the current folder: the game folder
    const std::string inside = game.Path().string();
    struct Case {
        std::string path;
        std::string shown;
    };
    const Case cases[] = {
        // From the data: already so.
        {"data\\stg4\\Meadow.stg4_000", "data\\stg4\\Meadow.stg4_000"},
        // From this machine's file system.
        {"user_data/story/Story01.dat", "user_data\\story\\Story01.dat"},
        {"user_data\\story/Story01.dat.damaged-1", "user_data\\story\\Story01.dat.damaged-1"},
        {inside + "/user_data/Option.dat", "user_data\\Option.dat"},
        // A full path outside the game folder: as given, never a "..\\..\\" form.
        {game.Path().parent_path().string() + "/other/x.stg4_000",
         game.Path().parent_path().string() + "/other/x.stg4_000"},
        {"/tmp/Outside.stg4_000", "/tmp/Outside.stg4_000"},
        {inside + "/../Outside.stg4_000", inside + "/../Outside.stg4_000"},
        // Typed relative: the "..\\" a player typed stays.
        {"../Outside.stg4_000", "..\\Outside.stg4_000"},
        // As typed on a command line or in System.ini: one file, one name.
        {"./data/stg4/Meadow.stg4_000", "data\\stg4\\Meadow.stg4_000"},
        {".\\data\\stg4\\Meadow.stg4_000", "data\\stg4\\Meadow.stg4_000"},
        {"data//stg4/./Meadow.stg4_000", "data\\stg4\\Meadow.stg4_000"},
        {"data/../data/stg4/Meadow.stg4_000", "data\\stg4\\Meadow.stg4_000"},
        {inside + "/./data/stg4/../stg4/Meadow.stg4_000", "data\\stg4\\Meadow.stg4_000"},
        {"../other/./x.stg4_000", "..\\other\\x.stg4_000"},
        {"C:\\Games\\x.stg4_000", "C:\\Games\\x.stg4_000"},
        {"./", "."},
        {"", ""},
        // "表" ends in the byte of '\': it stays one character.
        {platform::Utf8ToCp932("data/表/a.stg4"), platform::Utf8ToCp932("data\\表\\a.stg4")},
    };
    for (const Case& c : cases) EXPECT_EQ(BoxPath(c.path), c.shown) << c.path;
}
