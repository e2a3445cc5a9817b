// The cells of the sheets objects are drawn from, the choice of surface set, and the icons.
#include "actors/obj_graphic.h"

#include <algorithm>
#include <cstdint>

#include "actors/mover.h"
#include "base/saturate.h"
#include "data/database/database.h"
#include "data/stage/definition.h"
#include "gfx/dd.h"

namespace {

constexpr int kSecondSetOffset = 18;  // the second set of a fixed sheet follows 18 places on

DDSURFACEDATA* Fixed(int index) {
    return index >= 0 && index < FIXED_SURFACE_COUNT ? &FixedSurface[index] : nullptr;
}

// Plain sheet of character page `page` (0..7); the mirrored file follows it.
int CharaSheet(int page, bool mirrored) {
    return FS_CHARA1 + 2 * page + (mirrored ? 1 : 0);
}

// Cell coordinates from pattern and graphic numbers, which come from files, are saturated, so
// that a far value lands outside the sheet instead of wrapping onto it.
bool OutsideSheet(const DDSURFACEDATA* sheet, int x, int y) {
    return !sheet || x >= sheet->nWidth || y >= sheet->nHeight || x < 0 || y < 0;
}

// The grid of a dedicated bitmap: cell size k (blocks) and cells per row. A size below 1
// counts as 1; above 16 a row still holds one cell.
struct DedicatedGrid {
    int k = 1;
    int perRow = 16;
};
DedicatedGrid GridOf(int entry) {
    DedicatedGrid g;
    const auto& list = Database.Bmp_CharaExc;
    if (entry < 0 || static_cast<size_t>(entry) >= list.size()) return g;
    const cDbBmpCharaExc& e = list[static_cast<size_t>(entry)];
    if (!e.bLarge) return g;
    g.k = e.CellDots() / 32;
    g.perRow = std::max(1, 16 / g.k);
    return g;
}

class NoSurfaces final : public ActorSurfaces {
public:
    DDSURFACEDATA* Dedicated(int, int) override { return nullptr; }
    DDSURFACEDATA* Sword(int, int) override { return nullptr; }
};

NoSurfaces noSurfaces;
ActorSurfaces* installedSurfaces = nullptr;
ObjectSurfaces chosen;

}  // namespace

ActorSurfaces& StageSurfaces() {
    return installedSurfaces ? *installedSurfaces : noSurfaces;
}

ActorSurfaces* SetActorSurfaces(ActorSurfaces* surfaces) {
    ActorSurfaces* previous = installedSurfaces;
    installedSurfaces = surfaces;
    return previous;
}

bool UseFirstSurfaceSet() {
    return !DDIsD3D() && bDDFirstSet != 0;
}

const ObjectSurfaces& SelectObjectSurfaces() {
    const bool first = UseFirstSurfaceSet();
    chosen.pBlock = Fixed(first ? FS_BLOCK : FS_BLOCK_SYS);
    chosen.pMark = Fixed(FS_MARK);
    chosen.pMarkScaled = Fixed(first ? FS_MARK : FS_MARK_SYS);
    return chosen;
}

const ObjectSurfaces& ChosenObjectSurfaces() {
    if (!chosen.pBlock) SelectObjectSurfaces();
    return chosen;
}

int SelectAttackSurface(int i, int second) {
    if (DDIsD3D() || lpDDCon == nullptr) return i;
    const DDSURFACEDATA* plain = Fixed(i);
    const DDSURFACEDATA* other = Fixed(i + kSecondSetOffset);
    if (!plain || !other) return i;
    if ((second == 0 && !plain->lpDDS) || (second == 1 && other->lpDDS)) {
        return i + kSecondSetOffset;
    }
    return i;
}

void cObjGraphic::Set(int mode, int kind, int n, int p, const cMover* object, int extra) {
    bDedicatedGrid = 0;
    nSizeMul = 1;
    const bool right = object && object->mv.nFacing != 0;
    switch (kind) {
        case GRAPHIC_BLOCK:
            pA = pAOther = Fixed(FS_BLOCK);
            pB = pBOther = Fixed(FS_BLOCK_SYS);
            nCellX = SaturateInt32(int64_t{n / 15} * 32);
            nCellY = (n % 15) * 32;
            break;
        case GRAPHIC_CHARA: {
            const int page = n / 15;
            if (mode == GRAPHIC_MODE_FACING) {
                pA = Fixed(CharaSheet(page, right));
                pAOther = Fixed(CharaSheet(page, !right));
                pB = Fixed(CharaSheet(page, right) + kSecondSetOffset);
                pBOther = Fixed(CharaSheet(page, !right) + kSecondSetOffset);
                nCellX = SaturateInt32((int64_t{p} + extra) * 32);
            } else {
                pA = Fixed(CharaSheet(page, p >= 20));
                pB = Fixed(CharaSheet(page, p >= 20) + kSecondSetOffset);
                pAOther = pBOther = nullptr;
                nCellX = (p % 20) * 32;
            }
            nCellY = (n % 15) * 32;
            // A page outside the eight sheets, or a cell beyond the sheet: the first cell of
            // the first sheet.
            if (page < 0 || page > 7 || OutsideSheet(pA, nCellX, nCellY)) {
                pA = pAOther = Fixed(CharaSheet(0, false));
                pB = pBOther = Fixed(CharaSheet(0, false) + kSecondSetOffset);
                nCellX = nCellY = 0;
            }
            break;
        }
        case GRAPHIC_ITEM:
            pA = pAOther = Fixed(FS_ITEM);
            pB = pBOther = Fixed(FS_ITEM_SYS);
            nCellX = SaturateInt32(int64_t{n / 15} * 64 +
                                   (mode == GRAPHIC_MODE_ITEM ? int64_t{extra} * 32 : 0));
            nCellY = (n % 15) * 32;
            break;
        case GRAPHIC_SHOT:
            // The spaced sheets: 16-dot shot cells in 32-dot places, two per 64-dot column.
            if (mode == GRAPHIC_MODE_FACING) {
                pA = pB = Fixed(right ? FS_SHOT_SHEET_MIRROR : FS_SHOT_SHEET);
                pAOther = pBOther = Fixed(right ? FS_SHOT_SHEET : FS_SHOT_SHEET_MIRROR);
            } else {
                pA = pB = pAOther = pBOther = Fixed(FS_SHOT_SHEET);
            }
            nCellX = SaturateInt32(int64_t{n / 30} * 64);
            nCellY = (n % 30) * 32;
            break;
        case GRAPHIC_DEDICATED: {
            ActorSurfaces& s = StageSurfaces();
            if (mode == GRAPHIC_MODE_FACING) {
                pA = s.Dedicated(n, right ? 1 : 0);
                pB = s.Dedicated(n, right ? 3 : 2);
                pAOther = s.Dedicated(n, right ? 0 : 1);
                pBOther = s.Dedicated(n, right ? 2 : 3);
                p = SaturateInt32(int64_t{p} + extra);
            } else {
                pA = pAOther = s.Dedicated(n, 0);
                pB = pBOther = s.Dedicated(n, 2);
            }
            const DedicatedGrid g = GridOf(n);
            const auto& list = Database.Bmp_CharaExc;
            const bool grid = n >= 0 && static_cast<size_t>(n) < list.size() &&
                              list[static_cast<size_t>(n)].bLarge;
            if (grid) {
                bDedicatedGrid = 1;
                nSizeMul = static_cast<uint8_t>(std::min(g.k, 255));
                nCellX = (p % g.perRow) * 32 * g.k;
                nCellY = SaturateInt32(int64_t{p / g.perRow} * 32 * g.k);
            } else {
                nCellX = (p % 16) * 32;
                nCellY = SaturateInt32(int64_t{p / 16} * 32);
            }
            break;
        }
        default:
            pA = pB = pAOther = pBOther = nullptr;
            nCellX = nCellY = 0;
            break;
    }
    const bool first = UseFirstSurfaceSet();
    pDraw = first ? pA : pB;
    pDrawOther = first ? pAOther : pBOther;
}

void DrawObjectIcon(DDSURFACEDATA* target, int x, int y, int kind, int n, int p) {
    if (!target) return;
    switch (kind) {
        case GRAPHIC_BLOCK:
            DDBltCore(target, x, y, 16, 16, Fixed(FS_BLOCK_SYS),
                      SaturateInt32(int64_t{n / 15} * 64), (n % 15) * 32, 32, 32, 1);
            break;
        case GRAPHIC_CHARA: {
            const int page = n / 15;
            if (page < 0 || page > 7) break;
            DDBltCore(target, x, y, 16, 16, Fixed(CharaSheet(page, false) + kSecondSetOffset),
                      SaturateInt32(int64_t{p} * 32), (n % 15) * 32, 32, 32, 1);
            break;
        }
        case GRAPHIC_ITEM:
            DDBlt(target, x, y, 16, 16, Fixed(FS_ITEM_MINI), SaturateInt32(int64_t{n / 15} * 32),
                  (n % 15) * 16, 1);
            break;
        case GRAPHIC_SHOT:
            DDBltCore(target, x, y, 16, 16, Fixed(FS_SHOT_SHEET),
                      SaturateInt32(int64_t{n / 30} * 64), (n % 30) * 32, 32, 32, 1);
            break;
        case GRAPHIC_DEDICATED: {
            DDSURFACEDATA* src = StageSurfaces().Dedicated(n, 2);
            if (!src) break;
            const DedicatedGrid g = GridOf(n);
            const int size = 32 * g.k;
            DDBltCore(target, x, y, 16, 16, src, (p % g.perRow) * size,
                      SaturateInt32(int64_t{p / g.perRow} * size), size, size, 1);
            break;
        }
        default:
            break;
    }
}

void DrawBlockIcon(const cEdBlock& block, void* surface, int x, int y) {
    auto* target = static_cast<DDSURFACEDATA*>(surface);
    if (!target) return;
    cObjGraphic g;
    g.Set(GRAPHIC_MODE_PLAIN, block.nGraphicKind, block.nGraphic, block.nPatternBase, nullptr, 0);
    if (g.pDraw) DDBlt(target, x, y, 32, 32, g.pDraw, g.nCellX, g.nCellY, 1);
    if (block.bEmblem == 1) {
        const EmblemCell cell = EmblemSourceCell(block.nEmblem);
        DDBlt(target, x, y, 32, 32, Fixed(FS_MARK), cell.x, cell.y, 1);
    }
}
