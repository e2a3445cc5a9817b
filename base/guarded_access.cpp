#include "base/guarded_access.h"

#include "base/close_request.h"
#include "base/format_string.h"
#include "base/report_log.h"

void ReportGuardedAccessError(char kind, int index, size_t count, size_t elementSize) {
    std::string text;
    FormatString(text, "err %c[%d] ( %d , %d )", kind, index, static_cast<int>(count),
                 static_cast<int>(elementSize));
    WriteGameLog(text);
    WriteReport("%s", text.c_str());
    RequestAppCloseForError(text);
}
