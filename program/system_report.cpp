#include "program/system_report.h"

#include <atomic>
#include <limits>

#include "base/report_log.h"
#include "platform/system_info.h"
#include "platform/text_encoding.h"

namespace {
constexpr double kMB = 1048576.0;
std::atomic<DisplayReportSource> g_displaySource{&ReadDisplayReportInfo};
constexpr int kWindowsMajor = 6;
constexpr int kWindowsMinor = 2;
}  // namespace

void GetWindowsName(std::string* name, int* major, int* minor) {
    if (name) *name = platform::ReadOsVersion().name;
    if (major) *major = kWindowsMajor;
    if (minor) *minor = kWindowsMinor;
}

bool IsWindowsVersionAtLeast(int major, int minor) {
    return kWindowsMajor > major || (kWindowsMajor == major && kWindowsMinor >= minor);
}

int GetDirectXVersion() {
    return 9;
}

double MeasureCpuMHz() {
    return platform::ReadCpuHz();
}

void GetCpuName(CpuNameRecord& record) {
    const platform::CpuInfo cpu = platform::ReadCpuInfo();
    record.strBrand = cpu.brand;
    record.strVendor = cpu.vendor;
    record.bMMX = cpu.mmx;
    record.bSSE = cpu.sse;
    record.bSSE2 = cpu.sse2;
    record.b3DNow = cpu.amd3dNow;
    record.b3DNowExt = cpu.amd3dNowExt;
    record.dHz = MeasureCpuMHz();
}

int ClampDiskFreeBytes(uint64_t bytes) {
    constexpr uint64_t kMax = std::numeric_limits<int32_t>::max();
    return static_cast<int>(bytes > kMax ? kMax : bytes);
}

int GetDiskFreeBytes(const char* folder) {
    return ClampDiskFreeBytes(platform::ReadDiskFreeBytes(folder ? folder : "."));
}

void GetVideoMemoryMB(double* total, double* free) {
    const platform::MemoryInfo memory = platform::ReadMemoryInfo();
    if (total) *total = static_cast<double>(memory.physicalTotal) / kMB;
    if (free) *free = static_cast<double>(memory.physicalFree) / kMB;
}

bool ReportSystemInfo() {
    std::string os;
    GetWindowsName(&os, nullptr, nullptr);
    CpuNameRecord cpu;
    GetCpuName(cpu);
    const platform::MemoryInfo memory = platform::ReadMemoryInfo();
    bool ok = WriteReport("OS : %s", platform::Utf8ToCp932(os).c_str());
    ok = WriteReport("CPU : %s %s %d", cpu.strVendor.c_str(), cpu.strBrand.c_str(),
                     static_cast<int>(cpu.dHz * 0.000001)) &&
         ok;
    ok = WriteReport("Mem Total : %.3fMB", static_cast<double>(memory.physicalTotal) / kMB) && ok;
    ok = WriteReport("Mem Free : %3.fMB", static_cast<double>(memory.physicalFree) / kMB) && ok;
    ok = WriteReport("Vir Total : %.3fMB", static_cast<double>(memory.virtualTotal) / kMB) && ok;
    ok = WriteReport("Vir Free : %3.fMB", static_cast<double>(memory.virtualFree) / kMB) && ok;
    ok = WriteReport("HD Free : %3.fMB", GetDiskFreeBytes(nullptr) / kMB) && ok;
    return ok;
}

DisplayReportSource SetDisplayReportSource(DisplayReportSource source) {
    const DisplayReportSource previous =
        g_displaySource.exchange(source ? source : &ReadDisplayReportInfo);
    return previous == &ReadDisplayReportInfo ? nullptr : previous;
}

bool ReportDisplayInfo(int withFormatTable) {
    const DisplayReportInfo info = g_displaySource.load()(withFormatTable != 0);
    bool ok = WriteReport(info.windowed ? "Mode : Window" : "Mode : Fullscreen");
    ok = WriteReport("Bpp : %d", info.bpp) && ok;
    if (info.hasDirectDraw) {
        ok = WriteReport("VRAM Total : %.3fMB", info.vramTotalMB) && ok;
        ok = WriteReport("VRAM Free : %.3fMB", info.vramFreeMB) && ok;
        ok = WriteReport("RR : %u", info.refreshRate) && ok;
    }
    if (!info.direct3D) return ok;
    if (!info.directXVersion.empty())
        ok = WriteReport("%s", info.directXVersion.substr(0, 100).c_str()) && ok;
    if (info.textureMemoryMB >= 0)
        ok = WriteReport("TextureMem : %dMB", info.textureMemoryMB) && ok;
    static const char* const kUsageTags[11] = {"AU", "DE", "DM", "DO", "DY", "NP",
                                               "PO", "RT", "RE", "SO", "WR"};
    auto symbol = [](DisplayReportInfo::FormatCheck check) -> const std::string& {
        switch (check) {
            case DisplayReportInfo::FormatCheck::Supported:
                return SJ("○ ");
            case DisplayReportInfo::FormatCheck::NotAvailable:
                return SJ("× ");
            case DisplayReportInfo::FormatCheck::InvalidCall:
                return SJ("？ ");
            case DisplayReportInfo::FormatCheck::OtherFailure:
                break;
        }
        return SJ("－ ");
    };
    for (size_t n = 0; n < info.adapters.size(); ++n) {
        const DisplayReportInfo::Adapter& adapter = info.adapters[n];
        ok = WriteReport(SJ("---デバイス%d").c_str(), static_cast<int>(n)) && ok;
        ok = WriteReport("Description : %s", adapter.description.c_str()) && ok;
        ok = WriteReport("Driver : %s %d", adapter.driver.c_str(), adapter.driverVersion) && ok;
        ok = WriteReport("TextureMaxSize : (%d,%d)", adapter.maxTextureWidth,
                         adapter.maxTextureHeight) &&
             ok;
        ok = WriteReport("TextureMaxBlend : (%d,%d)", adapter.maxBlendStages,
                         adapter.maxSimultaneousTextures) &&
             ok;
        for (const std::string& capability : adapter.capabilities)
            ok = WriteReport("%s", capability.c_str()) && ok;
        for (size_t row = 0; row < adapter.formatChecks.size() && row < 11; ++row) {
            const auto& checks = adapter.formatChecks[row];
            ok = WriteReport("%s-SU%s%s-TE%s", kUsageTags[row], symbol(checks.first).c_str(),
                             kUsageTags[row], symbol(checks.second).c_str()) &&
                 ok;
        }
    }
    return ok;
}
