#pragma once
// What the frame needs of the pacing clock and the drawing layer, in one narrow door: the
// frame (and the play scene's own frame loops) call these and nothing else of either.
#include <cstdint>
#include <string>

#include "gfx/dd_types.h"

class FrameBackend {
public:
    virtual ~FrameBackend() = default;

    // Back end in use: Direct3D paces inside its present, DirectDraw before the frame.
    virtual bool IsDirect3D() = 0;
    virtual int ColorBits() = 0;

    // Frame pacing and measurement.
    virtual bool LimitFrameRate(int fps) = 0;  // true when the next frame is due
    virtual void Sleep1() = 0;                 // one millisecond; wakes early on a stop
    virtual void StampFrameStart() = 0;
    virtual uint32_t CountFps() = 0;      // the last complete one-second count
    virtual uint32_t GetFrameTime() = 0;  // milliseconds since the frame start stamp

    // Surfaces lost by the display; false when they cannot be restored.
    virtual bool RestoreLostSurfaces() = 0;
    // A frame with no scene to draw it: the back buffer goes black, so nothing piles up on it.
    virtual void ClearFrame() {}
    // "ShowFps" 2: plain text with font 0 at (549, 469); other non-zero: font 1 box at (495, 463).
    virtual void DrawFpsText(int showFps, const std::string& text) = 0;
    // Shows the back buffer. `fastStage`: a play scene runs above 60 frames a second (no wait
    // for the vertical blank).
    virtual void Present(int fps, bool fastStage) = 0;

    // Palettes of the 8-bit back end (256 entries); null without one.
    virtual PALETTEENTRY* PaletteTable() = 0;
    virtual PALETTEENTRY* BasePaletteTable() = 0;
    virtual void RotatePalette(PALETTEENTRY* out, int first, int last, int count, int direction,
                               const PALETTEENTRY* in) = 0;
    // Hands entries first .. first + count - 1 of the base table to the display palette.
    virtual void SetDisplayPalette(int first, int count) = 0;
    virtual bool LoadBlendTable(const std::string& path) = 0;
    virtual bool LoadPaletteFromFile() = 0;
};

// The back end in use: the drawing layer's and the frame clock's, unless a test installed one.
FrameBackend& GetFrameBackend();
// Installs `backend` (null restores the default); returns the previous one.
FrameBackend* SetFrameBackend(FrameBackend* backend);
