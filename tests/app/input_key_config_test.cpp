#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/key_config.h"
#include "support/temp_dir.h"

namespace {

class KeyConfigFile : public ::testing::Test {
protected:
    std::string Write(const std::vector<uint8_t>& bytes) {
        folder.WriteFile("KeyConfig.dat", std::string(bytes.begin(), bytes.end()));
        return folder / "KeyConfig.dat";
    }
    static void Put32(std::vector<uint8_t>& bytes, size_t at, int32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
    }
    static void Put16(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
        bytes[at] = static_cast<uint8_t>(value);
        bytes[at + 1] = static_cast<uint8_t>(value >> 8);
    }
    quorvex::test::TempDir folder{false};
};

TEST_F(KeyConfigFile, ReadsTheWholeRecordLittleEndian) {
    std::vector<uint8_t> bytes(108, 0);
    for (int i = 0; i < 12; ++i) {
        Put32(bytes, 8 * i, i < 4 ? 0 : 8);
        Put16(bytes, 8 * i + 4, static_cast<uint16_t>(i < 4 ? 0x100 << i : 0x41 + i));
        Put16(bytes, 8 * i + 6, 0xBEEF);
    }
    Put32(bytes, 96, 12);
    Put32(bytes, 100, 2);
    Put32(bytes, 104, 1);
    KeyConfig config{};
    ASSERT_EQ(ReadKeyConfig(Write(bytes), config), 1);
    EXPECT_EQ(config.Entries[0].nDevice, 0);
    EXPECT_EQ(config.Entries[3].wCode, 0x800);
    EXPECT_EQ(config.Entries[11].nDevice, 8);
    EXPECT_EQ(config.Entries[11].wCode, 0x41 + 11);
    EXPECT_EQ(config.Entries[5].wUnused, 0xBEEF);
    EXPECT_EQ(config.nEntryCount, 12);
    EXPECT_EQ(config.nJoyCount, 2);
    EXPECT_EQ(config.bUse, 1);
}

TEST_F(KeyConfigFile, ShortLongAndHostileFiles) {
    struct Case {
        size_t size;
        int32_t entryCount, joyCount;
        int32_t wantEntries, wantJoys;
    };
    const Case cases[] = {
        {50, 12, 1, 4, 0},       // short: the rest stays zero, counts lifted to what polls safely
        {200, 12, 3, 12, 3},     // longer: only the record is read
        {108, 9999, -5, 12, 0},  // hostile counts
        {108, -1, 100000, 4, 16},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes(std::max<size_t>(c.size, 108), 0);
        Put16(bytes, 4, 0x25);
        Put32(bytes, 96, c.entryCount);
        Put32(bytes, 100, c.joyCount);
        Put32(bytes, 104, 1);
        bytes.resize(c.size);
        KeyConfig config;
        SetDefaultKeys(config);
        ASSERT_EQ(ReadKeyConfig(Write(bytes), config), 1) << c.size;
        EXPECT_EQ(config.Entries[0].wCode, 0x25);
        EXPECT_EQ(config.nEntryCount, c.wantEntries) << c.size;
        EXPECT_EQ(config.nJoyCount, c.wantJoys) << c.size;
        EXPECT_EQ(config.bUse, c.size >= 108 ? 1 : 0);
    }
}

TEST_F(KeyConfigFile, MissingFileLeavesRecordForDefaults) {
    KeyConfig config{};
    config.nJoyCount = 7;
    EXPECT_EQ(ReadKeyConfig(folder / "none.dat", config), 0);
    EXPECT_EQ(config.nJoyCount, 7);
    SetDefaultKeys(config);
    const uint16_t codes[12] = {0x25, 0x27, 0x26, 0x28, 0x5A, 0x58,
                                0x43, 0x56, 0x41, 0x53, 0x44, 0x46};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(config.Entries[i].nDevice, 8);
        EXPECT_EQ(config.Entries[i].wCode, codes[i]);
    }
    EXPECT_EQ(config.nEntryCount, 12);
    EXPECT_EQ(config.nJoyCount, 1);
    EXPECT_EQ(config.bUse, 0);
}

}  // namespace
