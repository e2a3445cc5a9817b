#include "base/message_box.h"

#include <atomic>
#include <cstdarg>
#include <initializer_list>

#include "base/close_request.h"
#include "base/format_string.h"
#include "base/report_log.h"
#include "base/signal_close.h"
#include "platform/message_box.h"
#include "platform/text_encoding.h"

namespace {

// Set by the game's window while it can draw a box, and by the drawing layer while it holds the
// full screen.
std::atomic<MesBoxHook> g_inWindowBox{nullptr};
std::atomic<MesBoxHook> g_fullScreenBox{nullptr};
// Set by the program: the box in a window of its own.
std::atomic<MesBoxHook> g_desktopBox{nullptr};

platform::BoxButtons ButtonsOf(int type) {
    if (type == MB_YESNO) return platform::BoxButtons::YesNo;
    if (type == MB_OKCANCEL) return platform::BoxButtons::OkCancel;
    return platform::BoxButtons::Ok;
}

std::optional<platform::BoxAnswer> AnswerOfId(int id) {
    switch (id) {
        case IDOK:
            return platform::BoxAnswer::Ok;
        case IDCANCEL:
            return platform::BoxAnswer::Cancel;
        case IDYES:
            return platform::BoxAnswer::Yes;
        case IDNO:
            return platform::BoxAnswer::No;
        default:
            return std::nullopt;
    }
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

MesBoxHook SetDesktopMesBoxHook(MesBoxHook hook) {
    return g_desktopBox.exchange(hook);
}

int DesktopMesBox(const std::string& text, const std::string& caption, int type) {
    MesBoxHook hook = g_desktopBox.load();
    if (!hook || AppClosedBySignal()) return kMesBoxNotShown;
    return hook(text, caption, type);
}

namespace {

// The ways tried in order after the script; the first that shows the box answers.
int ShowBoxTheseWays(const std::string& text, const std::string& caption, int type, int unshown,
                     std::initializer_list<const std::atomic<MesBoxHook>*> ways) {
    const std::string textUtf8 = platform::Cp932ToUtf8(text);
    const std::string captionUtf8 = platform::Cp932ToUtf8(caption);
    // A script with no answer left takes the caller's answer of a box nobody saw, as the box
    // would that nobody can answer any more.
    if (auto scripted = platform::ScriptedMessageBox(textUtf8, captionUtf8, ButtonsOf(type),
                                                     AnswerOfId(unshown)))
        return ButtonId(*scripted);
    for (const std::atomic<MesBoxHook>* way : ways) {
        // The system asked the program to end: nothing may wait for an answer any more.
        if (AppClosedBySignal()) break;
        if (MesBoxHook hook = way->load()) {
            const int shown = hook(text, caption, type);
            if (shown >= 0) return shown;
            if (shown == kMesBoxUnanswered) return unshown;
        }
    }
    platform::WriteMessageBoxToStderr(textUtf8, captionUtf8);
    return unshown;
}

}  // namespace

int MesBoxOr(const std::string& text, const std::string& caption, int type, int unshown) {
    return ShowBoxTheseWays(text, caption, type, unshown,
                            {&g_inWindowBox, &g_fullScreenBox, &g_desktopBox});
}

int MesBoxBesideTheGame(const std::string& text, const std::string& caption, int type) {
    return ShowBoxTheseWays(text, caption, type, ButtonId(platform::DefaultAnswer(ButtonsOf(type))),
                            {&g_desktopBox});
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
