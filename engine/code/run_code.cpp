#include "engine/code/run_code.h"

#include <utility>

#include "base/report_log.h"
#include "base/sub_str.h"
#include "engine/code/code_arith.h"
#include "engine/code/code_eval.h"
#include "engine/code/code_run.h"
#include "engine/code/code_tables.h"

CodeResult RunCode(std::string text, CodeWorld& world) {
    CodeRun run(world);
    CodeResult result;
    const int length = StrLenSafe(text);
    if (length >= kCodeTextLimit) {
        // A text this long is no hand-written line: refuse it whole rather than run a part.
        WriteReportAndLog("code text of %d bytes refused", length);
        run.Fail(CodeTextTooLong(length));
        result.error = run.error;
        return result;
    }

    CodeChara& self = world.Self();
    const CodeStorage hp = self.Prop(CODE_PROP_HP);
    const CodeStorage sp = self.Prop(CODE_PROP_SP);
    const int32_t hpBefore = ReadCodeStorage(hp);
    const int32_t spBefore = ReadCodeStorage(sp);

    const int32_t value = EvalCodeParens(std::move(text), run);
    if (run.bError) {
        result.error = run.error;
        return result;
    }
    const int32_t hpAfter = ReadCodeStorage(hp);
    const int32_t spAfter = ReadCodeStorage(sp);
    if (hpAfter != hpBefore) self.StartHpGauge(CodeSub(hpAfter, hpBefore));
    if (spAfter != spBefore) self.StartSpGauge(CodeSub(spAfter, spBefore));
    result.bOk = true;
    result.nValue = value;
    return result;
}
