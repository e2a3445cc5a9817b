#include "base/program_name.h"

#include <atomic>

namespace {

constexpr const char* kPlayer = "quorvex";
std::atomic<const char*> g_name{kPlayer};

}  // namespace

const char* ProgramName() {
    return g_name.load();
}

const char* SetProgramName(const char* name) {
    return g_name.exchange(name ? name : kPlayer);
}
