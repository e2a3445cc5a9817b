#include "play/message.h"

#include <algorithm>
#include <cmath>

#include "actors/mover.h"
#include "actors/obj_graphic.h"
#include "base/close_request.h"
#include "base/cp932_text.h"
#include "base/guarded_access.h"
#include "base/number_text.h"
#include "gfx/dd.h"
#include "gfx/font.h"

namespace {

constexpr int kMessageFont = 1;
constexpr int kOpeningFrames = 10;
constexpr int kFirstVar = 1;
constexpr int kLastVar = 1000;
// A digit run longer than any variable number saturates instead of overflowing.
constexpr int kDigitCap = 100000;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int32_t ReadVar(std::span<const int32_t> vars, int index) {
    if (static_cast<size_t>(index) < vars.size()) return vars[static_cast<size_t>(index)];
    ReportGuardedAccessError('V', index, vars.size(), sizeof(int32_t));
    return vars.empty() ? 0 : vars[0];
}

struct VarRef {
    char kind = 0;  // 'C', 'S' or 0
    int number = -1;
    int width = 0;
    bool plus = false;
    bool zero = false;
    size_t end = 0;  // one past the reference (a closing "." included)
};

// Parses the reference starting at text[at] == '#'.
VarRef ParseRef(const std::string& text, size_t at) {
    VarRef ref;
    size_t i = at + 1;
    while (i < text.size()) {
        const char c = text[i];
        if (c == 'C' || c == 'c') {
            ref.kind = 'C';
            ++i;
        } else if (c == 'S' || c == 's') {
            ref.kind = 'S';
            ++i;
        } else if (IsDigit(c)) {
            int n = 0;
            while (i < text.size() && IsDigit(text[i])) {
                n = std::min(kDigitCap, n * 10 + (text[i] - '0'));
                ++i;
            }
            ref.number = n;
        } else if (c == '_') {
            ++i;
            while (i < text.size()) {
                const char f = text[i];
                if (IsDigit(f))
                    ref.width = f - '0';
                else if (f == 'P' || f == 'p')
                    ref.plus = true;
                else if (f == 'Z' || f == 'z')
                    ref.zero = true;
                else
                    break;
                ++i;
            }
            break;
        } else {
            break;
        }
    }
    if (i < text.size() && text[i] == '.') ++i;
    ref.end = i;
    return ref;
}

}  // namespace

void ExpandMessageVars(std::string& text, std::span<const int32_t> commonVars,
                       std::span<const int32_t> stageVars) {
    size_t i = 0;
    while (i < text.size()) {
        if (IsDbcsPair(text, i)) {
            i += 2;
            continue;
        }
        if (text[i] != '#') {
            ++i;
            continue;
        }
        const VarRef ref = ParseRef(text, i);
        if (ref.kind == 0 || ref.number < kFirstVar || ref.number > kLastVar) {
            ++i;
            continue;
        }
        const int32_t value = ReadVar(ref.kind == 'C' ? commonVars : stageVars, ref.number);
        const std::string digits = NumberToString(value, ref.width, ref.zero, ref.plus);
        text.replace(i, ref.end - i, digits);
        i += digits.size();
    }
}

void MeasureText(int& width, int& height, const std::string& text) {
    int w = 0, h = 0;
    SysFont[kMessageFont].MeasureText(&w, &h, text);
    width = std::min(w + 2, kMessageSurfaceMax);
    height = std::min(h + 2, kMessageSurfaceMax);
}

MessageSurfaces::~MessageSurfaces() {
    DDReleaseSurfaceList(surfaces);
}

DDSURFACEDATA* MessageSurfaces::Create(int width, int height) {
    width = std::clamp(width, 1, kMessageSurfaceMax);
    height = std::clamp(height, 1, kMessageSurfaceMax);
    if (!DDAddSurfaceToList(surfaces, files, width, height, 1, DDMEMORY_VIDEO, 0, 0)) {
        DDRemoveSurface(surfaces, files, &surfaces.back());
        return nullptr;
    }
    return &surfaces.back();
}

void MessageSurfaces::Remove(DDSURFACEDATA* surface) {
    if (surface) DDRemoveSurface(surfaces, files, surface);
}

void cMessage::Init(const MessageSpec& spec, const MessageContext& ctx, MessageSurfaces& surfaces,
                    bool keepSurface) {
    m_spec = spec;
    m_shown = spec.strText;
    if (spec.bExpand) ExpandMessageVars(m_shown, ctx.commonVars, ctx.stageVars);
    m_nRemaining = spec.nFrames;
    m_bOpening = spec.nTimeMode == MSGTIME_UNTIL_KEY && spec.bContinuing == 0 ? 1 : 0;
    m_dOpening = 0;
    m_bStored = 0;
    if (spec.nKind == MSG_TEXT) {
        MeasureText(m_nWidth, m_nHeight, m_shown);
        if (!keepSurface || m_pSurface == nullptr) AllocSurface(surfaces);
        Render();
    } else {
        m_nWidth = 16;
        m_nHeight = 16;
    }
}

void cMessage::AllocSurface(MessageSurfaces& surfaces) {
    surfaces.Remove(m_pSurface);
    m_pSurface = surfaces.Create(m_nWidth, m_nHeight);
    // A message without its surface stays and draws nothing; the program closes meanwhile.
    if (!m_pSurface) RequestAppCloseForFailure();
}

void cMessage::Render() {
    if (!m_pSurface) return;
    if (DDGetDepth() != 8) DDClear(m_pSurface, 0);
    Font& font = SysFont[kMessageFont];
    if (m_spec.bFrame)
        font.DrawBox(m_pSurface, 1, 1, m_nWidth - 2, m_nHeight - 2, m_shown);
    else
        font.Draw(m_pSurface, 1, 1, m_shown);
}

void cMessage::ReleaseSurface(MessageSurfaces& surfaces) {
    surfaces.Remove(m_pSurface);
    m_pSurface = nullptr;
}

bool cMessage::Position(const MessageContext& ctx, int& x, int& y) {
    const MessageSpec& s = m_spec;
    const int w = m_nWidth, h = m_nHeight;
    switch (s.nPosMode) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6: {
            const MoverState* obj = ctx.findObject ? ctx.findObject(s.nFollowObjId) : nullptr;
            if (!obj) return false;
            const int ox = static_cast<int>(obj->dX - ctx.scrollX);
            const int oy = static_cast<int>(obj->dY - ctx.scrollY);
            const int W = obj->nHitW, H = obj->nHitH, L = obj->nInsetX, T = obj->nInsetY;
            x = ox + (W >> 1) - (w >> 1) - L + s.nOffsetX;
            const int above = (s.nPosMode - 1) % 3;  // 0 above, 1 below, 2 centred
            if (above == 0)
                y = oy - T - h + s.nOffsetY;
            else if (above == 1)
                y = oy + H - T + 1 + s.nOffsetY;
            else
                y = oy + (H >> 1) - (h >> 1) - T + s.nOffsetY;
            break;
        }
        case 7:
            x = s.nBlockX * 32 + s.nOffsetX;
            y = s.nBlockY * 32 + s.nOffsetY;
            break;
        case 8:
            x = static_cast<int>((s.nBlockX + ctx.stageMarginX) * 32 + s.nOffsetX - ctx.scrollX);
            y = static_cast<int>((s.nBlockY + ctx.stageMarginY) * 32 + s.nOffsetY - ctx.scrollY);
            break;
        default:
            x = 320 + s.nOffsetX - w / 2;
            y = 240 + s.nOffsetY - h / 2;
            break;
    }
    const bool screenAnchored = s.nPosMode == 0 || s.nPosMode == 7;
    if (screenAnchored && s.bPosLock == 0) {
        // Anchored to the stage: it scrolls with the map from where it first showed.
        if (!m_bStored) {
            m_nStoredX = static_cast<int32_t>(x + ctx.scrollX + 0.5);
            m_nStoredY = static_cast<int32_t>(y + ctx.scrollY + 0.5);
            m_bStored = 1;
        }
        x = static_cast<int>(m_nStoredX - (ctx.scrollX - 0.5));
        y = static_cast<int>(m_nStoredY - (ctx.scrollY - 0.5));
    } else if (!screenAnchored && s.bPosLock != 0) {
        if (!m_bStored) {
            m_nStoredX = x;
            m_nStoredY = y;
            m_bStored = 1;
        }
        x = m_nStoredX;
        y = m_nStoredY;
    }
    if (s.bKeepInside) {
        if (x < 0)
            x = 0;
        else if (x + w > 638)
            x = 640 - w;
        if (y < 20)
            y = 20;
        else if (y + h > 478)
            y = 480 - h;
    }
    return true;
}

int cMessage::Update(DDSURFACEDATA* target, int frozen, const MessageContext& ctx,
                     MessageSurfaces& surfaces) {
    if (m_spec.nTimeMode == MSGTIME_FRAMES) {
        if (!(m_spec.bWait == 0 && frozen == 1)) --m_nRemaining;
        if (m_nRemaining < 0) {
            ReleaseSurface(surfaces);
            return 1;
        }
    }
    if (m_spec.bRefresh && m_spec.nRefreshInterval != 0 &&
        ctx.frameCounter % m_spec.nRefreshInterval == 0 && m_spec.nKind == MSG_TEXT &&
        m_spec.bExpand) {
        std::string text = m_spec.strText;
        ExpandMessageVars(text, ctx.commonVars, ctx.stageVars);
        if (text != m_shown) {
            m_shown = text;
            int w = 0, h = 0;
            MeasureText(w, h, m_shown);
            if (w != m_nWidth || h != m_nHeight) {
                m_nWidth = w;
                m_nHeight = h;
                AllocSurface(surfaces);
            }
            Render();
        }
    }
    int x = 0, y = 0;
    if (!Position(ctx, x, y)) {
        ReleaseSurface(surfaces);
        return 1;
    }
    m_nLastX = x;
    m_nLastY = y;
    const int rise = (30 - m_nRemaining) / 4;
    switch (m_spec.nKind) {
        case MSG_TEXT: {
            if (!m_pSurface) break;
            if (m_pSurface->bLost) {
                m_pSurface->bLost = 0;
                Render();
            }
            if (m_shown.empty()) break;
            if (m_bOpening) {
                m_dOpening += 1;
                if (m_dOpening < kOpeningFrames) {
                    if (m_spec.bFrame) {
                        const double scale = m_dOpening * 0.1;
                        const int w = static_cast<int>(m_nWidth * scale);
                        const int h = static_cast<int>(m_nHeight * scale);
                        SysFont[kMessageFont].DrawWindow(target, x + m_nWidth / 2 - w / 2,
                                                         y + m_nHeight / 2 - h / 2, w, h);
                    }
                    break;
                }
            }
            DDBlt(target, x, y, m_nWidth, m_nHeight, m_pSurface, 0, 0, 1);
            break;
        }
        case MSG_OBJECT_ICON:
            DrawObjectIcon(target, x, y - rise, m_spec.nIconKind, m_spec.nIconIndex,
                           m_spec.nIconPalette);
            break;
        case MSG_FIXED_ICON:
            DDBlt(target, x, y - rise, 16, 16, &FixedSurface[FS_ACCESSORY], 48, 0, 1);
            break;
        default:
            break;
    }
    return 0;
}
