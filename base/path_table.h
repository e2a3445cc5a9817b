#pragma once
// The fixed file layout of a game folder: the folders made at every start, the table of fixed
// paths and the extensions. Paths are Windows paths as the data writes them (resolved to real
// files by platform::ResolvePath when opened).

// The 22 folders created, in this order, at every start; null-ended.
extern const char* const StartFolders[23];

// The fixed paths by index (only some are read by the player; the rest keep their places).
extern const char* const PathTable[48];

enum PathIndex {
    PATH_DATA = 0,              // "data\"
    PATH_DEFAULT = 1,           // "default\"
    PATH_COMMON_PALETTE = 7,    // "data\CommonPalette.cplt4"
    PATH_WORLD_MAP = 13,        // "data\WorldMap.dat"
    PATH_DB_ANIME_SET = 15,     // first of the ten databases, every second entry
    PATH_SYSTEM_DATA = 35,      // "data\System.dat"
    PATH_CHALLENGE_STAGE = 37,  // "data\stg4\c"
    PATH_RANKING_STORY = 38,    // ranking folders by game type: story, challenge, others
    PATH_RANKING_CHALLENGE = 39,
    PATH_RANKING_FREE = 40,
    PATH_STORY_SAVE = 41,      // "user_data\story\Story"
    PATH_CHALLENGE_SAVE = 42,  // "user_data\challenge\Challenge.dat"
    PATH_OPTION = 43,          // "user_data\Option.dat"
    PATH_USER_DATA = 44,       // "user_data\"
    PATH_KEY_CONFIG = 45,      // "user_data\KeyConfig.dat"
    PATH_BOOT = 46,            // "user_data\Boot.dat"
    PATH_WINDOW = 47,          // "user_data\Window.dat"
};

// The 256-colour palette every bitmap of the game shares, with its transparent colour.
inline constexpr const char* kPaletteBitmap = "bmp\\plt\\Palette.bmp";

// "cplt4", "stg4", "plt4", "rkg".
extern const char* const ExtTable[4];
enum ExtIndex { EXT_COMMON_PALETTE = 0, EXT_STAGE = 1, EXT_PALETTE = 2, EXT_RANKING = 3 };

// Creates every folder of StartFolders under the current folder; results are ignored (an
// existing folder is fine).
void CreateStartFolders();
