#include "support/built_programs.h"

#include <cstdlib>

namespace quorvex::test {

std::filesystem::path BuildFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

std::string PlayerBinary() {
    if (const char* path = std::getenv("QUORVEX_BINARY")) return path;
    return (BuildFolder() / "quorvex").string();
}

std::string ToolBinary(const char* name) {
    return (BuildFolder() / "tools" / name).string();
}

void KeepInstanceLockIn(const std::filesystem::path& folder) {
    ::setenv("QUORVEX_INSTANCE_LOCK", (folder / "instance.lock").c_str(), 1);
}

}  // namespace quorvex::test
