#pragma once
// A temporary game folder as the program sees it at start: the current folder, a fresh
// "Report_Game.txt" opened as the report log, the game log off, no close requested.
#include <string>
#include <vector>

#include "temp_dir.h"

namespace quorvex::test {

class AppFolder : public TempDir {
public:
    AppFolder();
    ~AppFolder();

    // Lines of the report log as written (UTF-8).
    std::vector<std::string> ReportLines() const;
    // True when a report line equals `line`.
    bool ReportHas(const std::string& line) const;
};

}  // namespace quorvex::test
