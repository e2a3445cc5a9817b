#include "data/database/database.h"

#include "platform/text_encoding.h"

const char* const DbFilePaths[DB_COUNT] = {
    "data\\database\\AnimeSet.dat",     "data\\database\\Anime.dat",
    "data\\database\\Bmp_CharaExc.dat", "data\\database\\SwordType.dat",
    "data\\database\\Effect.dat",       "data\\database\\CharaEffect.dat",
    "data\\database\\ScrEffect.dat",    "data\\database\\Picture.dat",
    "data\\database\\Sound.dat",        "data\\database\\Bgm.dat",
};

cDatabase Database;

void cDatabase::SetDefaults() {
    AnimeSet.assign(1, cDbAnimeSet{});
    Anime.assign(2, cDbAnime{});
    Anime[0].strName = SJ("なし");
    Anime[1].strName = SJ("アクションA");
    Bmp_CharaExc.assign(2, cDbBmpCharaExc{});
    SwordType.assign(1, cDbSwordType{});
    Effect.assign(2, cDbEffect{});
    CharaEffect.assign(2, cDbCharaEffect{});
    ScrEffect.assign(2, cDbScrEffect{});
    Picture.assign(2, cDbPicture{});
    Sound.assign(2, cDbSound{});
    Bgm.assign(2, cDbBgm{});
}

namespace {

std::string InRoot(const std::string& root, const char* path) {
    return root.empty() ? std::string(path) : root + "/" + path;
}

}  // namespace

bool cDatabase::LoadAll(const std::string& root) {
    m_nFailed = -1;
    m_status = LoadStatus{};
    auto load = [&](auto& list, DbIndex db) {
        if (m_nFailed >= 0) return;
        LoadStatus status = LoadDbFile(list, InRoot(root, DbFilePaths[db]));
        if (!status.Ok()) {
            m_nFailed = db;
            m_status = status;
        }
    };
    load(AnimeSet, DB_ANIMESET);
    load(Anime, DB_ANIME);
    load(Bmp_CharaExc, DB_BMP_CHARAEXC);
    load(SwordType, DB_SWORDTYPE);
    load(Effect, DB_EFFECT);
    load(CharaEffect, DB_CHARAEFFECT);
    load(ScrEffect, DB_SCREFFECT);
    load(Picture, DB_PICTURE);
    load(Sound, DB_SOUND);
    load(Bgm, DB_BGM);
    if (m_nFailed >= 0) return false;
    ResetFirstEntries();
    FillCounts(GlobalDataRefs().db);
    return true;
}

void cDatabase::ResetFirstEntries() {
    if (!CharaEffect.empty()) CharaEffect[0].nKind = 0;
    if (!ScrEffect.empty()) ScrEffect[0].nKind = 0;
}

void cDatabase::MakeWorkCopies() {
    CharaEffectWork = CharaEffect;
    ScrEffectWork = ScrEffect;
}

void cDatabase::FillCounts(DbCounts& counts) const {
    counts.bKnown = true;
    counts.nAnime = static_cast<int32_t>(Anime.size());
    counts.nAnimeSet = static_cast<int32_t>(AnimeSet.size());
    counts.nBmpCharaExc = static_cast<int32_t>(Bmp_CharaExc.size());
    counts.nCharaEffect = static_cast<int32_t>(CharaEffect.size());
    counts.nEffect = static_cast<int32_t>(Effect.size());
    counts.nScrEffect = static_cast<int32_t>(ScrEffect.size());
    counts.nPicture = static_cast<int32_t>(Picture.size());
    counts.nSound = static_cast<int32_t>(Sound.size());
    counts.nBgm = static_cast<int32_t>(Bgm.size());
    counts.nSwordType = static_cast<int32_t>(SwordType.size());
    counts.swordFrameTimes.clear();
    counts.swordFrameTimes.reserve(SwordType.size());
    for (const cDbSwordType& sword : SwordType) {
        std::vector<int32_t> times;
        times.reserve(sword.Frames.size());
        for (const cDbSwordFrame& frame : sword.Frames) times.push_back(frame.nDuration);
        counts.swordFrameTimes.push_back(std::move(times));
    }
}
