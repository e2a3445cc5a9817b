#pragma once
// The project data start-up loads before the first frame, in its order: the ten databases and
// the tables built from them, "data\System.dat", and later "data\WorldMap.dat". Each returns
// false after a failure; the database load has reported its file, the other two leave the
// message to start-up ("%s の読み込みに失敗…", "%s のロードに失敗！").
#include <string>
#include <vector>

#include "app/app_links.h"
#include "app/system_ini.h"
#include "data/record/data_file.h"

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
