#pragma once
// The ten databases of a project, held in one global object and loaded once at start-up from
// "data\database\". Stages, definitions and commands refer to their entries by number.
#include <cstdint>
#include <string>
#include <vector>

#include "data/database/db_anime.h"
#include "data/database/db_records.h"
#include "data/record/data_file.h"

// Before 828 the tool kept at most 128 sword types; older files may carry leftovers beyond.
constexpr int32_t kOldSwordTypeLimit = 128;
constexpr int32_t kSwordTypeCutBelow = 828;
// Entries of one database; far beyond anything the tool makes.
constexpr int32_t kMaxDbEntries = 65536;

// The ten databases in load order.
enum DbIndex : int32_t {
    DB_ANIMESET = 0,
    DB_ANIME,
    DB_BMP_CHARAEXC,
    DB_SWORDTYPE,
    DB_EFFECT,
    DB_CHARAEFFECT,
    DB_SCREFFECT,
    DB_PICTURE,
    DB_SOUND,
    DB_BGM,
    DB_COUNT
};

// The file of each database as the program names it (relative to the game folder).
extern const char* const DbFilePaths[DB_COUNT];

class cDatabase {
public:
    cDatabase() { SetDefaults(); }

    std::vector<cDbAnimeSet> AnimeSet;
    std::vector<cDbAnime> Anime;
    std::vector<cDbBmpCharaExc> Bmp_CharaExc;
    std::vector<cDbSwordType> SwordType;
    std::vector<cDbEffect> Effect;
    std::vector<cDbCharaEffect> CharaEffect;
    std::vector<cDbScrEffect> ScrEffect;
    std::vector<cDbPicture> Picture;
    std::vector<cDbSound> Sound;
    std::vector<cDbBgm> Bgm;
    // Copies of the two tween databases that the reversed tween states are prepared from
    // (preparing a reversed state swaps start and end values in its entry).
    std::vector<cDbCharaEffect> CharaEffectWork;
    std::vector<cDbScrEffect> ScrEffectWork;

    // The entries of a new project: one animation set and one sword type, two entries of
    // every other database ("なし" and "アクションA" for the animations). The work copies stay.
    void SetDefaults();

    // Loads the ten files in order from `root` (the game folder; empty: the current folder).
    // The first file that fails ends the load with false (LastFailedDb and LastStatus tell
    // which and why; the caller shows the message); the lists read before it keep what they read,
    // the failing one and those after it keep their contents.
    bool LoadAll(const std::string& root = std::string());

    // Entry 0 of the two tween databases stands for "no effect".
    void ResetFirstEntries();
    // Fills the work copies from the tween databases (after loading, before the tween states
    // are prepared; they must not change afterwards).
    void MakeWorkCopies();
    // Entry counts and sword frame times for the repairs of database references.
    void FillCounts(DbCounts& counts) const;

    // The file and status of the last failed LoadAll (for tests and the start-up message).
    int32_t LastFailedDb() const { return m_nFailed; }
    const LoadStatus& LastStatus() const { return m_status; }

private:
    int32_t m_nFailed = -1;
    LoadStatus m_status;
};

extern cDatabase Database;

// Reads one database file's contents (after the version): int32 N, then N records. A list
// stored with no entry at all is refused as damaged. Sword types of files before 828 are cut
// to 128.
template <class T>
void ReadDbList(DataReader& in, std::vector<T>& list);
// Writes one database file's contents at the writer's version.
template <class T>
void WriteDbList(DataWriter& out, std::vector<T>& list);

// One database file, loaded into `list` (unchanged on failure).
template <class T>
LoadStatus LoadDbFile(std::vector<T>& list, const std::string& path);

// ---- templates ----

template <class T>
void ReadDbList(DataReader& in, std::vector<T>& list) {
    int32_t n;
    {
        DataReader::Scope scope(in, "entries");
        n = in.Count(rec::MinEncodedSize<T>(in.ctx.version), kMaxDbEntries);
    }
    std::vector<T> loaded(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        DataReader::Scope scope(in, "entries", i);
        rec::ReadRecord(in, loaded[static_cast<size_t>(i)]);
    }
    if constexpr (std::is_same_v<T, cDbSwordType>) {
        if (in.ctx.version < kSwordTypeCutBelow && loaded.size() > kOldSwordTypeLimit) {
            loaded.resize(kOldSwordTypeLimit);
        }
    }
    // Entry 0 is what every reference falls back to and what the start-up prepares first; the
    // tool never writes a database without it, so a file without entries is damaged.
    if (loaded.empty()) in.Fail("database without entries");
    list = std::move(loaded);
}

template <class T>
void WriteDbList(DataWriter& out, std::vector<T>& list) {
    out.I32(static_cast<int32_t>(list.size()));
    for (T& entry : list) rec::WriteRecord(out, entry);
}

template <class T>
LoadStatus LoadDbFile(std::vector<T>& list, const std::string& path) {
    std::vector<T> loaded;
    LoadStatus status = ReadDataFile(path, {}, [&](DataReader& in) { ReadDbList(in, loaded); });
    if (status.Ok()) list = std::move(loaded);
    return status;
}
