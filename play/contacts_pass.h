#pragma once
// One contact pass of the play scene over its side lists: attacks against characters,
// characters against characters, attacks against attacks. The pairs are met in the order of a
// walk through the lists; the grids of the broad phase only leave out pairs whose boxes do not
// touch. Objects move during the pass only when it runs commands (a defeat's death flows, an
// item's command list); from then on the pass walks the lists pair by pair, as the grids no
// longer describe the stage.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "actors/attack_boxes.h"
#include "actors/object_store.h"
#include "play/broad_phase.h"

class cPlayScene;
class cCharaBase;
class cAttack;
struct cStageData;
struct cDRect;

// The characters of one side as the contact pass sees them: the hero's list first, then the
// stage's characters, by one running position.
class CharaSideView {
public:
    CharaSideView(const ObjectStore<cCharaBase>& heroes, const ObjectStore<cCharaBase>& charas,
                  int side)
        : m_heroes(heroes.SideList(side)), m_charas(charas.SideList(side)) {}
    size_t Size() const { return m_heroes.size() + m_charas.size(); }
    cCharaBase* At(size_t p) const {
        return p < m_heroes.size() ? m_heroes[p] : m_charas[p - m_heroes.size()];
    }

private:
    const std::vector<cCharaBase*>& m_heroes;
    const std::vector<cCharaBase*>& m_charas;
};

// The kinds of box the pass files in grids, by side.
enum ContactBoxKind : uint8_t {
    kBoxCharaShot,  // a character's box for attacks
    kBoxCharaBody,  // a character's box for other characters
    kBoxAttackHit,  // an attack's box for characters
    kBoxAttackPos,  // an attack's position box, for other attacks
    kBoxBreakable,  // the position box of a breakable attack; nothing for others
    kBoxKindCount
};

// The cells of one kind of box of one side's list, and the grid filed from them. Both are made
// when the pass first needs them: until the pass runs commands nothing moves, so they describe
// the stage as the pass found it, and most kinds of most sides are never asked for.
struct SideBoxes {
    std::vector<CellSpan> spans;     // by list position, where the pass works them out
    std::span<const CellSpan> view;  // the cells in use: `spans`, or the attack step's
    BoxGrid grid;
    bool spansReady = false;
    bool gridReady = false;
};

// The grids and buffers of the pass, kept by the scene so that a pass reuses their memory.
struct ContactWorkspace {
    GridFrame frame;
    std::array<std::array<SideBoxes, kSideCount>, kBoxKindCount> boxes;
    // Per side, by list position: whether the attack is breakable, noted with its boxes so that
    // the attack against attack pass reads an attack only when its boxes meet another's.
    std::array<std::vector<uint8_t>, kSideCount> breakable;
    std::vector<uint32_t> candidates;
    // By cell of the frame, a bit for each side with a character's box for attacks in it.
    std::vector<uint8_t> charaCells;
    // By cell of the frame, a bit for the breakable attacks of each of two sides.
    std::vector<uint8_t> breakableCells;
    // By position in one side's attack list, the bits of the cells its box covers.
    std::vector<uint8_t> attackSides;
    // Per side, by list position: the characters' boxes for attacks (a removed character's
    // touches nothing), read with their cells.
    std::array<std::vector<cDRect>, kSideCount> charaShotRects;
    // The candidates whose boxes really touch, taken from `candidates`.
    std::vector<uint32_t> touching;
    // The attacks' boxes as the attack step left them.
    AttackBoxes attackBoxes;
    // The pairs of attacks that touch and can break, (p << 32) | q.
    std::vector<uint64_t> pairs;
    // Attacks commands removed while a pass ran, left dead for the pass to erase; 0 when
    // there are surely none.
    int deadAttacks = 0;
};

// The grid of a stage's contact passes: the stage and a margin of 10 blocks on every side.
GridFrame ContactGridFrame(const cStageData& stage);

class ContactPass {
public:
    ContactPass(cPlayScene& scene, ContactWorkspace& work, bool literal);
    // 0, or 1 (the stage ends) or 2 (a miss) when a defeat ended the pass.
    int Run();

private:
    int AttacksAgainstCharas();
    // The sides of the characters in each cell, then those each attack of side `a` meets
    // there; the grids must still hold.
    void MarkCharaCells();
    void MarkAttackSides(int a);
    int AttackMeetsChara(cAttack& attack, cCharaBase& chara, bool& vanish);
    int ApplyAttackItem(const cAttack& attack);
    void EraseDeadAttacks();
    int CharasAgainstCharas();
    int CharaMeetsChara(cCharaBase& u, cCharaBase& w);
    void AttacksAgainstAttacks();
    void AttackMeetsAttack(cAttack& a, cAttack& b, bool& beaten);
    // Side j's attacks against side k's, from the attack step's boxes: only the pairs that
    // touch and hold a breakable attack are gathered, through the grids of each side's
    // breakable attacks, and met in the order of a walk through both lists.
    void BreakingPairs(int j, int k);
    // A defeat inside the pass; it may run the character's death flows.
    int Defeat(cCharaBase& chara);

    bool SkipsChara(const cCharaBase& chara) const;
    CharaSideView Charas(int side) const;
    // The cells of the boxes of one kind of one side, and their grid, made on first use.
    std::span<const CellSpan> Spans(ContactBoxKind kind, int side);
    const BoxGrid& Grid(ContactBoxKind kind, int side);
    // The positions of the boxes of `kind` of `side` that may touch `span`, ascending.
    std::span<const uint32_t> Candidates(ContactBoxKind kind, int side, const CellSpan& span);
    // Runs `body(position)` on the positions of a list of `size()` entries in list order:
    // `candidates` while the grids hold, every position from there on once the pass has run
    // commands. A non-zero result of the body ends the walk.
    template <class SizeFn, class Body>
    int Walk(std::span<const uint32_t> candidates, SizeFn size, Body body);
    void StartGrids();
    // The characters of side `c` filed in `cells` whose boxes for attacks touch `hit`,
    // ascending. Only while the grids hold.
    std::span<const uint32_t> TouchingCharas(const cDRect& hit, const CellSpan& cells, int c);

    cPlayScene& m_scene;
    ContactWorkspace& m_work;
    bool m_walkLists;  // pair by pair: asked for, or commands have run
    bool m_onScreenOnly;
    // Per side, the attack step's boxes of its attacks, or null where the pass reads the
    // attacks themselves.
    std::array<const AttackBoxSide*, kSideCount> m_records{};
    // Per side, by list position: 1 for a breakable attack; set with the attacks' cells.
    std::array<std::span<const uint8_t>, kSideCount> m_breakable{};
};
