#include "gfx/menu_cmd.h"

#include <algorithm>

#include "app/message_box.h"
#include "gfx/font.h"
#include "gfx/text_helpers.h"
#include "platform/text_encoding.h"

namespace {

// The widest enabled caption, in characters.
int WidestCaption(const std::vector<cCmd>& menu) {
    int widest = 0;
    for (const cCmd& cmd : menu)
        if (cmd.bEnabled) widest = std::max(widest, CountChars(cmd.strCaption));
    return widest;
}

// The window's outer width: the widest caption plus the cursor's column.
int WindowWidth(int widest) {
    return (widest + 1) * 16;
}

}  // namespace

int cCmd::CountEnabled(const std::vector<cCmd>& menu) {
    return static_cast<int>(
        std::count_if(menu.begin(), menu.end(), [](const cCmd& c) { return c.bEnabled != 0; }));
}

int cCmd::GetCmdNum(int n, const std::vector<cCmd>& menu) {
    int seen = 0;
    for (size_t i = 0; i < menu.size(); ++i) {
        if (!menu[i].bEnabled) continue;
        if (seen == n) return static_cast<int>(i);
        ++seen;
    }
    DebugBoxF("%s", SJ("cCmd::GetCmdNum 番号が不正です！").c_str());
    return 0;
}

void DrawCmdWindow(DDSURFACEDATA* dst, int x, int y, const std::vector<cCmd>& menu) {
    const int widest = WidestCaption(menu);
    if (widest == 0) return;
    const int n = cCmd::CountEnabled(menu);
    Font& font = SysFont[1];
    font.DrawWindow(dst, x, y, WindowWidth(widest), n * 16);
    for (int j = 0; j < n; ++j) {
        const int index = cCmd::GetCmdNum(j, menu);
        font.Draw(dst, x + 16, y + 16 * j, menu[static_cast<size_t>(index)].strCaption, 0);
    }
}

int GetCmdWindowX(int x, const std::vector<cCmd>& menu) {
    const int widest = WidestCaption(menu);
    return widest == 0 ? x : x - WindowWidth(widest) / 2;
}
