#include "app/ranking_draw.h"

#include <string>

#include "app/scene_manager.h"
#include "base/cp932_text.h"
#include "base/guarded_access.h"
#include "base/number_text.h"
#include "base/system_ini.h"
#include "data/system/system_data.h"
#include "data/system/system_tables.h"
#include "data/user/ranking_set.h"
#include "gfx/dd.h"
#include "gfx/font.h"
#include "platform/text_encoding.h"

void DrawRankingTable(const cRankingSet& set, int genre, DDSURFACEDATA* dst, int x, int y,
                      int highlight) {
    DrawRankTable(cVector::At(set.Tables, genre), dst, x, y, genre, highlight);
}

void DrawRankTable(const cRankTable& table, DDSURFACEDATA* dst, int x, int y, int genre,
                   int highlight) {
    Font& font = SysFont[1];
    font.DrawWindow(dst, x + 1, y + 1, 270, 350);
    const std::string& label = cVector::At(SystemData.SystemTexts, SYSTEXT_GENRE_FIRST + genre);
    if (SystemSettings.nEnglish != 0)
        font.Draw(dst, x, y, "Ranking     " + label, 1);
    else
        font.Draw(dst, x, y, SJ("ランキング    ") + label);

    const int count = static_cast<int>(table.Entries.size());
    const int width = genre == RANK_CLEARTIME ? 8
                      : count > 0             ? CountDigits(table.Entries[0].nScore)
                                              : 1;
    for (int i = 0; i < count; ++i) {
        const cRankEntry& entry = table.Entries[static_cast<size_t>(i)];
        if (entry.bUsed == 0) continue;
        const int row = y + 16 * (i + 1);
        font.DrawF(dst, x + 16, row, "%d", i + 1);
        // Names are typed by players: plain text, never the project's symbol cells.
        font.Draw(dst, x + 64, row, entry.strName, 1);
        if (genre == RANK_CLEARTIME)
            font.Draw(dst, x + 144, row, FormatTime(entry.nScore));
        else
            font.DrawF(dst, x + 16 * (9 + width - CountDigits(entry.nScore)), row, "%d",
                       entry.nScore);
    }
    if (SystemData.CountRankingGenres(SceneManager.m_nGameType) > 1) {
        const std::string& hint = cVector::At(SystemData.SystemTexts, SYSTEXT_GENRE_HINT);
        font.Draw(dst, x + 136 - CountChars(hint) * 8, y + 16 * (count + 1), hint);
    }
    if (highlight != -1)
        DDBlt(dst, x, y + 16 * highlight + 16, 16, 16, &FixedSurface[FS_ACCESSORY], 16, 48, 1);
}
