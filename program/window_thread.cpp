#include "program/window_thread.h"

#include "app/app_globals.h"
#include "app/requests.h"
#include "audio/midi_output.h"
#include "base/close_request.h"
#include "base/report_log.h"
#include "platform/process_clock.h"
#include "platform/video/video.h"
#include "platform/window.h"
#include "program/app_links.h"
#include "program/window_proc.h"

namespace {

// The first frame on the screen: its time goes to the report log, and the loads held back so
// as not to delay it (the MIDI sound bank) begin. The first frame with a picture (not all
// black: the title, after its fade from black has begun) is noted too.
void NoteFirstFrame() {
    static bool noted = false, pictured = false;  // window thread only
    if (pictured || platform::video::FramesPresented() == 0) return;
    if (!noted) {
        noted = true;
        WriteReport("First frame : %u ms", platform::ProcessMs());
        StartDeferredMidiLoads();
    }
    if (platform::video::LastFrameHasPicture()) {
        pictured = true;
        WriteReport("First picture : %u ms (frame %llu)", platform::ProcessMs(),
                    static_cast<unsigned long long>(platform::video::FramesPresented()));
    }
}

}  // namespace

bool PumpWindowThreadOnce(int timeoutMs) {
    platform::WindowEvent event;
    if (platform::WaitWindowEvent(event, timeoutMs)) {
        switch (event.type) {
            case platform::WindowEventType::CloseButton:
                RequestAppClose(CloseReason::User);
                break;
            case platform::WindowEventType::Terminate:
                RequestAppClose(CloseReason::InternalError);
                break;
            case platform::WindowEventType::Activated:
                MainWindowOnActivate(true);
                break;
            case platform::WindowEventType::Deactivated:
                MainWindowOnActivate(false);
                break;
            case platform::WindowEventType::KeyDown:
                MainWindowOnKeyDown(event.virtualKey);
                break;
            default:
                break;
        }
    }
    ServeAppRequests();
    GetAppLinks().ShowPendingFrame();
    NoteFirstFrame();
    CloseReason reason;
    if (TakeAppCloseRequest(&reason) && MainWindowClose(reason)) {
        platform::HideMainWindow();
        return false;
    }
    return true;
}

int RunWindowThread() {
    while (PumpWindowThreadOnce(bAppActive.load() ? 2 : 20)) {
    }
    return 0;
}
