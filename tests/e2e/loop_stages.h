#pragma once
// Stages whose characters run loops ("ループ"), made in a copy of the built default game through
// qvdata's JSON: the hand-made and hostile stages of the loop tests and of
// scripts/loop_figures.sh, and the literal expansion of a command list (the covered commands
// written out N times, first loop first), set against the player's own running of the loops.
//
// The commands that count: a status operation that adds to a stage variable takes no time, so
// a flow of them runs one command a logic step and the trace's stageVars tell, frame by frame,
// how often each command of the list has run.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "replay_tools.h"

namespace loopstages {

using nlohmann::json;
using replaytest::GameCopy;

inline constexpr const char* kPalette = "data/CommonPalette.cplt4";
inline constexpr const char* kMeadow = "data/stg4/Meadow.stg4_000";
// The common palette's characters and items.
inline constexpr int kHeroDef = 1;
inline constexpr int kSlimeDef = 2;
inline constexpr int kBatDef = 3;
inline constexpr int kRedSlimeDef = 4;
inline constexpr int kCoinItem = 1;
inline constexpr int kGoalFlagItem = 4;  // "ステージクリア" of the next stage
// The hero's start in the Meadow, in cells (32 dots); the screen shows 20 cells across.
inline constexpr int kHeroCellX = 2;
inline constexpr int kGroundCellY = 12;

// Commands made from the palette's own records, so every field qvdata reads is there (none
// from a palette that was not read).
class Commands {
public:
    explicit Commands(const json& palette);

    json Wait(int tenths) const;
    // Stage variable `var` (1..1000) + `amount`, in no time.
    json AddToStageVar(int var, int amount = 1) const;
    // Stage variable `var` + a random number from `low` to `high` (both the arrangeable
    // parameters 0 and 1 of the status operation).
    json AddRandomToStageVar(int var, int low, int high) const;
    // "アレンジ": parameter `param` of the next command of kind `kind` = stage variable `var`.
    json ArrangeToStageVar(int kind, int param, int var) const;
    // "ジャンプ" `height` half blocks high.
    json Jump(int height) const;
    // "直線移動" in `direction` (the Bat's codes: 2 left, 3 right) for `tenths`, blocking or
    // not (`parallel`).
    json Move(int direction, int tenths, bool parallel = false) const;
    // A command of character kind `kind` made from the Bat's move (its move record and no
    // parameters but zeros) lasting `tenths`: the homing move ("誘導移動", 6) at target slot 0.
    json OfKind(int kind, int tenths, bool parallel = false) const;
    // The first command of character kind `kind` in the palette's own flows, as its maker wrote
    // it (its records and parameters), lasting `tenths` and blocking; OfKind when there is none.
    json AsWritten(int kind, int tenths) const;
    // "アイテムの取得": item `item` of the common palette (`palette` 0) or of the stage's (1) run
    // on the hero.
    json GetItem(int item, int palette = 0) const;
    // "ループ": the `covered` commands after it `repeat` times.
    json Loop(int repeat, int covered) const;
    // The item commands: "ループ" and "フローの変更" adding `flows` to the taker.
    json ItemLoop(int repeat, int covered) const;
    json ItemAddFlows(const json& flows) const;
    // Item "アレンジ": parameter `param` of the next item command of (character) kind `kind` +
    // stage variable `var`.
    json ItemArrangeAdd(int kind, int param, int var) const;
    // Item "ステータスの操作": as AddRandomToStageVar.
    json ItemAddRandomToStageVar(int var, int low, int high) const;
    // Item "アイテムの取得", as GetItem.
    json ItemGetItem(int item, int palette = 0) const;
    // A flow that runs always ("常時") with `commands`.
    json Flow(const json& commands) const;

private:
    json palette_;
    json wait_;
    json jump_;
    json move_;
    json itemCommand_;
    json flow_;
};

// The literal expansion of a command list: while a loop command is left, the first one's
// covered commands (as many as follow it, when it covers more) go in N times in its place; N of
// 1 or less, or nothing covered, only removes it. Each command's nested flows are expanded the
// same way. Throws std::length_error past `limit` commands.
json ExpandLoopsLiterally(const json& commands, size_t limit = size_t{1} << 22);
json ExpandFlowsLiterally(const json& flows, size_t limit = size_t{1} << 22);
// The number of commands the expansion makes, counted without making it, for loops that
// nest within the range of the loop around them (saturating at 2^62); nested flows not counted.
int64_t ExpandedLength(const json& commands);

// A character definition of the palette: a copy of `model` with `flows`, harmless to touch
// (no body damage), appended to the palette's characters; its index.
int AddCharaDef(json& palette, int model, const json& flows);

// The Meadow made quiet: no time limit, `hitLevel` (1..10 and 20..100: that many logic steps
// a frame; the Meadow's own 11: one step a frame under the usual speed limit), only the hero
// and `placed`, and only the items `items`.
void MakeQuiet(json& stage, int hitLevel, const std::vector<json>& placed,
               const std::vector<json>& items = {});
// A placed character of palette definition `def` at a cell, made from the stage's placed Slime.
json Placed(const json& stage, int def, int cellX, int cellY);
// A placed item of common palette item `def` at a cell, made from the stage's first placed
// Coin (before MakeQuiet takes them away).
json PlacedItem(const json& stage, int def, int cellX, int cellY);
// `count` placed characters of `def`, from the cell right of the hero's first screen on, row
// by row across the stage (as the crowds of the earlier loop tests).
std::vector<json> Crowd(const json& stage, int def, int count);

// Writes the palette and the stage into the game copy; false when qvdata refused one.
bool WriteGame(const GameCopy& game, const json& palette, const json& stage);

// A game copy whose common palette and Meadow are read for a test to change, with commands made
// from that palette; Write puts both back.
struct MeadowGame {
    GameCopy game;
    json palette = replaytest::DumpRecord(game, kPalette);
    json stage = replaytest::DumpRecord(game, kMeadow);
    Commands c{palette};

    // Both records were read.
    bool Read() const { return palette.contains("record") && stage.contains("record"); }
    bool Write() const { return WriteGame(game, palette, stage); }
};

// The hand-made and hostile stages, each in the Meadow of a game copy, as tests and figures
// play them. `hitLevel` as for MakeQuiet.
enum class Stage {
    // 20 definitions, each one flow "ループ 9999 × 2" over stage variables 3d+1 and 3d+2,
    // then 3d+3 + 1 (d = 0..19); one placed Bat of each on the first screen.
    TwentyLoopDefinitions,
    // One definition "ループ 9999 × 8" over stage variables 1..8, then 9 + 1; 300 placed.
    CrowdOfALoopDefinition,
    // 300 placed Bats, each one flow of 16,000 waits of a tenth, no loop.
    LongFlowBats,
    // The Coin's command adds a flow of 4,000 waits to the hero; four Slimes on the first
    // screen take a Coin every other logic step.
    CoinFlowChanges,
    // Earlier hostile stages: every Slime summons 127 Bats whose flows are 16,383 x 1 and two
    // nested loops of 65,535; 300 Slimes of a 65,535 x 1 loop; one Bat of six nested loops of
    // 65,535; the Coin's command under a 65,535 x 1 loop. The first two and the last keep the
    // Meadow's own characters and items but its guide.
    SummonedLoopingBats,
    LoopingSlimes,
    SixNestedLoops,
    LoopingCoin,
    // One definition "ループ 9999 × [移動 右 0.1 s, 移動 左 0.1 s]": 20 placed, and 300.
    TwentyPatrolBats,
    PatrolCrowd,
    // One Bat "ループ × [移動, non-blocking, no time]" of 9,999, 19,998 and 99,999 moves, then
    // "ウエイト 0.1 s".
    NonBlockingMoves9999,
    NonBlockingMoves19998,
    NonBlockingMoves99999,
    // 305 Bats each "ループ 999 × [アレンジ, 移動 carrying an 8 KB text]", both non-blocking
    // (the move's target X of 5 blocks arranged to stage variable 1, 0); one Bat, and 40.
    ArrangedTextBats,
    ArrangedTextBat,
    FortyArrangedTextBats,
    // 300 Bats each "ループ 9999 × [誘導移動 0.2 s]" after the hero; and 300 of two flows each
    // "ループ 9999 × [誘導移動 0 s]".
    HomingPatrolCrowd,
    HomingTimeZeroCrowd,
    // One Bat of 1,000,000 non-blocking moves a step (two nested loops of 1,000).
    MillionMovesBat,
    // 300 Bats each "ループ 9999 × [the command of a row of KindLoops()]".
    KindLooped,
};

// Every command kind a crowd can loop for ever on its own, one row each, each run for 0.2 s (the
// status operation takes no time): the tests' table and the figures' cases "kind_" + name. The
// homing move's row is the stage HomingPatrolCrowd. Left out, each tried in its own shapes: the
// summons, which make a character or an item a run (summoned_looping_bats, the chain tests);
// "フローの操作" (the start chains); "アイテムの取得" and "アレンジ" (the run-state shapes);
// "ステージクリア" and "消滅", which end the stage or the character; "メッセージ", which holds
// play for a key, and "ゲームウエイト", which holds it for its time (a crowd of them leaves play
// at its third frame); "ソード", whose record the default game does not hold.
struct KindLoop {
    const char* name;
    json (*command)(const Commands&);
    // Its finished state keeps a value that its next run reads (the homing move's facing
    // request); every other kind's next run writes all it reads.
    bool carries;
};
std::span<const KindLoop> KindLoops();
void PrintTo(const KindLoop& k, std::ostream* os);

struct StageInfo {
    Stage stage;
    std::string name;  // a file name: the figures' case name
    int hitLevel;      // as played by the figures (the Meadow's own: one step a frame)
    const KindLoop* kind = nullptr;  // the looped command of Stage::KindLooped
};
// Every stage above, KindLooped once for each row of KindLoops().
const std::vector<StageInfo>& AllStages();
// The palette and the stage written go to `palette` and `meadow` when given.
bool WriteStage(const GameCopy& game, const StageInfo& info, json* palette = nullptr,
                json* meadow = nullptr);
// Any stage but KindLooped, which needs its row.
bool WriteStage(const GameCopy& game, Stage stage, int hitLevel, json* palette = nullptr,
                json* meadow = nullptr);

// A run of qvplay on the game copy's Meadow with `--no-pix`, every box answered "ok" and the
// address space bounded as the loop tests bound it.
struct StageRun {
    replaytest::ToolRun run;
    std::string boxes;  // the boxes shown, one "message-box" entry each
    int boxCount = 0;
    int playFrames = 0;  // the last play frame of the trace
};
// `lines`: kTextOnly for a test that reads a dump, not the trace's frames.
StageRun PlayMeadow(const GameCopy& game, int frames, const std::vector<std::string>& more = {},
                    replaytest::TraceLines lines = replaytest::TraceLines::kParsed);
using replaytest::PeakChildMegabytes;
// Resident sizes are bounds of a normal build; the sanitizers' are some four times larger.
long SanitizerFactor();

}  // namespace loopstages
