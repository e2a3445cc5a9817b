#include "engine/command_error.h"

#include <set>
#include <utility>

#include "base/report_log.h"
#include "engine/engine_host.h"

namespace {

// Commands that have shown their box in this stage. Only membership is asked, never an order.
std::set<std::pair<const cCharaBase*, const void*>>& BoxedCommands() {
    static std::set<std::pair<const cCharaBase*, const void*>> boxed;
    return boxed;
}

}  // namespace

void ReportCommandError(EngineHost& host, const cCharaBase* chara, const void* what,
                        const std::string& text) {
    if (what && !BoxedCommands().insert({chara, what}).second) {
        WriteReportAndLog("%s", text.c_str());
        return;
    }
    host.ReportError(text);
}

void ResetCommandErrorBoxes() {
    BoxedCommands().clear();
}
