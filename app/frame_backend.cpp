#include "app/frame_backend.h"

#include "app/app_globals.h"
#include "app/frame_clock.h"
#include "app/frame_timing.h"
#include "app/requests.h"
#include "base/path_table.h"
#include "base/work_ahead.h"
#include "base/worker_thread.h"
#include "gfx/dd.h"
#include "gfx/dd_effects.h"
#include "gfx/font.h"
#include "platform/clock.h"
#include "platform/video/video.h"

namespace {

// The frame over the program clock and the drawing layer (while the layer runs; before it,
// frames are paced and measured but shown nowhere).
class DrawingLayerFrameBackend final : public FrameBackend {
public:
    bool IsDirect3D() override { return DDIsD3D(); }
    int ColorBits() override { return bDDInitialized ? nDDBpp : nColorBits; }

    bool LimitFrameRate(int fps) override {
        return FrameDue(fps < 0 ? 0u : static_cast<uint32_t>(fps), ::LimitFrameRate);
    }
    // On the program clock, so the frame can be paced by a stand-in clock too.
    void Sleep1() override {
        if (!cThread::QuitRequested()) platform::SleepMs(1);
    }
    void StampFrameStart() override { ::StampFrameStart(); }
    uint32_t CountFps() override { return ::CountFps(1); }
    uint32_t GetFrameTime() override { return ::GetFrameTime(1); }

    bool RestoreLostSurfaces() override { return !bDDInitialized || DDRestore(); }
    void ClearFrame() override {
        if (!bDDInitialized) return;
        // Direct3D fills with a colour quad (opaque black); DirectDraw writes the raw value 0.
        DDClearEx(&BackBuffer, DDIsD3D() ? 0xFF000000u : 0u);
    }
    // "ShowFps" 2: plain text of font 0; any other value: font 1 in its box.
    void DrawFpsText(int showFps, const std::string& text) override {
        if (!bDDInitialized) return;
        if (showFps == 2) {
            if (SysFont[0].Face()) SysFont[0].DrawF(&BackBuffer, 549, 469, "%s", text.c_str());
        } else if (SysFont[1].Face()) {
            SysFont[1].DrawBoxF(&BackBuffer, 495, 463, 0, 0, "%s", text.c_str());
        }
    }
    void Present(int fps, bool fastStage) override {
        if (!bDDInitialized) return;
        if (!DDIsD3D()) {
            // A window shows the frame at the display's next refresh, as the blit to the
            // primary surface after the wait for the vertical blank did: the limiter alone
            // (16 ms) would run 62.5 frames a second. A stage above 60 frames a second is not
            // held to the display; full screen keeps its own pacing. A test run's frame clock
            // stands still between frames and paces them itself.
            if (nDDWindowMode != 0 && !fastStage && GetFrameClockMode() == FrameClockMode::Off)
                WaitForNextRefresh(static_cast<uint32_t>(platform::video::WindowRefreshRate()));
            // The wait above leaves the processor to work done ahead; the copy out does not.
            cFrameWorkScope showing;
            DDPresent();
            return;
        }
        // A lost device in a window is restored by the window thread; in full screen the
        // restore waits for the program to be active again.
        if (DDFlip(fps, 0, 0) == 0 && nDDWindowMode != 0) SendAppRequest(WM_APP_RESTORE);
    }

    PALETTEENTRY* PaletteTable() override { return bDDInitialized ? ::PaletteTable : nullptr; }
    PALETTEENTRY* BasePaletteTable() override {
        return bDDInitialized ? ::BasePaletteTable : nullptr;
    }
    void RotatePalette(PALETTEENTRY* out, int first, int last, int count, int direction,
                       const PALETTEENTRY* in) override {
        DDRotatePalette(out, first, last, count, direction, in);
    }
    void SetDisplayPalette(int first, int count) override {
        DDSetPaletteEntries(first, count, ::BasePaletteTable);
    }
    bool LoadBlendTable(const std::string& path) override {
        return DDLoadBlendTable(::BlendTable, path);
    }
    bool LoadPaletteFromFile() override {
        return DDLoadPaletteFromFile(::PaletteTable, kPaletteBitmap);
    }
};

DrawingLayerFrameBackend g_drawingLayer;
FrameBackend* g_backend = &g_drawingLayer;

}  // namespace

FrameBackend& GetFrameBackend() {
    return *g_backend;
}

FrameBackend* SetFrameBackend(FrameBackend* backend) {
    FrameBackend* previous = g_backend;
    g_backend = backend ? backend : &g_drawingLayer;
    return previous == &g_drawingLayer ? nullptr : previous;
}
