#include "base/message_box.h"

#include <atomic>
#include <cstdarg>

#include "base/close_request.h"
#include "base/format_string.h"
#include "base/report_log.h"
#include "platform/message_box.h"
#include "platform/text_encoding.h"

namespace {

// Set by the game's window while it can draw a box, and by the drawing layer while it holds the
// full screen.
std::atomic<MesBoxHook> g_inWindowBox{nullptr};
std::atomic<MesBoxHook> g_fullScreenBox{nullptr};

platform::BoxButtons ButtonsOf(int type) {
    if (type == MB_YESNO) return platform::BoxButtons::YesNo;
    if (type == MB_OKCANCEL) return platform::BoxButtons::OkCancel;
    return platform::BoxButtons::Ok;
}

int ButtonId(platform::BoxAnswer answer) {
    switch (answer) {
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

}  // namespace

MesBoxHook SetInWindowMesBoxHook(MesBoxHook hook) {
    return g_inWindowBox.exchange(hook);
}

MesBoxHook SetFullScreenMesBoxHook(MesBoxHook hook) {
    return g_fullScreenBox.exchange(hook);
}

int MesBoxOr(const std::string& text, const std::string& caption, int type, int unshown) {
    const std::string textUtf8 = platform::Cp932ToUtf8(text);
    const std::string captionUtf8 = platform::Cp932ToUtf8(caption);
    const platform::BoxButtons buttons = ButtonsOf(type);
    if (auto scripted = platform::ScriptedMessageBox(textUtf8, captionUtf8, buttons))
        return ButtonId(*scripted);
    for (const std::atomic<MesBoxHook>* way : {&g_inWindowBox, &g_fullScreenBox}) {
        if (MesBoxHook hook = way->load()) {
            if (int shown = hook(text, caption, type); shown >= 0) return shown;
        }
    }
    if (auto shown = platform::ShowDesktopMessageBox(textUtf8, captionUtf8, buttons))
        return ButtonId(*shown);
    platform::WriteMessageBoxToStderr(textUtf8, captionUtf8);
    return unshown;
}

int MesBox(const std::string& text, const std::string& caption, int type) {
    return MesBoxOr(text, caption, type, ButtonId(platform::DefaultAnswer(ButtonsOf(type))));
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
    RequestAppCloseForFailure();
}
