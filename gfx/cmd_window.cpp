// The command window: drawn with font 1.
#include "gfx/font.h"
#include "gfx/menu_cmd.h"
#include "gfx/text_helpers.h"

void DrawCmdWindow(DDSURFACEDATA* dst, int x, int y, const std::vector<cCmd>& menu) {
    const int n = cCmd::CountEnabled(menu);
    int widest = 0;
    for (const cCmd& cmd : menu)
        if (cmd.bEnabled) widest = std::max(widest, CountChars(cmd.strCaption));
    if (widest == 0) return;
    Font& font = SysFont[1];
    font.DrawWindow(dst, x, y, (widest + 1) * 16, n * 16);
    for (int j = 0; j < n; ++j) {
        const int index = cCmd::GetCmdNum(j, menu);
        if (menu.empty()) break;
        font.Draw(dst, x + 16, y + 16 * j, menu[static_cast<size_t>(index)].strCaption, 0);
    }
}
