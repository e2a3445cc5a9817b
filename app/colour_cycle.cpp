#include "app/colour_cycle.h"

#include <cstdio>

#include "app/frame_backend.h"
#include "base/message_box.h"
#include "base/report_log.h"
#include "platform/text_encoding.h"

CycleColor CycleColorTable[10] = {};
ColourCycleSettings ColourCycle;

const char* const CycleColorNames[11] = {
    SJ("なし").c_str(),
    SJ("白").c_str(),
    SJ("黒").c_str(),
    SJ("赤").c_str(),
    SJ("緑").c_str(),
    SJ("青").c_str(),
    SJ("黄").c_str(),
    SJ("赤紫").c_str(),
    SJ("青紫").c_str(),
    SJ("4色").c_str(),
    "",
};

namespace {

int32_t g_channels[10] = {};
int32_t g_falling[10] = {};
int32_t g_fourColourPhase = 0;
int32_t g_paletteCounter = 0;

constexpr int32_t kOpAdd = 7;
constexpr int32_t kOpSubtract = 10;

uint32_t Argb(int32_t r, int32_t g, int32_t b) {
    return 0xFF000000u | static_cast<uint32_t>(r & 0xFF) << 16 |
           static_cast<uint32_t>(g & 0xFF) << 8 | static_cast<uint32_t>(b & 0xFF);
}

void CycleDirect3D() {
    const int step = ColourCycle.nColorCycleStep;
    for (int k = 1; k <= 9; ++k) {
        const int32_t v = g_channels[k];
        const bool turned = PingPongStep(&g_channels[k], &g_falling[k], step, 0, 255);
        CycleColor& entry = CycleColorTable[k];
        entry.nColorOp = kOpAdd;
        switch (k) {
            case 1:
                entry.dwColor = Argb(v, v, v);
                break;
            case 2:
                entry.dwColor = Argb(v, v, v);
                entry.nColorOp = kOpSubtract;
                break;
            case 3:
                entry.dwColor = Argb(v, 0, 0);
                break;
            case 4:
                entry.dwColor = Argb(0, v, 0);
                break;
            case 5:
                entry.dwColor = Argb(0, 0, v);
                break;
            case 6:
                entry.dwColor = Argb(v, v, 0);
                break;
            case 7:
                entry.dwColor = Argb(v, 0, v >> 2);
                break;
            case 8:
                entry.dwColor = Argb(v >> 2, 0, v);
                break;
            default: {
                static constexpr int kRgb[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}};
                const int* rgb = kRgb[g_fourColourPhase];
                entry.dwColor = Argb(v * rgb[0], v * rgb[1], v * rgb[2]);
                if (turned) g_fourColourPhase = (g_fourColourPhase + 1) % 4;
                break;
            }
        }
    }
}

void CycleDirectDraw(FrameBackend& backend) {
    if (!ColourCycle.bPaletteCycle || backend.ColorBits() != 8) return;
    PALETTEENTRY* base = backend.BasePaletteTable();
    if (!base) return;
    if (++g_paletteCounter < 6) return;
    g_paletteCounter = 0;
    for (int i = 0; i < 8; ++i) backend.RotatePalette(base, 208 + 4 * i, 211 + 4 * i, 1, 1, base);
    backend.SetDisplayPalette(208, 32);
}

}  // namespace

bool PingPongStep(int32_t* value, int32_t* falling, int step, int low, int high) {
    if (*falling == 0) {
        if (*value + step < high)
            *value += step;
        else
            *falling = 1;
        return false;
    }
    if (*value - step > low) {
        *value -= step;
        return false;
    }
    *falling = 0;
    return true;
}

void CyclePaletteColors() {
    FrameBackend& backend = GetFrameBackend();
    if (backend.IsDirect3D())
        CycleDirect3D();
    else
        CycleDirectDraw(backend);
}

void ResetColourCycle() {
    for (int k = 0; k < 10; ++k) {
        g_channels[k] = 0;
        g_falling[k] = 0;
        CycleColorTable[k] = CycleColor{};
    }
    g_fourColourPhase = 0;
    g_paletteCounter = 0;
}

bool LoadHbtPalette(int colourSet) {
    FrameBackend& backend = GetFrameBackend();
    if (backend.IsDirect3D() || backend.ColorBits() != 8) return true;
    // The colour set comes from the option file; rows past the palette do not exist.
    if (colourSet < 0 || colourSet > 23) colourSet = 0;
    char path[64];
    std::snprintf(path, sizeof path, "bmp\\hbt\\hbt%02d.dat", colourSet);
    if (!backend.LoadBlendTable(path)) {
        ErrorBoxF(SJ("%s の読み込みに失敗！").c_str(), path);
        return false;
    }
    if (!backend.LoadPaletteFromFile()) {
        WriteGameLog(SJ("DDLoadPaletteFromFile失敗"));
        return false;
    }
    PALETTEENTRY* palette = backend.PaletteTable();
    PALETTEENTRY* base = backend.BasePaletteTable();
    if (!palette || !base) return false;
    if (colourSet < 12) {
        backend.RotatePalette(palette, 16, 207, colourSet * 16, 1, palette);
    } else {
        const int source = (colourSet - 11) * 16;
        PALETTEENTRY row[16];
        for (int i = 0; i < 16; ++i) row[i] = palette[source + i];
        for (int r = 0; r < 12; ++r)
            for (int i = 0; i < 16; ++i) palette[16 + r * 16 + i] = row[i];
    }
    for (int i = 0; i < 256; ++i) base[i] = palette[i];
    backend.SetDisplayPalette(0, 255);
    return true;
}
