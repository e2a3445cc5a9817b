#include "app/menu_commands.h"

#include <algorithm>

#include "base/message_box.h"
#include "gfx/menu_cmd.h"
#include "platform/text_encoding.h"

int CountEnabledCmds(const std::vector<cCmd>& menu) {
    return static_cast<int>(
        std::count_if(menu.begin(), menu.end(), [](const cCmd& c) { return c.bEnabled != 0; }));
}

int GetCmdNum(int n, const std::vector<cCmd>& menu) {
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
    DrawCmdWindow(dst, x, y, ShownCaptions(menu));
}

int GetCmdWindowX(int x, const std::vector<cCmd>& menu) {
    return GetCmdWindowX(x, ShownCaptions(menu));
}
