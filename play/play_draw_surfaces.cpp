#include "play/play_draw_surfaces.h"

#include <string>
#include <utility>
#include <vector>

#include "base/report_log.h"
#include "data/database/database.h"
#include "data/stage/stage_loader.h"
#include "gfx/dd.h"
#include "platform/text_encoding.h"
#include "play/map_cells_ahead.h"

namespace {
constexpr int kShotSheets[2][2] = {{FS_SHOT, FS_SHOT_SHEET},
                                   {FS_SHOT_MIRROR, FS_SHOT_SHEET_MIRROR}};
constexpr int kShotRows = 30;
constexpr int kShotColumns = 8;
constexpr int kGroupOf4 = 4;
constexpr int kGroupOf2 = 2;

// What one sheet surface is made from and how.
struct SheetSource {
    const std::string* file;
    int memory;
    int alias;
    int mirror;
    int optional;
};

// Appends one surface's creation record.
void Add(cSurfaceFileVector& files, const SheetSource& s) {
    DDSURFACEFILE rec;
    rec.szFile = *s.file;
    rec.nColorKey = 1;
    rec.nMemory = s.memory;
    rec.nAlias = DDIsD3D() ? s.alias : 0;
    rec.nMirrorWidth = s.mirror;
    rec.nOptional = s.optional;
    files.push_back(rec);
}

// The records of the dedicated character sheets: each picture four times (plain and with mirror
// cells, in each memory).
cSurfaceFileVector CharaFiles() {
    const auto& db = Database.Bmp_CharaExc;
    cSurfaceFileVector files;
    for (size_t n = 1; n < db.size(); ++n) {
        const cDbBmpCharaExc& e = db[n];
        const int w = e.CellDots();
        Add(files, {&e.strBitmap, 0, 0, 0, 0});
        Add(files, {&e.strBitmap, 0, 1, w, 0});
        Add(files, {&e.strBitmap, 1, 1, 0, 0});
        Add(files, {&e.strBitmap, 1, 1, w, 0});
    }
    return files;
}

// The sword types' records: left and right, in each memory.
cSurfaceFileVector SwordFiles() {
    cSurfaceFileVector files;
    for (const cDbSwordType& e : Database.SwordType) {
        Add(files, {&e.strBitmapLeft, 0, 0, 0, 0});
        Add(files, {&e.strBitmapRight, 0, 0, 0, 0});
        Add(files, {&e.strBitmapLeft, 1, 1, 0, 0});
        Add(files, {&e.strBitmapRight, 1, 1, 0, 0});
    }
    return files;
}

// The effects' records: each in each memory; a missing picture leaves its effect out.
cSurfaceFileVector EffectFiles() {
    const auto& db = Database.Effect;
    cSurfaceFileVector files;
    for (size_t n = 1; n < db.size(); ++n) {
        Add(files, {&db[n].strBitmap, 0, 0, 0, 1});
        Add(files, {&db[n].strBitmap, 1, 1, 0, 1});
    }
    return files;
}

// Makes every surface of a set from its record, side by side; a failure logs `failLine` and
// leaves its surface empty, and loading goes on.
void MakeAll(cSurfaceVector& surfaces, const cSurfaceFileVector& files, const char* failLine) {
    std::vector<DDSurfaceJob> jobs;
    for (size_t i = 0; i < surfaces.size() && i < files.size(); ++i)
        jobs.push_back({&surfaces[i], &files[i]});
    DDCreateSurfacesFromFiles(jobs, [&](size_t i, int code) {
        if (!DDSurfaceErrorName(code)) WriteGameLogF(failLine, files[i].szFile.c_str());
    });
}

// Surfaces of later members of a group are the first one's aliases in Direct3D.
void LinkGroup(cSurfaceVector& surfaces, size_t first, size_t count, size_t target) {
    if (!DDIsD3D()) return;
    for (size_t i = 1; i < count; ++i) surfaces[first + i].lpAlias = &surfaces[first + target];
}

DDSURFACEDATA* GroupMember(cSurfaceVector& surfaces, int group, int size, int which) {
    if (group < 0 || which < 0 || which >= size) return nullptr;
    const size_t index =
        static_cast<size_t>(group) * static_cast<size_t>(size) + static_cast<size_t>(which);
    if (index >= surfaces.size()) return nullptr;
    DDSURFACEDATA* sd = &surfaces[index];
    return sd->nWidth > 0 ? sd : nullptr;
}

void Reset(cSurfaceVector& surfaces, cSurfaceFileVector& files) {
    DDReleaseSurfaces(surfaces);
    surfaces.clear();
    files.clear();
}

// Makes the surfaces of a set from `records`, which it keeps.
void Load(cSurfaceVector& surfaces, cSurfaceFileVector& files, cSurfaceFileVector records,
          const char* failLine) {
    Reset(surfaces, files);
    files = std::move(records);
    surfaces.resize(files.size());
    MakeAll(surfaces, files, failLine);
}

std::vector<int> PlayFixedEntries() {
    std::vector<int> entries;
    for (int i = FS_BLOCK; i <= FS_TITLE; ++i) entries.push_back(i);
    entries.push_back(FS_ACCESSORY);
    entries.push_back(FS_WORD);
    for (int i = FS_BACKGROUND1; i < FS_COUNT; ++i) entries.push_back(i);
    return entries;
}
}  // namespace

void PlaySurfaces::PrepareShotSheets() {
    for (const auto& pair : kShotSheets) {
        DDSURFACEDATA* src = &FixedSurface[pair[0]];
        DDSURFACEDATA* dst = &FixedSurface[pair[1]];
        DDClear(dst, 0);
        // The blit clips: a smaller sheet leaves the cells it lacks on colour 0.
        for (int r = 0; r < kShotRows; ++r)
            for (int k = 0; k < kShotColumns; ++k)
                DDBlt(dst, 32 * k + 8, 32 * r + 8, 16, 16, src, 16 * k, 16 * r, 1);
    }
}

void PlaySurfaces::LoadCharaBitmaps() {
    Load(m_chara, m_charaFiles, CharaFiles(), SJ("専用bmp %s 読み込み失敗！").c_str());
    for (size_t first = 0; first < m_chara.size(); first += kGroupOf4)
        LinkGroup(m_chara, first, kGroupOf4, 0);
}

void PlaySurfaces::LoadSwords() {
    Load(m_swords, m_swordFiles, SwordFiles(), SJ("ソード %s 読み込み失敗！").c_str());
    if (!DDIsD3D()) return;
    for (size_t first = 0; first < m_swords.size(); first += kGroupOf4) {
        m_swords[first + 2].lpAlias = &m_swords[first];
        m_swords[first + 3].lpAlias = &m_swords[first + 1];
    }
}

void PlaySurfaces::LoadEffects() {
    Load(m_effects, m_effectFiles, EffectFiles(), SJ("エフェクト %s 読み込み失敗！").c_str());
    for (size_t first = 0; first < m_effects.size(); first += kGroupOf2)
        LinkGroup(m_effects, first, kGroupOf2, 0);
}

void PlaySurfaces::Release() {
    Reset(m_chara, m_charaFiles);
    Reset(m_swords, m_swordFiles);
    Reset(m_effects, m_effectFiles);
}

DDSURFACEDATA* PlaySurfaces::Dedicated(int entry, int which) {
    return GroupMember(m_chara, entry - 1, kGroupOf4, which);
}

DDSURFACEDATA* PlaySurfaces::Sword(int type, int which) {
    return GroupMember(m_swords, type, kGroupOf4, which);
}

DDSURFACEDATA* PlaySurfaces::Effect(int n, bool scaled) {
    return GroupMember(m_effects, n - 1, kGroupOf2, scaled ? 1 : 0);
}

namespace {
// Every picture the first entry loads, or only the stage's backgrounds.
std::vector<std::string> PictureFiles(bool backgroundsOnly) {
    std::vector<std::string> files;
    for (const cEdBackground& b : LoadedStage().backgrounds) files.push_back(b.strPicture);
    if (!backgroundsOnly) {
        const auto [table, count] = FixedSurfaceTable();
        for (int e : PlayFixedEntries()) {
            // The background entries still name the stage before.
            const bool background = e >= FS_BACKGROUND1 && e <= FS_BACKGROUND8;
            if (!background && e < count && table[e].szFile != DD_NOFILE)
                files.push_back(table[e].szFile);
        }
        for (size_t n = 1; n < Database.Bmp_CharaExc.size(); ++n)
            files.push_back(Database.Bmp_CharaExc[n].strBitmap);
        for (const cDbSwordType& e : Database.SwordType) {
            files.push_back(e.strBitmapLeft);
            files.push_back(e.strBitmapRight);
        }
        for (size_t n = 1; n < Database.Effect.size(); ++n)
            files.push_back(Database.Effect[n].strBitmap);
    }
    return files;
}

// Made once and never destroyed: StopStagePrefetch ends its thread at quit.
cBitmapPrefetch& StagePrefetch() {
    static cBitmapPrefetch* prefetch = new cBitmapPrefetch();
    return *prefetch;
}

// What the prefetch under way was started for: the pictures and the map's size.
struct PrefetchedStage {
    std::vector<std::string> pictures;
    size_t cells = 0;
    bool operator==(const PrefetchedStage&) const = default;
};

PrefetchedStage& StagePrefetched() {
    static PrefetchedStage* stage = new PrefetchedStage();
    return *stage;
}
}  // namespace

void PlaySurfaces::PrefetchPictures(bool backgroundsOnly) {
    // The workers begin nothing more and the set-up waits only for the pieces under way (one
    // picture or surface each, at the frame's priority); it takes what they made and does the
    // rest itself, side by side.
    if (!backgroundsOnly) StagePrefetch().Stop();
    PrefetchBitmaps(PictureFiles(backgroundsOnly));
}

namespace {
// Background entry i's record for the loaded stage: its picture, or none when it has fewer.
DDSURFACEFILE StageBackgroundRecord(int i) {
    const cStageData& stage = LoadedStage();
    DDSURFACEFILE rec = SurfaceFileTable[FS_BACKGROUND1 + i];
    const bool has = static_cast<size_t>(i) < stage.backgrounds.size() &&
                     !stage.backgrounds[static_cast<size_t>(i)].strPicture.empty();
    rec.szFile = has ? stage.backgrounds[static_cast<size_t>(i)].strPicture : std::string();
    rec.nOptional = 1;
    return rec;
}

// Points the eight background entries at the stage's pictures and lists them.
std::vector<int> NameStageBackgrounds() {
    std::vector<int> entries;
    for (int i = 0; i < 8; ++i) {
        SurfaceFileTable[FS_BACKGROUND1 + i] = StageBackgroundRecord(i);
        entries.push_back(FS_BACKGROUND1 + i);
    }
    return entries;
}

// The entries the first entry loads: the stage's backgrounds first, then the rest, in one load
// so that all are made side by side.
std::vector<int> FirstEntryFixedEntries() {
    std::vector<int> entries;
    for (int i = 0; i < 8; ++i) entries.push_back(FS_BACKGROUND1 + i);
    for (int e : PlayFixedEntries())
        if (e < FS_BACKGROUND1 || e > FS_BACKGROUND8) entries.push_back(e);
    return entries;
}
}  // namespace

void PlaySurfaces::StartStagePrefetch() {
    // Copies of the records the first entry will load, taken here: the worker reads no table.
    std::vector<DDEntryRecord> records;
    const auto [table, count] = FixedSurfaceTable();
    for (int e : FirstEntryFixedEntries()) {
        const bool background = e >= FS_BACKGROUND1 && e <= FS_BACKGROUND8;
        if (background)
            records.push_back({e, StageBackgroundRecord(e - FS_BACKGROUND1)});
        else if (e < count)
            records.push_back({e, table[e]});
    }
    // And the dedicated sheets, swords and effects the first entry loads after them.
    for (const cSurfaceFileVector& files : {CharaFiles(), SwordFiles(), EffectFiles()})
        for (const DDSURFACEFILE& rec : files) records.push_back({kNoFixedEntry, rec});
    PrefetchedStage stage{PictureFiles(false),
                          PlayMapCellCount(LoadedStage().nWidth, LoadedStage().nHeight)};
    // Begun when the player was asked to confirm: it goes on (or is done already).
    if (StagePrefetch().Holding() && stage == StagePrefetched()) return;
    StagePrefetched() = stage;
    const size_t cells = stage.cells;
    StagePrefetch().Start(std::move(stage.pictures),
                          [records, cells](const std::atomic<bool>& stop) {
                              DDMakeSurfacesAhead(records, &stop);
                              MakeEmptyMapCellsAhead(cells, &stop);
                          });
}

void PlaySurfaces::DropStagePrefetch() {
    StagePrefetch().StopWithoutWaiting();
    // A surface or map finished after the stop is released by its worker, never kept.
    DDDropSurfacesMadeAhead();
    DropEmptyMapCells();
}

void PlaySurfaces::FinishStagePrefetch() {
    StagePrefetch().Finish();
}

void PlaySurfaces::StopStagePrefetch() {
    StagePrefetch().Stop();
    DDDropSurfacesMadeAhead();
    DropEmptyMapCells();
}

bool LoadPlayFixedSurfaces() {
    NameStageBackgrounds();
    std::vector<int> entries = FirstEntryFixedEntries();
    if (!DDLoadSurfaces(FixedSurface, entries.data(), static_cast<int>(entries.size())))
        return false;
    LinkSurfaceAliases();
    return true;
}

bool LoadStageBackgroundSurfaces() {
    const std::vector<int> entries = NameStageBackgrounds();
    return DDLoadSurfaces(FixedSurface, entries.data(), static_cast<int>(entries.size()));
}

void ReleasePlayFixedSurfaces() {
    // The front-end scenes draw their pointer and digits from these two without loading them.
    for (int e : PlayFixedEntries())
        if (e != FS_ACCESSORY && e != FS_WORD) DDReleaseSurface(&FixedSurface[e]);
}
