#include "base/message_box.h"

#include <atomic>
#include <cstdarg>

#include "base/close_request.h"
#include "base/format_string.h"
#include "base/report_log.h"
#include "platform/message_box.h"
#include "platform/text_encoding.h"

namespace {

// Set by the drawing layer while it holds the full screen; boxes then go through it.
std::atomic<MesBoxHook> g_fullScreenBox{nullptr};

}  // namespace

MesBoxHook SetFullScreenMesBoxHook(MesBoxHook hook) {
    return g_fullScreenBox.exchange(hook);
}

int MesBox(const std::string& text, const std::string& caption, int type) {
    if (MesBoxHook hook = g_fullScreenBox.load()) {
        if (int shown = hook(text, caption, type); shown >= 0) return shown;
    }
    platform::BoxButtons buttons = platform::BoxButtons::Ok;
    if (type == MB_YESNO) buttons = platform::BoxButtons::YesNo;
    if (type == MB_OKCANCEL) buttons = platform::BoxButtons::OkCancel;
    switch (platform::ShowMessageBox(platform::Cp932ToUtf8(text), platform::Cp932ToUtf8(caption),
                                     buttons)) {
        case platform::BoxAnswer::Ok:
            return IDOK;
        case platform::BoxAnswer::Cancel:
            return IDCANCEL;
        case platform::BoxAnswer::Yes:
            return IDYES;
        case platform::BoxAnswer::No:
            return IDNO;
    }
    return IDOK;
}

void ErrorBox(const std::string& text) {
    MesBox(text, SJ("エラー"), MB_OK);
}

void ErrorBoxF(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = StringPrintfV(format, args);
    va_end(args);
    ErrorBox(line);
}

int DebugBoxF(const char* format, ...) {
    if (!IsGameLogOn()) return 0;
    va_list args;
    va_start(args, format);
    std::string line = StringPrintfV(format, args);
    va_end(args);
    return MesBox(line, SJ("エラー"), MB_OK);
}

void OutOfMemoryQuit() {
    ErrorBox(SJ("メモリが不足しています！"));
    RequestAppClose(CloseReason::InternalError);
}
