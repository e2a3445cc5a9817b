// The stage's backgrounds: tiled pictures or colour fills behind (layer 0) or in front of
// (layer 1) the stage, scrolled with the camera by a factor or by themselves.
#include <cmath>

#include "data/stage/stage_loader.h"
#include "gfx/dd.h"
#include "play/play_scene.h"

namespace {
constexpr int kMaxBackgroundSurfaces = 8;
constexpr int kMaxTiles = 1000;

// Keeps an automatic position inside 0 .. size; a speed larger than the picture wraps too.
double Wrap(double pos, int size) {
    if (size <= 0) return pos;
    double r = std::fmod(pos, static_cast<double>(size));
    if (r < 0) r += size;
    return r;
}

int Mod(int v, int size) {
    const int r = v % size;
    return r < 0 ? r + size : r;
}

// Tiles the picture over the 640 x 480 target from source offset (ox, oy).
void Tile(DDSURFACEDATA* target, DDSURFACEDATA* picture, int ox, int oy, int key) {
    const int w = picture->nWidth, h = picture->nHeight;
    const int firstX = Mod(ox, w), firstY = Mod(oy, h);
    DDBeginSpriteBatch(0);
    int y = 0, sy = firstY;
    for (int row = 0; y < 480 && row < kMaxTiles; ++row) {
        const int rowH = h - sy;
        int x = 0, sx = firstX;
        for (int column = 0; x <= 639 && column < kMaxTiles; ++column) {
            const int colW = w - sx;
            DDBlt(target, x, y, colW, rowH, picture, sx, sy, key);
            x += colW;
            sx = 0;
        }
        y += rowH;
        sy = 0;
    }
    DDFlushSpriteBatch();
}
}  // namespace

void cPlayScene::ScrollBackgrounds() {
    if (m_nState == PLAY_PAUSE) return;
    cStageData& stage = LoadedStage();
    for (size_t i = 0; i < stage.backgrounds.size(); ++i) {
        cEdBackground& b = stage.backgrounds[i];
        const DDSURFACEDATA* picture = i < kMaxBackgroundSurfaces
                                           ? &FixedSurface[FS_BACKGROUND1 + static_cast<int>(i)]
                                           : nullptr;
        const int w = picture ? picture->nWidth : 0;
        const int h = picture ? picture->nHeight : 0;
        if (b.bAutoScrollX) b.dAutoOffsetX = Wrap(b.dAutoOffsetX - b.dScrollX, w);
        if (b.bAutoScrollY) b.dAutoOffsetY = Wrap(b.dAutoOffsetY - b.dScrollY, h);
    }
}

void cPlayScene::DrawBackground(DDSURFACEDATA* target, int layer) {
    const cStageData& stage = LoadedStage();
    bool anyShown = false;
    for (const cEdBackground& b : stage.backgrounds) anyShown = anyShown || b.bEnabled;
    if (layer == 0 && !anyShown) {
        DDClear(target, kClearColour);
        return;
    }
    int drawn = 0;
    const double marginX = m_axisX.nMargin * 32.0, marginY = m_axisY.nMargin * 32.0;
    // Backgrounds past the eighth have no picture surface: they draw nothing.
    for (size_t i = 0; i < stage.backgrounds.size() && i < kMaxBackgroundSurfaces; ++i) {
        const cEdBackground& b = stage.backgrounds[i];
        if (!b.bEnabled || b.nLayer != layer) continue;
        ++drawn;
        if (b.bColourFill) {
            DDClear(target, static_cast<uint32_t>(b.nFillColour) & 0xFF);
            continue;
        }
        DDSURFACEDATA* picture = &FixedSurface[FS_BACKGROUND1 + static_cast<int>(i)];
        if (picture->nWidth <= 0 || picture->nHeight <= 0) continue;
        const int ox =
            b.bAutoScrollX
                ? static_cast<int>(m_axisX.dPos + b.dAutoOffsetX - marginX)
                : static_cast<int>((static_cast<int>(m_axisX.dPos + 0.5) - marginX) * b.dScrollX);
        const int oy =
            b.bAutoScrollY
                ? static_cast<int>(m_axisY.dPos + b.dAutoOffsetY - marginY)
                : static_cast<int>(static_cast<int>(m_axisY.dPos - marginY) * b.dScrollY);
        // The first background behind the stage covers the whole screen: it is drawn opaque.
        const int key = layer == 0 && drawn == 1 ? 0 : 1;
        Tile(target, picture, ox, oy, key);
    }
    if (layer == 0 && drawn == 0) DDClear(target, kClearColour);
}
