#include "app/frame_backend.h"

#include <chrono>
#include <thread>

namespace {

uint32_t NowMs() {
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The frame as it runs before a drawing layer is attached: paced by the simple limiter,
// measured, and shown nowhere.
class HeadlessFrameBackend final : public FrameBackend {
public:
    bool IsDirect3D() override { return false; }
    int ColorBits() override { return 32; }

    bool LimitFrameRate(int fps) override {
        const uint32_t now = NowMs();
        if (!limiterStarted_) {
            limiterStarted_ = true;
            deadline_ = now;
        }
        if (fps <= 0) return true;
        if (static_cast<int32_t>(now - deadline_) < 0) return false;
        deadline_ = now + 1000u / static_cast<uint32_t>(fps);
        return true;
    }
    void Sleep1() override { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }
    void StampFrameStart() override { stamp_ = NowMs(); }
    uint32_t CountFps() override {
        const uint32_t now = NowMs();
        if (!fpsStarted_) {
            fpsStarted_ = true;
            windowStart_ = now;
        }
        if (now - windowStart_ > 999) {
            reported_ = counted_;
            counted_ = 0;
            windowStart_ = now;
        } else {
            ++counted_;
        }
        return reported_;
    }
    uint32_t GetFrameTime() override { return NowMs() - stamp_; }

    bool RestoreLostSurfaces() override { return true; }
    void DrawFpsText(int, const std::string&) override {}
    void Present(int, bool) override {}

    uint32_t* PaletteTable() override { return nullptr; }
    uint32_t* BasePaletteTable() override { return nullptr; }
    void RotatePalette(uint32_t*, int, int, int, int, const uint32_t*) override {}
    void SetDisplayPalette(int, int) override {}
    bool LoadBlendTable(const std::string&) override { return false; }
    bool LoadPaletteFromFile() override { return false; }

private:
    bool limiterStarted_ = false;
    uint32_t deadline_ = 0;
    uint32_t stamp_ = 0;
    bool fpsStarted_ = false;
    uint32_t windowStart_ = 0;
    uint32_t counted_ = 0;
    uint32_t reported_ = 0;
};

HeadlessFrameBackend g_headless;
FrameBackend* g_backend = &g_headless;

}  // namespace

FrameBackend& GetFrameBackend() { return *g_backend; }

FrameBackend* SetFrameBackend(FrameBackend* backend) {
    FrameBackend* previous = g_backend;
    g_backend = backend ? backend : &g_headless;
    return previous == &g_headless ? nullptr : previous;
}
