#include "play/ranking_panel.h"

#include <algorithm>
#include <string>

#include "base/cp932_text.h"
#include "base/guarded_access.h"
#include "base/number_text.h"
#include "data/stage/stage.h"
#include "data/system/system_data.h"
#include "data/system/system_tables.h"
#include "gfx/dd.h"
#include "gfx/font.h"

namespace {

constexpr int kTimeWidth = 8;  // "MM:SS.hh"

}  // namespace

RankGenreMask ShownRankingGenres(const cStageData& stage, int32_t gameType, bool fromCommandLine) {
    RankGenreMask shown{};
    const cRankRule* rule =
        gameType >= 0 && static_cast<size_t>(gameType) < SystemData.RankRules.size()
            ? &SystemData.RankRules[static_cast<size_t>(gameType)]
            : nullptr;
    for (int g = 0; g < RANK_GENRE_COUNT; ++g) {
        const size_t i = static_cast<size_t>(g);
        const bool stageOn = i < stage.genres.size() && stage.genres[i] != 0;
        const bool typeOn = rule != nullptr && i < rule->Genres.size() && rule->Genres[i] != 0;
        shown[i] = stageOn && (typeOn || fromCommandLine);
    }
    return shown;
}

void DrawResultPanel(DDSURFACEDATA* dst, int x, int y, const ResultPanel& panel) {
    int rows = 0;
    int labelWidth = 1;
    for (int g = 0; g < RANK_GENRE_COUNT; ++g) {
        if (!panel.shown[static_cast<size_t>(g)]) continue;
        ++rows;
        const std::string& label = cVector::At(SystemData.SystemTexts, SYSTEXT_GENRE_FIRST + g);
        labelWidth = std::max(labelWidth, CountChars(label));
    }
    if (rows == 0) return;
    const auto& v = panel.values;
    const auto& on = panel.shown;
    int valueWidth = on[0] ? CountDigits(v[0]) : 1;
    if (on[1]) valueWidth = std::max(valueWidth, CountDigits(v[1]));
    if (on[2]) valueWidth = std::max(valueWidth, kTimeWidth);
    if (on[3]) valueWidth = std::max(valueWidth, CountDigits(v[3]));
    if (on[4]) valueWidth = std::max(valueWidth, CountDigits(v[4]));

    Font& font = SysFont[1];
    font.DrawWindow(dst, x, y, (valueWidth + labelWidth + 3) * 16, rows * 16);
    int row = y;
    for (int g = 0; g < RANK_GENRE_COUNT; ++g) {
        const size_t i = static_cast<size_t>(g);
        if (!on[i]) continue;
        font.Draw(dst, x + 16, row, cVector::At(SystemData.SystemTexts, SYSTEXT_GENRE_FIRST + g));
        const int vx = x + 32 + 16 * labelWidth;
        if (g == RANK_CLEARTIME)
            font.Draw(dst, vx, row, FormatTime(v[i]));
        else
            font.DrawF(dst, vx, row, "%d", v[i]);
        if (panel.positions[i] != -1)
            DDBlt(dst, x, row, 16, 16, &FixedSurface[FS_ACCESSORY], 16, 48, 1);
        row += 16;
    }
}
