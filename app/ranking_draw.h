#pragma once
// A ranking table on screen: the genre's heading, the used entries with rank, name and value
// (clear times as times), the genre-switch hint and the mark of a new record's row.
#include <cstdint>

struct DDSURFACEDATA;
struct cRankTable;
struct cRankingSet;

// Table `genre` of the set at (x, y); `highlight` marks that row, -1 none.
void DrawRankingTable(const cRankingSet& set, int genre, DDSURFACEDATA* dst, int x, int y,
                      int highlight);
void DrawRankTable(const cRankTable& table, DDSURFACEDATA* dst, int x, int y, int genre,
                   int highlight);
