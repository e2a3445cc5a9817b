#pragma once
// Menu commands and the command window. A menu is a vector of cCmd entries, each an enabled
// flag and a caption (CP932); disabled entries are hidden, and a menu position counts only
// the enabled ones.
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "data/record/save_object.h"

struct DDSURFACEDATA;

// Stored inside other records as the int32 enabled flag and the caption text.
struct cCmd : cSaveObject<cCmd> {
    int32_t bEnabled = 1;
    std::string strCaption;

    cCmd() = default;
    cCmd(int32_t enabled, std::string caption)
        : bEnabled(enabled), strCaption(std::move(caption)) {}
    static constexpr auto Layout() {
        return std::tuple{rec::Num("enabled", &cCmd::bEnabled),
                          rec::Str("caption", &cCmd::strCaption)};
    }

    // Entries whose enabled flag is not 0.
    static int CountEnabled(const std::vector<cCmd>& menu);
    // The vector index of the n-th enabled entry (n from 0); 0 when there is none.
    static int GetCmdNum(int n, const std::vector<cCmd>& menu);
};

// A framed box of the enabled captions in font 1, one 16-dot row each, the first 16 dots of a
// row left for the cursor. Nothing when no enabled entry has a caption.
void DrawCmdWindow(DDSURFACEDATA* dst, int x, int y, const std::vector<cCmd>& menu);
// The left edge that centres the command window on `x` (x itself when nothing is shown).
int GetCmdWindowX(int x, const std::vector<cCmd>& menu);
