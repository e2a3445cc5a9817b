#pragma once
// What the flow fuzz targets need once per process: the default databases and the animation
// frame tables built from them.
#include "data/database/database.h"
#include "data/database/frame_tables.h"

inline void PrepareFlowFuzzing() {
    static bool done = false;
    if (done) return;
    done = true;
    Database.SetDefaults();
    BuildAnimeFrameTables(AnimeFrameTables, Database.Anime);
}
