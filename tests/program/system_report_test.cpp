#include <gtest/gtest.h>

#include "base/report_log.h"
#include "gfx/dd.h"
#include "platform/video/video.h"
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

TEST(SystemReport, DisplayLinesFromAnInstalledSource) {
    AppFolder folder;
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

namespace {

// The memory figures are the machine's: only the form of their lines is checked.
bool StartsWith(const std::string& line, const std::string& prefix) {
    return line.rfind(prefix, 0) == 0;
}

}  // namespace

TEST(SystemReport, DisplayLinesOfTheRunningDrawingLayer) {
    // Headless, SDL reports no display: the refresh rate is taken as 60. A DirectDraw window at
    // 16 bits: the mode, the depth, the memory surfaces take, the rate; no Direct3D block.
    AppFolder folder;
    platform::video::SetHeadless(true);
    ASSERT_EQ(SetDisplayReportSource(nullptr), nullptr);  // the drawing layer's is the default
    ASSERT_TRUE(DDInit(0, 640, 480, 16, 0, 1, 1, 60, 0, FixedSurface, SurfaceFileTable,
                       FIXED_SURFACE_COUNT));
    const size_t started = folder.ReportLines().size();  // the layer's own start-up lines
    EXPECT_TRUE(ReportDisplayInfo(1));
    DDRelease();
    std::vector<std::string> lines = folder.ReportLines();
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(started));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Mode : Window");
    EXPECT_EQ(lines[1], "Bpp : 16");
    EXPECT_TRUE(StartsWith(lines[2], "VRAM Total : ") && lines[2].back() == 'B') << lines[2];
    EXPECT_TRUE(StartsWith(lines[3], "VRAM Free : ")) << lines[3];
    EXPECT_EQ(lines[4], "RR : 60");

    // Direct3D full screen at 32 bits, on a device that takes only square power-of-two
    // textures of at most 1024: no DirectDraw object (no memory or rate lines); the device
    // block of the one software device: one texture stage, the capabilities it has (the
    // full-screen alpha flip, both texture limits, textures written at any time). No DirectX
    // version line and no format table: there is no DirectX to ask.
    DDTestCaps caps;
    caps.bPow2 = caps.bSquare = 1;
    caps.nMaxTexture = 1024;
    DDSetTestCaps(caps);
    ASSERT_TRUE(DDInit(1, 640, 480, 32, 0, 0, 1, 60, 0, FixedSurface, SurfaceFileTable,
                       FIXED_SURFACE_COUNT));
    const size_t before = folder.ReportLines().size();
    EXPECT_TRUE(ReportDisplayInfo(1));
    DDRelease();
    DDSetTestCaps(DDTestCaps{});
    lines = folder.ReportLines();
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(before));
    const platform::video::PresenterInfo presenter = platform::video::DescribePresenter();
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0], "Mode : Fullscreen");
    EXPECT_EQ(lines[1], "Bpp : 32");
    EXPECT_TRUE(StartsWith(lines[2], "TextureMem : ") && lines[2].back() == 'B') << lines[2];
    EXPECT_EQ(lines[3], "---デバイス0");
    EXPECT_EQ(lines[4], "Description : SDL headless");
    EXPECT_EQ(lines[5], "Driver : none " + std::to_string(presenter.sdlVersion));
    EXPECT_EQ(lines[6], "TextureMaxSize : (1024,1024)");
    EXPECT_EQ(lines[7], "TextureMaxBlend : (1,1)");
    EXPECT_EQ(lines[8], "D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD");
    EXPECT_EQ(lines[9], "D3DPTEXTURECAPS_POW2");
    EXPECT_EQ(lines[10], "D3DPTEXTURECAPS_SQUAREONLY");
    EXPECT_EQ(lines[11], "D3DCAPS2_DYNAMICTEXTURES");
}
