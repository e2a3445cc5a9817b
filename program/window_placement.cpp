#include "program/window_placement.h"

#include <algorithm>

#include "platform/window.h"

cWindowPlacement WindowPlacement;

namespace {
constexpr int kMinimumClient = 100;
}

void cWindowPlacement::Set(int32_t x, int32_t y, int32_t width, int32_t height, int32_t maximized) {
    m_nX = x;
    m_nY = y;
    m_nWidth = width;
    m_nHeight = height;
    m_bMaximized = maximized;
}

bool cWindowPlacement::Load(const std::string& path) {
    if (!LoadFromFile(path)) return false;
    const platform::ScreenArea screen = platform::UsableScreenArea();
    ClampToScreen(screen.x, screen.y, screen.width, screen.height);
    return true;
}

void cWindowPlacement::ClampToScreen(int screenX, int screenY, int screenWidth, int screenHeight) {
    screenWidth = std::max(screenWidth, kMinimumClient);
    screenHeight = std::max(screenHeight, kMinimumClient);
    m_nWidth = std::clamp<int32_t>(m_nWidth, kMinimumClient, screenWidth);
    m_nHeight = std::clamp<int32_t>(m_nHeight, kMinimumClient, screenHeight);
    m_nX = std::clamp<int32_t>(m_nX, screenX, screenX + screenWidth - m_nWidth);
    m_nY = std::clamp<int32_t>(m_nY, screenY, screenY + screenHeight - m_nHeight);
    m_bMaximized = m_bMaximized ? 1 : 0;
}
