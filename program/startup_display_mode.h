#pragma once
// The display-mode decision of start-up: window or full screen, colour depth and vertical
// synchronisation from the System.ini settings, the desktop and the project's defaults.
#include <cstdint>
#include <string>

struct DisplayModeInput {
    int32_t nDirect3D = 0;  // after the launcher: 0 DirectDraw, 1 Direct3D
    int32_t nWindowMode = 0;
    int32_t nBpp = 0;
    int32_t nVSync = 0;
    int32_t nDesktopDepth = 32;
    int32_t nD3DDepth = 0;  // project's full-screen depth codes: 0 -> 32, 1 -> 16, 2 -> 8
    int32_t nDDDepth = 0;
    int32_t nColorMode = 0;  // 0 palette colours, 1 full colour
};

struct DisplayModeResult {
    bool bValid = false;
    int32_t bWindowed = 1;
    int32_t nColorBits = 32;
    int32_t nVSync = 0;       // the setting as it stands after the decision
    int32_t nBpp = 0;         // "Bpp" becomes the chosen depth
    bool bResizable = false;  // a Direct3D window with "WindowMode" 2
    std::string strError;     // CP932 text of the error box when not valid
};

DisplayModeResult DecideDisplayMode(const DisplayModeInput& input);
