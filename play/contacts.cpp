// The contact pass between sides: attacks against characters, characters against characters
// and attacks against attacks, in the order of the side lists.
#include <algorithm>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "actors/attack.h"
#include "actors/chara_base.h"
#include "actors/flow_runner.h"
#include "actors/hero.h"
#include "actors/item_obj.h"
#include "app/frame_trace.h"
#include "base/guarded_access.h"
#include "data/stage/item.h"
#include "data/system/behaviour_switches.h"
#include "data/system/system_sounds.h"
#include "play/contacts_pass.h"
#include "play/play_scene.h"
#include "play/solids.h"
#include "play/stage_flags.h"

namespace {

constexpr int kNeverHitByAttacks = 2;  // the invincibility mode attacks pass through

bool IsComputerOperated(const cCharaBase& chara) {
    return chara.mv.nOperator != 0;
}

bool IsBreakable(const cAttack& attack) {
    return attack.shotRec.bCancellable != 0;
}

int Strength(const cAttack& attack) {
    return static_cast<int8_t>(attack.shotRec.nVanish);
}

// Power, impact or an item: such an attack does something to what it hits.
bool IsEffective(const cAttack& attack) {
    return attack.shotRec.nPower != 0 || attack.shotRec.nImpact != 0 ||
           attack.shotRec.nItemSource != 0;
}

// Ascending, each once.
std::span<const uint32_t> SortedOnce(std::vector<uint32_t>& positions) {
    if (positions.size() > 1) {
        std::sort(positions.begin(), positions.end());
        positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    }
    return positions;
}

// The box of a removed character: NaN edges touch nothing.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr cDRect kTouchesNothing{kNaN, kNaN, kNaN, kNaN};

// The attacks of a side list lie scattered over more memory than the cache holds: the list
// walk asks for the parts of an attack it reads some attacks ahead.
constexpr size_t kReadAhead = 8;

void Prefetch(const cAttack* a) {
    if (!a) return;
    __builtin_prefetch(&a->mv.dX);
    __builtin_prefetch(&a->box);
    __builtin_prefetch(&a->shotRec.bCancellable);
}

}  // namespace

ContactPass::ContactPass(cPlayScene& scene, ContactWorkspace& work, bool literal)
    : m_scene(scene),
      m_work(work),
      m_walkLists(literal),
      m_onScreenOnly(OnScreenContactsOnly(scene.Stage())) {}

CharaSideView ContactPass::Charas(int side) const {
    return CharaSideView(m_scene.Heroes(), m_scene.Charas(), side);
}

template <class SizeFn, class Body>
int ContactPass::Walk(std::span<const uint32_t> candidates, SizeFn size, Body body) {
    size_t next = 0;
    if (!m_walkLists) {
        for (const uint32_t p : candidates) {
            if (const int r = body(p)) return r;
            if (m_walkLists) {
                next = p + 1;
                break;
            }
        }
        if (!m_walkLists) return 0;
    }
    for (size_t p = next; p < size(); ++p) {
        if (const int r = body(p)) return r;
    }
    return 0;
}

GridFrame ContactGridFrame(const cStageData& stage) {
    // The map: the stage and a margin of 10 blocks on every side.
    return GridFrame((stage.nWidth + 20) * 32.0, (stage.nHeight + 20) * 32.0);
}

void ContactPass::StartGrids() {
    m_work.frame = ContactGridFrame(m_scene.Stage());
    for (auto& kind : m_work.boxes) {
        for (SideBoxes& side : kind) side.spansReady = side.gridReady = false;
    }
    const ObjectStore<cAttack>& attacks = m_scene.Attacks();
    for (int side = 0; side < kSideCount; ++side) {
        m_records[static_cast<size_t>(side)] = m_work.attackBoxes.Side(attacks, side, m_work.frame);
    }
}

std::span<const CellSpan> ContactPass::Spans(ContactBoxKind kind, int side) {
    SideBoxes& boxes = m_work.boxes[kind][static_cast<size_t>(side)];
    if (boxes.spansReady) return boxes.view;
    boxes.spansReady = true;
    const GridFrame& frame = m_work.frame;
    std::vector<CellSpan>& spans = boxes.spans;
    boxes.view = spans;
    if (kind == kBoxCharaShot || kind == kBoxCharaBody) {
        const CharaSideView charas = Charas(side);
        // Every entry is written: nothing is filled first only to be overwritten.
        spans.resize(charas.Size());
        boxes.view = spans;
        if (kind == kBoxCharaShot) {
            std::vector<cDRect>& rects = m_work.charaShotRects[static_cast<size_t>(side)];
            rects.resize(charas.Size());
            for (size_t p = 0; p < charas.Size(); ++p) {
                const cCharaBase* c = charas.At(p);
                rects[p] = c ? c->shot.rect : kTouchesNothing;
                spans[p] = c ? frame.SpanOf(rects[p]) : CellSpan{};
            }
            return boxes.view;
        }
        for (size_t p = 0; p < charas.Size(); ++p) {
            const cCharaBase* c = charas.At(p);
            spans[p] = c ? frame.SpanOf(c->body.rect) : CellSpan{};
        }
        return boxes.view;
    }
    if (kind == kBoxBreakable) {
        const std::span<const CellSpan> positions = Spans(kBoxAttackPos, side);
        const std::span<const uint8_t> breakable = m_breakable[static_cast<size_t>(side)];
        spans.resize(positions.size());
        boxes.view = spans;
        for (size_t p = 0; p < positions.size(); ++p)
            spans[p] = breakable[p] ? positions[p] : CellSpan{};
        return boxes.view;
    }
    // Both boxes of an attack at one reading of it: a side's attacks that meet characters
    // mostly meet other attacks too.
    SideBoxes& hit = m_work.boxes[kBoxAttackHit][static_cast<size_t>(side)];
    SideBoxes& pos = m_work.boxes[kBoxAttackPos][static_cast<size_t>(side)];
    hit.spansReady = pos.spansReady = true;
    if (const AttackBoxSide* records = m_records[static_cast<size_t>(side)]) {
        hit.view = records->hitCells;
        pos.view = records->positionCells;
        m_breakable[static_cast<size_t>(side)] = records->breakable;
        return boxes.view;
    }
    const std::vector<cAttack*>& attacks = m_scene.Attacks().SideList(side);
    std::vector<uint8_t>& breakable = m_work.breakable[static_cast<size_t>(side)];
    hit.spans.resize(attacks.size());
    pos.spans.resize(attacks.size());
    breakable.resize(attacks.size());
    hit.view = hit.spans;
    pos.view = pos.spans;
    m_breakable[static_cast<size_t>(side)] = breakable;
    for (size_t p = 0; p < attacks.size(); ++p) {
        if (p + kReadAhead < attacks.size()) Prefetch(attacks[p + kReadAhead]);
        const cAttack* a = attacks[p];
        hit.spans[p] = a ? frame.SpanOf(a->box) : CellSpan{};
        pos.spans[p] = a ? frame.SpanOf(PositionBox(*a)) : CellSpan{};
        breakable[p] = a && IsBreakable(*a) ? 1 : 0;
    }
    return boxes.view;
}

const BoxGrid& ContactPass::Grid(ContactBoxKind kind, int side) {
    SideBoxes& boxes = m_work.boxes[kind][static_cast<size_t>(side)];
    if (!boxes.gridReady) {
        boxes.grid.Build(m_work.frame, Spans(kind, side));
        boxes.gridReady = true;
    }
    return boxes.grid;
}

std::span<const uint32_t> ContactPass::Candidates(ContactBoxKind kind, int side,
                                                  const CellSpan& span) {
    return Grid(kind, side).Query(span, m_work.candidates);
}

std::span<const uint32_t> ContactPass::TouchingCharas(const cDRect& hit, const CellSpan& cells,
                                                      int c) {
    const std::vector<cDRect>& rects = m_work.charaShotRects[static_cast<size_t>(c)];
    std::vector<uint32_t>& touching = m_work.touching;
    touching.clear();
    Grid(kBoxCharaShot, c).VisitCells(cells, [&](uint32_t p) {
        if (rects[p].Overlaps(hit)) touching.push_back(p);
    });
    return SortedOnce(touching);
}

int ContactPass::Run() {
    if (!m_walkLists) StartGrids();
    const cStageData& stage = m_scene.Stage();
    bool testAttacks = true;
    if (AttackTestCount(stage) != 0) {
        // Sub-steps count from 1; the vector from 0.
        const auto& steps = m_scene.Map().attackTestSteps;
        testAttacks = cVector::At(steps, m_scene.Control().nSubStep - 1) != 0;
    }
    if (testAttacks) {
        if (const int r = AttacksAgainstCharas()) return r;
    }
    EraseDeadAttacks();
    if (const int r = CharasAgainstCharas()) return r;
    AttacksAgainstAttacks();
    return 0;
}

// ---- Attacks against characters.

int ContactPass::AttacksAgainstCharas() {
    ObjectStore<cAttack>& store = m_scene.Attacks();
    bool charaCellsMarked = false;  // not at all on a stage without attacks
    for (int a = 0; a < kSideCount; ++a) {
        const std::vector<cAttack*>& attacks = store.SideList(a);
        if (attacks.empty()) continue;
        // By attack, the sides whose characters share a cell with it: most attacks share none
        // and are passed over without being read.
        if (!m_walkLists) {
            if (!charaCellsMarked) MarkCharaCells();
            charaCellsMarked = true;
            MarkAttackSides(a);
        }
        const std::vector<uint8_t>& sides = m_work.attackSides;
        for (int c = 0; c < kSideCount; ++c) {
            if (c == a) continue;
            const CharaSideView charas = Charas(c);
            if (charas.Size() == 0) continue;
            for (size_t i = 0; i < attacks.size(); ++i) {
                std::span<const uint32_t> candidates;
                if (!m_walkLists) {
                    if (!(sides[i] & (1u << c))) continue;
                    const CellSpan& cells = m_work.boxes[kBoxAttackHit][a].view[i];
                    // Of the characters sharing a cell, most are out of reach: with the step's
                    // boxes the attack itself is read only for those it touches.
                    const AttackBoxSide* records = m_records[static_cast<size_t>(a)];
                    candidates = records ? TouchingCharas(records->hit[i], cells, c)
                                         : Candidates(kBoxCharaShot, c, cells);
                    if (candidates.empty()) continue;
                }
                cAttack* attack = attacks[i];
                if (!attack || attack->at.bDead) continue;
                if (m_onScreenOnly && !attack->mv.bOnScreen) continue;
                bool vanish = false;
                const int r = Walk(
                    candidates, [&] { return charas.Size(); },
                    [&](size_t p) {
                        cCharaBase* chara = charas.At(p);
                        return chara ? AttackMeetsChara(*attack, *chara, vanish) : 0;
                    });
                if (r != 0) return r;
                // It met every character of this side before it goes.
                if (vanish && !attack->at.bDead) {
                    if (TraceOn()) TraceEvent("attackVanished", {{"attack", attack->mv.nObjId}});
                    EraseAttack(*attack);
                }
            }
        }
    }
    return 0;
}

namespace {

// A byte per cell of the frame, a bit per kind of box in it: most boxes are then passed over
// by the bits of their few cells, without a grid query.
void ClearCellBits(std::vector<uint8_t>& cells, const GridFrame& frame) {
    cells.assign(static_cast<size_t>(frame.Cols()) * static_cast<size_t>(frame.Rows()), 0);
}

void MarkCells(std::vector<uint8_t>& cells, const GridFrame& frame, const CellSpan& s,
               uint8_t bit) {
    for (int r = s.row0; r <= s.row1; ++r) {
        uint8_t* row = cells.data() + static_cast<size_t>(r) * static_cast<size_t>(frame.Cols());
        for (int col = s.col0; col <= s.col1; ++col) row[col] |= bit;
    }
}

uint8_t CellBits(const std::vector<uint8_t>& cells, const GridFrame& frame, const CellSpan& s) {
    uint8_t any = 0;
    for (int r = s.row0; r <= s.row1; ++r) {
        const uint8_t* row =
            cells.data() + static_cast<size_t>(r) * static_cast<size_t>(frame.Cols());
        for (int col = s.col0; col <= s.col1; ++col) any |= row[col];
    }
    return any;
}

}  // namespace

void ContactPass::MarkCharaCells() {
    const GridFrame& frame = m_work.frame;
    std::vector<uint8_t>& cells = m_work.charaCells;
    ClearCellBits(cells, frame);
    for (int c = 0; c < kSideCount; ++c) {
        if (Charas(c).Size() == 0) continue;
        const uint8_t bit = static_cast<uint8_t>(1u << c);
        for (const CellSpan& s : Spans(kBoxCharaShot, c)) MarkCells(cells, frame, s, bit);
    }
}

void ContactPass::MarkAttackSides(int a) {
    const std::span<const CellSpan> spans = Spans(kBoxAttackHit, a);
    std::vector<uint8_t>& sides = m_work.attackSides;
    sides.resize(spans.size());
    for (size_t i = 0; i < spans.size(); ++i)
        sides[i] = CellBits(m_work.charaCells, m_work.frame, spans[i]);
}

int ContactPass::AttackMeetsChara(cAttack& attack, cCharaBase& chara, bool& vanish) {
    if (m_onScreenOnly && !chara.mv.bOnScreen) return 0;
    if (!chara.mv.bActive || chara.ch.bDying) return 0;
    if (chara.def.nInvincible == kNeverHitByAttacks) return 0;
    if (!chara.shot.rect.Overlaps(attack.box)) return 0;
    if (attack.HasHit(chara.mv.nObjId)) return 0;
    const bool reinvincible = AttackAlwaysReinvincible();
    bool damage = true;
    bool restart = true;
    if (IsEffective(attack)) {
        if (chara.IsInvincible()) return 0;
    } else {
        damage = !reinvincible;
        restart = false;
    }
    FlowRunner& flows = Flows();
    flows.FireTriggerBy(chara, TRIG_HIT_BY_SHOT, attack.Owner(), 0);
    if (cCharaBase* owner = attack.Owner(); owner && attack.at.bNotifyOwner)
        flows.FireTriggerBy(*owner, TRIG_ATTACK_HIT, &chara, attack.at.nFlowFilter);
    if (TraceOn())
        TraceEvent(
            "attackHit",
            {{"attack", attack.mv.nObjId}, {"chara", chara.mv.nObjId}, {"damage", damage ? 1 : 0}});
    if (!damage) return 0;

    const int died = chara.TakeAttackHit(attack);
    chara.NotifyAttackHit(attack);
    if (died) {
        if (IsComputerOperated(chara)) m_scene.PlaySystemSound(SE_DEFEATED);
        if (const int r = Defeat(chara)) return r;
    } else {
        m_scene.PlaySystemSound(SE_HIT);
        if (reinvincible || restart) chara.ResetInvincible();
    }
    if (attack.at.bShot == 0) {
        // A sword slash stays; it only never hits the same character twice.
        attack.AddHit(chara.mv.nObjId);
    } else {
        const uint8_t pierce =
            chara.def.bBlockChara ? attack.shotRec.bPierceBlockChars : attack.shotRec.bPierceChars;
        if (pierce == 1)
            attack.AddHit(chara.mv.nObjId);
        else
            vanish = true;
    }
    return ApplyAttackItem(attack);
}

int ContactPass::ApplyAttackItem(const cAttack& attack) {
    if (attack.shotRec.nItemSource == 0) return 0;
    const cEdItem* def = GetPaletteItem(attack.shotRec.nItemSource, attack.shotRec.nItemIndex);
    cCharaBase* hero = m_scene.Heroes().At(0);
    if (!def || !hero) return 0;
    // The item's commands may move, summon and remove: the grids no longer hold.
    m_walkLists = true;
    auto item = std::make_unique<cItemObj>();
    item->Init(0, *def, 1);
    const int r = m_scene.TakeItemEffect(item.get(), *hero);
    item.reset();
    return r;
}

int ContactPass::Defeat(cCharaBase& chara) {
    // A computer-operated character's defeat runs its death flows at once.
    if (IsComputerOperated(chara) && !chara.ch.bDying) m_walkLists = true;
    const int r = m_scene.ResolveDefeat(chara);
    return r == 1 || r == 2 ? r : 0;
}

void ContactPass::EraseDeadAttacks() {
    // Only a command run inside a pass leaves an attack dead: most passes have none to erase.
    if (m_work.deadAttacks == 0) return;
    m_work.deadAttacks = 0;
    ObjectStore<cAttack>& store = m_scene.Attacks();
    for (size_t i = 0; i < store.Size(); ++i) {
        cAttack* attack = store.At(i);
        if (attack && attack->at.bDead) EraseAttack(*attack);
    }
}

// ---- Characters against characters.

bool ContactPass::SkipsChara(const cCharaBase& chara) const {
    if (m_onScreenOnly && !chara.mv.bOnScreen) return true;
    return chara.def.bBlockChara != 0 || !chara.mv.bActive || chara.ch.bDying;
}

int ContactPass::CharasAgainstCharas() {
    for (int i = 0; i < kSideCount; ++i) {
        const CharaSideView us = Charas(i);
        for (int j = i + 1; j < kSideCount; ++j) {
            const CharaSideView ws = Charas(j);
            if (us.Size() == 0 || ws.Size() == 0) continue;
            if (!m_walkLists && Grid(kBoxCharaBody, j).Empty()) continue;
            for (size_t p = 0; p < us.Size(); ++p) {
                cCharaBase* u = us.At(p);
                if (!u) continue;
                std::span<const uint32_t> candidates;
                if (!m_walkLists) {
                    candidates = Candidates(kBoxCharaBody, j, Spans(kBoxCharaBody, i)[p]);
                    if (candidates.empty()) continue;
                }
                const int r = Walk(
                    candidates, [&] { return ws.Size(); },
                    [&](size_t q) {
                        cCharaBase* w = ws.At(q);
                        return w ? CharaMeetsChara(*u, *w) : 0;
                    });
                if (r != 0) return r;
            }
        }
    }
    return 0;
}

namespace {

// `toucher` touched `chara`: trigger 4 on it, credited to the toucher's parent when the
// toucher acts for it.
void TellTouched(cCharaBase& chara, cCharaBase& toucher) {
    FlowRunner& flows = Flows();
    cCharaBase* parent = toucher.links.pParent;
    if (parent && toucher.ch.bCreditParent) {
        flows.FireTriggerBy(chara, TRIG_HIT_CHARA, parent, 0);
        flows.FireTriggerBy(*parent, TRIG_ATTACK_HIT, &chara, toucher.ch.nParentFlowFilter);
    } else {
        flows.FireTriggerBy(chara, TRIG_HIT_CHARA, &toucher, 0);
    }
}

bool HasBodyBlow(const cCharaBase& chara) {
    return chara.def.nBodyPower != 0 || chara.def.nBodyImpact != 0;
}

}  // namespace

int ContactPass::CharaMeetsChara(cCharaBase& u, cCharaBase& w) {
    if (SkipsChara(u) || SkipsChara(w)) return 0;
    if (!u.body.rect.Overlaps(w.body.rect)) return 0;
    const bool hitU = !u.IsImmuneTo(w.mv.nObjId);
    const bool hitW = !w.IsImmuneTo(u.mv.nObjId);
    if (TraceOn())
        TraceEvent("bodyHit", {{"u", u.mv.nObjId},
                               {"w", w.mv.nObjId},
                               {"hitU", hitU ? 1 : 0},
                               {"hitW", hitW ? 1 : 0}});
    if (hitU) TellTouched(u, w);
    if (hitW) TellTouched(w, u);

    const bool notifyAtOnce = NotifyRightAfterDamage();
    bool damageU = false, damageW = false;
    int diedU = 0, diedW = 0;
    if (hitU && HasBodyBlow(w)) {
        damageU = true;
        diedU = u.TakeHit(w);
        if (notifyAtOnce) u.NotifyHitBy(w);
    }
    if (hitW && HasBodyBlow(u)) {
        damageW = true;
        diedW = w.TakeHit(u);
        if (notifyAtOnce) w.NotifyHitBy(u);
    }
    if (!notifyAtOnce) {
        if (damageU) u.NotifyHitBy(w);
        if (damageW) w.NotifyHitBy(u);
    }
    if (damageU || damageW) m_scene.PlaySystemSound(SE_HIT);
    const auto settle = [&](cCharaBase& hit, cCharaBase& by, int died) {
        if (!died) {
            hit.StartInvincible(by.mv.nObjId);
            return 0;
        }
        if (IsComputerOperated(hit)) m_scene.PlaySystemSound(SE_DEFEATED);
        return Defeat(hit);
    };
    if (damageU) {
        if (const int r = settle(u, w, diedU)) return r;
    }
    if (damageW) {
        if (const int r = settle(w, u, diedW)) return r;
    }
    return 0;
}

// ---- Attacks against attacks.

void ContactPass::AttacksAgainstAttacks() {
    ObjectStore<cAttack>& store = m_scene.Attacks();
    for (int j = 0; j < kSideCount; ++j) {
        const std::vector<cAttack*>& as = store.SideList(j);
        for (int k = j + 1; k < kSideCount; ++k) {
            const std::vector<cAttack*>& bs = store.SideList(k);
            if (as.empty() || bs.empty()) continue;
            if (!m_walkLists && m_records[static_cast<size_t>(j)] &&
                m_records[static_cast<size_t>(k)]) {
                BreakingPairs(j, k);
                continue;
            }
            if (!m_walkLists && Grid(kBoxAttackPos, k).Empty()) continue;
            for (size_t p = 0; p < as.size(); ++p) {
                cAttack* a = as[p];
                if (!a) continue;
                std::span<const uint32_t> candidates;
                if (!m_walkLists) {
                    // An unbreakable attack only meets breakable ones.
                    const CellSpan& span = Spans(kBoxAttackPos, j)[p];
                    const bool breakable = m_breakable[static_cast<size_t>(j)][p] != 0;
                    candidates = Candidates(breakable ? kBoxAttackPos : kBoxBreakable, k, span);
                    if (candidates.empty()) continue;
                }
                bool beaten = false;
                Walk(
                    candidates, [&] { return bs.size(); },
                    [&](size_t q) {
                        if (cAttack* b = bs[q]) AttackMeetsAttack(*a, *b, beaten);
                        return 0;
                    });
                if (beaten) {
                    if (TraceOn()) TraceEvent("attackBroken", {{"attack", a->mv.nObjId}});
                    EraseAttack(*a);
                }
            }
        }
    }
}

void ContactPass::BreakingPairs(int j, int k) {
    const std::vector<cAttack*>& as = m_scene.Attacks().SideList(j);
    const std::vector<cAttack*>& bs = m_scene.Attacks().SideList(k);
    const std::vector<cDRect>& ra = m_records[static_cast<size_t>(j)]->position;
    const std::vector<cDRect>& rb = m_records[static_cast<size_t>(k)]->position;
    // (p, q) in one number, so that sorting them gives the order of the walk.
    std::vector<uint64_t>& pairs = m_work.pairs;
    pairs.clear();
    const auto touch = [&](uint32_t p, uint32_t q) {
        if (ra[p].Overlaps(rb[q])) pairs.push_back(static_cast<uint64_t>(p) << 32 | q);
    };
    const std::span<const CellSpan> spansJ = Spans(kBoxAttackPos, j);
    const std::span<const CellSpan> spansK = Spans(kBoxAttackPos, k);
    const std::span<const uint8_t> breakableJ = m_breakable[static_cast<size_t>(j)];
    const std::span<const uint8_t> breakableK = m_breakable[static_cast<size_t>(k)];
    // The cells of each side's breakable attacks.
    constexpr uint8_t kBreakableOfK = 1, kBreakableOfJ = 2;
    std::vector<uint8_t>& cells = m_work.breakableCells;
    const GridFrame& frame = m_work.frame;
    ClearCellBits(cells, frame);
    uint8_t sides = 0;
    for (size_t q = 0; q < spansK.size(); ++q) {
        if (!breakableK[q]) continue;
        MarkCells(cells, frame, spansK[q], kBreakableOfK);
        sides |= kBreakableOfK;
    }
    for (size_t p = 0; p < spansJ.size(); ++p) {
        if (!breakableJ[p]) continue;
        MarkCells(cells, frame, spansJ[p], kBreakableOfJ);
        sides |= kBreakableOfJ;
    }
    // Every attack of side j against the breakable ones of side k...
    if (sides & kBreakableOfK) {
        const BoxGrid& grid = Grid(kBoxBreakable, k);
        for (uint32_t p = 0; p < spansJ.size(); ++p) {
            if (!(CellBits(cells, frame, spansJ[p]) & kBreakableOfK)) continue;
            grid.VisitCells(spansJ[p], [&](uint32_t q) { touch(p, q); });
        }
    }
    // ... and the unbreakable ones of side k against the breakable ones of side j.
    if (sides & kBreakableOfJ) {
        const BoxGrid& grid = Grid(kBoxBreakable, j);
        for (uint32_t q = 0; q < spansK.size(); ++q) {
            if (breakableK[q] || !(CellBits(cells, frame, spansK[q]) & kBreakableOfJ)) continue;
            grid.VisitCells(spansK[q], [&](uint32_t p) { touch(p, q); });
        }
    }
    // A pair met in several shared cells is taken once.
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    for (size_t i = 0; i < pairs.size();) {
        const uint32_t p = static_cast<uint32_t>(pairs[i] >> 32);
        size_t end = i;
        while (end < pairs.size() && pairs[end] >> 32 == p) ++end;
        if (cAttack* a = as[p]) {
            bool beaten = false;
            for (; i < end; ++i) {
                if (cAttack* b = bs[static_cast<uint32_t>(pairs[i])])
                    AttackMeetsAttack(*a, *b, beaten);
            }
            if (beaten) {
                if (TraceOn()) TraceEvent("attackBroken", {{"attack", a->mv.nObjId}});
                EraseAttack(*a);
            }
        }
        i = end;
    }
}

void ContactPass::AttackMeetsAttack(cAttack& a, cAttack& b, bool& beaten) {
    const bool breakA = IsBreakable(a);
    const bool breakB = IsBreakable(b);
    if (!breakA && !breakB) return;
    if (!PositionBox(a).Overlaps(PositionBox(b))) return;
    bool destroyB = false;
    if (breakA && breakB) {
        if (Strength(b) >= Strength(a)) beaten = true;
        destroyB = Strength(b) <= Strength(a);
    } else if (breakA) {
        beaten = true;
    } else {
        destroyB = true;
    }
    if (destroyB) {
        if (TraceOn()) TraceEvent("attackBroken", {{"attack", b.mv.nObjId}});
        EraseAttack(b);
    }
}

// ---- The scene's entry.

void cPlayScene::NoteDeadAttack() {
    if (m_contacts.work) ++m_contacts.work->deadAttacks;
}

int cPlayScene::CheckContacts() {
    if (!m_contacts.work) m_contacts.work = std::make_shared<ContactWorkspace>();
    m_contacts.nPassRunning = 1;
    ContactPass pass(*this, *m_contacts.work, m_contacts.bLiteral);
    const int r = pass.Run();
    m_contacts.nPassRunning = 0;
    // The boxes are the attack step's of this sub-step: a later pass without a step between
    // reads the attacks themselves.
    m_contacts.work->attackBoxes.Invalidate();
    return r;
}
