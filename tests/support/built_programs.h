#pragma once
// Where the programs of this build are, for tests that run them as processes: the build folder
// is the one above the running test program's folder.
#include <filesystem>
#include <string>

namespace quorvex::test {

std::filesystem::path BuildFolder();
// The player, or the program QUORVEX_BINARY names.
std::string PlayerBinary();
// A tool of tools/ (qvdata, qvplay, ...).
std::string ToolBinary(const char* name);
// The player started from now on in this process (and its children) keeps its one-copy lock
// file in `folder`, a test's own temporary folder, rather than the system's temporary folder,
// where every run would leave one behind.
void KeepInstanceLockIn(const std::filesystem::path& folder);

}  // namespace quorvex::test
