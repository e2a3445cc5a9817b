#pragma once
// The project data start-up loads before the first frame, in its order: the ten databases and
// the tables built from them, "data\System.dat", and later "data\WorldMap.dat". Each returns
// false after a failure; the database load has reported its file, the other two leave the
// message to start-up ("%s の読み込みに失敗…", "%s のロードに失敗！").
#include <string>
#include <vector>

#include "base/system_ini.h"
#include "data/record/data_file.h"

// What start-up reads of the project's system data.
struct ProjectDisplayData {
    int32_t nD3DDepth = 0;  // full-screen depth codes: 0 -> 32, 1 -> 16, 2 -> 8
    int32_t nDDDepth = 0;
    int32_t nColorMode = 0;  // 0 palette colours, 1 full colour
    int32_t bPaletteCycle = 0;
    int32_t nColorCycleStep = 16;
    uint8_t byTransmitRed = 0, byTransmitGreen = 0, byTransmitBlue = 0;  // colour mode 1
    std::string strGameTitle;                                            // CP932
};

// cDatabase::LoadAll into the global databases.
bool LoadProjectDatabases();
// The work copies of the tween databases and the animation and effect frame tables.
void BuildProjectDatabaseTables();
// The project's system data into the global record; unchanged on failure.
bool LoadProjectSystemData(const std::string& path, LoadStatus* status = nullptr);
// The world map into the global record; unchanged on failure.
bool LoadProjectWorldMap(const std::string& path, LoadStatus* status = nullptr);
// What start-up reads of the loaded system data: display settings and title, and the
// System.ini key table.
ProjectDisplayData ProjectDisplay();
std::vector<IniKeyEntry> ProjectIniKeyTable();

// For the data tool: the project's records in the order the player loads them before its first
// frame (the databases and their tables, "data\System.dat" with its test-flow switch, the world
// map, the common palette), from the current folder. False at the first file that fails, with
// `failed` naming it (CP932).
bool LoadProjectForTool(std::string& failed);
