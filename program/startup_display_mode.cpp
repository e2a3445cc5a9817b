#include "program/startup_display_mode.h"

#include "platform/text_encoding.h"

DisplayModeResult DecideDisplayMode(const DisplayModeInput& in) {
    DisplayModeResult out;
    const bool direct3D = in.nDirect3D != 0;
    out.nVSync = in.nVSync;
    if (direct3D) {
        out.bWindowed = in.nWindowMode != 0;
        if (out.nVSync >= 2) out.nVSync = 1;
    } else if (in.nWindowMode != 0) {
        out.bWindowed = 1;
        out.nVSync = 0;
    } else {
        out.bWindowed = 0;
        // The automatic choice of the systems this player stands in for: no wait.
        if (out.nVSync >= 2) out.nVSync = 0;
    }

    if (in.nBpp != 0) {
        out.nColorBits = in.nBpp;
    } else if (out.bWindowed) {
        out.nColorBits = in.nDesktopDepth;
    } else if (direct3D) {
        out.nColorBits = in.nD3DDepth == 1 ? 16 : 32;
    } else {
        out.nColorBits = in.nDDDepth == 1 ? 16 : (in.nDDDepth == 2 && in.nColorMode == 0) ? 8 : 32;
    }
    out.nBpp = out.nColorBits;

    const int bits = out.nColorBits;
    bool valid = bits == 16 || bits == 32 || (!direct3D && bits == 8 && in.nColorMode == 0);
    if (out.bWindowed && bits != in.nDesktopDepth) valid = false;
    out.bValid = valid;
    if (!valid) {
        out.strError = out.bWindowed && (bits == 16 || bits == 32)
                           ? SJ("画面モードが不正です！\nウインドウモードではSystem."
                                "iniの設定と画面の色の設定を合わせて下さい！")
                           : SJ("画面モードが不正です！\nSystem.iniと画面の設定を見直して下さい！");
        return out;
    }
    out.bResizable = direct3D && out.bWindowed && in.nWindowMode == 2;
    return out;
}
