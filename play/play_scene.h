#pragma once
// The scene that plays one stage (scene kind 4). It owns the stage's runtime objects in
// grouped state blocks, answers the actors (ActorWorld) and the engine (EngineHost) for the
// stage it plays and runs the state machine of the stage: fade-in, start banner, play, and
// the fade-out. Game thread only.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "actors/actor_world.h"
#include "actors/attack.h"
#include "actors/object_store.h"
#include "actors/scroll_axis.h"
#include "app/scene.h"
#include "engine/engine_host.h"
#include "play/block_tests.h"
#include "play/play_blocks.h"

class cChara;
class cHero;
class TraceFields;
struct cEdChara;
struct cEdItem;
struct cEdShot;

// The play states, in handler order.
enum PlayState : int {
    PLAY_FADE_IN = 0,
    PLAY_START = 1,
    PLAY_PLAY = 2,
    PLAY_PAUSE = 3,
    PLAY_END = 4,
    PLAY_CONTINUE = 5,
    PLAY_GAME_OVER = 6,
    PLAY_FADE_OUT = 7,
};

// The frames a banner shows.
inline constexpr int kBannerFrames = 79;

class PlayEngineHost;

class cPlayScene final : public cScene, public ActorWorld {
public:
    cPlayScene();
    ~cPlayScene() override;

    int Tick() override;
    void Init() override;
    int FadeIn() override;
    int FadeOut() override;
    int StateStart();
    int StatePlay();

    // Builds the running stage from the loaded stage record (`loadStage` 1: played again, the
    // record first restored; `bgm` 1: the stage's music starts anew, 0: a retry).
    bool SetStage(int loadStage, int bgm);
    // The stage BGM: the loop value into the progress record, then the stage slot's request.

    // Spawning and activation.
    void ActivateCharas();
    bool EvalCharaCond(cCharaBase& chara);
    bool EvalBlockCond(const cEdBlock& block);
    // Whether the character at list position `index` acts in this step.
    bool IsActing(size_t index) const;
    // Placed characters of one placement; the ids they took.
    std::vector<int32_t> CreateChara(const cEdChara& def, int column, int row);
    // Summoned characters at (x, y) for a summoner; the ids they took.
    std::vector<int32_t> SpawnChara(const cEdChara& def, double x, double y, int facing, int side,
                                    cCharaBase* summoner, int32_t lifetime, bool noScore);
    // A summoned block at (x, y) of the map by mode 0 place, 1 empty, 2 toggle; false when
    // the cell refuses it.
    bool SpawnBlock(const cEdBlock& block, double x, double y, int mode, bool heroCancel,
                    bool charaCancel);
    int PlaceBlockHits(const cEdBlock& block, int column, int row, bool heroCancel,
                       bool charaCancel);

    // Stage graphics and the per-run state that Init prepares.
    void ResetStageState();
    int ConsumeLife();

    // The play scene's sound requests: system sound 0..16, sound-database entry 1.. .
    void PlaySystemSound(int id) override;
    void PlayUserSound(int number) override;

    // ---- ActorWorld
    const cStageData& Stage() override;
    cScrollAxis& AxisX() override { return m_axisX; }
    cScrollAxis& AxisY() override { return m_axisY; }
    int CellIndex(int column, int row) override;
    const cMapCell* CellAt(int index) override;
    int CellHit(int index, int side) override;
    ObjectStore<cCharaBase>& Heroes() override { return m_heroes; }
    ObjectStore<cCharaBase>& Charas() override { return m_charas; }
    ObjectStore<cItemObj>& Items() override { return m_items; }
    ObjectStore<cAttack>& Attacks() override { return m_attacks; }
    void SpawnHitEffect(int effect, const cDRect& target, const cDRect& causer, int scale) override;
    void SpawnTextPopup(cCharaBase& at, int kind, int value1, int value2) override;
    int TakeItemEffect(cItemObj* item, cCharaBase& taker) override;
    int EndRequest() override { return m_control.nEndRequest; }
    int32_t StageScore() override;
    void SetStageScore(int32_t score) override;
    int SubStepIndex() override { return m_control.nSubStep; }

    // Engine requests the scene answers itself.
    std::span<int32_t> StageVars() { return m_vars.vars; }
    cCharaBase* Hero();
    cCharaBase* FindCharaByObjId(int32_t objId);
    int32_t StepsPerFrame();
    bool IsPlaceBlocked(double x, double y, double w, double h, int32_t side);
    void RequestBgm(int32_t number, int32_t loop);

    // ---- The play frame: input, play time, time limit and the logic sub-steps.
    void StepPlayTime();
    // 1 when the time limit ran out in this frame.
    int StepTimeLimit(int delta);
    int ApplyHeroBlockEffect(cHero& hero);
    int ApplyHeroItemBlock(cHero& hero);
    // A miss of the hero: the tag to the game log, system sound 8, the hero's defeat.
    void Miss(const char* tag);
    // Takes a character out of the stage: links, side list, character list.
    void RemoveChara(cCharaBase& chara);
    // Stage end, character deaths and items taken (the tally and the next stage come later).
    void EndStage();
    int HandleCharaDeath(cCharaBase& chara);
    const PlayHeroBlocks& HeroBlocks() const { return m_heroBlocks; }
    // The button that closed a menu or a wait is kept from the game until all are let go.
    void HoldOffButtons() { m_control.bButtonHoldOff = 1; }

    // ---- Block and screen tests of a moving object: 0 go on, 2 destroyed by a block.
    int FindEdgeCell(const cCharaBase& object, double x1, double y1, double x2, double y2);
    int FindFloorCell(const cCharaBase& object);
    int FindCornerCell(int x1, int y1, int x2, int y2, int side);
    void StickToGround(cCharaBase& object);
    int TestBlockLeft(cCharaBase& object);
    int TestBlockRight(cCharaBase& object);
    int TestBlocksX(cCharaBase& object);
    int TestBlocksXAgain(cCharaBase& object);
    int TestFloor(cCharaBase& object);
    int TestCeiling(cCharaBase& object);
    int TestBlocksY(cCharaBase& object);
    int TestBlocksYAgain(cCharaBase& object);
    int ClampHeroX(cHero& hero);
    int ClampHeroY(cHero& hero);

    // ---- Contacts between sides and solid characters (filled in by their own files).
    int CheckContacts();
    int ResolveDefeat(cCharaBase& chara);
    int CheckItemPickup(cHero& hero);
    int SweepDefeated();
    int ResolveContacts(cCharaBase& chara);
    void CarryRider(cCharaBase& chara);

    // What the trace and tests read.
    const PlayControl& Control() const { return m_control; }
    const PlayTimers& Timers() const { return m_timers; }
    const PlayBanners& Banners() const { return m_banners; }
    const PlayMap& Map() const { return m_map; }
    int FramesPerSecond() const;
    cHero* HeroObject();
    // The trace line's play fields.
    void WalkTrace(state::Visitor& visitor);

private:
    void ClearStores();
    void BuildMapCells();
    void CreateHero();
    void CreatePlacedObjects();
    void FireStartTrigger();
    void AfterTrigger(cCharaBase& chara);
    void SetupScrollAxes();
    void DrawStage();
    // The frame's parts; each returns false when the frame stops here without drawing.
    bool TakeLiveInput();
    bool TakePlaybackInput();
    bool RunSubStep(int index);
    bool StepHero(cHero& hero);
    bool StepChara(size_t index, bool solid);
    void StepAttacks(int index);
    void DeleteOffScreen();
    // 0 go on, otherwise the frame stops (the end or the miss has been handled).
    bool HandleCheck(int result);
    bool HeroMiss(const char* tag);
    int SampleHit(int cell, const cCharaBase& object);
    static constexpr int kFloorRising = 3;
    int LandOnFloorCell(cCharaBase& object, int hit, int cell, bool findFloor);
    bool ShowBanners();

    PlayControl m_control;
    PlayTimers m_timers;
    PlayBanners m_banners;
    PlayStageVars m_vars;
    PlayIds m_ids;
    PlayCulling m_culling;
    PlayMap m_map;
    PlayHeroBlocks m_heroBlocks;
    cScrollAxis m_axisX;
    cScrollAxis m_axisY;
    ObjectStore<cCharaBase> m_heroes;
    ObjectStore<cCharaBase> m_charas;
    ObjectStore<cItemObj> m_items;
    ObjectStore<cAttack> m_attacks;
    std::vector<uint8_t> m_acting;  // by list position, from the last activation pass
    bool m_bSteppingHero = false;
    ActorWorld* m_previousWorld = nullptr;
    EngineHost* m_previousHost = nullptr;
    std::unique_ptr<PlayEngineHost> m_host;
    friend class PlayEngineHost;
    std::unique_ptr<TraceFields> m_trace;
};

// The attack-test vector: one entry per logic step, 1 where attacks are tested. A count c
// above 0 spreads c tests evenly over the steps (the first always, the last when the spread
// fell short); 0 or less tests in every step.
std::vector<uint8_t> AttackTestSteps(int stepsPerFrame, int count);
// The row stride of the play map for a stage `width` blocks wide: the smallest power of two
// above width + 19, as its shift.
int MapRowShift(int width);

// Where set-up takes its seed: the millisecond clock unless tools or tests fix it.
using StageSeedSource = uint32_t (*)();
StageSeedSource SetStageSeedSource(StageSeedSource source);
uint32_t NextStageSeed();

// The scene hooks and creator program/ installs.
cScene* CreatePlayScene();
cPlayScene* PlaySceneOfScene(cScene* scene);
int PlaySceneFps();
bool PlayBlockCondition(const cEdBlock& block);
