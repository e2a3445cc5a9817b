#include "data/data_file_kinds.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <type_traits>

#include "data/behaviour/flow_set.h"
#include "data/database/database.h"
#include "data/stage/palette.h"
#include "data/stage/replay.h"
#include "data/stage/stage.h"
#include "data/system/system_data.h"
#include "data/user/launcher_settings.h"
#include "data/user/option_data.h"
#include "data/user/ranking_set.h"
#include "data/user/user_data.h"
#include "data/worldmap/world_map.h"

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The extension of a file name (after its last dot), or empty.
std::string Extension(const std::string& name) {
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

bool IsStageName(const std::string& name) {
    const std::string ext = Extension(name);
    if (ext == "stg4") return true;
    return ext.size() == 8 && ext.compare(0, 5, "stg4_") == 0 &&
           std::isdigit(static_cast<unsigned char>(ext[5])) &&
           std::isdigit(static_cast<unsigned char>(ext[6])) &&
           std::isdigit(static_cast<unsigned char>(ext[7]));
}

bool IsPaletteName(const std::string& name) {
    return Extension(name) == "cplt4";
}
bool IsReplayName(const std::string& name) {
    return Extension(name).compare(0, 5, "rpl4_") == 0;
}
bool IsProgressName(const std::string& name) {
    if (name == "challenge.dat") return true;
    return name.size() == 11 && name.compare(0, 5, "story") == 0 &&
           std::isdigit(static_cast<unsigned char>(name[5])) &&
           std::isdigit(static_cast<unsigned char>(name[6])) && name.compare(7, 4, ".dat") == 0;
}
bool IsRankingName(const std::string& name) {
    return Extension(name) == "rkg";
}
bool IsFlowSetName(const std::string& name) {
    return Extension(name) == "flw4";
}

// The tool reads files on their own: without the project's databases and common palette, the
// references to them stay as stored.
const DataRefs kUnknown;

// With the project loaded first, dumps read as the player reads.
bool g_asPlayer = false;

// How a dump reads: on its own, every stored value kept so that the dump builds back the same
// file; or as the player, with the loaded project's references (inherited definitions, repairs,
// flow names dropped, test flows as the project keeps them).
ReadContext DumpContext() {
    ReadContext options;
    if (!g_asPlayer) {
        options.refs = &kUnknown;
        options.bKeepTestFlows = true;
        options.bKeepFlowNames = true;
    }
    return options;
}

template <class R>
LoadStatus DumpStandalone(const std::vector<uint8_t>& bytes, const std::string& fileName,
                          rec::Json& out) {
    const ReadContext options = DumpContext();
    R record;
    LoadStatus status = ReadDataBytes(bytes.data(), bytes.size(), fileName, options,
                                      [&](DataReader& in) { rec::ReadRecord(in, record); });
    if (status.Ok()) out = rec::RecordToJson(record);
    return status;
}

template <class R>
std::vector<uint8_t> BuildStandalone(const rec::Json& json) {
    R record;
    rec::RecordFromJson(json, record);
    WriteContext options;
    options.refs = &kUnknown;
    return BuildDataBytes(options, [&](DataWriter& out) { rec::WriteRecord(out, record); });
}

// A database file is a list of records, not one record: its JSON is {"entries": [...]}.
template <class T>
LoadStatus DumpDatabase(const std::vector<uint8_t>& bytes, const std::string& fileName,
                        rec::Json& out) {
    ReadContext options;
    if (!g_asPlayer) options.refs = &kUnknown;
    std::vector<T> list;
    LoadStatus status = ReadDataBytes(bytes.data(), bytes.size(), fileName, options,
                                      [&](DataReader& in) { ReadDbList(in, list); });
    if (!status.Ok()) return status;
    if constexpr (std::is_same_v<T, cDbCharaEffect> || std::is_same_v<T, cDbScrEffect>) {
        // The player's database load makes entry 0 of the tween databases "no effect".
        if (g_asPlayer && !list.empty()) list[0].nKind = 0;
    }
    rec::Json entries = rec::Json::array();
    for (const T& entry : list) entries.push_back(rec::RecordToJson(entry));
    out = rec::Json::object();
    out["entries"] = std::move(entries);
    return status;
}

template <class T>
std::vector<uint8_t> BuildDatabase(const rec::Json& json) {
    const auto it = json.find("entries");
    if (!json.is_object() || it == json.end() || !it->is_array()) {
        rec::JsonFail(".entries", "expected an array of entries");
    }
    // Entry 0 stands for "none" in every reference; a database always has it.
    if (it->empty()) rec::JsonFail(".entries", "a database needs at least one entry");
    std::vector<T> list(it->size());
    for (size_t i = 0; i < it->size(); ++i) {
        rec::RecordFromJson((*it)[i], list[i], ".entries[" + std::to_string(i) + "]");
    }
    WriteContext options;
    options.refs = &kUnknown;
    return BuildDataBytes(options, [&](DataWriter& out) { WriteDbList(out, list); });
}

// A replay as the player reads it also shows its progress record decoded ("progressRecord").
LoadStatus DumpReplay(const std::vector<uint8_t>& bytes, const std::string& fileName,
                      rec::Json& out) {
    const ReadContext options = DumpContext();
    cReplayFile file;
    LoadStatus status = ReadDataBytes(bytes.data(), bytes.size(), fileName, options,
                                      [&](DataReader& in) { rec::ReadRecord(in, file); });
    if (!status.Ok()) return status;
    out = rec::RecordToJson(file);
    if (g_asPlayer && status.version >= 173) {
        cUserData progress;
        if (ReadReplayProgress(file.progress, status.version, progress)) {
            out["progressRecord"] = rec::RecordToJson(progress);
        } else {
            status.result = LoadResult::Damaged;
            status.detail = fileName + ": the replay's progress record does not read";
        }
    }
    return status;
}

// The player refuses a replay of this version whose progress record does not read: one
// rebuilt from an older dump (which has none) gets the record of a new game, and a decoded
// record ("progressRecord") is written as such.
std::vector<uint8_t> BuildReplay(const rec::Json& json) {
    rec::Json stored = json;
    rec::Json decoded;
    if (stored.is_object() && stored.contains("progressRecord")) {
        decoded = std::move(stored["progressRecord"]);
        stored.erase("progressRecord");
    }
    cReplayFile file;
    rec::RecordFromJson(stored, file);
    if (!decoded.is_null()) {
        cUserData progress;
        rec::RecordFromJson(decoded, progress, ".progressRecord");
        file.progress = ReplayProgressBytes(progress);
    } else if (file.progress.empty()) {
        cUserData progress;
        progress.Reset();
        file.progress = ReplayProgressBytes(progress);
    }
    WriteContext options;
    options.refs = &kUnknown;
    return BuildDataBytes(options, [&](DataWriter& out) { rec::WriteRecord(out, file); });
}

// Matches one file name exactly (the program names these files itself).
template <const char* Name>
bool IsNamed(const std::string& lowerName) {
    return lowerName == Name;
}

constexpr char kBootName[] = "boot.dat";
constexpr char kOptionName[] = "option.dat";
constexpr char kAnimeSetName[] = "animeset.dat";
constexpr char kAnimeName[] = "anime.dat";
constexpr char kCharaBmpName[] = "bmp_charaexc.dat";
constexpr char kSwordTypeName[] = "swordtype.dat";
constexpr char kEffectName[] = "effect.dat";
constexpr char kCharaEffectName[] = "charaeffect.dat";
constexpr char kScrEffectName[] = "screffect.dat";
constexpr char kPictureName[] = "picture.dat";
constexpr char kSoundName[] = "sound.dat";
constexpr char kBgmName[] = "bgm.dat";
constexpr char kSystemName[] = "system.dat";
constexpr char kWorldMapName[] = "worldmap.dat";

}  // namespace

const std::vector<DataFileKind>& DataFileKinds() {
    static const std::vector<DataFileKind> kinds = {
        {"stage", "stage file (*.stg4_NNN)", &IsStageName, &DumpStandalone<cStageData>,
         &BuildStandalone<cStageData>},
        {"palette", "common palette (*.cplt4)", &IsPaletteName, &DumpStandalone<cEdPalette>,
         &BuildStandalone<cEdPalette>},
        {"replay", "replay file (*.rpl4_842)", &IsReplayName, &DumpReplay, &BuildReplay},
        {"boot", "launcher settings (user_data\\Boot.dat)", &IsNamed<kBootName>,
         &DumpStandalone<cLauncherSettings>, &BuildStandalone<cLauncherSettings>},
        {"system", "project system data (System.dat)", &IsNamed<kSystemName>,
         &DumpStandalone<cSystemData>, &BuildStandalone<cSystemData>},
        {"worldmap", "world map (WorldMap.dat)", &IsNamed<kWorldMapName>,
         &DumpStandalone<cWorldMap>, &BuildStandalone<cWorldMap>},
        {"animeset", "animation set database (AnimeSet.dat)", &IsNamed<kAnimeSetName>,
         &DumpDatabase<cDbAnimeSet>, &BuildDatabase<cDbAnimeSet>},
        {"anime", "animation database (Anime.dat)", &IsNamed<kAnimeName>, &DumpDatabase<cDbAnime>,
         &BuildDatabase<cDbAnime>},
        {"charabmp", "character bitmap database (Bmp_CharaExc.dat)", &IsNamed<kCharaBmpName>,
         &DumpDatabase<cDbBmpCharaExc>, &BuildDatabase<cDbBmpCharaExc>},
        {"swordtype", "sword type database (SwordType.dat)", &IsNamed<kSwordTypeName>,
         &DumpDatabase<cDbSwordType>, &BuildDatabase<cDbSwordType>},
        {"effect", "effect database (Effect.dat)", &IsNamed<kEffectName>, &DumpDatabase<cDbEffect>,
         &BuildDatabase<cDbEffect>},
        {"charaeffect", "character effect database (CharaEffect.dat)", &IsNamed<kCharaEffectName>,
         &DumpDatabase<cDbCharaEffect>, &BuildDatabase<cDbCharaEffect>},
        {"screffect", "screen effect database (ScrEffect.dat)", &IsNamed<kScrEffectName>,
         &DumpDatabase<cDbScrEffect>, &BuildDatabase<cDbScrEffect>},
        {"picture", "picture database (Picture.dat)", &IsNamed<kPictureName>,
         &DumpDatabase<cDbPicture>, &BuildDatabase<cDbPicture>},
        {"sound", "sound database (Sound.dat)", &IsNamed<kSoundName>, &DumpDatabase<cDbSound>,
         &BuildDatabase<cDbSound>},
        {"bgm", "BGM database (Bgm.dat)", &IsNamed<kBgmName>, &DumpDatabase<cDbBgm>,
         &BuildDatabase<cDbBgm>},
        {"progress", "progress save (StoryNN.dat, Challenge.dat)", &IsProgressName,
         &DumpStandalone<cUserData>, &BuildStandalone<cUserData>},
        {"option", "options (Option.dat)", &IsNamed<kOptionName>, &DumpStandalone<cOptionData>,
         &BuildStandalone<cOptionData>},
        {"ranking", "ranking tables (*.rkg)", &IsRankingName, &DumpStandalone<cRankingSet>,
         &BuildStandalone<cRankingSet>},
        {"flows", "flows and commands on their own (*.flw4)", &IsFlowSetName,
         &DumpStandalone<cFlowSet>, &BuildStandalone<cFlowSet>},
    };
    return kinds;
}

void SetDumpAsPlayer(bool asPlayer) {
    g_asPlayer = asPlayer;
}

const DataFileKind* FindDataFileKind(const std::string& name) {
    for (const DataFileKind& kind : DataFileKinds()) {
        if (name == kind.name) return &kind;
    }
    return nullptr;
}

const DataFileKind* DataFileKindForFile(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    const std::string name = Lower(slash == std::string::npos ? path : path.substr(slash + 1));
    for (const DataFileKind& kind : DataFileKinds()) {
        if (kind.matches(name)) return &kind;
    }
    return nullptr;
}
