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

}  // namespace quorvex::test
