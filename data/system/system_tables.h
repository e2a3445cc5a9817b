#pragma once
// Fixed vocabularies of the project system data: the font face list the project picks from by
// index, the authoring tool's labels for the colour settings, and the index constants of the
// per-game-type, menu and ranking lists.
#include <cstdint>
#include <string>
#include <vector>

// Game types index the per-type lists (lives, unlimited lives, ranking rules).
enum : int32_t {
    GAMETYPE_STORY = 0,
    GAMETYPE_CHALLENGE = 1,
    GAMETYPE_FREE = 2,
    GAMETYPE_REPLAY = 3
};
constexpr int32_t GAMETYPE_COUNT = 4;

// Title menu items.
enum : int32_t {
    TITLE_NEWGAME = 0,
    TITLE_CONTINUE = 1,
    TITLE_CHALLENGE = 2,
    TITLE_FREE = 3,
    TITLE_REPLAY = 4,
    TITLE_OPTION = 5,
    TITLE_EXIT = 6,
};
constexpr int32_t TITLE_MENU_COUNT = 7;
constexpr int32_t MAP_MENU_COUNT = 4;

// Option menu items by kind.
enum : int32_t {
    OPTION_COLOR = 0,
    OPTION_BGM = 1,
    OPTION_SE = 2,
    OPTION_RANKMODE = 3,
    OPTION_RANKNAME = 4,
    OPTION_BACK = 5,
};
constexpr int32_t OPTION_MENU_COUNT = 6;

// Ranking registration modes.
enum : int32_t {
    RANKREG_MANUAL_INPUT = 0,
    RANKREG_MANUAL_FIXED = 1,
    RANKREG_AUTO_INPUT = 2,
    RANKREG_AUTO_FIXED = 3,
};
constexpr int32_t RANKREG_COUNT = 4;

// Ranking genres.
enum : int32_t {
    RANK_SCORE = 0,
    RANK_TIMELEFT = 1,
    RANK_CLEARTIME = 2,
    RANK_HPLEFT = 3,
    RANK_SPLEFT = 4
};
constexpr int32_t RANK_GENRE_COUNT = 5;

// Scene BGM slots of the project (the stage slot 4 takes its BGM from the stage).
enum : int32_t { BGM_TITLE = 0, BGM_WORLDMAP = 1, BGM_CHALLENGE = 2, BGM_OPTION = 3 };
constexpr int32_t SCENE_BGM_COUNT = 4;

// Status bar items, in list order.
enum : int32_t { HUD_TOTAL_SCORE = 0, HUD_STAGE_SCORE = 1, HUD_HP = 2, HUD_SP = 3, HUD_LIVES = 4 };
constexpr int32_t HUD_ITEM_COUNT = 5;

// The project's system texts (`SystemTexts`) by index; a name ending in _FIRST starts a run of
// texts shown together (choices of one window, one label per ranking genre in RANK_ order).
enum : int32_t {
    SYSTEXT_WORLD = 0,             // "ワールド"
    SYSTEXT_STAGE = 1,             // "ステージ"
    SYSTEXT_SCORE = 2,             // "スコア"
    SYSTEXT_HIGH_SCORE = 3,        // "ハイスコア"
    SYSTEXT_TOTAL_SCORE = 4,       // "トータルスコア"
    SYSTEXT_GENRE_FIRST = 5,       // "スコア" .. "残りSP"
    SYSTEXT_CHALLENGE_FIRST = 10,  // "ステージに挑む", "やっぱりやめる"
    SYSTEXT_SAVE_FIRST = 12,       // "セーブする", "やっぱりやめる"
    SYSTEXT_AUTOSAVE_FIRST = 14,   // "オートセーブＯＮ", "オートセーブＯＦＦ"
    SYSTEXT_NO_SLOT = 16,          // "保存先が不明です！…"
    SYSTEXT_TO_TITLE_FIRST = 17,   // "タイトルへ戻る", "やっぱりやめる"
    SYSTEXT_PAUSE_FIRST = 19,  // "しゅうりょう", "つづける", "リトライ", "マップへ戻る"
    SYSTEXT_CONTINUE_FIRST = 23,  // "リトライ", "マップへ戻る"
    SYSTEXT_GENRE_HINT = 25,      // "Vキーでジャンルの切り替え"
    SYSTEXT_QUIT_TO_TITLE = 26,   // "スペースキーでタイトルへ戻る"
    SYSTEXT_QUIT = 27,            // "スペースキーで終了"
    SYSTEXT_REGISTER_HINT = 28,   // "F3キーでランキングへ登録"
};
constexpr int32_t SYSTEM_TEXT_COUNT = 29;
constexpr int32_t CARRY_GROUP_COUNT = 25;
// Face names by index (CP932); the last entry is empty. The project's `nFontFace` picks one.
extern const std::vector<std::string> FontFaceNames;
constexpr int32_t FONT_FACE_COUNT = 123;
constexpr int32_t FONT_FACE_DEFAULT = 60;  // "ＭＳ Ｐゴシック"

// The authoring tool's labels for `nColorMode`, `nDDDepth` and `nD3DDepth` (each ends with "").
extern const std::vector<std::string> ColorModeNames;
extern const std::vector<std::string> DDDepthNames;
extern const std::vector<std::string> D3DDepthNames;
