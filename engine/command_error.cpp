#include "engine/command_error.h"

#include <unordered_set>

#include "base/report_log.h"
#include "engine/engine_host.h"

namespace {

// What has shown its box in this stage. Only membership is asked, never an order.
std::unordered_set<const void*>& Boxed() {
    static std::unordered_set<const void*> boxed;
    return boxed;
}

}  // namespace

namespace {

// Whether `what` shows its box now: the first time in the stage. Afterwards the report log takes
// the text.
bool FirstInStage(const void* what, const std::string& text) {
    if (!what || Boxed().insert(what).second) return true;
    WriteReportAndLog("%s", text.c_str());
    return false;
}

}  // namespace

void ReportCommandError(EngineHost& host, const void* what, const std::string& text) {
    if (FirstInStage(what, text)) host.ReportError(text);
}

void ResetCommandErrorBoxes() {
    Boxed().clear();
}
