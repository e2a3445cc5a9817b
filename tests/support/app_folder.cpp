#include "app_folder.h"

#include <algorithm>
#include <stdexcept>

#include "base/close_request.h"
#include "base/report_log.h"

namespace quorvex::test {

AppFolder::AppFolder() {
    if (!OpenReport((Path() / "Report_Game.txt").string())) {
        throw std::runtime_error("cannot open the report log");
    }
    SetGameLog(false, "EC_Game.txt");
    ResetAppCloseRequest();
}

AppFolder::~AppFolder() {
    SetGameLog(false, "EC_Game.txt");
    ResetAppCloseRequest();
}

std::vector<std::string> AppFolder::ReportLines() const {
    return SplitLines(ReadFile("Report_Game.txt"));
}

bool AppFolder::ReportHas(const std::string& line) const {
    const std::vector<std::string> lines = ReportLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace quorvex::test
