#include "data/project_data.h"

#include "data/database/database.h"
#include "data/database/frame_tables.h"
#include "data/system/system_data.h"
#include "data/worldmap/world_map.h"

bool LoadProjectDatabases() { return Database.LoadAll(); }

void BuildProjectDatabaseTables() {
    Database.MakeWorkCopies();
    BuildAnimeFrameTables(AnimeFrameTables, Database.Anime);
    BuildEffectFrameTables(EffectFrameTables, Database.Effect);
}

bool LoadProjectSystemData(const std::string& path, LoadStatus* status) {
    // The scene BGM entries are checked against the BGM database loaded before.
    return SystemData.LoadFromFile(path, status);
}

bool LoadProjectWorldMap(const std::string& path, LoadStatus* status) {
    return WorldMap.LoadFromFile(path, status);
}
