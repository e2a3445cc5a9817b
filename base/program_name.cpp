#include "base/program_name.h"

#include <mutex>
#include <utility>

namespace {

constexpr const char* kPlayer = "quorvex";

std::mutex g_mutex;
std::string g_name = kPlayer;  // guarded by g_mutex

}  // namespace

std::string ProgramName() {
    std::lock_guard lock(g_mutex);
    return g_name;
}

std::string SetProgramName(std::string name) {
    std::lock_guard lock(g_mutex);
    if (name.empty()) name = kPlayer;
    std::swap(name, g_name);
    return name;
}
