#pragma once
// The world map of story mode ("data\WorldMap.dat"): a grid of 32 x 32-dot cells showing chips,
// and nodes on cells whose prioritised stage entries decide where stages start. The player
// only reads it; the save keeps the layout for the data tool.
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "data/record/save_object.h"

// Grid limits: far above what the tool offers, low enough that every index fits.
constexpr int32_t kMaxWorldMapSize = 1024;
constexpr int32_t kMaxPitchShift = 10;
// The progress keeps this many cleared flags and common variables (1..1000).
constexpr int32_t kClearFlagCount = 1000;
constexpr int32_t kCommonVariableCount = 1001;

// Kinds of a stage entry.
enum : int32_t { WMSTAGE_WORLD = 0, WMSTAGE_ROAD = 1, WMSTAGE_WALL = 2 };
// What follows a cleared stage.
enum : int32_t { WMCLEAR_NONE = 0, WMCLEAR_NEXT_ROUND = 1, WMCLEAR_TITLE = 2 };

// A chip kind.
struct cWorldMapChip : cSaveObject<cWorldMapChip> {
    int32_t nValue = 0;        // kept for the tool
    int32_t bImpassable = 0;   // the hero cannot step here unless an active entry is there
    int32_t nPictureCell = 0;  // cell of "bmp\WorldMapChip.bmp", five per row
    std::string strName;
    std::string strNote;

    static constexpr auto Layout() {
        using R = cWorldMapChip;
        return std::tuple{rec::Num("value", &R::nValue), rec::Num("impassable", &R::bImpassable),
                          rec::Num("pictureCell", &R::nPictureCell), rec::Str("name", &R::strName),
                          rec::Str("note", &R::strNote)};
    }
};

// One stage entry of a node.
struct cWorldMapStage : cSaveObject<cWorldMapStage> {
    int32_t nKind = WMSTAGE_WORLD;
    int32_t nIconRow = 0;      // row of the node icon in "bmp\WorldEvent.bmp"
    int32_t nStageNumber = 0;  // index of the stage's cleared flag
    int32_t bButtonOnly = 0;   // offered only when the decide button is pressed
    int32_t bReenter = 0;      // a cleared stage may be entered again
    int32_t nAfterClear = WMCLEAR_NONE;
    int32_t nPrerequisite = 0;  // above 0: active only when this cleared flag is set
    int32_t nVariable = 0;      // not 0: active only when this common variable passes the test
    int32_t nTestValue = 0;
    int32_t nComparison = 0;  // 0 =, 1 !=, 2 >=, 3 <=, 4 >, 5 <, 6 multiple, 7 not multiple
    int32_t nRequiredTotal = 0;
    int32_t bNumbered = 0;  // a numbered instance of its stage file, told apart by A and B
    int32_t nNumberA = 1;
    int32_t nNumberB = 0;
    std::string strTitle;
    std::string strStageFile;

    static constexpr auto Layout() {
        using R = cWorldMapStage;
        return std::tuple{rec::Num("kind", &R::nKind),
                          rec::Num("iconRow", &R::nIconRow),
                          rec::Num("stageNumber", &R::nStageNumber),
                          rec::Num("buttonOnly", &R::bButtonOnly),
                          rec::Num("reenter", &R::bReenter),
                          rec::Num("afterClear", &R::nAfterClear),
                          rec::Num("prerequisite", &R::nPrerequisite),
                          rec::Num("variable", &R::nVariable),
                          rec::Num("testValue", &R::nTestValue),
                          rec::Num("comparison", &R::nComparison),
                          rec::Num("requiredTotal", &R::nRequiredTotal, rec::Since(209)),
                          rec::Num("numbered", &R::bNumbered, rec::Since(758)),
                          rec::Num("numberA", &R::nNumberA, rec::Since(758)),
                          rec::Num("numberB", &R::nNumberB, rec::Since(758)),
                          rec::Str("title", &R::strTitle),
                          rec::Str("stageFile", &R::strStageFile)};
    }
    void AfterRead(const ReadContext& ctx);

    // Whether the entry is active for a progress: its prerequisite stage cleared, its
    // variable test passed and the progress total reached. Flags and variables outside the
    // lists count as not set and 0.
    bool IsActive(const std::vector<int32_t>& clearFlags, const std::vector<int32_t>& variables,
                  int64_t total) const;
};

// The variable test of a stage entry: value v against d.
bool CompareMapValue(int32_t comparison, int64_t v, int64_t d);

struct cWorldMapNode : cSaveObject<cWorldMapNode> {
    int32_t nX = 0;
    int32_t nY = 0;
    std::string strName;
    std::vector<cWorldMapStage> Stages = std::vector<cWorldMapStage>(1);  // by priority

    static constexpr auto Layout() {
        using R = cWorldMapNode;
        return std::tuple{rec::Num("x", &R::nX), rec::Num("y", &R::nY),
                          rec::Str("name", &R::strName), rec::List("stages", &R::Stages)};
    }

    // The first entry that is active, or null.
    const cWorldMapStage* FindActiveStage(const std::vector<int32_t>& clearFlags,
                                          const std::vector<int32_t>& variables,
                                          int64_t total) const;
};

class cWorldMap : public cSaveObject<cWorldMap> {
public:
    int32_t nWidth = 20;
    int32_t nHeight = 15;
    int32_t nPitch = 32;      // row stride of the cells: a power of two not below the width
    int32_t nPitchShift = 5;  // log2 of the pitch
    int32_t nStartX = 9;      // the hero's cell in a new game
    int32_t nStartY = 7;
    int32_t nBackColor = 16;   // palette index the view is cleared with
    int32_t bBackPicture = 0;  // the background picture is drawn over the colour
    std::string strName;
    std::string strBackPicture;
    std::vector<cWorldMapChip> Chips;
    // Chip number of the cell at column x, row y at x + (y << nPitchShift).
    std::vector<int32_t> Cells;
    std::vector<cWorldMapNode> Nodes;
    std::vector<cWorldMapNode> NodeTemplates;  // kept for the tool

    cWorldMap() { SetDefaults(); }

    static constexpr auto Layout();

    void SetDefaults();
    // Keeps the grid and the nodes consistent: start cell inside the grid, unknown chips 0,
    // nodes outside the grid removed, entry indexes inside the progress lists.
    void Normalize();
    // Resizes the grid, keeping the cells both sizes share; false for a size of 0 (or beyond
    // the limit), nothing changed then.
    bool SetSize(int32_t width, int32_t height);

    // The first node at a cell, or null.
    const cWorldMapNode* FindNodeAt(int32_t x, int32_t y) const;
    // Whether a stored result still belongs to a stage entry of the map: `name` is the base
    // name followed by "."; numbered results also match numbers A and B.
    bool FindStage(const std::string& name, int32_t numbered, int32_t numberA,
                   int32_t numberB) const;

    // Whether size, pitch and shift describe a grid every cell index of which is defined:
    // sizes within the limit, pitch = 1 << shift, rows at least as wide as the map.
    bool GridFits() const;
    // Chip number of a cell (0 outside the grid, or when the grid does not fit).
    int32_t CellAt(int32_t x, int32_t y) const;
    // The chip kind of a chip number; a number with no chip (a map without chips) is a plain
    // passable chip.
    const cWorldMapChip& ChipOf(int32_t chip) const;

    void AfterRead(const ReadContext& ctx);
    void BeforeWrite(const WriteContext&) { Normalize(); }

    // The cell list as the file holds it; the grid is checked against the body read before.
    static void ReadCells(DataReader& in, cWorldMap& map);
    static void WriteCells(DataWriter& out, cWorldMap& map);
    static void CellsToJson(const cWorldMap& map, rec::Json& j);
    static void CellsFromJson(cWorldMap& map, const rec::Json& j);
};

constexpr auto cWorldMap::Layout() {
    using R = cWorldMap;
    return std::tuple{rec::Num("width", &R::nWidth),
                      rec::Num("height", &R::nHeight),
                      rec::Num("pitch", &R::nPitch),
                      rec::Num("pitchShift", &R::nPitchShift),
                      rec::Num("startX", &R::nStartX),
                      rec::Num("startY", &R::nStartY),
                      rec::Num("backColor", &R::nBackColor),
                      rec::Num("backPictureOn", &R::bBackPicture),
                      rec::Str("name", &R::strName),
                      rec::Str("backPicture", &R::strBackPicture),
                      rec::List("chips", &R::Chips),
                      rec::Custom<R>("cells", &R::ReadCells, &R::WriteCells, &R::CellsToJson,
                                     &R::CellsFromJson, 4),
                      rec::List("nodes", &R::Nodes),
                      rec::List("nodeTemplates", &R::NodeTemplates)};
}

// The stage entries of all nodes counted in node order, then entry order: the number the
// progress keeps for the entry whose stage is being played (-1 for none).
int32_t WorldMapEntryIndex(const cWorldMap& map, const cWorldMapStage* entry);
// The entry of such a number, or null.
const cWorldMapStage* WorldMapEntryAt(const cWorldMap& map, int32_t index);

// Pitch and shift of a grid `width` cells wide: the shift is how often width - 1 can be
// halved before it reaches 0.
void CalcPitchShift(int32_t& pitch, int32_t& shift, int32_t width);

extern cWorldMap WorldMap;
