// The ten databases: records at every layout threshold, the load of all ten files with its
// failures, derived frame tables, and damaged files.
#include <gtest/gtest.h>

#include "app/load_error_report.h"

#include "data/data_file_kinds.h"
#include "data/database/database.h"
#include "data/database/frame_tables.h"
#include "data_test_util.h"
#include "platform/text_encoding.h"
#include "support/app_folder.h"

using datatest::Bytes;

namespace {

// A database file of the given layout version, written by our writer without repairs.
template <class T>
std::vector<uint8_t> DbFile(std::vector<T> list, int32_t version = DATA_VERSION) {
    WriteContext options;
    options.version = version;
    options.bRepair = version == DATA_VERSION;
    return BuildDataBytes(options, [&](DataWriter& out) { WriteDbList(out, list); });
}

template <class T>
LoadStatus ReadDb(const std::vector<uint8_t>& bytes, std::vector<T>& list) {
    return ReadDataBytes(bytes.data(), bytes.size(), "Test.dat", {},
                         [&](DataReader& in) { ReadDbList(in, list); });
}

template <class T>
std::vector<T> MustRead(const std::vector<uint8_t>& bytes) {
    std::vector<T> list;
    const LoadStatus status = ReadDb(bytes, list);
    EXPECT_TRUE(status.Ok()) << status.detail;
    return list;
}

cDbAnime Anime(std::initializer_list<std::array<int32_t, 3>> frames, const char* name = "a") {
    cDbAnime anime;
    anime.strName = name;
    anime.Frames.clear();
    for (const auto& f : frames) {
        cDbAnimeFrame frame;
        frame.nCell = f[0];
        frame.nDuration = f[1];
        frame.bAction = f[2];
        anime.Frames.push_back(frame);
    }
    return anime;
}

// A populated entry of every database, different from the defaults.
struct Populated {
    std::vector<cDbAnimeSet> animeSet{2};
    std::vector<cDbAnime> anime;
    std::vector<cDbBmpCharaExc> bmp{1};
    std::vector<cDbSwordType> sword{1};
    std::vector<cDbEffect> effect{1};
    std::vector<cDbCharaEffect> charaEffect{2};
    std::vector<cDbScrEffect> scrEffect{2};
    std::vector<cDbPicture> picture{1};
    std::vector<cDbSound> sound{3};
    std::vector<cDbBgm> bgm{1};

    Populated() {
        animeSet[1].strName = "set";
        animeSet[1].nFlightOffset = 12;
        animeSet[1].Motions.push_back(Anime({{7, 2, 1}}, "extra"));
        anime = {Anime({{0, 1, 0}}), Anime({{1, 3, 0}, {2, 4, 1}}), Anime({})};
        anime[1].nSetting1 = -5;
        anime[1].nSetting2 = 9;
        bmp[0].strBitmap = "bmp\\chara\\a.bmp";
        bmp[0].bLarge = 1;
        bmp[0].nCellSize = 3;
        sword[0].strBitmapRight = "r.bmp";
        sword[0].Frames[0].nOffsetX = -8;
        sword[0].Frames[0].bMirrorY = 1;
        sword[0].Frames.push_back(sword[0].Frames[0]);
        sword[0].Frames[1].nDuration = 7;
        effect[0].nCellWidth = 48;
        effect[0].Frames = {{}, {}};
        effect[0].Frames[1].nCell = 5;
        charaEffect[1].nKind = CEFF_WAVE_H;
        charaEffect[1].nParam = {10, 1, 2, 3, 4};
        scrEffect[1].nKind = SEFF_MOVE;
        scrEffect[1].nParam = {5, -1, -2, 3, 4};
        picture[0].strBitmap = "p.bmp";
        sound[2].strWave = "wave\\hit.wav";
        sound[2].nSpare = 77;
        bgm[0].strMusic = "bgm\\a.mid";
        bgm[0].nVolume = 80;
    }
};

TEST(Database, EveryListRoundTripsAndResavesByteForByte) {
    Populated p;
    auto check = [](auto list) {
        const std::vector<uint8_t> bytes = DbFile(list);
        auto loaded = MustRead<typename decltype(list)::value_type>(bytes);
        EXPECT_EQ(DbFile(loaded), bytes);
        return loaded;
    };
    const auto animeSet = check(p.animeSet);
    EXPECT_EQ(animeSet[1].Motions.size(), 5u);
    EXPECT_EQ(animeSet[1].nFlightOffset, 12);
    const auto anime = check(p.anime);
    EXPECT_EQ(anime[1].nSetting1, -5);
    EXPECT_EQ(anime[1].Frames[1].bAction, 1);
    EXPECT_TRUE(anime[2].Frames.empty());  // an animation without frames is valid
    EXPECT_EQ(check(p.bmp)[0].nCellSize, 3);
    EXPECT_EQ(check(p.sword)[0].Frames[1].nDuration, 7);
    EXPECT_EQ(check(p.effect)[0].Frames[1].nCell, 5);
    EXPECT_EQ(check(p.charaEffect)[1].nParam[FX_P5], 4);
    EXPECT_EQ(check(p.scrEffect)[1].nParam[FX_P2], -1);
    EXPECT_EQ(check(p.picture)[0].strBitmap, "p.bmp");
    EXPECT_EQ(check(p.sound)[2].nSpare, 77);
    EXPECT_EQ(check(p.bgm)[0].nVolume, 80);
}

TEST(Database, BodiesHaveTheCurrentEntryCounts) {
    // Blocks and texts of each body at 842 (and of the older layouts the tool wrote).
    struct Case {
        const char* what;
        int32_t blocks, texts;
    } cases[] = {
        {"bgm 842", rec::CountEntries<cDbBgm>(842), rec::CountTexts<cDbBgm>(842)},
        {"bgm 813", rec::CountEntries<cDbBgm>(813), rec::CountTexts<cDbBgm>(813)},
        {"sound", rec::CountEntries<cDbSound>(842), rec::CountTexts<cDbSound>(842)},
        {"chara effect", rec::CountEntries<cDbCharaEffect>(842),
         rec::CountTexts<cDbCharaEffect>(842)},
        {"sword frame", rec::CountEntries<cDbSwordFrame>(842), rec::CountTexts<cDbSwordFrame>(842)},
        {"sword frame 137", rec::CountEntries<cDbSwordFrame>(137), 0},
        {"anime 54", rec::CountEntries<cDbAnime>(54), rec::CountTexts<cDbAnime>(54)},
        {"anime set 118", rec::CountEntries<cDbAnimeSet>(118), 1},
    };
    const int32_t expected[][2] = {{2, 2}, {1, 2}, {1, 2}, {2, 1}, {10, 0}, {8, 0}, {0, 1}, {2, 1}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].blocks, expected[i][0]) << cases[i].what;
        EXPECT_EQ(cases[i].texts, expected[i][1]) << cases[i].what;
    }
}

TEST(Database, HandBuiltOldBgmAndSwordFilesRead) {
    // Bgm.dat of 813: one entry, B = 1 (spare), S = 2 (name, music), no volume.
    const auto bgm813 = Bytes().I32(813).I32(1).I32(1).I32(55).I32(2).Text("n").Text("m.ogg").data;
    std::vector<cDbBgm> bgm;
    ASSERT_TRUE(ReadDb(bgm813, bgm).Ok());
    ASSERT_EQ(bgm.size(), 1u);
    EXPECT_EQ(bgm[0].nVolume, 100);
    EXPECT_EQ(bgm[0].nSpare, 55);
    EXPECT_EQ(bgm[0].strMusic, "m.ogg");
    EXPECT_EQ(DbFile(bgm, 813), bgm813);  // our writer makes the same bytes

    // SwordType.dat of 137: frames of eight ints, no mirror flags.
    Bytes sword;
    sword.I32(137).I32(1).I32(0).I32(3).Text("s").Text("l").Text("r").I32(1).I32(8);
    for (int v : {1, 2, 3, 4, 5, 6, 7, 8}) sword.I32(v);
    sword.I32(0);
    std::vector<cDbSwordType> swords;
    ASSERT_TRUE(ReadDb(sword.data, swords).Ok());
    const cDbSwordFrame& f = swords[0].Frames[0];
    EXPECT_EQ(f.bMirrorX, 1);
    EXPECT_EQ(f.bMirrorY, 0);
    EXPECT_EQ(f.nAttach, 3);
    EXPECT_EQ(f.nDuration, 8);
}

TEST(Database, OldVersionsUpgradeAtTheirThresholds) {
    // Anime set motions: exactly four below 128, renamed; as stored from 128 on.
    cDbAnimeSet six;
    six.nFlightOffset = 9;
    six.Motions.resize(6);
    for (size_t i = 0; i < 6; ++i) six.Motions[i].strName = "m" + std::to_string(i);
    cDbAnimeSet two = six;
    two.Motions.resize(2);
    const auto at118 = MustRead<cDbAnimeSet>(DbFile(std::vector{two}, 118));
    ASSERT_EQ(at118[0].Motions.size(), 4u);
    EXPECT_EQ(at118[0].Motions[1].strName, "m1");
    EXPECT_EQ(at118[0].Motions[2].strName, SJ("飛行"));
    EXPECT_EQ(at118[0].Motions[3].strName, SJ("飛行移動"));
    EXPECT_EQ(at118[0].Motions[3].Frames.size(), 1u);
    EXPECT_EQ(at118[0].Motions[3].Frames[0].nDuration, 1);
    EXPECT_EQ(at118[0].nFlightOffset, 0);
    const auto at120 = MustRead<cDbAnimeSet>(DbFile(std::vector{six}, 120));
    ASSERT_EQ(at120[0].Motions.size(), 4u);
    EXPECT_EQ(at120[0].Motions[2].strName, SJ("飛行"));
    EXPECT_EQ(at120[0].nFlightOffset, 9);
    const auto at128 = MustRead<cDbAnimeSet>(DbFile(std::vector{six}, 128));
    ASSERT_EQ(at128[0].Motions.size(), 6u);
    EXPECT_EQ(at128[0].Motions[2].strName, "m2");

    // Animation settings from 55.
    cDbAnime anime;
    anime.nSetting2 = 7;
    EXPECT_EQ(MustRead<cDbAnime>(DbFile(std::vector{anime}, 54))[0].nSetting2, 1);
    EXPECT_EQ(MustRead<cDbAnime>(DbFile(std::vector{anime}, 55))[0].nSetting2, 7);

    // Spare fields are cleared below 153.
    cDbSwordType sword;
    sword.nSpare = 4;
    EXPECT_EQ(MustRead<cDbSwordType>(DbFile(std::vector{sword}, 152))[0].nSpare, 0);
    EXPECT_EQ(MustRead<cDbSwordType>(DbFile(std::vector{sword}, 153))[0].nSpare, 4);
    cDbBmpCharaExc bmp;
    bmp.nSpare = 4;
    bmp.bLarge = 1;
    bmp.nCellSize = 5;
    const auto bmp171 = MustRead<cDbBmpCharaExc>(DbFile(std::vector{bmp}, 171));
    EXPECT_EQ(bmp171[0].bLarge, 0);
    EXPECT_EQ(bmp171[0].nCellSize, 2);
    EXPECT_EQ(bmp171[0].nSpare, 4);
    EXPECT_EQ(MustRead<cDbBmpCharaExc>(DbFile(std::vector{bmp}, 152))[0].nSpare, 0);
    EXPECT_EQ(MustRead<cDbBmpCharaExc>(DbFile(std::vector{bmp}, 172))[0].nCellSize, 5);

    // Roughness parameters arrive with 511.
    std::vector<cDbCharaEffect> chara(3);
    chara[0].nKind = CEFF_WAVE_H;
    chara[1].nKind = CEFF_CIRCLE;
    chara[2].nKind = CEFF_WAVE_V;
    for (auto& e : chara) e.nParam[FX_TIME] = 10;
    const auto chara510 = MustRead<cDbCharaEffect>(DbFile(chara, 510));
    EXPECT_EQ(chara510[0].nParam[FX_P5], 2);
    EXPECT_EQ(chara510[1].nParam[FX_P4], 2);
    EXPECT_EQ(chara510[2].nParam[FX_P5], 2);
    EXPECT_EQ(MustRead<cDbCharaEffect>(DbFile(chara, 511))[0].nParam[FX_P5], 0);
    std::vector<cDbScrEffect> scr(3);
    scr[0].nKind = SEFF_WAVE_H;
    scr[1].nKind = SEFF_WAVE_V;
    scr[2].nKind = SEFF_CIRCLE;
    for (auto& e : scr) e.nParam[FX_TIME] = 10;
    const auto scr400 = MustRead<cDbScrEffect>(DbFile(scr, 400));
    EXPECT_EQ(scr400[0].nParam[FX_P5], 8);
    EXPECT_EQ(scr400[1].nParam[FX_P5], 10);
    EXPECT_EQ(scr400[2].nParam[FX_P4], 8);

    // Volume from 814.
    cDbBgm bgm;
    bgm.nVolume = 30;
    EXPECT_EQ(MustRead<cDbBgm>(DbFile(std::vector{bgm}, 813))[0].nVolume, 100);
    EXPECT_EQ(MustRead<cDbBgm>(DbFile(std::vector{bgm}, 814))[0].nVolume, 30);
}

template <class T>
int32_t SpareAt(int32_t version) {
    T entry;
    entry.nSpare = 4;
    return MustRead<T>(DbFile(std::vector<T>{entry}, version))[0].nSpare;
}

TEST(Database, SpareFieldsAndMirrorFlagsAtTheirThresholds) {
    // Stored from 151 (152 for character bitmaps), but cleared for every file before 153.
    for (int32_t version : {150, 151, 152}) {
        EXPECT_EQ(SpareAt<cDbEffect>(version), 0) << version;
        EXPECT_EQ(SpareAt<cDbPicture>(version), 0) << version;
        EXPECT_EQ(SpareAt<cDbSound>(version), 0) << version;
        EXPECT_EQ(SpareAt<cDbBgm>(version), 0) << version;
        EXPECT_EQ(SpareAt<cDbBmpCharaExc>(version), 0) << version;
    }
    EXPECT_EQ(SpareAt<cDbEffect>(153), 4);
    EXPECT_EQ(SpareAt<cDbPicture>(153), 4);
    EXPECT_EQ(SpareAt<cDbSound>(153), 4);
    EXPECT_EQ(SpareAt<cDbBgm>(153), 4);
    EXPECT_EQ(SpareAt<cDbBmpCharaExc>(153), 4);

    cDbSwordType sword;
    sword.Frames[0].bMirrorX = 0;
    sword.Frames[0].bMirrorY = 1;
    const auto at137 = MustRead<cDbSwordType>(DbFile(std::vector{sword}, 137));
    EXPECT_EQ(at137[0].Frames[0].bMirrorX, 1);
    EXPECT_EQ(at137[0].Frames[0].bMirrorY, 0);
    const auto at138 = MustRead<cDbSwordType>(DbFile(std::vector{sword}, 138));
    EXPECT_EQ(at138[0].Frames[0].bMirrorX, 0);
    EXPECT_EQ(at138[0].Frames[0].bMirrorY, 1);

    // The flight offset arrives with 119.
    cDbAnimeSet set;
    set.nFlightOffset = 6;
    EXPECT_EQ(MustRead<cDbAnimeSet>(DbFile(std::vector{set}, 119))[0].nFlightOffset, 6);
}

TEST(Database, OldSwordTypeListsAreCutTo128) {
    struct Case {
        int32_t version;
        size_t stored, loaded;
    } cases[] = {{827, 200, 128}, {828, 200, 200}, {827, 100, 100}};
    for (const Case& c : cases) {
        std::vector<cDbSwordType> list(c.stored);
        EXPECT_EQ(MustRead<cDbSwordType>(DbFile(list, c.version)).size(), c.loaded) << c.version;
    }
}

TEST(Database, EntryCountsComeFromTheFile) {
    // One entry replaces both defaults; five give five.
    for (size_t n : {size_t{1}, size_t{5}}) {
        std::vector<cDbPicture> stored(n);
        for (size_t i = 0; i < n; ++i) stored[i].strName = "p" + std::to_string(i);
        std::vector<cDbPicture> list(2);
        ASSERT_TRUE(ReadDb(DbFile(stored), list).Ok());
        EXPECT_EQ(list.size(), n);
        EXPECT_EQ(list.back().strName, "p" + std::to_string(n - 1));
    }
}

TEST(Database, LoadedTweensAreSafeToRun) {
    std::vector<cDbCharaEffect> chara(4);
    chara[1].nKind = 99;  // no such kind
    chara[2].nKind = CEFF_ZOOM;
    chara[2].nParam[FX_TIME] = 0;  // the tween divides by its run time
    chara[3].nKind = -1;
    const auto loaded = MustRead<cDbCharaEffect>(DbFile(chara));
    EXPECT_EQ(loaded[1].nKind, 0);
    EXPECT_EQ(loaded[2].nParam[FX_TIME], 1);
    EXPECT_EQ(loaded[3].nKind, 0);
    std::vector<cDbScrEffect> scr(1);
    scr[0].nKind = SCR_EFFECT_KIND_COUNT;
    EXPECT_EQ(MustRead<cDbScrEffect>(DbFile(scr))[0].nKind, 0);

    // A sword type without frames gets the frame of a new sword type.
    std::vector<cDbSwordType> swords(1);
    swords[0].Frames.clear();
    const auto sword = MustRead<cDbSwordType>(DbFile(swords));
    ASSERT_EQ(sword[0].Frames.size(), 1u);
    EXPECT_EQ(sword[0].Frames[0].nDuration, 1);

    // An anime set with fewer than four motions is padded.
    std::vector<cDbAnimeSet> sets(1);
    sets[0].Motions.resize(1);
    EXPECT_EQ(MustRead<cDbAnimeSet>(DbFile(sets))[0].Motions.size(), 4u);

    cDbBgm loud;
    loud.nVolume = 500;
    EXPECT_EQ(loud.VolumePercent(), 100);
}

TEST(Database, DefaultsOfANewProject) {
    const cDatabase db;
    EXPECT_EQ(db.AnimeSet.size(), 1u);
    EXPECT_EQ(db.AnimeSet[0].Motions.size(), 4u);
    EXPECT_EQ(db.AnimeSet[0].Motions[1].strName, SJ("立ち移動"));
    EXPECT_EQ(db.AnimeSet[0].nInvincibleOffset, 4);
    EXPECT_EQ(db.AnimeSet[0].nBlockOffset, 8);
    ASSERT_EQ(db.Anime.size(), 2u);
    EXPECT_EQ(db.Anime[0].strName, SJ("なし"));
    EXPECT_EQ(db.Anime[1].strName, SJ("アクションA"));
    EXPECT_EQ(db.SwordType.size(), 1u);
    EXPECT_EQ(db.SwordType[0].Frames[0].nDuration, 1);
    EXPECT_EQ(db.Effect[1].nCellWidth, 32);
    EXPECT_EQ(db.Bgm[1].nVolume, 100);
    for (size_t n : {db.Bmp_CharaExc.size(), db.Effect.size(), db.CharaEffect.size(),
                     db.ScrEffect.size(), db.Picture.size(), db.Sound.size(), db.Bgm.size()}) {
        EXPECT_EQ(n, 2u);
    }
    EXPECT_TRUE(db.CharaEffectWork.empty());
}

// Writes the ten database files of `p` into the current folder.
void WriteProject(const quorvex::test::TempDir& dir, Populated p) {
    auto put = [&](DbIndex db, const std::vector<uint8_t>& bytes) {
        std::string path = DbFilePaths[db];
        std::replace(path.begin(), path.end(), '\\', '/');
        dir.WriteFile(path, std::string(bytes.begin(), bytes.end()));
    };
    p.charaEffect[0].nKind = CEFF_WAVE_V;
    p.scrEffect[0].nKind = SEFF_ZOOM;
    put(DB_ANIMESET, DbFile(p.animeSet));
    put(DB_ANIME, DbFile(p.anime));
    put(DB_BMP_CHARAEXC, DbFile(p.bmp));
    put(DB_SWORDTYPE, DbFile(p.sword));
    put(DB_EFFECT, DbFile(p.effect));
    put(DB_CHARAEFFECT, DbFile(p.charaEffect));
    put(DB_SCREFFECT, DbFile(p.scrEffect));
    put(DB_PICTURE, DbFile(p.picture));
    put(DB_SOUND, DbFile(p.sound));
    put(DB_BGM, DbFile(p.bgm));
}

TEST(DatabaseLoad, LoadsAllTenAndKeepsEntryZeroIdle) {
    quorvex::test::AppFolder folder;
    WriteProject(folder, Populated{});
    cDatabase db;
    ASSERT_TRUE(db.LoadAll());
    EXPECT_EQ(db.Anime.size(), 3u);
    EXPECT_EQ(db.Sound.size(), 3u);
    EXPECT_EQ(db.CharaEffect[0].nKind, 0);  // stored as a wave, entry 0 is "no effect"
    EXPECT_EQ(db.ScrEffect[0].nKind, 0);
    EXPECT_EQ(db.CharaEffect[1].nKind, CEFF_WAVE_H);
    EXPECT_EQ(GlobalDataRefs().db.nSound, 3);
    EXPECT_EQ(GlobalDataRefs().db.swordFrameTimes[0], (std::vector<int32_t>{1, 7}));

    db.MakeWorkCopies();
    ASSERT_EQ(db.CharaEffectWork.size(), db.CharaEffect.size());
    EXPECT_EQ(db.ScrEffectWork[1].nParam, db.ScrEffect[1].nParam);
    GlobalDataRefs() = DataRefs{};
}

TEST(DatabaseLoad, TheFirstFailingFileEndsTheLoad) {
    quorvex::test::AppFolder folder;
    WriteProject(folder, Populated{});
    std::filesystem::remove(folder / "data/database/Picture.dat");
    // The sound file after it is damaged: it must not even be read.
    folder.WriteFile("data/database/Sound.dat", "junk");
    cDatabase db;
    db.Sound[0].strName = "kept";
    EXPECT_FALSE(db.LoadAll());
    ShowLoadError(DbFilePaths[db.LastFailedDb()], db.LastStatus());
    EXPECT_EQ(db.LastFailedDb(), DB_PICTURE);
    EXPECT_EQ(db.LastStatus().result, LoadResult::Missing);
    EXPECT_EQ(db.Anime.size(), 3u);  // loaded before the failure
    EXPECT_EQ(db.Sound[0].strName, "kept");
    EXPECT_TRUE(folder.ReportHas("data\\database\\Picture.dat の読み込みに失敗しました！"));
}

TEST(DatabaseLoad, NewerAndDamagedFilesAreRefused) {
    quorvex::test::AppFolder folder;
    WriteProject(folder, Populated{});
    std::vector<uint8_t> newer = DbFile(std::vector<cDbAnimeSet>(1));
    newer[0] = 0x4B;  // version 843
    folder.WriteFile("data/database/AnimeSet.dat", std::string(newer.begin(), newer.end()));
    cDatabase db;
    EXPECT_FALSE(db.LoadAll());
    ShowLoadError(DbFilePaths[db.LastFailedDb()], db.LastStatus());
    EXPECT_EQ(db.LastStatus().result, LoadResult::Newer);
    EXPECT_TRUE(folder.ReportHas("data\\database\\AnimeSet.dat の読み込みに失敗しました！"));
    EXPECT_TRUE(folder.ReportHas("ソフトより上位のバージョンのファイルは使用できません。"));
    EXPECT_EQ(db.Anime.size(), 2u);  // nothing after it was read
}

TEST(DatabaseLoad, AFileWithoutEntriesEndsTheStartWithItsName) {
    // Entry 0 of the tween databases is prepared at start-up and every reference falls back
    // to entry 0: a database without it is refused before anything uses it.
    quorvex::test::AppFolder folder;
    WriteProject(folder, Populated{});
    const std::vector<uint8_t> empty = DbFile(std::vector<cDbCharaEffect>{});
    folder.WriteFile("data/database/CharaEffect.dat", std::string(empty.begin(), empty.end()));
    cDatabase db;
    EXPECT_FALSE(db.LoadAll());
    ShowLoadError(DbFilePaths[db.LastFailedDb()], db.LastStatus());
    EXPECT_EQ(db.LastFailedDb(), DB_CHARAEFFECT);
    EXPECT_EQ(db.LastStatus().result, LoadResult::Damaged);
    EXPECT_EQ(db.CharaEffect.size(), 2u);  // the defaults stay
    EXPECT_TRUE(folder.ReportHas("data\\database\\CharaEffect.dat の読み込みに失敗しました！"));
    const std::vector<std::string> lines = folder.ReportLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("CharaEffect.dat") != std::string::npos &&
               line.find("database without entries") != std::string::npos;
    }));
}

TEST(DatabaseMalformed, TruncatedAndHostileFilesAreDamagedNeverACrash) {
    Populated p;
    const std::vector<uint8_t> full = DbFile(p.sword);
    for (size_t cut = 4; cut < full.size(); ++cut) {
        std::vector<cDbSwordType> list;
        const std::vector<uint8_t> part(full.begin(), full.begin() + static_cast<long>(cut));
        const LoadStatus status = ReadDb(part, list);
        EXPECT_EQ(status.result, LoadResult::Damaged) << cut;
        EXPECT_NE(status.detail.find("Test.dat"), std::string::npos);
    }
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"huge entry count", Bytes().I32(842).I32(0x7fffffff).data},
        {"negative entry count", Bytes().I32(842).I32(-1).data},
        {"huge frame count", Bytes()
                                 .I32(842)
                                 .I32(1)
                                 .I32(4)
                                 .I32(0)
                                 .I32(32)
                                 .I32(32)
                                 .I32(0)
                                 .I32(2)
                                 .Text("e")
                                 .Text("b")
                                 .I32(0x40000000)
                                 .data},
        {"huge text", Bytes().I32(842).I32(1).I32(1).I32(0).I32(2).I32(0x7ffffff0).data},
        {"text length 0", Bytes().I32(842).I32(1).I32(1).I32(0).I32(2).I32(0).data},
    };
    for (const Case& c : cases) {
        std::vector<cDbEffect> effects;
        std::vector<cDbPicture> pictures;
        const LoadStatus status = std::string(c.what).find("frame") != std::string::npos
                                      ? ReadDb(c.bytes, effects)
                                      : ReadDb(c.bytes, pictures);
        EXPECT_EQ(status.result, LoadResult::Damaged) << c.what;
    }
}

// ---- frame tables ----

TEST(FrameTables, AnimationRowsLockFromTheActionFrameAndEnd) {
    std::vector<cDbAnime> anime = {Anime({{5, 3, 0}, {6, 9, 1}}), Anime({}), Anime({}),
                                   Anime({{10, 1, 0}, {11, 2, 1}, {12, 3, 0}}),
                                   Anime({{1, -5, 0}, {2, 2000000000, 0}})};
    std::vector<FrameTable> tables;
    BuildAnimeFrameTables(tables, anime);
    ASSERT_EQ(tables.size(), 5u);
    auto rows = [](const FrameTable& t) {
        std::vector<std::array<int32_t, 3>> out;
        for (const AnimeFrameRecord& r : t) out.push_back({r.value, r.duration, r.lock});
        return out;
    };
    using Rows = std::vector<std::array<int32_t, 3>>;
    EXPECT_EQ(rows(tables[0]), (Rows{{5, 0, 1}, {6, 0, 1}, {-2, 0, 1}}));
    EXPECT_EQ(rows(tables[1]), (Rows{{-4, 0, 0}}));
    EXPECT_EQ(rows(tables[3]), (Rows{{10, 6, 0}, {11, 12, 1}, {12, 18, 1}, {-4, 0, 0}}));
    // Times from a damaged file stay within what the sequencer can count.
    EXPECT_EQ(rows(tables[4]), (Rows{{1, 0, 0}, {2, kMaxFrameTenths * 6, 0}, {-4, 0, 0}}));

    std::vector<FrameTable> empty;
    BuildAnimeFrameTables(empty, {Anime({})});
    EXPECT_EQ(rows(empty[0]), (Rows{{-2, 0, 1}}));

    std::vector<cDbEffect> effects(2);
    effects[1].Frames = {{}, {}};
    effects[1].Frames[0].nCell = 3;
    effects[1].Frames[1].nDuration = 4;
    std::vector<FrameTable> fx;
    BuildEffectFrameTables(fx, effects);
    EXPECT_EQ(rows(fx[0]), (Rows{{0, 0, 1}, {-2, 0, 1}}));
    EXPECT_EQ(rows(fx[1]), (Rows{{3, 6, 0}, {0, 24, 0}, {-4, 0, 0}}));
}

TEST(FrameTables, LeadTimeCountsFramesBeforeTheFirstActionFrame) {
    const cDbAnime anime = Anime({{0, 2, 0}, {1, 3, 0}, {2, 5, 1}, {3, 7, 0}, {4, 1, 1}});
    EXPECT_EQ(anime.LeadTime(1), (2 + 3) * 6);
    EXPECT_EQ(anime.LeadTime(3), (2 + 3) * 6 * 3);
    EXPECT_EQ(Anime({{0, 2, 0}, {1, 3, 0}}).LeadTime(1), 5 * 6);
}

// A stand-in tween state: records what it was prepared from and swaps like a reversed state.
struct FakeTween {
    int16_t n = -1;
    int reversed = -1;
    void Prepare(int16_t entry, int reverse) {
        n = entry;
        reversed = reverse;
    }
};

TEST(FrameTables, WorkTablesPrepareForwardAndReversedStates) {
    std::vector<FakeTween> forward(9), reverse;
    InitDbWorkTable(forward, reverse, 3);
    ASSERT_EQ(forward.size(), 3u);
    ASSERT_EQ(reverse.size(), 3u);
    EXPECT_EQ(forward[2].n, 2);
    EXPECT_EQ(forward[2].reversed, 0);
    EXPECT_EQ(reverse[1].n, 1);
    EXPECT_EQ(reverse[1].reversed, 1);
}

}  // namespace

TEST(DatabaseTool, AsThePlayerEntryZeroOfTheTweenDatabasesIsNoEffect) {
    // The data tool shows a tween database as stored, or (with the project loaded) as the
    // player holds it: entry 0 made "no effect" whatever the file says.
    for (const char* name : {"charaeffect", "screffect"}) {
        SCOPED_TRACE(name);
        const DataFileKind* kind = FindDataFileKind(name);
        ASSERT_NE(kind, nullptr);
        rec::Json entries = rec::Json::array();
        if (std::string(name) == "charaeffect") {
            cDbCharaEffect stored;
            stored.nKind = 3;
            entries.push_back(rec::RecordToJson(stored));
            entries.push_back(rec::RecordToJson(stored));
        } else {
            cDbScrEffect stored;
            stored.nKind = 3;
            entries.push_back(rec::RecordToJson(stored));
            entries.push_back(rec::RecordToJson(stored));
        }
        rec::Json record = rec::Json::object();
        record["entries"] = entries;
        const std::vector<uint8_t> bytes = kind->build(record);
        rec::Json asStored, asPlayer;
        ASSERT_TRUE(kind->dump(bytes, "x.dat", asStored).Ok());
        EXPECT_EQ(asStored["entries"][0]["kind"], 3);
        SetDumpAsPlayer(true);
        const bool read = kind->dump(bytes, "x.dat", asPlayer).Ok();
        SetDumpAsPlayer(false);
        ASSERT_TRUE(read);
        EXPECT_EQ(asPlayer["entries"][1], asStored["entries"][1]);
        EXPECT_EQ(asPlayer["entries"][0]["kind"], 0);
    }
}
