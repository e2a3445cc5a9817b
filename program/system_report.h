#pragma once
// The machine and display lines of the report log, and the small system queries behind them.
#include <cstdint>
#include <string>
#include <vector>

// Processor record of the report.
struct CpuNameRecord {
    std::string strBrand;
    std::string strVendor;
    int32_t bMMX = 0, bSSE = 0, bSSE2 = 0, b3DNow = 0, b3DNowExt = 0;
    double dHz = 0;
};

// "OS", "CPU", "Mem Total/Free", "Vir Total/Free", "HD Free" lines. False when the report log
// cannot be written.
bool ReportSystemInfo();

// What the drawing layer knows about the display, for the display lines.
struct DisplayReportInfo {
    enum class FormatCheck { Supported, NotAvailable, InvalidCall, OtherFailure };
    struct Adapter {
        std::string description;
        std::string driver;
        int32_t driverVersion = 0;
        int maxTextureWidth = 0, maxTextureHeight = 0;
        int maxBlendStages = 0, maxSimultaneousTextures = 0;
        std::vector<std::string> capabilities;  // capability names present, one line each
        // Surface and texture checks of the current format for the 11 usages, in the order
        // AU DE DM DO DY NP PO RT RE SO WR; empty when not asked.
        std::vector<std::pair<FormatCheck, FormatCheck>> formatChecks;
    };
    bool windowed = true;
    int bpp = 32;
    bool hasDirectDraw = false;
    double vramTotalMB = 0, vramFreeMB = 0;
    unsigned refreshRate = 0;
    bool direct3D = false;
    std::string directXVersion;  // empty: line left out
    int textureMemoryMB = -1;    // below 0: line left out
    std::vector<Adapter> adapters;
};
using DisplayReportSource = DisplayReportInfo (*)(bool withFormatTable);
// The display facts of the running drawing layer (the default source): its mode and depth, the
// memory surfaces take, the refresh rate of the window's display, and in Direct3D mode the
// software device. There is no DirectX: its version line is left out, and so is the format
// table, which the device cannot answer.
DisplayReportInfo ReadDisplayReportInfo(bool withFormatTable);
// Installs the source of the display facts (null: the drawing layer's); returns the previous
// one (null for the default).
DisplayReportSource SetDisplayReportSource(DisplayReportSource source);
// "Mode", "Bpp", VRAM and "RR" lines, and in Direct3D mode the device block; false when the
// report log cannot be written. Start-up calls it once the drawing layer runs.
bool ReportDisplayInfo(int withFormatTable);

int GetDirectXVersion();
// The system's name and the Windows version it stands for (6.2: a current system).
void GetWindowsName(std::string* name, int* major, int* minor);
bool IsWindowsVersionAtLeast(int major, int minor);
void GetCpuName(CpuNameRecord& record);
double MeasureCpuMHz();
// Free bytes for the user on the folder's disk, at most 2,147,483,647; 0 when unknown.
int GetDiskFreeBytes(const char* folder);
int ClampDiskFreeBytes(uint64_t bytes);
// Memory for surfaces in MB: surfaces live in main memory here, so its size and what is free.
void GetVideoMemoryMB(double* total, double* free);
