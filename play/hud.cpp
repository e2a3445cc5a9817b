// The status bar along the top of the play screen and the remaining-time counter.
#include <algorithm>

#include "actors/hero.h"
#include "app/frame_timing.h"
#include "base/cp932_text.h"
#include "data/stage/stage_loader.h"
#include "data/system/system_data.h"
#include "data/system/system_sounds.h"
#include "data/system/system_tables.h"
#include "data/user/user_data.h"
#include "gfx/dd.h"
#include "gfx/font.h"
#include "play/play_scene.h"

namespace {
constexpr int kBarWidth = 640;
constexpr int kBarHeight = 20;
constexpr int kRow = 3;
constexpr int kGaugeHeight = 16;
constexpr int kGaugeFrameY = 128;
constexpr int kGaugeFillY = 144;
constexpr int kGaugeWarnY = 160;
constexpr int kIconY = 32;
constexpr int kTextFont = 1;
constexpr int kValueFont = 0;

bool IsGauge(int entry) {
    return entry == HUD_HP || entry == HUD_SP;
}

int EntryWidth(int entry, const cHudItem& item) {
    const int caption = item.bIcon ? 16 : 16 * CountChars(item.strLabel);
    // The width comes from System.dat: no more characters than the bar holds.
    const int chars = std::clamp(item.nValueWidth, 0, kBarWidth / 16);
    return caption + (IsGauge(entry) ? kGaugeWidth : 16 * chars);
}

// The gauge fill: value x 50 / maximum, kept inside the cell whatever the values.
int GaugeFill(int32_t value, int32_t max) {
    if (max <= 0) return 0;
    const int64_t fill = static_cast<int64_t>(value) * kGaugeWidth / max;
    return static_cast<int>(std::clamp<int64_t>(fill, 0, kGaugeWidth));
}
}  // namespace

void cPlayScene::DrawHud(DDSURFACEDATA* target) {
    const auto& items = SystemData.HudItems;
    const int count = std::min<int>(static_cast<int>(items.size()), HUD_ITEM_COUNT);
    int shown = 0, widths = 0;
    for (int i = 0; i < count; ++i) {
        const cHudItem& item = items[static_cast<size_t>(i)];
        if (!item.bShow) continue;
        ++shown;
        widths += EntryWidth(i, item);
    }
    if (shown == 0) return;
    const int spacing = (638 - widths) / (shown + 1);
    DDBlt(target, 0, 0, kBarWidth, kBarHeight, &FixedSurface[FS_STATUS_WINDOW], 0, 0, 1);

    Font& text = SysFont[kTextFont];
    DDSURFACEDATA* icons = &FixedSurface[FS_ACCESSORY];
    const cCharaBase* hero = Hero();
    int x = spacing;
    for (int i = 0; i < count; ++i) {
        const cHudItem& item = items[static_cast<size_t>(i)];
        if (!item.bShow) continue;
        int cx = x;
        if (item.bIcon) {
            DDBlt(target, cx, kRow, 16, 16, icons, 16 * i, kIconY, 1);
            cx += 16;
        }
        const char* caption = item.bIcon ? "" : item.strLabel.c_str();
        const int captionWidth = item.bIcon ? 0 : 16 * CountChars(item.strLabel);
        switch (i) {
            case HUD_TOTAL_SCORE:
            case HUD_STAGE_SCORE: {
                const int32_t value =
                    i == HUD_TOTAL_SCORE ? UserData.nTotalScore : UserData.nStageScore;
                text.DrawF(target, cx, kRow, "%s%d", caption, value);
                break;
            }
            case HUD_HP:
            case HUD_SP: {
                const bool hp = i == HUD_HP;
                const int32_t value = hero ? (hp ? hero->ch.nHp : hero->ch.nSp) : 0;
                const int32_t max = hero ? (hp ? hero->ch.nMaxHp : hero->ch.nMaxSp) : 0;
                if (!item.bIcon) text.DrawF(target, cx, kRow, "%s", caption);
                const int gx = cx + captionWidth;
                const int sx = hp ? 0 : 64;
                DDBlt(target, gx, kRow, kGaugeWidth, kGaugeHeight, icons, sx, kGaugeFrameY, 1);
                const bool warn = SystemData.CheckSysThreshold(i, value, max);
                DDBlt(target, gx, kRow, GaugeFill(value, max), kGaugeHeight, icons, sx,
                      warn ? kGaugeWarnY : kGaugeFillY, 1);
                if (item.bShowValue) SysFont[kValueFont].DrawF(target, gx, 6, "%d", value);
                break;
            }
            case HUD_LIVES:
                if (UserData.nLives >= UNLIMITED_LIVES)
                    text.DrawF(target, cx, kRow, "%s-", caption);
                else
                    text.DrawF(target, cx, kRow, "%s%d", caption, UserData.nLives);
                break;
            default:
                break;
        }
        x += EntryWidth(i, item) + spacing;
    }
}

void cPlayScene::DrawTimeLimit(DDSURFACEDATA* target, int sound) {
    if (m_timers.bNoTimeLimit) return;
    const int32_t left = m_timers.nTimeLeft;
    DDDrawNumber(target, 272, 24, 32, 32, &FixedSurface[FS_WORD], 0, 160, 1, left, 3, 0);
    // Once per counted second while the time runs out.
    if (sound && left >= 1 && left <= LoadedStage().nTimeWarning && CountEvery(2, 60))
        PlaySystemSound(SE_TIME_WARNING);
}
