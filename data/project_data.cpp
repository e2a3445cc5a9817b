#include "data/project_data.h"

#include "base/path_table.h"
#include "base/report_log.h"
#include "platform/text_encoding.h"

#include "data/database/database.h"
#include "data/database/frame_tables.h"
#include "data/stage/palette.h"
#include "data/system/system_data.h"
#include "data/worldmap/world_map.h"

bool LoadProjectDatabases() {
    return Database.LoadAll();
}

void BuildProjectDatabaseTables() {
    Database.MakeWorkCopies();
    BuildAnimeFrameTables(AnimeFrameTables, Database.Anime);
    BuildEffectFrameTables(EffectFrameTables, Database.Effect);
}

namespace {

// Start-up names the file in its own message; the report log also gets why it failed.
bool Report(bool ok, const LoadStatus& status, LoadStatus* out) {
    if (!ok) {
        if (status.result == LoadResult::Newer) {
            WriteReport("%s", SJ("ソフトより上位のバージョンのファイルは使用できません。").c_str());
        }
        if (status.result != LoadResult::Missing && !status.detail.empty()) {
            WriteReport("%s", status.detail.c_str());
        }
    }
    if (out) *out = status;
    return ok;
}

}  // namespace

bool LoadProjectSystemData(const std::string& path, LoadStatus* status) {
    // The scene BGM entries are checked against the BGM database loaded before.
    LoadStatus result;
    const bool ok = SystemData.LoadFromFile(path, &result);
    return Report(ok, result, status);
}

bool LoadProjectWorldMap(const std::string& path, LoadStatus* status) {
    LoadStatus result;
    const bool ok = WorldMap.LoadFromFile(path, &result);
    return Report(ok, result, status);
}

ProjectDisplayData ProjectDisplay() {
    ProjectDisplayData display;
    display.nD3DDepth = SystemData.nD3DDepth;
    display.nDDDepth = SystemData.nDDDepth;
    display.nColorMode = SystemData.nColorMode;
    display.bPaletteCycle = SystemData.bPaletteCycle;
    display.nColorCycleStep = SystemData.nColorCycleStep;
    display.byTransmitRed = SystemData.byTransmitRed;
    display.byTransmitGreen = SystemData.byTransmitGreen;
    display.byTransmitBlue = SystemData.byTransmitBlue;
    display.strGameTitle = SystemData.strGameTitle;
    return display;
}

std::vector<IniKeyEntry> ProjectIniKeyTable() {
    return IniKeyTableOf(SystemData.IniItems);
}

bool LoadProjectForTool(std::string& failed) {
    if (!LoadProjectDatabases()) {
        failed = DbFilePaths[Database.LastFailedDb()];
        return false;
    }
    BuildProjectDatabaseTables();
    if (!LoadProjectSystemData(PathTable[PATH_SYSTEM_DATA])) {
        failed = PathTable[PATH_SYSTEM_DATA];
        return false;
    }
    SetKeepTestFlows(SystemData.bKeepTestFlows != 0);
    if (!LoadProjectWorldMap(PathTable[PATH_WORLD_MAP])) {
        failed = PathTable[PATH_WORLD_MAP];
        return false;
    }
    if (!LoadCommonPalette(PathTable[PATH_COMMON_PALETTE])) {
        failed = PathTable[PATH_COMMON_PALETTE];
        return false;
    }
    return true;
}
