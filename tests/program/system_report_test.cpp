#include <gtest/gtest.h>

#include "base/report_log.h"
#include "program/system_report.h"
#include "support/app_folder.h"
#include "support/scoped_override.h"

using quorvex::test::AppFolder;

TEST(SystemReport, DiskFreeIsCappedAtTwoGigabytes) {
    EXPECT_EQ(ClampDiskFreeBytes(5ull << 30), 2147483647);
    EXPECT_EQ(ClampDiskFreeBytes(12345), 12345);
    char line[64];
    std::snprintf(line, sizeof line, "HD Free : %3.fMB",
                  ClampDiskFreeBytes(5ull << 30) / 1048576.0);
    EXPECT_STREQ(line, "HD Free : 2048MB");
}

TEST(SystemReport, MachineLinesInTheirOrder) {
    AppFolder folder;
    EXPECT_TRUE(ReportSystemInfo());
    const std::vector<std::string> lines = folder.ReportLines();
    const char* prefixes[] = {"OS : Linux ",  "CPU : ",      "Mem Total : ", "Mem Free : ",
                              "Vir Total : ", "Vir Free : ", "HD Free : "};
    ASSERT_EQ(lines.size(), 7u);
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(lines[i].rfind(prefixes[i], 0), 0u) << lines[i];
    int major = 0, minor = 0;
    GetWindowsName(nullptr, &major, &minor);
    EXPECT_TRUE(IsWindowsVersionAtLeast(6, 0));
    EXPECT_TRUE(IsWindowsVersionAtLeast(major, minor));
    EXPECT_FALSE(IsWindowsVersionAtLeast(major, minor + 1));
    EXPECT_FALSE(IsWindowsVersionAtLeast(major + 1, 0));
    EXPECT_GE(GetDirectXVersion(), 9);
}

TEST(SystemReport, DisplayLinesFromTheDrawingLayer) {
    AppFolder folder;
    {
        quorvex::test::ScopedOverride none(SetDisplayReportSource, nullptr);
        EXPECT_FALSE(ReportDisplayInfo(1));
    }
    quorvex::test::ScopedOverride source(SetDisplayReportSource, [](bool withFormatTable) {
        DisplayReportInfo info;
        info.windowed = false;
        info.bpp = 16;
        info.hasDirectDraw = true;
        info.vramTotalMB = 256;
        info.vramFreeMB = 128.5;
        info.refreshRate = 60;
        info.direct3D = true;
        info.directXVersion = "DirectX 9.0c";
        info.textureMemoryMB = 512;
        DisplayReportInfo::Adapter adapter;
        adapter.description = "SDL software";
        adapter.driver = "software";
        adapter.driverVersion = 2;
        adapter.maxTextureWidth = adapter.maxTextureHeight = 4096;
        adapter.maxBlendStages = 8;
        adapter.maxSimultaneousTextures = 4;
        adapter.capabilities = {"D3DCAPS2_DYNAMICTEXTURES"};
        if (withFormatTable) {
            using F = DisplayReportInfo::FormatCheck;
            adapter.formatChecks = {{F::Supported, F::NotAvailable},
                                    {F::InvalidCall, F::OtherFailure}};
        }
        info.adapters.push_back(adapter);
        return info;
    });
    EXPECT_TRUE(ReportDisplayInfo(1));
    EXPECT_EQ(folder.ReportLines(),
              (std::vector<std::string>{
                  "Mode : Fullscreen", "Bpp : 16", "VRAM Total : 256.000MB",
                  "VRAM Free : 128.500MB", "RR : 60", "DirectX 9.0c", "TextureMem : 512MB",
                  "---デバイス0", "Description : SDL software", "Driver : software 2",
                  "TextureMaxSize : (4096,4096)", "TextureMaxBlend : (8,4)",
                  "D3DCAPS2_DYNAMICTEXTURES", "AU-SU○ AU-TE× ", "DE-SU？ DE-TE－ "}));
}
