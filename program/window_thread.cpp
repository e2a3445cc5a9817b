#include "program/window_thread.h"

#include "app/app_globals.h"
#include "app/requests.h"
#include "base/close_request.h"
#include "platform/window.h"
#include "program/app_links.h"
#include "program/window_proc.h"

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
