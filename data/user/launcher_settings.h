#pragma once
// "user_data\Boot.dat": the launcher's answer, two int32 members (20 bytes with the version and
// the counts).
#include <cstdint>
#include <tuple>

#include "data/record/save_object.h"

class cLauncherSettings : public cSaveObject<cLauncherSettings> {
public:
    int32_t m_nDrawMode = 1;  // 1 Direct3D, 0 DirectDraw
    int32_t m_bNoAsk = 0;     // 1: start without the dialog

    static constexpr auto Layout() {
        return std::tuple{rec::Num("drawing_mode", &cLauncherSettings::m_nDrawMode),
                          rec::Num("do_not_ask", &cLauncherSettings::m_bNoAsk)};
    }
};

extern cLauncherSettings LauncherSettings;
