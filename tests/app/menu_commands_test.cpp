#include <gtest/gtest.h>

#include "app/menu_commands.h"
#include "platform/text_encoding.h"

namespace {
std::vector<cCmd> Menu(std::initializer_list<std::pair<int, std::string>> entries) {
    std::vector<cCmd> menu;
    for (const auto& [enabled, caption] : entries) menu.push_back(cCmd{enabled, caption});
    return menu;
}
}  // namespace

TEST(MenuCmd, EnabledEntriesAreCountedAndFound) {
    const auto menu = Menu({{1, "a"}, {1, "b"}, {0, "c"}, {1, "d"}});
    EXPECT_EQ(CountEnabledCmds(menu), 3);
    struct Case {
        int n, index;
    };
    // Past the enabled entries (and below them) the answer is entry 0.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 3}, Case{3, 0}, Case{-1, 0}})
        EXPECT_EQ(GetCmdNum(c.n, menu), c.index) << c.n;
    EXPECT_EQ(CountEnabledCmds({}), 0);
    EXPECT_EQ(GetCmdNum(0, {}), 0);
    EXPECT_EQ(cCmd().bEnabled, 1);
    EXPECT_TRUE(cCmd().strCaption.empty());
}

TEST(MenuCmd, WindowIsCentredOnTheWidestEnabledCaption) {
    // Five full-width characters and three: (5 + 1) x 16 = 96 dots wide.
    const auto menu =
        Menu({{1, SJ("はじめから")}, {1, SJ("つづき")}, {0, SJ("とても長い項目です")}});
    EXPECT_EQ(GetCmdWindowX(320, menu), 320 - 48);
    // A half-width katakana caption counts one character per byte.
    EXPECT_EQ(GetCmdWindowX(100, Menu({{1, "\xB1\xB2\xB3"}})), 100 - 32);
    // Only empty or disabled captions: the given x.
    EXPECT_EQ(GetCmdWindowX(320, Menu({{1, ""}, {0, "hidden"}})), 320);
}

TEST(MenuCmd, StoredAsEnabledFlagAndCaption) {
    cCmd cmd(0, SJ("戻る"));
    const std::vector<uint8_t> bytes = cmd.ToFileBytes();
    // Version, one plain block (the flag), one text (length with its zero, the bytes).
    const std::vector<uint8_t> want = {0x4A, 0x03, 0, 0, 1, 0, 0, 0,    0,    0,    0,    0, 1,
                                       0,    0,    0, 5, 0, 0, 0, 0x96, 0xDF, 0x82, 0xE9, 0};
    EXPECT_EQ(bytes, want);
    cCmd back;
    const LoadStatus status = ReadDataBytes(bytes.data(), bytes.size(), "cmd", {},
                                            [&](DataReader& in) { back.Load(in); });
    ASSERT_TRUE(status.Ok()) << status.detail;
    EXPECT_EQ(back.bEnabled, 0);
    EXPECT_EQ(back.strCaption, SJ("戻る"));
}
