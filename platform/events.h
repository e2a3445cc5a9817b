#pragma once

namespace platform {
// Wakes the window thread's event wait (an SDL user event) so it sees a request at once.
// Safe from any thread, and a no-op before SDL's event system runs.
void WakeEventLoop();
}  // namespace platform
