#pragma once
// Facts about the machine for the report log.
#include <cstdint>
#include <string>

namespace platform {

struct OsVersion {
    std::string name;     // e.g. "Linux 6.1.0-18-amd64 x86_64"
    std::string release;  // kernel release
};
OsVersion ReadOsVersion();

struct CpuInfo {
    std::string vendor;  // 12 characters from the identification instruction, or empty
    std::string brand;   // up to 48 characters, or empty
    bool mmx = false, sse = false, sse2 = false, amd3dNow = false, amd3dNowExt = false;
};
CpuInfo ReadCpuInfo();
// The processor clock the system reports, in Hz; 0 when unknown. Never measured by a busy wait.
double ReadCpuHz();

struct MemoryInfo {
    uint64_t physicalTotal = 0, physicalFree = 0;
    uint64_t virtualTotal = 0, virtualFree = 0;  // the process's address space
};
MemoryInfo ReadMemoryInfo();

// Bytes free to this user on the file system of `folder`; 0 when it cannot be read.
uint64_t ReadDiskFreeBytes(const std::string& folder);

}  // namespace platform
