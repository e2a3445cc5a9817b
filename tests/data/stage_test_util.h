#pragma once
// Fixtures for the stage, palette and replay tests: a small common palette and stage built in
// memory, written by our versioned writer and read back with references of their own (no
// global state, no databases).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/behaviour/command_kinds.h"
#include "data/stage/palette.h"
#include "data/stage/replay.h"
#include "data/stage/stage.h"

namespace stagetest {

// A flow that survives the removal of empty flows.
inline cEdFlow Flow(uint8_t trigger, uint8_t id = 0) {
    cEdFlow flow;
    flow.nTrigger = trigger;
    flow.nFlowId = id;
    return flow;
}

inline cEdCommand ItemCommand(uint8_t kind = ICMD_CHANGE_FLOW) {
    cEdCommand command;
    command.nCmdSet = CMDSET_ITEM;
    command.nKind = kind;
    command.params.assign(static_cast<size_t>(std::max(0, CmdParamCount(CMDSET_ITEM, kind))), 0);
    return command;
}

inline cEdBlock Block(int16_t graphic, const char* name = "") {
    cEdBlock b;
    b.nGraphic = graphic;
    b.strName = name;
    return b;
}

inline cEdChara Chara(int16_t graphic, uint8_t op, const char* name = "") {
    cEdChara c;
    c.nGraphic = graphic;
    c.nOperator = op;
    c.strName = name;
    return c;
}

inline cEdItem Item(int16_t graphic, const char* name = "") {
    cEdItem i;
    i.nGraphic = graphic;
    i.strName = name;
    return i;
}

// A common palette of four entries per list, each entry telling itself apart by its values.
inline cEdPalette CommonFixture() {
    cEdPalette p;
    p.blocks = {cEdBlock(), Block(11, "cb1"), Block(12, "cb2"), Block(13, "cb3")};
    p.charas = {cEdChara(), Chara(21, 1, "cc1"), Chara(22, 1, "cc2"), Chara(23, 0, "cc3")};
    p.charas[2].nMaxHp = 222;
    p.charas[2].flows = {Flow(3, 1), Flow(4, 2)};
    p.items = {cEdItem(), Item(31, "ci1"), Item(32, "ci2"), Item(33, "ci3")};
    p.items[3].nGraphicKind = 1;
    p.items[3].nPatternBase = 7;
    p.items[3].nTakeRule = TAKE_NEVER;
    p.items[3].nSound = 5;
    p.items[3].commands = {ItemCommand()};
    return p;
}

// References for reading: the given common palette, databases unknown (their references stay).
struct Refs {
    explicit Refs(const cEdPalette& palette) : common(palette) { refs.common = common.View(); }
    cEdPalette common;
    DataRefs refs;
};

// A playable 30 x 20 stage: a stage palette of five blocks and three characters and items,
// a hero, placed objects (some inheriting), two backgrounds and three variable names.
inline cStageData SmallStage() {
    cStageData s;
    s.strHeaderText = "header";
    s.nWidth = 30;
    s.nHeight = 20;
    s.nScrollRight = 29;
    s.nScrollBottom = 19;
    s.nTimeLimit = 300;
    s.nHitLevel = 12;
    s.StageGravity = 0.5;
    s.nBgmOption = 2;
    s.bKeepSameBgm = 1;
    s.nPlayOption5 = 0;
    s.nPlayOption6 = 1;
    s.nStartBanner2 = 1;
    s.genres = {1, 0, 1, 1, 1};
    s.screenOut[0].Set({1, 1, 1, 1}, {2, 3, 4, 5});
    s.paletteBlocks = {cEdBlock(), Block(1, "sb1"), Block(2, "sb2"), Block(3, "sb3"),
                       Block(4, "sb4")};
    s.paletteBlocks[3].nEffect = 3;
    s.paletteBlocks[3].nEffectValue = 150;
    s.paletteBlocks[3].nCondMode = 1;
    s.paletteCharas = {cEdChara(), Chara(5, 1, "enemy"), Chara(6, 1, "boss")};
    s.paletteCharas[1].nMaxHp = 50;
    s.paletteCharas[1].flows = {Flow(1, 1)};
    s.paletteItems = {cEdItem(), Item(7, "coin"), Item(8, "key")};
    s.paletteItems[1].commands = {ItemCommand()};

    for (int x = 0; x < 30; ++x) {
        cEdBlock ground = Block(1);
        ground.nCellX = static_cast<int16_t>(x);
        ground.nCellY = 19;
        s.blocks.push_back(ground);
    }
    cEdChara hero = Chara(9, 0, "hero");
    hero.nCellX = 2;
    hero.nCellY = 18;
    hero.flows = {Flow(0, 1), Flow(1, 2)};
    cEdChara enemy = Chara(0, 1);
    enemy.nCellX = 10;
    enemy.nCellY = 18;
    enemy.nInheritSource = INHERIT_STAGE;
    enemy.nInheritIndex = 1;
    enemy.inheritFlags[9] = 1;   // graphic
    enemy.inheritFlags[23] = 1;  // max HP
    enemy.inheritFlags[36] = 1;  // flows
    s.charas = {hero, enemy};
    cEdItem coin = Item(0);
    coin.nCellX = 5;
    coin.nCellY = 17;
    coin.nInheritSource = INHERIT_STAGE;
    coin.nInheritIndex = 1;
    coin.inheritFlags[4] = 1;   // graphic
    coin.inheritFlags[12] = 1;  // commands
    s.items = {coin};
    cEdBackground sky;
    sky.strPicture = "sky.bmp";
    sky.dScrollX = 0.25;
    sky.dScrollY = 0.5;
    sky.bAutoScrollX = 1;
    sky.dAutoOffsetX = 12.5;
    cEdBackground fill;
    fill.bColourFill = 1;
    fill.nFillColour = 40;
    fill.nLayer = 1;
    fill.bEnabled = 0;
    s.backgrounds = {sky, fill};
    s.varNames.resize(3);
    s.varNames[0].strName = "coins";
    s.varNames[2].strName = "keys";
    return s;
}

// A record written at `version` (the current rules applied only at the current version).
template <class R>
std::vector<uint8_t> FileBytes(R record, int32_t version, const DataRefs* refs = nullptr) {
    WriteContext options;
    options.version = version;
    options.bRepair = version == DATA_VERSION;
    options.refs = refs;
    return record.ToFileBytes(options);
}

// A record written as stored, without the repairs every save makes: how a damaged or foreign
// file may hold it.
template <class R>
std::vector<uint8_t> RawBytes(R record, int32_t version = DATA_VERSION) {
    WriteContext options;
    options.version = version;
    options.bRepair = false;
    return record.ToFileBytes(options);
}

template <class R>
LoadStatus ReadBytes(const std::vector<uint8_t>& bytes, R& out, const DataRefs& refs,
                     const char* name = "t.stg4") {
    ReadContext options;
    options.refs = &refs;
    return ReadDataBytes(bytes.data(), bytes.size(), name, options,
                         [&](DataReader& in) { rec::ReadRecord(in, out); });
}

template <class R>
R MustRead(const std::vector<uint8_t>& bytes, const DataRefs& refs) {
    R out;
    const LoadStatus status = ReadBytes(bytes, out, refs);
    EXPECT_TRUE(status.Ok()) << status.detail;
    return out;
}

inline void PutI32(std::vector<uint8_t>& bytes, size_t at, int32_t value) {
    std::memcpy(bytes.data() + at, &value, 4);
}

inline std::string AsString(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace stagetest
