#pragma once
// One stage: header, ranking-genre list, off-screen rules, stage palette, placed blocks,
// characters and items, backgrounds and stage variable names ("*.stg4_NNN").
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/stage/chara.h"
#include "data/stage/definition.h"
#include "data/stage/item.h"

inline constexpr int32_t kStageTrailer = 123456789;
inline constexpr int kStageMargin = 10;  // margin cells on each side of the play map
inline constexpr int32_t kMaxStageSide = 16384;
inline constexpr int64_t kMaxStageCells = int64_t{16} << 20;
inline constexpr int kGeometryCount = 49;
inline constexpr int kStageVarNames = 1000;
inline constexpr int kGenreCount = 5;
inline constexpr int kMaxHitLevel = 100;

// An off-screen rule: direction flags and margins (blocks) for left, right, top, bottom.
struct cEdScreenOut : cSaveObject<cEdScreenOut> {
    std::array<int32_t, 4> flags{};
    std::array<int32_t, 4> margins{};

    static constexpr auto Layout() {
        using S = cEdScreenOut;
        using rec::Elem;
        using rec::Since;
        // Before 125 only the first flag was stored.
        return std::tuple{Elem("flags", &S::flags, 0),
                          Elem("flags", &S::flags, 1, Since(125)),
                          Elem("flags", &S::flags, 2, Since(125)),
                          Elem("flags", &S::flags, 3, Since(125)),
                          Elem("margins", &S::margins, 0),
                          Elem("margins", &S::margins, 1),
                          Elem("margins", &S::margins, 2),
                          Elem("margins", &S::margins, 3)};
    }
    void Set(std::array<int32_t, 4> f, std::array<int32_t, 4> m) {
        flags = f;
        margins = m;
    }
};

// One background layer.
struct cEdBackground : cSaveObject<cEdBackground> {
    int32_t bEnabled = 1;
    int32_t bColourFill = 0;
    int32_t nFillColour = 16;  // palette index
    int32_t nLayer = 0;        // 0 behind the map, 1 in front
    double dScrollX = 0.1;
    double dScrollY = 0.1;
    int32_t bAutoScrollX = 0;
    int32_t bAutoScrollY = 0;
    std::string strPicture;
    double dAutoOffsetX = 0;
    double dAutoOffsetY = 0;

    static constexpr auto Layout() {
        using B = cEdBackground;
        using rec::Before;
        using rec::Between;
        using rec::Num;
        using rec::Since;
        return std::tuple{Num("enabled", &B::bEnabled, Since(62)),
                          Num("colourFill", &B::bColourFill),
                          Num("fillColour", &B::nFillColour),
                          Num("layer", &B::nLayer),
                          rec::Skip<int32_t>(Before(61)),
                          rec::Skip<int32_t>(Before(61)),
                          Num("scrollX", &B::dScrollX, Since(61)),
                          Num("scrollY", &B::dScrollY, Since(61)),
                          Num("autoScrollX", &B::bAutoScrollX, Since(61)),
                          Num("autoScrollY", &B::bAutoScrollY, Since(61)),
                          rec::Str("picture", &B::strPicture),
                          Num("autoOffsetX", &B::dAutoOffsetX, Since(62)),
                          Num("autoOffsetY", &B::dAutoOffsetY, Since(62)),
                          rec::Skip<int32_t>(Between(61, 62)),
                          rec::Skip<int32_t>(Between(61, 62))};
    }
    void SetDefault() { *this = cEdBackground(); }
};

// The name of one stage variable.
struct cEdVarName : cSaveObject<cEdVarName> {
    std::string strName;
    static constexpr auto Layout() { return std::tuple{rec::Str("name", &cEdVarName::strName)}; }
};

struct cStageData : cSaveObject<cStageData> {
    // Header (registered members).
    std::string strHeaderText;
    int32_t nWidth = 0;  // blocks
    int32_t nSpare1 = 0;
    int32_t nSpare2 = 0;
    int32_t nHeight = 0;  // blocks
    int32_t bScrollLeftOn = 0;
    int32_t bScrollRightOn = 0;
    int32_t bScrollTopOn = 0;
    int32_t bScrollBottomOn = 0;
    int32_t nScrollLeft = 0;
    int32_t nScrollRight = 0;
    int32_t nScrollTop = 0;
    int32_t nScrollBottom = 0;
    int32_t nFps = 60;
    int32_t bTimeLimit = 0;
    int32_t nTimeLimit = 200;
    int32_t nTimeWarning = 20;
    int32_t nAutoScrollX = 0;  // 0 follows the hero, 1 scrolls by itself
    int32_t nAutoScrollY = 0;
    int32_t nAutoSpeedX = 0;  // tenths of a dot per frame
    int32_t nAutoSpeedY = 0;
    double StageGravity = 0.4;  // dots per frame squared
    int32_t nHitLevel = 10;     // hit-judge level 1..19
    int32_t nPlayOption1 = 0;
    int32_t nBgm = 0;
    int32_t nBgmOption = 0;    // from 166
    int32_t bKeepSameBgm = 0;  // from 199
    int32_t nPlayOption2 = 1;
    int32_t nPlayOption3 = 0;
    int32_t nPlayOption4 = 0;
    int32_t nPlayOption5 = 1;  // from 183
    int32_t nPlayOption6 = 0;  // from 184
    int32_t nStartBanner1 = 0;
    int32_t nStartBanner2 = 1;  // from 225
    int32_t nEndOption = 1;
    int32_t nGameOverOption = 1;
    std::array<int32_t, kGeometryCount> geometry = DefaultGeometry();
    int32_t nAxisX = 0;
    int32_t nAxisY = 0;
    int32_t StepsPerFrame = 10;
    double StepsPerFrameReal = 10;
    double StepsPerFrameSquared = 100;
    double SpeedLimitPerFrame = 60;
    double GravityPerStep = 0.004;
    double MaxSpeedPerStep = 6;
    int32_t EightFrameSteps = 80;
    int32_t nContactOption = 1;
    int32_t nCompImmunity = 30;
    int32_t nCompInvincible = 0;
    int32_t nPlayerImmunity = 30;
    int32_t nPlayerInvincible = 0;

    std::vector<int32_t> genres = std::vector<int32_t>(kGenreCount, 0);  // ranking genres
    std::array<cEdScreenOut, 5> screenOut = DefaultScreenOut();
    std::vector<cEdBlock> paletteBlocks{cEdBlock(), cEdBlock()};
    std::vector<cEdChara> paletteCharas{cEdChara(), cEdChara()};
    std::vector<cEdItem> paletteItems{cEdItem(), cEdItem()};
    std::vector<cEdBlock> blocks;
    std::vector<cEdChara> charas;
    std::vector<cEdItem> items;
    std::vector<cEdBackground> backgrounds;
    std::vector<cEdVarName> varNames;

    // Not stored.
    int32_t StepsPerTenth = 60;
    std::string strPath;  // the stage file, relative to the game folder
    bool bFindNewest = false;
    bool bLoaded = false;

    static constexpr std::array<int32_t, kGeometryCount> DefaultGeometry() {
        return {16, 24, 16, 16, 16, 24, 16, 16, 12, 8,  16, 16, 1,  0,  1,  0,  0,
                0,  0,  0,  0,  0,  0,  0,  16, 24, 16, 16, 12, 24, 12, 16, 30, 30,
                1,  0,  1,  0,  28, 28, 16, 16, 16, 16, 16, 16, 16, 16, 1};
    }
    static std::array<cEdScreenOut, 5> DefaultScreenOut();
    // The version from which each geometry entry is stored (0: in every file).
    static constexpr std::array<int32_t, kGeometryCount> kGeometryFrom = {
        200, 200, 200, 200, 0, 0, 155, 155, 0,   0,   0,   0, 200, 200, 155, 155, 200,
        0,   0,   0,   200, 0, 0, 0,   200, 200, 200, 200, 0, 0,   155, 155, 0,   0,
        200, 200, 155, 155, 0, 0, 0,   0,   0,   0,   0,   0, 0,   0,   0};

    template <size_t... I>
    static constexpr auto GeometryFields(std::index_sequence<I...>) {
        return std::tuple{
            rec::Elem("geometry", &cStageData::geometry, I,
                      kGeometryFrom[I] == 0 ? rec::Ver{} : rec::Since(kGeometryFrom[I]))...};
    }

    static constexpr auto Layout() {
        using S = cStageData;
        using rec::Num;
        using rec::Since;
        return std::tuple_cat(std::tuple{rec::Str("headerText", &S::strHeaderText),
                                         Num("width", &S::nWidth),
                                         Num("spare1", &S::nSpare1),
                                         Num("spare2", &S::nSpare2),
                                         Num("height", &S::nHeight),
                                         Num("scrollLeftOn", &S::bScrollLeftOn),
                                         Num("scrollRightOn", &S::bScrollRightOn),
                                         Num("scrollTopOn", &S::bScrollTopOn),
                                         Num("scrollBottomOn", &S::bScrollBottomOn),
                                         Num("scrollLeft", &S::nScrollLeft),
                                         Num("scrollRight", &S::nScrollRight),
                                         Num("scrollTop", &S::nScrollTop),
                                         Num("scrollBottom", &S::nScrollBottom),
                                         Num("fps", &S::nFps),
                                         Num("timeLimitOn", &S::bTimeLimit),
                                         Num("timeLimit", &S::nTimeLimit),
                                         Num("timeWarning", &S::nTimeWarning),
                                         Num("autoScrollX", &S::nAutoScrollX),
                                         Num("autoScrollY", &S::nAutoScrollY),
                                         Num("autoSpeedX", &S::nAutoSpeedX),
                                         Num("autoSpeedY", &S::nAutoSpeedY),
                                         Num("gravity", &S::StageGravity),
                                         Num("hitLevel", &S::nHitLevel),
                                         Num("playOption1", &S::nPlayOption1),
                                         Num("bgm", &S::nBgm),
                                         Num("bgmOption", &S::nBgmOption, Since(166)),
                                         Num("keepSameBgm", &S::bKeepSameBgm, Since(199)),
                                         Num("playOption2", &S::nPlayOption2),
                                         Num("playOption3", &S::nPlayOption3),
                                         Num("playOption4", &S::nPlayOption4),
                                         Num("playOption5", &S::nPlayOption5, Since(183)),
                                         Num("playOption6", &S::nPlayOption6, Since(184)),
                                         Num("startBanner1", &S::nStartBanner1),
                                         Num("startBanner2", &S::nStartBanner2, Since(225)),
                                         Num("endOption", &S::nEndOption),
                                         Num("gameOverOption", &S::nGameOverOption)},
                              GeometryFields(std::make_index_sequence<kGeometryCount>{}),
                              std::tuple{Num("axisX", &S::nAxisX),
                                         Num("axisY", &S::nAxisY),
                                         Num("stepsPerFrame", &S::StepsPerFrame),
                                         Num("stepsPerFrameReal", &S::StepsPerFrameReal),
                                         Num("stepsSquared", &S::StepsPerFrameSquared),
                                         Num("speedLimitPerFrame", &S::SpeedLimitPerFrame),
                                         Num("gravityPerStep", &S::GravityPerStep),
                                         Num("maxSpeedPerStep", &S::MaxSpeedPerStep),
                                         Num("eightFrameSteps", &S::EightFrameSteps),
                                         Num("contactOption", &S::nContactOption),
                                         Num("compImmunity", &S::nCompImmunity),
                                         Num("compInvincible", &S::nCompInvincible),
                                         Num("playerImmunity", &S::nPlayerImmunity),
                                         Num("playerInvincible", &S::nPlayerInvincible),
                                         rec::Values("genres", &S::genres, {}, 4096),
                                         rec::Records("screenOut", &S::screenOut),
                                         rec::List("paletteBlocks", &S::paletteBlocks),
                                         rec::List("paletteCharas", &S::paletteCharas),
                                         rec::List("paletteItems", &S::paletteItems),
                                         rec::PlacedList("blocks", &S::blocks),
                                         rec::PlacedList("charas", &S::charas),
                                         rec::PlacedList("items", &S::items),
                                         rec::List("backgrounds", &S::backgrounds, {}, 4096),
                                         rec::List("varNames", &S::varNames, {}, 1'000'000),
                                         rec::Custom<S>(
                                             "trailer", [](DataReader& in, S&) { in.I32(); },
                                             [](DataWriter& out, S&) { out.I32(kStageTrailer); },
                                             [](const S&, rec::Json&) {},
                                             [](S&, const rec::Json&) {}, 4, Since(173))});
    }

    // While the stage's contents are read, its own palette is the stage palette.
    void RefsForContents(const DataRefs& outer, DataRefs& inner) const {
        inner = outer;
        inner.stage = PaletteView{&paletteBlocks, &paletteCharas, &paletteItems};
    }
    void AfterRead(const ReadContext& ctx);
    void BeforeWrite(const WriteContext& ctx);

    void SetDefaults() { *this = cStageData(); }
    // Clamps and completes after a load and before a save; recomputes the physics values.
    void Normalize(const DataRefs& refs);
    // Index of the hero among the placed characters, -1 when none.
    int FindHero() const;
    bool HasHero() const { return FindHero() >= 0; }
    // The palette lists as the stage palette of references.
    PaletteView View() const { return PaletteView{&paletteBlocks, &paletteCharas, &paletteItems}; }
    // The references with this stage's palette as the stage palette.
    DataRefs RefsAsStage(const DataRefs& outer) const {
        DataRefs refs = outer;
        refs.stage = View();
        return refs;
    }
    // The play copy's part of a stage: header, genres, rules, backgrounds, variable names; the
    // palettes and placed lists emptied.
    void FillPlayCopy(cStageData& copy) const;
    // A stage whose header, genres, rules, backgrounds and variable names come from `header`
    // and whose palettes and placed objects come from this one (replay files).
    cStageData WithHeaderOf(const cStageData& header) const;
};

// Sets the hit-judge level and the values derived from it. The tool writes 1..19; a level
// above 19 runs that many sub-steps per frame as it always did. Below 1 there would be no
// sub-step to divide by, and far above 19 a frame would never end: a damaged file's level is
// taken as the nearest of 1..kMaxHitLevel.
void SetSpeedLevel(cStageData& stage, int level);
