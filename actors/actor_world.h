#pragma once
// What the actors ask of the stage they live in: the stage record with its tuning values, the
// two scroll axes, the map cells, the object stores, sounds, hit effects, text pop-ups, item
// effects, the pad of the frame, the end request and which logic sub-step of the frame is
// running. The play scene implements it and installs it for the stage; the default world is an
// empty stage (empty_world.h). The current character, flow and command are the engine's
// context, not the world's.
#include <cstdint>
#include <tuple>

#include "actors/object_store.h"
#include "base/state_fields.h"
#include "data/record/data_version.h"

struct cStageData;
struct cMapCell;
struct cEdShot;
struct cEdBlock;
struct cEdChara;
struct cEdItem;
struct cDRect;
class cScrollAxis;
class cCharaBase;
class cAttack;
class cItemObj;
class cInput;

class ActorWorld {
public:
    virtual ~ActorWorld() = default;

    // The stage being played; SetSpeedLevel has filled its tuning values.
    virtual const cStageData& Stage() = 0;
    virtual cScrollAxis& AxisX() = 0;
    virtual cScrollAxis& AxisY() = 0;

    // The index of map cell (column, row) in the cell vector: column + (row << shift). A
    // column or row outside the map reads the nearest edge cell; -1 when there is no map.
    virtual int CellIndex(int column, int row) = 0;
    // The cell of an index from CellIndex, null for -1.
    virtual const cMapCell* CellAt(int index) = 0;
    // A byte per cell of CellAt's array, 0 exactly for a cell without a block, kept in step
    // with every write to a cell; `count` of them. Null where the world keeps none.
    virtual const uint8_t* CellBlockBytes(size_t& count) {
        count = 0;
        return nullptr;
    }
    // The hit the block of that cell gives a side (its conditions tested in the running
    // scene): 0 passable, 1 solid, 2 solid for computer-operated and deadly for the hero. A
    // cell whose block has no graphic (0) is empty: 0 for every side.
    virtual int CellHit(int index, int side) = 0;

    // The object stores: the hero vector (element 0 is the hero), the stage's characters,
    // items and attacks.
    virtual ObjectStore<cCharaBase>& Heroes() = 0;
    virtual ObjectStore<cCharaBase>& Charas() = 0;
    virtual ObjectStore<cItemObj>& Items() = 0;
    virtual ObjectStore<cAttack>& Attacks() = 0;

    // The pad the play frame prepared for the logic: the live keys after the hero's locks, or
    // the frame of the replay being played back. Every key the actors and the engine read
    // comes from it. A world without a player answers an idle pad.
    virtual const cInput& Pad();

    // Sound requests: a system sound 0..16, a sound-database entry (1..).
    virtual void PlaySystemSound(int id) = 0;
    virtual void PlayUserSound(int number) = 0;
    // A hit effect of the effect database between two boxes, scaled by the causer's size.
    virtual void SpawnHitEffect(int effect, const cDRect& target, const cDRect& causer,
                                int scale) = 0;
    // The pick-up pop-up over a character: the 16 x 16 icon of object kind `kind` (block,
    // character, item, shot, dedicated bitmap), number `value1` and pattern `value2`, rising
    // above the character for 30 frames.
    virtual void SpawnTextPopup(cCharaBase& at, int kind, int value1, int value2) = 0;
    // The same pop-up over the hero with object id `heroId`, for an item the hero took. A stage
    // without a message list shows none.
    virtual void SpawnScorePopup(int32_t /*heroId*/, int32_t /*iconKind*/, int /*iconNumber*/,
                                 int /*iconPattern*/) {}
    // The taker takes an item: 0 nothing happened or play goes on, 1 the stage ends, 2 the
    // taker died.
    virtual int TakeItemEffect(cItemObj* item, cCharaBase& taker) = 0;
    // The play scene's end request: 1 when the stage ends.
    virtual int EndRequest() = 0;
    // The stage score of the progress record (0..999999).
    virtual int32_t StageScore() = 0;
    virtual void SetStageScore(int32_t score) = 0;
    // The data version whose rules play follows: the replay file's while one plays back (some
    // rules of old versions hold during their replays, version 0 and below included), else
    // DATA_VERSION.
    virtual int32_t PlayRulesVersion() { return DATA_VERSION; }
    // The logic sub-step of the frame that runs, 1..StepsPerFrame.
    virtual int SubStepIndex() = 0;
    // 1 while the play scene's contact pass runs: an attack a command removes then only takes
    // its dead flag, and the pass erases it at its end.
    virtual int ContactPassRunning() { return 0; }
    // An attack took its dead flag: the pass has one to erase.
    virtual void NoteDeadAttack() {}

    // The next attack's object id; the counter moves on by 1.
    virtual int32_t TakeAttackId() { return m_nNextAttackId++; }
    // Summons placed at map dots (x, y) (the object's top-left) by a formation: a block, a
    // character (facing and side already chosen; `parent` summoned it) and an item. The play
    // scene builds them; a world without a stage refuses them.
    virtual void SpawnBlock(int32_t /*x*/, int32_t /*y*/, int /*facing*/, const cEdShot& /*rec*/,
                            const cEdBlock& /*def*/) {}
    virtual void SpawnChara(int32_t /*x*/, int32_t /*y*/, int /*facing*/, int /*side*/,
                            const cEdShot& /*rec*/, const cEdChara& /*def*/,
                            cCharaBase* /*parent*/) {}
    virtual void SpawnItem(int32_t /*x*/, int32_t /*y*/, int /*facing*/, const cEdShot& /*rec*/,
                           const cEdItem& /*def*/) {}
    // Empties the list of cells a toggling block summon has changed.
    virtual void ClearToggledCells() {}

    // The ids of attacks in a world without a stage; the play scene numbers its own (PlayIds).
    static constexpr auto Fields() {
        return std::tuple{state::Skip("nextAttackId", &ActorWorld::m_nNextAttackId)};
    }

private:
    int32_t m_nNextAttackId = 1;
};

// The installed world (never null); `SetActorWorld(nullptr)` puts the empty stage back.
ActorWorld& World();
// Installs a world and returns the one it replaces.
ActorWorld* SetActorWorld(ActorWorld* world);

// The index of map cell (column, row) with both kept inside the map, so that an object
// reaching past the map reads the nearest edge cell; -1 when there is no map.
int MapCellIndex(int column, int row);
