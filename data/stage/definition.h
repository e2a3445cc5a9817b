#pragma once
// The definition header shared by blocks, characters and items, palette inheritance, and the
// block definition with the map cell.
#include <cstdint>
#include <string>
#include <vector>

#include "data/behaviour/cond.h"
#include "data/record/save_object.h"

enum InheritSource : int8_t { INHERIT_NONE = 0, INHERIT_COMMON = 1, INHERIT_STAGE = 2 };

// Cell, inheritance, name and conditions of a block, character or item definition.
struct cEdDefHeader {
    int16_t nCellX = 0;  // map column of a placed definition
    int16_t nCellY = 0;  // map row
    int8_t nInheritSource = INHERIT_NONE;
    int16_t nInheritIndex = 0;          // 0: no inheritance (entry 0 is the fixed default entry)
    std::vector<uint8_t> inheritFlags;  // one per attribute group
    std::string strName;
    std::vector<cEdCond> conds;
    int8_t nCondMode = 0;  // 0 all, 1 at least one
    int8_t bCondLatch = 0;

    // The header members every definition layout stores first, and those after its cell.
    static constexpr auto LeadFields() {
        using H = cEdDefHeader;
        using rec::Num;
        return std::tuple{
            Num("inheritSource", &H::nInheritSource),
            Num("inheritIndex", &H::nInheritIndex),
            rec::Str("name", &H::strName),
            Num("condMode", &H::nCondMode),
            Num("condLatch", &H::bCondLatch),
        };
    }
    static constexpr auto FlagsAndConds() {
        using H = cEdDefHeader;
        return std::tuple{rec::Values("inheritFlags", &H::inheritFlags, {}, 256),
                          rec::List("conds", &H::conds)};
    }
};

// The palette entry a definition inherits from, or null: no inheritance, an unknown palette,
// or an index outside the list (which clears the reference).
template <class D>
const D* InheritSourceEntry(D& def, const std::vector<D>* common, const std::vector<D>* stage) {
    if (def.nInheritIndex == 0 || def.nInheritSource == INHERIT_NONE) return nullptr;
    const std::vector<D>* list = def.nInheritSource == INHERIT_COMMON  ? common
                                 : def.nInheritSource == INHERIT_STAGE ? stage
                                                                       : nullptr;
    // Any other source named the definition itself: nothing changes.
    if (def.nInheritSource != INHERIT_COMMON && def.nInheritSource != INHERIT_STAGE) {
        return nullptr;
    }
    if (!list) return nullptr;
    // Checked before the entry is touched (unsigned, so a negative index is out of range too);
    // a reference past its list is cleared whole, as the clamp after the read would.
    if (def.nInheritIndex < 0 || static_cast<size_t>(def.nInheritIndex) >= list->size()) {
        def.nInheritSource = INHERIT_NONE;
        def.nInheritIndex = 0;
        return nullptr;
    }
    return &(*list)[static_cast<size_t>(def.nInheritIndex)];
}

// Copies every flagged attribute group from `src`; `groups` is the class's copy table. A
// definition that inherits from itself (an entry of the palette being read naming its own
// index) copies through a temporary.
template <class D, size_t N>
void CopyInheritedGroups(D& def, const D& src, void (*const (&groups)[N])(D&, const D&)) {
    if (&src == &def) return;  // every group would copy onto itself
    const size_t n = std::min(def.inheritFlags.size(), N);
    for (size_t i = 0; i < n; ++i) {
        if (def.inheritFlags[i] != 0) groups[i](def, src);
    }
}

// The read repairs of one kind of definition ("block", "character", "item"), each noted.
struct DefRepairs {
    const char* kind;
    const ReadContext& ctx;

    // A stored value the engine and actors use as an index: outside lo..hi it becomes 0.
    template <class T>
    void KeepInRange(T& value, int lo, int hi, const char* what) const {
        const int stored = value;
        if (stored < lo || stored > hi) {
            ctx.NoteRepair("%s %s %d outside %d..%d", kind, what, stored, lo, hi);
            value = 0;
        }
    }
    // A stored value above `hi` becomes `hi`.
    template <class T>
    void KeepAtMost(T& value, int hi, const char* what) const {
        if (value > hi) {
            ctx.NoteRepair("%s %s %d above %d", kind, what, static_cast<int>(value), hi);
            value = static_cast<T>(hi);
        }
    }
};

// Cuts an inherit-flag list to the groups the class has; a longer list is damage.
void CutInheritFlags(std::vector<uint8_t>& flags, size_t groups, const ReadContext& ctx);

// "Not below the count" with an unsigned test: source and index of a definition reference
// become 0. A count of -1 stands for an unknown palette (left alone).
void ClampInheritRef(cEdDefHeader& def, int32_t commonCount, int32_t stageCount);

enum BlockHit : uint8_t { HIT_NONE = 0, HIT_SOLID = 1, HIT_DEADLY = 2 };
inline constexpr size_t kBlockInheritGroups = 11;
inline constexpr int kEmblemCount = 120;  // emblem sheet cells 0..119

struct cEdBlock : cEdDefHeader, cSaveObject<cEdBlock> {
    int16_t nGraphic = 0;  // 0: empty block
    int8_t nGraphicKind = 0;  // 0 ブロック, 1 キャラ, 2 アイテム, 3 ショット, 4 専用bmp
    int16_t nPatternBase = 0;
    uint8_t nLayer = 0;  // 0 behind the characters, 1 in front
    uint8_t bHidden = 0;
    uint8_t bEmblem = 0;
    int16_t nEmblem = 0;       // emblem sheet cell 0..119
    uint8_t nHit = HIT_SOLID;  // BlockHit
    int8_t nPassSide = -1;     // side passing through, -1 none
    uint8_t nEffect = 0;       // 0 なし .. 5 右移動
    int32_t nEffectValue = 0;
    int8_t nItemSource = 0;  // 0 none, 1 common palette, 2 stage palette
    int16_t nItemIndex = 0;
    uint8_t bBlockFlag = 0;

    cEdBlock() { inheritFlags.assign(kBlockInheritGroups, 0); }

    static constexpr auto Layout() {
        using B = cEdBlock;
        using H = cEdDefHeader;
        using rec::Num;
        return std::tuple_cat(H::LeadFields(),
                              std::tuple{
                                  Num("graphic", &B::nGraphic),
                                  Num("graphicKind", &B::nGraphicKind),
                                  Num("patternBase", &B::nPatternBase),
                                  Num("layer", &B::nLayer),
                                  Num("hidden", &B::bHidden),
                                  Num("emblemShown", &B::bEmblem),
                                  Num("emblem", &B::nEmblem),
                                  Num("hit", &B::nHit),
                                  Num("passSide", &B::nPassSide),
                                  Num("effect", &B::nEffect),
                                  Num("effectValue", &B::nEffectValue),
                                  Num("itemSource", &B::nItemSource),
                                  Num("itemIndex", &B::nItemIndex),
                                  Num("blockFlag", &B::bBlockFlag),
                                  rec::Raw("cellX", &H::nCellX),
                                  rec::Raw("cellY", &H::nCellY),
                              },
                              H::FlagsAndConds());
    }
    void AfterRead(const ReadContext& ctx);
    void BeforeWrite(const WriteContext& ctx) { ClampPaletteRef(ctx.Refs()); }

    // Back to the default block; the conditions stay.
    void SetDefault();
    // Takes the flagged attribute groups from the palette block it names.
    void ApplyInherit(const DataRefs& refs);
    // The inherit reference cleared when it points past its palette; an empty block is never
    // solid.
    void ClampPaletteRef(const DataRefs& refs);
    // The item reference cleared when it points past its palette.
    void ClampItemPaletteRef(const DataRefs& refs);
    // Whether the block stops objects of `side` now: 0 when its conditions do not hold (the
    // play scene evaluates them) or for the passing side, else the hit mode.
    int8_t GetHit(int side, bool conditionsHold) const;
    int8_t GetHit(int side) const;
    // Draws the block (and its emblem) through the drawing hook of the play scene.
    void DrawIcon(void* surface, int x, int y) const;
};

// The play scene's evaluation of a block's conditions, and the actors' drawing of a block icon.
// Until program/ installs them, conditions hold and nothing is drawn.
using BlockCondEvaluator = bool (*)(const cEdBlock& block);
using BlockIconDrawer = void (*)(const cEdBlock& block, void* surface, int x, int y);
// Each returns the previous one.
BlockCondEvaluator SetBlockCondEvaluator(BlockCondEvaluator evaluator);
BlockIconDrawer SetBlockIconDrawer(BlockIconDrawer drawer);

// The source position of emblem n on the emblem sheet: 15 emblems per column.
struct EmblemCell {
    int x, y;
};
constexpr EmblemCell EmblemSourceCell(int n) {
    return {(n / 15) * 32, (n % 15) * 32};
}

// One cell of the play map: a block and the play scene's state byte.
struct cMapCell {
    cEdBlock block;
    uint8_t nState = 0;
};
