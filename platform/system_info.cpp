#include "platform/system_info.h"

#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace platform {
namespace {

// The value after "key" and ':' on the first matching line of a /proc file.
std::string ProcValue(const char* file, const std::string& key) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, key.size(), key) != 0) continue;
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        size_t start = line.find_first_not_of(" \t", colon + 1);
        return start == std::string::npos ? std::string() : line.substr(start);
    }
    return std::string();
}

}  // namespace

OsVersion ReadOsVersion() {
    OsVersion version;
    utsname names{};
    if (::uname(&names) != 0) {
        version.name = "Linux";
        return version;
    }
    version.release = names.release;
    version.name = std::string(names.sysname) + " " + names.release + " " + names.machine;
    return version;
}

CpuInfo ReadCpuInfo() {
    CpuInfo info;
#if defined(__i386__) || defined(__x86_64__)
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid(0, &a, &b, &c, &d) && a > 0) {
        char vendor[13];
        std::memcpy(vendor, &b, 4);
        std::memcpy(vendor + 4, &d, 4);
        std::memcpy(vendor + 8, &c, 4);
        vendor[12] = 0;
        info.vendor = vendor;
        if (__get_cpuid(1, &a, &b, &c, &d)) {
            info.mmx = d & (1u << 23);
            info.sse = d & (1u << 25);
            info.sse2 = d & (1u << 26);
        }
        const unsigned maxExtended = __get_cpuid_max(0x80000000u, nullptr);
        if (maxExtended >= 0x80000001u && __get_cpuid(0x80000001u, &a, &b, &c, &d)) {
            info.amd3dNow = d & (1u << 31);
            info.amd3dNowExt = d & (1u << 30);
        }
        if (maxExtended >= 0x80000004u) {
            char brand[49] = {};
            for (unsigned leaf = 0; leaf < 3; ++leaf) {
                unsigned regs[4] = {};
                __get_cpuid(0x80000002u + leaf, &regs[0], &regs[1], &regs[2], &regs[3]);
                std::memcpy(brand + leaf * 16, regs, 16);
            }
            info.brand = brand;
        }
    }
#endif
    if (info.brand.empty()) info.brand = ProcValue("/proc/cpuinfo", "model name");
    return info;
}

double ReadCpuHz() {
    const std::string mhz = ProcValue("/proc/cpuinfo", "cpu MHz");
    if (!mhz.empty()) return std::strtod(mhz.c_str(), nullptr) * 1e6;
    std::ifstream in("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
    double khz = 0;
    if (in >> khz) return khz * 1e3;
    return 0;
}

MemoryInfo ReadMemoryInfo() {
    MemoryInfo memory;
    struct sysinfo info {};
    if (::sysinfo(&info) == 0) {
        memory.physicalTotal = static_cast<uint64_t>(info.totalram) * info.mem_unit;
        memory.physicalFree = static_cast<uint64_t>(info.freeram + info.bufferram) * info.mem_unit;
    }
    const std::string available = ProcValue("/proc/meminfo", "MemAvailable");
    if (!available.empty())
        memory.physicalFree = std::strtoull(available.c_str(), nullptr, 10) * 1024;
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        memory.virtualTotal = limit.rlim_cur;
    } else {
        memory.virtualTotal = sizeof(void*) == 8 ? (uint64_t{1} << 47) : (uint64_t{3} << 30);
    }
    const std::string used = ProcValue("/proc/self/status", "VmSize");
    const uint64_t usedBytes = std::strtoull(used.c_str(), nullptr, 10) * 1024;
    memory.virtualFree = usedBytes < memory.virtualTotal ? memory.virtualTotal - usedBytes : 0;
    return memory;
}

uint64_t ReadDiskFreeBytes(const std::string& folder) {
    struct statvfs info {};
    if (::statvfs(folder.empty() ? "." : folder.c_str(), &info) != 0) return 0;
    return static_cast<uint64_t>(info.f_bavail) * info.f_frsize;
}

}  // namespace platform
