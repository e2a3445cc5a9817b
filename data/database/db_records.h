#pragma once
// The records of eight databases: character bitmaps, sword types with their frames, effect
// animations with their frames, character and screen effects (tweens), pictures, sounds and
// BGM. File names in them are program paths (CP932, relative to the game folder).
#include <array>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "data/record/save_object.h"

// A character bitmap for characters whose graphic kind is the dedicated bitmap.
struct cDbBmpCharaExc : cSaveObject<cDbBmpCharaExc> {
    std::string strName;
    int32_t nSpare = 0;
    std::string strBitmap;
    int32_t bLarge = 0;     // cells are nCellSize x 32 dots square instead of 32
    int32_t nCellSize = 2;  // in blocks of 32 dots

    static constexpr auto Layout() {
        using R = cDbBmpCharaExc;
        return std::tuple{
            rec::Str("name", &R::strName), rec::Num("spare", &R::nSpare, rec::Since(152)),
            rec::Str("bitmap", &R::strBitmap), rec::Num("large", &R::bLarge, rec::Since(172)),
            rec::Num("cellSize", &R::nCellSize, rec::Since(172))};
    }
    void AfterRead(const ReadContext& ctx);
    // The cell edge in dots the play scene cuts the bitmap with (a stored size below 1 counts
    // as 1 block).
    int32_t CellDots() const;
};

// Where a sword frame sits against the character swinging it.
enum : int32_t {
    SWORD_ATTACH_FRONT = 0,
    SWORD_ATTACH_BACK = 1,
    SWORD_ATTACH_ABOVE = 2,
    SWORD_ATTACH_BELOW = 3
};

struct cDbSwordFrame : cSaveObject<cDbSwordFrame> {
    int32_t nOffsetX = 0;
    int32_t nOffsetY = 0;
    int32_t bMirrorX = 1;  // the X offset is subtracted while the owner faces right
    int32_t bMirrorY = 0;
    int32_t nAttach = SWORD_ATTACH_FRONT;
    int32_t nSrcX = 0;
    int32_t nSrcY = 0;
    int32_t nWidth = 0;
    int32_t nHeight = 0;
    int32_t nDuration = 0;  // tenths of a second

    static constexpr auto Layout() {
        using R = cDbSwordFrame;
        return std::tuple{rec::Num("offsetX", &R::nOffsetX),
                          rec::Num("offsetY", &R::nOffsetY),
                          rec::Num("mirrorX", &R::bMirrorX, rec::Since(138)),
                          rec::Num("mirrorY", &R::bMirrorY, rec::Since(138)),
                          rec::Num("attach", &R::nAttach),
                          rec::Num("srcX", &R::nSrcX),
                          rec::Num("srcY", &R::nSrcY),
                          rec::Num("width", &R::nWidth),
                          rec::Num("height", &R::nHeight),
                          rec::Num("duration", &R::nDuration)};
    }
};

struct cDbSwordType : cSaveObject<cDbSwordType> {
    std::string strName;
    int32_t nSpare = 0;
    std::string strBitmapLeft;   // the slash facing left
    std::string strBitmapRight;  // the slash facing right
    std::vector<cDbSwordFrame> Frames;

    cDbSwordType() { SetDefaults(); }

    static constexpr auto Layout() {
        using R = cDbSwordType;
        return std::tuple{
            rec::Str("name", &R::strName), rec::Num("spare", &R::nSpare, rec::Since(151)),
            rec::Str("bitmapLeft", &R::strBitmapLeft), rec::Str("bitmapRight", &R::strBitmapRight),
            rec::List("frames", &R::Frames)};
    }
    void SetDefaults();
    void AfterRead(const ReadContext& ctx);
};

struct cDbEffectFrame : cSaveObject<cDbEffectFrame> {
    int32_t nCell = 0;
    int32_t nDuration = 1;  // tenths of a second

    static constexpr auto Layout() {
        using R = cDbEffectFrame;
        return std::tuple{rec::Num("cell", &R::nCell), rec::Num("duration", &R::nDuration)};
    }
};

// An effect animation: a horizontal strip of cells played at a position.
struct cDbEffect : cSaveObject<cDbEffect> {
    std::string strName;
    int32_t nSpare = 0;
    std::string strBitmap;
    int32_t nCellWidth = 32;
    int32_t nCellHeight = 32;
    int32_t bScalable = 0;  // hit effects grow with the hit's size multiplier
    std::vector<cDbEffectFrame> Frames = std::vector<cDbEffectFrame>(1);

    static constexpr auto Layout() {
        using R = cDbEffect;
        return std::tuple{
            rec::Str("name", &R::strName),           rec::Num("spare", &R::nSpare, rec::Since(151)),
            rec::Str("bitmap", &R::strBitmap),       rec::Num("cellWidth", &R::nCellWidth),
            rec::Num("cellHeight", &R::nCellHeight), rec::Num("scalable", &R::bScalable),
            rec::List("frames", &R::Frames)};
    }
    void SetDefaults();
    void AfterRead(const ReadContext& ctx);
};

// Parameters of the tween records: index 0 is the run time (tenths of a second) for every
// kind; 1..4 depend on the kind (start and end values, counts, roughness, colour).
enum : int32_t { FX_TIME = 0, FX_P2 = 1, FX_P3 = 2, FX_P4 = 3, FX_P5 = 4 };
constexpr int32_t FX_PARAM_COUNT = 5;
constexpr int32_t CHARA_EFFECT_KIND_COUNT = 17;  // 0 none .. 16 "ぼかし"
constexpr int32_t SCR_EFFECT_KIND_COUNT = 14;    // 0 none .. 13 "モザイク"

// Character-effect kinds.
enum : int32_t {
    CEFF_NONE = 0,
    CEFF_BURST = 1,
    CEFF_SPLIT_H = 2,
    CEFF_SPLIT_V = 3,
    CEFF_WAVE_H = 4,
    CEFF_WAVE_V = 5,
    CEFF_BLINK = 6,
    CEFF_ROTATE_A = 7,
    CEFF_ROTATE_B = 8,
    CEFF_ROTATE_DEPTH = 9,
    CEFF_CIRCLE = 10,
    CEFF_ZOOM = 11,
    CEFF_LENS = 12,
    CEFF_COLOR = 13,
    CEFF_TRANSLUCENT = 14,
    CEFF_MOSAIC = 15,
    CEFF_BLUR = 16,
};
// Screen-effect kinds.
enum : int32_t {
    SEFF_NONE = 0,
    SEFF_MOVE = 1,
    SEFF_SHAKE_H = 2,
    SEFF_SHAKE_V = 3,
    SEFF_SPLIT_H = 4,
    SEFF_SPLIT_V = 5,
    SEFF_WAVE_H = 6,
    SEFF_WAVE_V = 7,
    SEFF_BLINK = 8,
    SEFF_ROTATE = 9,
    SEFF_CIRCLE = 10,
    SEFF_ZOOM = 11,
    SEFF_LENS = 12,
    SEFF_MOSAIC = 13,
};

// Records up to version 510 had no roughness parameter; reading one gives it these defaults
// (the engine's effect vocabulary shows them as the parameters' defaults).
constexpr int32_t kCharaWaveRoughnessDefault = 2;  // 波の粗さ(dot), kinds 4 and 5, parameter 4
constexpr int32_t kCharaCircleRoughnessDefault = 2;  // 円の粗さ(dot), kind 10, parameter 3
constexpr int32_t kScrWaveHRoughnessDefault = 8;     // 波の粗さ(dot), kind 6, parameter 4
constexpr int32_t kScrWaveVRoughnessDefault = 10;    // 波の粗さ(dot), kind 7, parameter 4
constexpr int32_t kScrCircleRoughnessDefault = 8;    // 円の粗さ(dot), kind 10, parameter 3

// A tween applied to the drawing of one character.
struct cDbCharaEffect : cSaveObject<cDbCharaEffect> {
    std::string strName;
    int32_t nKind = CEFF_NONE;
    std::array<int32_t, FX_PARAM_COUNT> nParam{};

    static constexpr auto Layout() {
        using R = cDbCharaEffect;
        return std::tuple{rec::Str("name", &R::strName), rec::Num("kind", &R::nKind),
                          rec::Num("params", &R::nParam)};
    }
    void AfterRead(const ReadContext& ctx);
};

// A tween applied to the whole screen.
struct cDbScrEffect : cSaveObject<cDbScrEffect> {
    std::string strName;
    int32_t nKind = SEFF_NONE;
    std::array<int32_t, FX_PARAM_COUNT> nParam{};

    static constexpr auto Layout() {
        using R = cDbScrEffect;
        return std::tuple{rec::Str("name", &R::strName), rec::Num("kind", &R::nKind),
                          rec::Num("params", &R::nParam)};
    }
    void AfterRead(const ReadContext& ctx);
};

struct cDbPicture : cSaveObject<cDbPicture> {
    std::string strName;
    int32_t nSpare = 0;
    std::string strBitmap;

    static constexpr auto Layout() {
        using R = cDbPicture;
        return std::tuple{rec::Str("name", &R::strName),
                          rec::Num("spare", &R::nSpare, rec::Since(151)),
                          rec::Str("bitmap", &R::strBitmap)};
    }
    void AfterRead(const ReadContext& ctx);
};

// A sound effect; entry n from 1 on plays as sound id n + 16.
struct cDbSound : cSaveObject<cDbSound> {
    std::string strName;
    std::string strWave;
    int32_t nSpare = 0;

    static constexpr auto Layout() {
        using R = cDbSound;
        return std::tuple{rec::Str("name", &R::strName), rec::Str("wave", &R::strWave),
                          rec::Num("spare", &R::nSpare, rec::Since(151))};
    }
    void AfterRead(const ReadContext& ctx);
};

// A piece of music: MIDI or Ogg by the file's extension.
struct cDbBgm : cSaveObject<cDbBgm> {
    std::string strName;
    int32_t nSpare = 0;
    std::string strMusic;
    int32_t nVolume = 100;  // percent

    static constexpr auto Layout() {
        using R = cDbBgm;
        return std::tuple{
            rec::Str("name", &R::strName), rec::Num("spare", &R::nSpare, rec::Since(151)),
            rec::Str("music", &R::strMusic), rec::Num("volume", &R::nVolume, rec::Since(814))};
    }
    void AfterRead(const ReadContext& ctx);
    // The volume the BGM code applies: the stored percentage within 0..100.
    int32_t VolumePercent() const;
};
