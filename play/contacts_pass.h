#pragma once
// One contact pass of the play scene over its side lists: attacks against characters,
// characters against characters, attacks against attacks. The pairs are met in the order of a
// walk through the lists; the grids of the broad phase only leave out pairs whose boxes do not
// touch. Objects move during the pass only when it runs commands (a defeat's death flows, an
// item's command list); from then on the pass walks the lists pair by pair, as the grids no
// longer describe the stage.
#include <array>
#include <cstdint>
#include <vector>

#include "actors/object_store.h"
#include "play/broad_phase.h"

class cPlayScene;
class cCharaBase;
class cAttack;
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

// The grids and buffers of the pass, kept by the scene so that a pass reuses their memory.
struct ContactWorkspace {
    GridFrame frame;
    // The cells of every box the pass tests, by side and list position.
    std::array<std::vector<CellSpan>, kSideCount> charaShotSpans;
    std::array<std::vector<CellSpan>, kSideCount> charaBodySpans;
    std::array<std::vector<CellSpan>, kSideCount> attackHitSpans;
    std::array<std::vector<CellSpan>, kSideCount> attackSpans;  // position boxes
    std::array<BoxGrid, kSideCount> charaShotGrids;
    std::array<BoxGrid, kSideCount> charaBodyGrids;
    std::array<BoxGrid, kSideCount> attackGrids;
    std::array<BoxGrid, kSideCount> breakableGrids;
    std::vector<CellSpan> breakableSpans;
    std::vector<uint32_t> candidates;
};

class ContactPass {
public:
    ContactPass(cPlayScene& scene, ContactWorkspace& work, bool literal);
    // 0, or 1 (the stage ends) or 2 (a miss) when a defeat ended the pass.
    int Run();

private:
    int AttacksAgainstCharas();
    int AttackMeetsChara(cAttack& attack, cCharaBase& chara, bool& vanish);
    int ApplyAttackItem(const cAttack& attack);
    void EraseDeadAttacks();
    int CharasAgainstCharas();
    int CharaMeetsChara(cCharaBase& u, cCharaBase& w);
    void AttacksAgainstAttacks();
    void AttackMeetsAttack(cAttack& a, cAttack& b, bool& beaten);
    // A defeat inside the pass; it may run the character's death flows.
    int Defeat(cCharaBase& chara);

    bool SkipsChara(const cCharaBase& chara) const;
    CharaSideView Charas(int side) const;
    // Runs `body(position)` on the positions of a list of `size()` entries in list order:
    // the grid's candidates for the cells of `spans[index]` while the grids hold, every
    // position from there on once the pass has run commands. A non-zero result of the body
    // ends the walk.
    template <class SizeFn, class Body>
    int Walk(const BoxGrid& grid, const std::vector<CellSpan>& spans, size_t index, SizeFn size,
             Body body);
    void BuildGrids();

    cPlayScene& m_scene;
    ContactWorkspace& m_work;
    bool m_walkLists;  // pair by pair: asked for, or commands have run
    bool m_onScreenOnly;
};
