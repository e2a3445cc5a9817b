#pragma once
// The product's source tree as the layering tests read it: the floors, their files and texts.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace quorvex::test {

// Each floor with the floors it may include directly; what those include is allowed too.
const std::map<std::string, std::vector<std::string>>& FloorList();

std::string ReadText(const std::filesystem::path& path);

// The root the tests read (the source folder of this build).
std::filesystem::path SourceRoot();

// Every file of the floors whose extension is one of `extensions`, as paths relative to the
// root ("app/frame_backend.h"), in a stable order.
std::vector<std::string> ProductFiles(const std::vector<std::string>& extensions);

// The same for the folders outside the floors: tools/, tests/ and bench/.
std::vector<std::string> OutsideFiles(const std::vector<std::string>& extensions);

}  // namespace quorvex::test
