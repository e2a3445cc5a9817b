#pragma once
// Where the window was when it closed: "user_data\Window.dat", one record of five int32
// members (32 bytes with the version and the counts).
#include <cstdint>
#include <string>
#include <tuple>

#include "data/record/save_object.h"

class cWindowPlacement : public cSaveObject<cWindowPlacement> {
public:
    void Set(int32_t x, int32_t y, int32_t width, int32_t height, int32_t maximized);
    // Reads the file (a CP932 path); false, with the members untouched, when it is missing or
    // damaged. A loaded placement is made safe for the current screen.
    bool Load(const std::string& path);
    // Keeps the window usable on the screen area: a client of at least 100 x 100, no larger
    // than the area, and wholly on it.
    void ClampToScreen(int screenX, int screenY, int screenWidth, int screenHeight);
    bool operator==(const cWindowPlacement& other) const {
        return m_nX == other.m_nX && m_nY == other.m_nY && m_nWidth == other.m_nWidth &&
               m_nHeight == other.m_nHeight && m_bMaximized == other.m_bMaximized;
    }

    int32_t m_nX = 0;
    int32_t m_nY = 0;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_bMaximized = 0;

    static constexpr auto Layout() {
        return std::tuple{rec::Num("x", &cWindowPlacement::m_nX),
                          rec::Num("y", &cWindowPlacement::m_nY),
                          rec::Num("width", &cWindowPlacement::m_nWidth),
                          rec::Num("height", &cWindowPlacement::m_nHeight),
                          rec::Num("maximized", &cWindowPlacement::m_bMaximized)};
    }
};

extern cWindowPlacement WindowPlacement;
