#include "loop_stages.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "support/sanitized_build.h"

namespace loopstages {

namespace {

constexpr int kCharaCmdSet = 0;
constexpr int kItemCmdSet = 1;
// Character command kinds, and the item command kinds, used here.
constexpr int kWaitKind = 1;
constexpr int kJumpKind = 10;
constexpr int kSummonKind = 14;
constexpr int kStatusOpKind = 22;
constexpr int kGetItemKind = 25;
constexpr int kArrangeKind = 38;
constexpr int kCharaLoopKind = 39;
constexpr int kItemFlowChangeKind = 1;
constexpr int kItemStatusOpKind = 7;
constexpr int kItemGetItemKind = 10;
constexpr int kItemArrangeKind = 23;
constexpr int kItemLoopKind = 24;
constexpr int kStatusOpParams = 18;

bool IsLoop(const json& cmd) {
    const int set = cmd.value("cmdSet", 0);
    const int kind = cmd.value("kind", 0);
    return (set == kCharaCmdSet && kind == kCharaLoopKind) ||
           (set == kItemCmdSet && kind == kItemLoopKind);
}

int Param(const json& cmd, size_t i) {
    const json& params = cmd["params"];
    return i < params.size() ? params[i].get<int>() : 0;
}

// A status operation on stage variable `var`: operator 1 "＋", operand from `source` (0 the
// constant, 1 a random number from the bounds).
json StageVarOp(const json& wait, int var, int source, int constant, int low, int high) {
    json cmd = wait;
    cmd["kind"] = kStatusOpKind;
    cmd["time"] = 0;
    std::vector<int> params(kStatusOpParams, 0);
    params[0] = 1;  // a variable
    params[1] = 1;  // of the stage
    params[2] = var;
    params[5] = 1;
    params[6] = source;
    params[7] = constant;
    params[8] = low;
    params[9] = high;
    cmd["params"] = params;
    return cmd;
}

constexpr int64_t kSaturated = int64_t{1} << 62;

int64_t SaturatingMul(int64_t a, int64_t b) {
    if (a == 0 || b == 0) return 0;
    return a > kSaturated / b ? kSaturated : a * b;
}

int64_t LengthOf(const json& commands, size_t from, size_t to) {
    int64_t length = 0;
    for (size_t i = from; i < to; ++i) {
        const json& cmd = commands[i];
        if (!IsLoop(cmd)) {
            length = std::min(kSaturated, length + 1);
            continue;
        }
        const int64_t covered =
            std::clamp<int64_t>(Param(cmd, 1), 0, static_cast<int64_t>(to - i - 1));
        const int64_t repeat = std::max(1, Param(cmd, 0));
        const int64_t inner = LengthOf(commands, i + 1, i + 1 + static_cast<size_t>(covered));
        length = std::min(kSaturated, length + SaturatingMul(repeat, inner));
        i += static_cast<size_t>(covered);
    }
    return length;
}

}  // namespace

Commands::Commands(const json& palette) {
    if (!palette.contains("record")) return;
    palette_ = palette;
    const json& charas = palette["record"]["charas"];
    // The Bat's second flow waits, then shoots; the Red slime's first flow ends with a jump.
    wait_ = charas[kBatDef]["flows"][1]["commands"][0];
    jump_ = charas[kRedSlimeDef]["flows"][0]["commands"][1];
    // The Bat's patrol: a straight move left, then right.
    move_ = charas[kBatDef]["flows"][0]["commands"][0];
    move_["flows"] = json::array();
    itemCommand_ = palette["record"]["items"][kCoinItem]["commands"][0];
    flow_ = charas[kBatDef]["flows"][0];
    flow_["commands"] = json::array();
    flow_["trigger"] = 0;
    wait_["flows"] = json::array();
    wait_["params"] = json::array();
}

json Commands::Wait(int tenths) const {
    json cmd = wait_;
    cmd["kind"] = kWaitKind;
    cmd["time"] = tenths;
    return cmd;
}

json Commands::AddToStageVar(int var, int amount) const {
    return StageVarOp(wait_, var, 0, amount, 0, 0);
}

json Commands::AddRandomToStageVar(int var, int low, int high) const {
    return StageVarOp(wait_, var, 1, 0, low, high);
}

json Commands::ArrangeToStageVar(int kind, int param, int var) const {
    json cmd = wait_;
    cmd["kind"] = kArrangeKind;
    cmd["time"] = 0;
    // Target kind, parameter number, operator 0 "＝", operand a stage variable (kind 1).
    cmd["params"] = {kind, param, 0, 1, var};
    return cmd;
}

json Commands::Jump(int height) const {
    json cmd = jump_;
    cmd["kind"] = kJumpKind;
    json params = cmd["params"];
    params[2] = height;
    cmd["params"] = params;
    return cmd;
}

json Commands::GetItem(int item, int palette) const {
    json cmd = wait_;
    cmd["kind"] = kGetItemKind;
    cmd["time"] = 0;
    cmd["params"] = {palette, item};
    return cmd;
}

json Commands::Move(int direction, int tenths, bool parallel) const {
    json cmd = move_;
    cmd["time"] = tenths;
    cmd["parallel"] = parallel ? 1 : 0;
    cmd["move"]["direction"] = direction;
    return cmd;
}

json Commands::OfKind(int kind, int tenths, bool parallel) const {
    json cmd = Move(0, tenths, parallel);
    cmd["kind"] = kind;
    cmd["move"]["targetSlot"] = 0;
    cmd["move"]["homing"] = 0;
    return cmd;
}

json Commands::AsWritten(int kind, int tenths) const {
    for (const json& chara : palette_["record"]["charas"]) {
        for (const json& flow : chara["flows"]) {
            for (const json& written : flow["commands"]) {
                if (written["kind"] != kind) continue;
                json cmd = written;
                cmd["time"] = tenths;
                cmd["parallel"] = 0;
                cmd["flows"] = json::array();
                return cmd;
            }
        }
    }
    return OfKind(kind, tenths);
}

json Commands::Loop(int repeat, int covered) const {
    json cmd = wait_;
    cmd["kind"] = kCharaLoopKind;
    cmd["time"] = 0;
    cmd["params"] = {repeat, covered};
    return cmd;
}

json Commands::ItemLoop(int repeat, int covered) const {
    json cmd = itemCommand_;
    cmd["kind"] = kItemLoopKind;
    cmd["params"] = {repeat, covered};
    cmd["flows"] = json::array();
    return cmd;
}

json Commands::ItemAddFlows(const json& flows) const {
    json cmd = itemCommand_;
    cmd["kind"] = kItemFlowChangeKind;
    cmd["params"] = {0, 0};  // "追加"
    cmd["flows"] = flows;
    return cmd;
}

json Commands::ItemArrangeAdd(int kind, int param, int var) const {
    json cmd = itemCommand_;
    cmd["kind"] = kItemArrangeKind;
    // Operator 1 "＋", operand a stage variable (kind 1).
    cmd["params"] = {kind, param, 1, 1, var};
    cmd["flows"] = json::array();
    return cmd;
}

json Commands::ItemAddRandomToStageVar(int var, int low, int high) const {
    json cmd = StageVarOp(itemCommand_, var, 1, 0, low, high);
    cmd["kind"] = kItemStatusOpKind;
    cmd["flows"] = json::array();
    return cmd;
}

json Commands::ItemGetItem(int item, int palette) const {
    json cmd = itemCommand_;
    cmd["kind"] = kItemGetItemKind;
    cmd["params"] = {palette, item};
    cmd["flows"] = json::array();
    return cmd;
}

json Commands::Flow(const json& commands) const {
    json flow = flow_;
    flow["commands"] = commands;
    return flow;
}

json ExpandLoopsLiterally(const json& commands, size_t limit) {
    std::vector<json> list(commands.begin(), commands.end());
    for (;;) {
        const auto loop = std::find_if(list.begin(), list.end(), IsLoop);
        if (loop == list.end()) break;
        const size_t j = static_cast<size_t>(loop - list.begin());
        const int repeat = Param(*loop, 0);
        const int64_t covered =
            std::min<int64_t>(Param(*loop, 1), static_cast<int64_t>(list.size() - j - 1));
        if (repeat > 1 && covered > 0) {
            const auto first = list.begin() + static_cast<ptrdiff_t>(j + 1);
            const std::vector<json> range(first, first + static_cast<ptrdiff_t>(covered));
            if (list.size() + range.size() * static_cast<size_t>(repeat - 1) > limit)
                throw std::length_error("the literal expansion passes its limit");
            for (int n = 1; n < repeat; ++n)
                list.insert(list.begin() + static_cast<ptrdiff_t>(j + 1), range.begin(),
                            range.end());
        }
        list.erase(list.begin() + static_cast<ptrdiff_t>(j));
    }
    json out = json::array();
    for (json& cmd : list) {
        if (cmd.contains("flows") && !cmd["flows"].empty())
            cmd["flows"] = ExpandFlowsLiterally(cmd["flows"], limit);
        out.push_back(std::move(cmd));
    }
    return out;
}

json ExpandFlowsLiterally(const json& flows, size_t limit) {
    json out = flows;
    for (json& flow : out) flow["commands"] = ExpandLoopsLiterally(flow["commands"], limit);
    return out;
}

int64_t ExpandedLength(const json& commands) {
    return LengthOf(commands, 0, commands.size());
}

int AddCharaDef(json& palette, int model, const json& flows) {
    json& charas = palette["record"]["charas"];
    json def = charas[model];
    def["flows"] = flows;
    def["bodyPower"] = 0;
    def["name"] = def["name"].get<std::string>() + " " + std::to_string(charas.size());
    charas.push_back(def);
    return static_cast<int>(charas.size()) - 1;
}

void MakeQuiet(json& stage, int hitLevel, const std::vector<json>& placed,
               const std::vector<json>& items) {
    json& s = stage["record"];
    s["timeLimitOn"] = 0;
    s["hitLevel"] = hitLevel;
    json charas = json::array();
    for (const json& chara : s["charas"])
        if (chara["inheritIndex"] == kHeroDef) charas.push_back(chara);
    for (const json& chara : placed) charas.push_back(chara);
    s["charas"] = charas;
    s["items"] = items;
}

json Placed(const json& stage, int def, int cellX, int cellY) {
    for (const json& chara : stage["record"]["charas"]) {
        if (chara["inheritIndex"] != kSlimeDef) continue;
        json placed = chara;
        placed["inheritIndex"] = def;
        placed["cellX"] = cellX;
        placed["cellY"] = cellY;
        return placed;
    }
    throw std::runtime_error("the stage places no Slime to copy");
}

json PlacedItem(const json& stage, int def, int cellX, int cellY) {
    for (const json& item : stage["record"]["items"]) {
        if (item["inheritIndex"] != kCoinItem) continue;
        json placed = item;
        placed["inheritIndex"] = def;
        placed["cellX"] = cellX;
        placed["cellY"] = cellY;
        return placed;
    }
    throw std::runtime_error("the stage places no Coin to copy");
}

std::vector<json> Crowd(const json& stage, int def, int count) {
    const int width = stage["record"]["width"];
    std::vector<json> placed;
    for (int n = 0; n < count; ++n)
        placed.push_back(Placed(stage, def, 8 + n % (width - 16), 2 + n / (width - 16)));
    return placed;
}

bool WriteGame(const GameCopy& game, const json& palette, const json& stage) {
    return replaytest::BuildRecord(game, palette, kPalette) &&
           replaytest::BuildRecord(game, stage, kMeadow);
}

namespace {

constexpr int kGuideDef = 6;

// The guide's message holds play until a key answers it; the stages that keep the Meadow's own
// characters go without it, so that they play on.
void WithoutTheGuide(json& stage) {
    json kept = json::array();
    for (const json& chara : stage["record"]["charas"])
        if (chara["inheritIndex"] != kGuideDef) kept.push_back(chara);
    stage["record"]["charas"] = kept;
}

// One placed character of each definition, on the first screen above the ground, ten a row.
std::vector<json> OnTheFirstScreen(const json& stage, const std::vector<int>& defs) {
    std::vector<json> placed;
    for (size_t i = 0; i < defs.size(); ++i)
        placed.push_back(Placed(stage, defs[i], kHeroCellX + 4 + static_cast<int>(i % 10),
                                kGroundCellY - 6 + 2 * static_cast<int>(i / 10)));
    return placed;
}

bool TwentyLoopDefinitions(const GameCopy& game, json& palette, json& stage, int hitLevel) {
    const Commands c(palette);
    std::vector<int> defs;
    for (int d = 0; d < 20; ++d) {
        const json flow = c.Flow({c.Loop(9999, 2), c.AddToStageVar(3 * d + 1),
                                  c.AddToStageVar(3 * d + 2), c.AddToStageVar(3 * d + 3)});
        defs.push_back(AddCharaDef(palette, kBatDef, json::array({flow})));
    }
    MakeQuiet(stage, hitLevel, OnTheFirstScreen(stage, defs));
    return WriteGame(game, palette, stage);
}

bool CrowdOfALoopDefinition(const GameCopy& game, json& palette, json& stage, int hitLevel) {
    const Commands c(palette);
    json commands = json::array({c.Loop(9999, 8)});
    for (int var = 1; var <= 9; ++var) commands.push_back(c.AddToStageVar(var));
    const int def = AddCharaDef(palette, kBatDef, json::array({c.Flow(commands)}));
    MakeQuiet(stage, hitLevel, Crowd(stage, def, 300));
    return WriteGame(game, palette, stage);
}

bool LongFlowBats(const GameCopy& game, json& palette, json& stage, int hitLevel) {
    const Commands c(palette);
    json commands = json::array();
    for (int n = 0; n < 16000; ++n) commands.push_back(c.Wait(1));
    const int def = AddCharaDef(palette, kBatDef, json::array({c.Flow(commands)}));
    MakeQuiet(stage, hitLevel, Crowd(stage, def, 300));
    return WriteGame(game, palette, stage);
}

bool CoinFlowChanges(const GameCopy& game, json& palette, json& stage, int hitLevel) {
    const Commands c(palette);
    json waits = json::array();
    for (int n = 0; n < 4000; ++n) waits.push_back(c.Wait(1));
    palette["record"]["items"][kCoinItem]["commands"] =
        json::array({c.ItemAddFlows(json::array({c.Flow(waits)}))});
    const int def =
        AddCharaDef(palette, kSlimeDef, json::array({c.Flow({c.GetItem(kCoinItem), c.Wait(0)})}));
    std::vector<json> placed;
    for (int n = 0; n < 4; ++n)
        placed.push_back(Placed(stage, def, kHeroCellX + 5 + 3 * n, kGroundCellY));
    MakeQuiet(stage, hitLevel, placed);
    return WriteGame(game, palette, stage);
}

// The summon stage of the earlier loop bounds: a Bat that may be summoned, with one flow
// 16,383 x 1 before a wait and one of two nested loops of 65,535 over a wait; every Slime
// summons 127 Bats at once from its centre, then waits a tenth; one more Slime four cells right
// of the hero's start. The Meadow keeps its own characters (but its guide) and time.
bool SummonedLoopingBats(const GameCopy& game, json& palette, json& stage, int hitLevel) {
    const Commands c(palette);
    json& charas = palette["record"]["charas"];
    json& bat = charas[kBatDef];
    const json wait = c.Wait(1);
    json summon = bat["flows"][1]["commands"][1];
    bat["settingB0"] = 1;
    bat["flows"] = json::array(
        {c.Flow({c.Loop(16383, 1), wait}), c.Flow({c.Loop(65535, 2), c.Loop(65535, 1), wait})});
    summon["kind"] = kSummonKind;
    summon["time"] = 0;
    summon["sound"] = 0;
    summon["shot"]["count"] = 127;
    summon["shot"]["formation"] = 4;
    summon["shot"]["summonPalette"] = 0;
    summon["shot"]["summonIndex"] = kBatDef;
    charas[kSlimeDef]["flows"][0]["commands"] = json::array({summon, wait});
    WithoutTheGuide(stage);
    stage["record"]["hitLevel"] = hitLevel;
    stage["record"]["charas"].push_back(Placed(stage, kSlimeDef, kHeroCellX + 4, kGroundCellY));
    return WriteGame(game, palette, stage);
}

bool LoopingSlimes(const GameCopy& game, json& palette, json& stage, int hitLevel) {
    const Commands c(palette);
    json& flow = palette["record"]["charas"][kSlimeDef]["flows"][0]["commands"];
    flow.insert(flow.begin(), c.Loop(65535, 1));
    WithoutTheGuide(stage);
    json& s = stage["record"];
    s["hitLevel"] = hitLevel;
    json placed = json::array();
    for (const json& chara : s["charas"])
        if (chara["inheritIndex"] != kSlimeDef) placed.push_back(chara);
    for (const json& slime : Crowd(stage, kSlimeDef, 300)) placed.push_back(slime);
    s["charas"] = placed;
    return WriteGame(game, palette, stage);
}

bool SixNestedLoops(const GameCopy& game, json& palette, json& stage, int hitLevel) {
    const Commands c(palette);
    json commands = json::array();
    for (int depth = 6; depth >= 1; --depth) commands.push_back(c.Loop(65535, depth));
    commands.push_back(c.AddToStageVar(1));
    const int def = AddCharaDef(palette, kBatDef, json::array({c.Flow(commands)}));
    MakeQuiet(stage, hitLevel, OnTheFirstScreen(stage, {def}));
    return WriteGame(game, palette, stage);
}

bool LoopingCoin(const GameCopy& game, json& palette, json& stage, int hitLevel) {
    const Commands c(palette);
    json& commands = palette["record"]["items"][kCoinItem]["commands"];
    commands.insert(commands.begin(), c.ItemLoop(65535, 1));
    WithoutTheGuide(stage);
    stage["record"]["hitLevel"] = hitLevel;
    return WriteGame(game, palette, stage);
}

constexpr int kLeft = 2;
constexpr int kRight = 3;

bool PatrolBats(const GameCopy& game, json& palette, json& stage, int hitLevel, int count) {
    const Commands c(palette);
    const json flow = c.Flow({c.Loop(9999, 2), c.Move(kRight, 1), c.Move(kLeft, 1)});
    const int def = AddCharaDef(palette, kBatDef, json::array({flow}));
    MakeQuiet(stage, hitLevel, Crowd(stage, def, count));
    return WriteGame(game, palette, stage);
}

bool TwentyPatrolBats(const GameCopy& game, json& palette, json& stage, int hitLevel) {
    return PatrolBats(game, palette, stage, hitLevel, 20);
}

bool PatrolCrowd(const GameCopy& game, json& palette, json& stage, int hitLevel) {
    return PatrolBats(game, palette, stage, hitLevel, 300);
}

// One Bat: `moves` non-blocking moves of no time (a loop of `repeat` over `covered`), then a
// wait of a tenth.
bool NonBlockingMoves(const GameCopy& game, json& palette, json& stage, int hitLevel, int repeat,
                      int covered) {
    const Commands c(palette);
    json commands = json::array({c.Loop(repeat, covered)});
    for (int n = 0; n < covered; ++n) commands.push_back(c.Move(n % 2 ? kLeft : kRight, 0, true));
    commands.push_back(c.Wait(1));
    const int def = AddCharaDef(palette, kBatDef, json::array({c.Flow(commands)}));
    MakeQuiet(stage, hitLevel, OnTheFirstScreen(stage, {def}));
    return WriteGame(game, palette, stage);
}

bool NonBlockingMoves9999(const GameCopy& game, json& palette, json& stage, int hitLevel) {
    return NonBlockingMoves(game, palette, stage, hitLevel, 9999, 1);
}
bool NonBlockingMoves19998(const GameCopy& game, json& palette, json& stage, int hitLevel) {
    return NonBlockingMoves(game, palette, stage, hitLevel, 9999, 2);
}
bool NonBlockingMoves99999(const GameCopy& game, json& palette, json& stage, int hitLevel) {
    return NonBlockingMoves(game, palette, stage, hitLevel, 11111, 9);
}

// Both commands non-blocking: a Bat's first step runs the whole loop. The move's target X of
// 5 blocks is arranged to stage variable 1, which nothing sets: 0 in every copy.
bool ArrangedText(const GameCopy& game, json& palette, json& stage, int hitLevel, int count) {
    const Commands c(palette);
    json move = c.Move(kRight, 1, true);
    move["text"] = std::string(8192, 'x');
    move["move"]["targetXBlocks"] = 5;
    constexpr int kStraightMoveKind = 2;
    json arrange = c.ArrangeToStageVar(kStraightMoveKind, 0, 1);
    arrange["parallel"] = 1;
    const json flow = c.Flow({c.Loop(999, 2), arrange, move});
    const int def = AddCharaDef(palette, kBatDef, json::array({flow}));
    MakeQuiet(stage, hitLevel, Crowd(stage, def, count));
    return WriteGame(game, palette, stage);
}

bool ArrangedTextBats(const GameCopy& game, json& palette, json& stage, int hitLevel) {
    return ArrangedText(game, palette, stage, hitLevel, 305);
}
bool ArrangedTextBat(const GameCopy& game, json& palette, json& stage, int hitLevel) {
    return ArrangedText(game, palette, stage, hitLevel, 1);
}
bool FortyArrangedTextBats(const GameCopy& game, json& palette, json& stage, int hitLevel) {
    return ArrangedText(game, palette, stage, hitLevel, 40);
}

constexpr int kHomingKind = 6;

// 300 Bats of `flows` flows each "ループ 9999 × [command]".
bool LoopedCrowd(const GameCopy& game, json& palette, json& stage, int hitLevel,
                 const json& command, int flows) {
    const Commands c(palette);
    const json flow = c.Flow({c.Loop(9999, 1), command});
    const int def = AddCharaDef(palette, kBatDef, json(std::vector<json>(flows, flow)));
    MakeQuiet(stage, hitLevel, Crowd(stage, def, 300));
    return WriteGame(game, palette, stage);
}

bool HomingPatrolCrowd(const GameCopy& game, json& palette, json& stage, int hitLevel) {
    const json homing = Commands(palette).OfKind(kHomingKind, 2);
    return LoopedCrowd(game, palette, stage, hitLevel, homing, 1);
}
bool HomingTimeZeroCrowd(const GameCopy& game, json& palette, json& stage, int hitLevel) {
    const json homing = Commands(palette).OfKind(kHomingKind, 0);
    return LoopedCrowd(game, palette, stage, hitLevel, homing, 2);
}

bool MillionMovesBat(const GameCopy& game, json& palette, json& stage, int hitLevel) {
    const Commands c(palette);
    const json flow =
        c.Flow({c.Loop(1000, 2), c.Loop(1000, 1), c.Move(kRight, 0, true), c.Wait(1)});
    const int def = AddCharaDef(palette, kBatDef, json::array({flow}));
    MakeQuiet(stage, hitLevel, OnTheFirstScreen(stage, {def}));
    return WriteGame(game, palette, stage);
}

constexpr int kKindTenths = 2;

json OfKind(const Commands& c, int kind) {
    return c.OfKind(kind, kKindTenths);
}

const KindLoop kKindLoops[] = {
    {"wait", [](const Commands& c) { return c.Wait(kKindTenths); }, false},
    {"straight_move", [](const Commands& c) { return c.Move(kRight, kKindTenths); }, false},
    {"ground_turn_move", [](const Commands& c) { return OfKind(c, 3); }, false},
    {"circle_move", [](const Commands& c) { return OfKind(c, 4); }, false},
    {"charge_move", [](const Commands& c) { return OfKind(c, 5); }, false},
    {"homing_move", [](const Commands& c) { return OfKind(c, kHomingKind); }, true},
    {"avoid_edges_move", [](const Commands& c) { return OfKind(c, 7); }, false},
    {"cancel_move", [](const Commands& c) { return OfKind(c, 8); }, false},
    {"turn", [](const Commands& c) { return OfKind(c, 9); }, false},
    {"jump", [](const Commands& c) { return c.Jump(2); }, false},
    {"status_op", [](const Commands& c) { return c.AddToStageVar(1); }, false},
    // The kinds that act on the stage, the character or what it shows, as the default game's
    // makers wrote them where its flows hold one, with the parameters 0 otherwise.
    // The hero's shot without its animation: with one, each Bat's flow has a cue for each of its
    // 9,999 copies, shared by the crowd but written out with each Bat's dump (some 300 MB).
    {"shot",
     [](const Commands& c) {
         json cmd = c.AsWritten(11, kKindTenths);
         cmd["anime"] = 0;
         return cmd;
     },
     false},
    {"warp", [](const Commands& c) { return c.AsWritten(20, kKindTenths); }, false},
    {"set_target", [](const Commands& c) { return c.AsWritten(21, kKindTenths); }, false},
    {"status_op2", [](const Commands& c) { return c.AsWritten(23, kKindTenths); }, false},
    {"change_graphic", [](const Commands& c) { return c.AsWritten(26, kKindTenths); }, false},
    {"change_anime_set", [](const Commands& c) { return c.AsWritten(27, kKindTenths); }, false},
    {"run_anime", [](const Commands& c) { return c.AsWritten(28, kKindTenths); }, false},
    {"effect", [](const Commands& c) { return c.AsWritten(29, kKindTenths); }, false},
    {"chara_effect", [](const Commands& c) { return c.AsWritten(30, kKindTenths); }, false},
    {"screen_effect", [](const Commands& c) { return c.AsWritten(31, kKindTenths); }, false},
    // With an ID, so that each run shows the one picture again: without one, each run adds a
    // picture that shows until the stage ends, and the crowd's pictures pile up as written.
    {"picture",
     [](const Commands& c) {
         json cmd = c.AsWritten(32, kKindTenths);
         cmd["params"][12] = 1;
         cmd["params"][13] = 1;
         return cmd;
     },
     false},
    {"screen_colour", [](const Commands& c) { return c.AsWritten(33, kKindTenths); }, false},
    {"background", [](const Commands& c) { return c.AsWritten(34, kKindTenths); }, false},
    {"sound", [](const Commands& c) { return c.AsWritten(35, kKindTenths); }, false},
    {"bgm", [](const Commands& c) { return c.AsWritten(36, kKindTenths); }, false},
    {"code", [](const Commands& c) { return c.AsWritten(37, kKindTenths); }, false},
};

bool KindLooped(const GameCopy& game, json& palette, json& stage, int hitLevel,
                const KindLoop& kind) {
    return LoopedCrowd(game, palette, stage, hitLevel, kind.command(Commands(palette)), 1);
}

}  // namespace

std::span<const KindLoop> KindLoops() {
    return kKindLoops;
}

void PrintTo(const KindLoop& k, std::ostream* os) {
    *os << k.name;
}

const std::vector<StageInfo>& AllStages() {
    static const std::vector<StageInfo> stages = [] {
        std::vector<StageInfo> named = {
            {Stage::TwentyLoopDefinitions, "twenty_loop_definitions", 11},
            {Stage::CrowdOfALoopDefinition, "crowd_of_a_loop_definition", 11},
            {Stage::LongFlowBats, "long_flow_bats", 11},
            {Stage::CoinFlowChanges, "coin_flow_changes", 11},
            {Stage::SummonedLoopingBats, "summoned_looping_bats", 11},
            {Stage::LoopingSlimes, "looping_slimes", 11},
            {Stage::SixNestedLoops, "six_nested_loops", 11},
            {Stage::LoopingCoin, "looping_coin", 11},
            {Stage::TwentyPatrolBats, "twenty_patrol_bats", 11},
            {Stage::PatrolCrowd, "patrol_crowd", 11},
            {Stage::NonBlockingMoves9999, "non_blocking_moves_9999", 11},
            {Stage::NonBlockingMoves19998, "non_blocking_moves_19998", 11},
            {Stage::NonBlockingMoves99999, "non_blocking_moves_99999", 11},
            {Stage::ArrangedTextBats, "arranged_text_bats", 11},
            {Stage::ArrangedTextBat, "arranged_text_bat", 11},
            {Stage::FortyArrangedTextBats, "forty_arranged_text_bats", 11},
            {Stage::HomingPatrolCrowd, "homing_patrol_crowd", 11},
            {Stage::HomingTimeZeroCrowd, "homing_time_zero_crowd", 11},
            {Stage::MillionMovesBat, "million_moves_bat", 11},
        };
        for (const KindLoop& kind : kKindLoops)
            named.push_back({Stage::KindLooped, std::string("kind_") + kind.name, 11, &kind});
        return named;
    }();
    return stages;
}

bool WriteStage(const GameCopy& game, Stage stage, int hitLevel, json* paletteOut,
                json* meadowOut) {
    return WriteStage(game, StageInfo{stage, "", hitLevel}, paletteOut, meadowOut);
}

bool WriteStage(const GameCopy& game, const StageInfo& info, json* paletteOut, json* meadowOut) {
    json palette = replaytest::DumpRecord(game, kPalette);
    json meadow = replaytest::DumpRecord(game, kMeadow);
    if (!palette.contains("record") || !meadow.contains("record")) return false;
    using Writer = bool (*)(const GameCopy&, json&, json&, int);
    static constexpr std::pair<Stage, Writer> kWriters[] = {
        {Stage::TwentyLoopDefinitions, TwentyLoopDefinitions},
        {Stage::CrowdOfALoopDefinition, CrowdOfALoopDefinition},
        {Stage::LongFlowBats, LongFlowBats},
        {Stage::CoinFlowChanges, CoinFlowChanges},
        {Stage::SummonedLoopingBats, SummonedLoopingBats},
        {Stage::LoopingSlimes, LoopingSlimes},
        {Stage::SixNestedLoops, SixNestedLoops},
        {Stage::LoopingCoin, LoopingCoin},
        {Stage::TwentyPatrolBats, TwentyPatrolBats},
        {Stage::PatrolCrowd, PatrolCrowd},
        {Stage::NonBlockingMoves9999, NonBlockingMoves9999},
        {Stage::NonBlockingMoves19998, NonBlockingMoves19998},
        {Stage::NonBlockingMoves99999, NonBlockingMoves99999},
        {Stage::ArrangedTextBats, ArrangedTextBats},
        {Stage::ArrangedTextBat, ArrangedTextBat},
        {Stage::FortyArrangedTextBats, FortyArrangedTextBats},
        {Stage::HomingPatrolCrowd, HomingPatrolCrowd},
        {Stage::HomingTimeZeroCrowd, HomingTimeZeroCrowd},
        {Stage::MillionMovesBat, MillionMovesBat}};
    const auto writer = std::find_if(std::begin(kWriters), std::end(kWriters),
                                     [&](const auto& row) { return row.first == info.stage; });
    const bool written =
        info.stage == Stage::KindLooped
            ? info.kind && KindLooped(game, palette, meadow, info.hitLevel, *info.kind)
            : writer != std::end(kWriters) && writer->second(game, palette, meadow, info.hitLevel);
    if (paletteOut) *paletteOut = palette;
    if (meadowOut) *meadowOut = meadow;
    return written;
}

long SanitizerFactor() {
    return QUORVEX_SANITIZED_BUILD ? 4 : 1;
}

StageRun PlayMeadow(const GameCopy& game, int frames, const std::vector<std::string>& more,
                    replaytest::TraceLines lines) {
    // A bound on the player's address space as the earlier loop tests set it; the sanitizers
    // reserve terabytes for their shadow memory and run without one.
    const uint64_t addressSpace = QUORVEX_SANITIZED_BUILD ? 0 : uint64_t{3} << 30;
    std::vector<std::string> args = {"--frames", std::to_string(frames), "--no-pix"};
    args.insert(args.end(), more.begin(), more.end());
    args.push_back(kMeadow);
    std::string answers;
    for (int n = 0; n < 20; ++n) answers += "ok\n";
    StageRun out;
    out.run = replaytest::RunQvplay(game, args, "trace.jsonl", answers, addressSpace, lines);
    out.boxes = game.Dir().ReadFile("trace.jsonl.answers.transcript");
    for (size_t at = out.boxes.find("message-box"); at != std::string::npos;
         at = out.boxes.find("message-box", at + 1))
        ++out.boxCount;
    // Read from the text, parsed or not: a frame line carries the count as a top-level number.
    constexpr std::string_view kKey = "\"playFrames\":";
    for (size_t at = out.run.trace.find(kKey); at != std::string::npos;
         at = out.run.trace.find(kKey, at + kKey.size()))
        out.playFrames =
            std::max(out.playFrames, std::atoi(out.run.trace.c_str() + at + kKey.size()));
    return out;
}

}  // namespace loopstages
