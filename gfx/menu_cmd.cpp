#include "gfx/menu_cmd.h"

#include <algorithm>

#include "base/cp932_text.h"
#include "gfx/font.h"

namespace {

// The widest caption, in characters.
int WidestCaption(const std::vector<std::string>& captions) {
    int widest = 0;
    for (const std::string& caption : captions) widest = std::max(widest, CountChars(caption));
    return widest;
}

// The window's outer width: the widest caption plus the cursor's column.
int WindowWidth(int widest) {
    return (widest + 1) * 16;
}

}  // namespace

void DrawCmdWindow(DDSURFACEDATA* dst, int x, int y, const std::vector<std::string>& captions) {
    const int widest = WidestCaption(captions);
    if (widest == 0) return;
    const int n = static_cast<int>(captions.size());
    Font& font = SysFont[1];
    font.DrawWindow(dst, x, y, WindowWidth(widest), n * kCmdRowHeight);
    for (int j = 0; j < n; ++j)
        font.Draw(dst, x + 16, y + kCmdRowHeight * j, captions[static_cast<size_t>(j)], 0);
}

int GetCmdWindowX(int x, const std::vector<std::string>& captions) {
    const int widest = WidestCaption(captions);
    return widest == 0 ? x : x - WindowWidth(widest) / 2;
}
