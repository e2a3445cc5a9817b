// Spawning and the activation pass: which characters, items and attacks take part in a step,
// and the objects the stage and the summons create.
#include <algorithm>
#include <cmath>

#include "actors/chara.h"
#include "actors/hero.h"
#include "actors/item_obj.h"
#include "base/report_log.h"
#include "data/stage/stage_loader.h"
#include "data/system/behaviour_switches.h"
#include "engine/conditions.h"
#include "engine/flow_setup.h"
#include "play/play_scene.h"

namespace {

// A summoned placement makes at most this many characters, whatever its copy count says.
constexpr int kMaxClones = 999;

// An appearance list: empty holds; a list latched by its once flag holds after it first held;
// otherwise the engine judges it, with `subject` as the character its statuses are read from.
bool AppearanceHolds(cEdDefHeader& def, uint8_t& passedOnce, cCharaBase* subject) {
    if (def.conds.empty()) return true;
    if (def.bCondLatch && passedOnce) return true;
    if (!EvalCondList(def.conds, def.nCondMode, subject)) return false;
    passedOnce = 1;
    return true;
}

}  // namespace

void MoveCharaBy(cCharaBase& chara, double dx, double dy) {
    chara.mv.dX += dx;
    chara.mv.dRight += dx;
    chara.mv.dY += dy;
    chara.mv.dBottom += dy;
}

void PutHitBoxAt(cMover& object, double x, double y) {
    object.mv.dX = x;
    object.mv.dY = y;
    object.mv.dRight = x + object.mv.nHitW - 1;
    object.mv.dBottom = y + object.mv.nHitH - 1;
}

void ApplyPlacementOffset(cChara& chara, const cEdChara& def, int clone) {
    const double ox = def.GetOffsetX(clone, chara.mv.nFacing);
    const double oy = def.GetOffsetY(clone, chara.mv.nFacing);
    MoveCharaBy(chara, ox, oy);
    if (!OldStartPointRule()) {
        chara.ch.dStartX += ox;
        chara.ch.dStartY += oy;
    }
}

bool cPlayScene::EvalCharaCond(cCharaBase& chara) {
    return AppearanceHolds(chara.def, chara.mv.bPassedOnce, &chara);
}

bool cPlayScene::EvalBlockCond(const cEdBlock& block) {
    // Blocks have no passed-once byte of their own; a block read from a frozen draw must not
    // latch either, so the list is judged afresh each time. The block is the map cell's own
    // copy, which keeps the operands its conditions evaluated.
    uint8_t never = 0;
    return AppearanceHolds(const_cast<cEdBlock&>(block), never, Hero());
}

bool cPlayScene::EvalItemCond(cItemObj& item) {
    // An item's conditions are read on the hero.
    return AppearanceHolds(item.def, item.mv.bPassedOnce, Hero());
}

int32_t cPlayScene::SummonLifeSteps(const cEdShot& rec) {
    // Summons keep the range field for their lifetime, in tenths of a second.
    if (!rec.bRangeOn) return INT32_MAX;
    return static_cast<int32_t>(static_cast<int64_t>(rec.nRange) * StepsPerFrame() * 6);
}

namespace {

// The screen test of cMover::IsOnScreen with the screen's place read once for a whole list: a
// crowded stage tests thousands of attacks a step.
struct ScreenArea {
    double x;
    double y;

    static ScreenArea Now() { return {World().AxisX().dPos, World().AxisY().dPos}; }
    bool Shows(const cMover& m) const {
        return m.mv.dRight >= x && x + 640 > m.mv.dX && m.mv.dBottom >= y && y + 480 > m.mv.dY;
    }
};

}  // namespace

void cPlayScene::ActivateCharas() {
    if (cHero* hero = HeroObject()) {
        hero->mv.bActive = 1;
        hero->mv.bOnScreen = 1;
    }
    std::fill(m_vars.groupFlags.begin(), m_vars.groupFlags.end(), 0);
    for (size_t i = 0; i < m_charas.Size(); ++i) {
        auto* chara = static_cast<cChara*>(m_charas.At(i));
        if (!chara) continue;
        if (EvalCharaCond(*chara)) {
            chara->mv.bActive = 1;
            chara->mv.bOnScreen = chara->IsOnScreen() ? 1 : 0;
            chara->TestActivationRange(m_vars.groupFlags);
        } else {
            chara->mv.bActive = 0;
            chara->mv.bOnScreen = 0;
        }
    }
    for (size_t i = 0; i < m_charas.Size(); ++i) {
        auto* chara = static_cast<cChara*>(m_charas.At(i));
        if (!chara) continue;
        const bool acting = chara->mv.bActive && chara->TestAppearance(m_vars.groupFlags);
        chara->pc.bWoken = acting ? chara->pc.bWoken | 1 : chara->pc.bWoken;
        m_acting.resize(std::max(m_acting.size(), i + 1));
        m_acting[i] = acting ? 1 : 0;
    }
    for (size_t i = 0; i < m_items.Size(); ++i) {
        cItemObj* item = m_items.At(i);
        if (!item) continue;
        const bool present = item->it.bCarried || EvalItemCond(*item);
        item->mv.bActive = present ? 1 : 0;
        item->mv.bOnScreen = present && item->IsOnScreen() ? 1 : 0;
    }
    // Only flags change in this loop, so the screen is where it was at its start.
    const ScreenArea screen = ScreenArea::Now();
    for (size_t i = 0; i < m_attacks.Size(); ++i) {
        cAttack* attack = m_attacks.At(i);
        if (!attack) continue;
        attack->mv.bActive = 1;
        attack->mv.bOnScreen = screen.Shows(*attack) ? 1 : 0;
    }
}

bool cPlayScene::IsActing(size_t index) const {
    return index < m_acting.size() && m_acting[index];
}

std::vector<int32_t> cPlayScene::SummonCharas(const cEdChara& def, double x, double y, int facing,
                                              int side, const cEdShot& rec, cCharaBase* summoner) {
    std::vector<int32_t> made;
    // Checked before the definition is copied: at the ceiling every summon of a frame is refused,
    // and each must cost next to nothing.
    if (AtCharaCeiling() || !RoomToSummon(def.flows)) return made;
    cEdChara copy = def;
    copy.nFacing = static_cast<int8_t>(facing);
    copy.nSide = static_cast<uint8_t>(side);
    if (rec.bNoScore) copy.nScore = 0;
    int copies = copy.nCopies;
    if (copies + 1 > kMaxClones) {
        WriteGameLogF("summon of %d copies cut to %d", copies + 1, kMaxClones);
        copies = kMaxClones - 1;
    }
    for (int clone = 0; clone <= copies; ++clone) {
        if (AtCharaCeiling() || !RoomToSummon(def.flows)) break;
        const int32_t id = m_ids.nNextChara;
        cChara& chara = m_charas.Emplace<cChara>(id, copy.nSide);
        // The formation's dot is the top-left of a 32-dot cell: the character stands in it as
        // a placed one stands in its stage cell, and its start point is that cell's centre.
        chara.Init(id, copy, nullptr, x + 16, y + 16, static_cast<int16_t>(clone));
        chara.PlaceInCell(x, y);
        ApplyPlacementOffset(chara, copy, clone);
        if (!chara.IsInStage(true)) {
            // An unadded summon is destroyed, not left behind.
            m_charas.Remove(&chara);
            continue;
        }
        chara.BoundX();
        chara.BoundY();
        const auto blocked = [&] { return IsPlaceBlocked(chara); };
        const auto shift = [&](double dx, double dy) { MoveCharaBy(chara, dx, dy); };
        if (blocked()) {
            shift(0, -1);  // up
            if (blocked()) {
                shift(-1, 1);  // left
                chara.BoundX();
                if (blocked()) {
                    shift(0, -1);  // up and left
                    if (blocked()) {
                        m_charas.Remove(&chara);
                        continue;
                    }
                }
            }
        }
        chara.CalcScreenRect();
        chara.TargetHero(summoner);
        chara.mv.nLifeLeft = SummonLifeSteps(rec);
        chara.ch.bCreditParent = rec.bHitReport;
        chara.ch.nParentFlowFilter = static_cast<int8_t>(rec.nHitReportFlow);
        ++m_ids.nNextChara;
        made.push_back(id);
    }
    return made;
}

bool cPlayScene::AtCharaCeiling() {
    if (m_charas.LiveCount() < kMaxLiveCharas) return false;
    if (!m_bCharaCeilingNoted) {
        m_bCharaCeilingNoted = true;
        WriteReport("%zu characters are on the stage: summons of further characters make nothing",
                    kMaxLiveCharas);
    }
    return true;
}

bool cPlayScene::PlaceSummonedBlock(const cEdBlock& block, double x, double y, int mode,
                                    bool heroCancel, bool charaCancel) {
    if (m_map.cells.empty()) return false;
    // Clamped before truncating, and column and row tested apart: a column past the width
    // would otherwise land in the next row.
    const double limit = 1 << 30;
    const int64_t column = static_cast<int64_t>(std::clamp(x + 16.5, -limit, limit)) >> 5;
    const int64_t row = static_cast<int64_t>(std::clamp(y + 16.5, -limit, limit)) >> 5;
    const int64_t rows = static_cast<int64_t>(m_map.cells.size() >> m_map.nShift);
    if (column < 0 || row < 0 || column >= m_axisX.nMapBlocks || row >= rows) return false;
    const int index = static_cast<int>(column + (row << m_map.nShift));
    cMapCell& cell = m_map.cells[static_cast<size_t>(index)];
    const bool keep = cell.block.bBlockFlag != 0;
    if (OldBlockSummonRule() ? keep : keep && cell.block.nGraphic != 0 && EvalBlockCond(cell.block))
        return false;
    const auto place = [&]() {
        const cMapCell previous = cell;
        cell.block = block;
        cell.nState = 0;
        m_map.NoteCellChanged(static_cast<size_t>(index));
        const int cancel = PlaceBlockHits(block, static_cast<int>(column), static_cast<int>(row),
                                          heroCancel, charaCancel);
        if (cancel && (heroCancel || charaCancel)) {
            cell = previous;
            m_map.NoteCellChanged(static_cast<size_t>(index));
            return false;
        }
        return true;
    };
    const auto empty = [&]() {
        const cStageData& stage = LoadedStage();
        cell.block = stage.paletteBlocks.empty() ? cEdBlock() : stage.paletteBlocks[0];
        cell.nState = 0;
        m_map.NoteCellChanged(static_cast<size_t>(index));
    };
    switch (mode) {
        case 0:
            return place();
        case 1:
            empty();
            return true;
        case 2: {
            auto& toggled = m_map.toggledCells;
            if (std::find(toggled.begin(), toggled.end(), index) != toggled.end()) return false;
            if (cell.block.nGraphic != 0 && EvalBlockCond(cell.block))
                empty();
            else
                place();
            toggled.push_back(index);
            return true;
        }
        default:
            return false;
    }
}

int cPlayScene::PlaceBlockHits(const cEdBlock& block, int column, int row, bool heroCancel,
                               bool charaCancel) {
    const cDRect area{column * 32.0, row * 32.0, (column + 1) * 32.0 - 0.1, (row + 1) * 32.0 - 0.1};
    const auto reached = [&](cCharaBase& c) {
        if (c.ch.bDying || block.GetHit(c.mv.nSide, EvalBlockCond(block)) == 0) return false;
        if (!OldBlockHitsRule() && c.mv.bNoGravity && c.mv.nBlockMode == 0) return false;
        const cDRect box{c.mv.dX, c.mv.dY, c.mv.dRight, c.mv.dBottom};
        return box.Overlaps(area);
    };
    for (size_t i = 0; i < m_heroes.Size(); ++i) {
        cCharaBase* hero = m_heroes.At(i);
        if (!hero || !reached(*hero)) continue;
        hero->ch.nWaitTimer = 2;
        if (heroCancel) return 1;
    }
    for (size_t i = 0; i < m_charas.Size(); ++i) {
        cCharaBase* chara = m_charas.At(i);
        if (!chara || !chara->mv.bActive || !reached(*chara)) continue;
        chara->ch.nWaitTimer = 2;
        if (charaCancel) return 1;
    }
    return 0;
}

bool cPlayScene::IsPlaceBlocked(const cCharaBase& object) {
    const MoverState& mv = object.mv;
    // An object that flies through walls stands anywhere.
    if (mv.bNoGravity && mv.nBlockMode == BLOCK_PASS) return false;
    // The corner cells its last clamps recorded, any hit at all; then the block characters
    // other than itself that are active and not dying.
    const int cell = FindCornerCell(mv.nLeftCol, mv.nTopRow, mv.nRightCol, mv.nBottomRow, mv.nSide);
    if (cell >= 0) return true;
    return OverlapsBlockChara(object) != 0;
}
