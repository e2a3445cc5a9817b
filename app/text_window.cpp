#include "app/text_window.h"

#include <algorithm>
#include <string>

#include "base/cp932_text.h"
#include "data/system/system_data.h"
#include "gfx/font.h"

void DrawTextWindow(DDSURFACEDATA* dst, int x, int y, int32_t first, int32_t count,
                    int32_t cursor) {
    if (count <= 0) return;
    int widest = 0;
    std::string text;
    for (int32_t i = first; i < first + count; ++i) {
        const bool known = i >= 0 && static_cast<size_t>(i) < SystemData.SystemTexts.size();
        const std::string line = known ? SystemData.SystemTexts[static_cast<size_t>(i)] : "";
        widest = std::max(widest, CountChars(line));
        text += (cursor ? " " : "") + line + "\n";
    }
    const int w = ((cursor ? 1 : 0) + widest) * 16;
    SysFont[1].DrawBox(dst, x, y, w, count * 16, text);
}
