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

void ReportCommandError(EngineHost& host, const void* what, const std::string& text) {
    if (what && !Boxed().insert(what).second) {
        WriteReportAndLog("%s", text.c_str());
        return;
    }
    host.ReportError(text);
}

void ResetCommandErrorBoxes() {
    Boxed().clear();
}
