#pragma once
// The item definition: palette item or placed item, with the commands run on its taker.
#include <cstdint>
#include <vector>

#include "data/behaviour/flow_list.h"
#include "data/stage/definition.h"

inline constexpr size_t kItemInheritGroups = 13;

enum ItemTakeRule : uint8_t { TAKE_ONCE = 0, TAKE_ALWAYS = 1, TAKE_NEVER = 2 };

struct cEdItem : cEdDefHeader, cSaveObject<cEdItem> {
    int16_t nSettingI1 = 0;
    int16_t nSettingI2 = 0;
    int16_t nGraphic = 0;
    uint8_t nGraphicKind = 2;
    int16_t nPatternBase = 0;
    uint8_t nZ = 6;
    uint8_t bTransparent = 0;
    uint8_t bEmblem = 0;
    int16_t nEmblem = 0;  // 0..119
    uint8_t nTakeRule = TAKE_ONCE;
    uint8_t bPickupShow = 1;
    int8_t nSize = 1;       // 1..10
    int16_t nSound = 0;     // Sound entry, 0 none
    cCommandList commands;  // shared with the definitions it was copied from until changed

    cEdItem() { inheritFlags.assign(kItemInheritGroups, 0); }

    static constexpr auto Layout() {
        using I = cEdItem;
        using H = cEdDefHeader;
        using rec::Num;
        // The pickup display is stored before the take rule.
        return std::tuple_cat(H::LeadFields(),
                              std::tuple{
                                  Num("settingI1", &I::nSettingI1),
                                  Num("settingI2", &I::nSettingI2),
                                  Num("graphic", &I::nGraphic),
                                  Num("graphicKind", &I::nGraphicKind),
                                  Num("patternBase", &I::nPatternBase),
                                  Num("z", &I::nZ),
                                  Num("transparent", &I::bTransparent),
                                  Num("emblemShown", &I::bEmblem),
                                  Num("emblem", &I::nEmblem),
                                  Num("pickupShow", &I::bPickupShow),
                                  Num("takeRule", &I::nTakeRule),
                                  Num("size", &I::nSize),
                                  Num("sound", &I::nSound),
                                  rec::Raw("cellX", &H::nCellX),
                                  rec::Raw("cellY", &H::nCellY),
                              },
                              H::FlagsAndConds(), std::tuple{rec::List("commands", &I::commands)});
    }
    void AfterRead(const ReadContext& ctx);
    void BeforeWrite(const WriteContext& ctx) { Clamp(ctx.Refs()); }

    void Init();
    void ApplyInherit(const DataRefs& refs);
    // Inherit reference, size, sound and the commands' parameters repaired.
    void Clamp(const DataRefs& refs);
    // The palette references inside the commands.
    void ClampCmdRefs(const DataRefs& refs);
};

// The item of the common (1) or stage (2) palette at `index`, or null.
const cEdItem* GetPaletteItem(int source, int index, const DataRefs& refs);
const cEdItem* GetPaletteItem(int source, int index);
