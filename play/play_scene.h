#pragma once
// The scene that plays one stage (scene kind 4). It owns the stage's runtime objects in
// grouped state blocks, answers the actors (ActorWorld) and the engine (EngineHost) for the
// stage it plays and runs the state machine of the stage: fade-in, start banner, play, and
// the fade-out. Game thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "actors/actor_world.h"
#include "actors/attack.h"
#include "actors/object_store.h"
#include "actors/owning_world.h"
#include "actors/scroll_axis.h"
#include "app/scene.h"
#include "base/game_random.h"
#include "base/state_fields.h"
#include "data/system/menu_cmd.h"
#include "data/user/user_data.h"
#include "engine/engine_host.h"
#include "engine/taken_item_edits.h"
#include "play/block_tests.h"
#include "play/next_stage.h"
#include "play/play_blocks.h"
#include "play/play_frame_trace.h"
#include "play/replay_digest.h"
#include "play/screen_effect.h"
#include "play/screen_effect_tint.h"
#include "play/show_time.h"
#include "play/traced_objects.h"

class cChara;
class cEffectObj;
class cHero;
class cPictureObj;
class ActorSurfaces;
class PlaySurfaces;
struct DDSURFACEDATA;
struct EngineEffectSpawn;
class TraceFields;
struct cEdChara;
struct cEdCond;
struct cFlowInst;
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

// The banners of state 1: "REPLAY" while a replay plays back, else "STAGE" with the run's
// stage counter, then "GO!".
enum class StartBanner { None, Replay, Stage, Start };

class PlayEngineHost;
struct PlayMessages;
struct PlayRanking;
struct MessageContext;
struct DDSURFACEDATA;

struct ContactWorkspace;
// What the contact pass keeps between its calls.
struct PlayContactState {
    int nPassRunning = 0;
    bool bLiteral = false;                   // walk the lists pair by pair, without the grids
    std::shared_ptr<ContactWorkspace> work;  // the broad phase's grids, reused pass to pass
    // The block characters in list order, as of the character store's generation.
    std::vector<cCharaBase*> solids;
    uint64_t nSolidsGeneration = UINT64_MAX;
};

class cPlayScene final : public cScene, public OwningWorld {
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
    // Placed characters of one placement, carrying `carried` (built with id `carriedId`) when
    // not null; the ids they took.
    std::vector<int32_t> CreateChara(const cEdChara& def, int column, int row,
                                     const cEdItem* carried = nullptr, int32_t carriedId = 0);
    // The most characters a stage holds at once; a summon past it makes nothing. Stages made by
    // hand hold tens to a few hundred, and a whole screen of 20 x 15 cells filled with them is
    // 300: the ceiling is 33 such screens full, reached only by summons that summon (a Slime
    // whose flow summons Slimes grows about fourfold a frame). A frame at the ceiling, every
    // character refused its summons, spends its time on stepping them, not on making more.
    static constexpr size_t kMaxLiveCharas = 10000;
    // Whether the stage holds the most characters it may; says so in the report log once a stage.
    bool AtCharaCeiling();
    // Summoned characters in the cell whose top-left is (x, y), for a summoner, by the summon
    // record (lifetime, no-score and credit-to-parent); the ids they took.
    std::vector<int32_t> SummonCharas(const cEdChara& def, double x, double y, int facing, int side,
                                      const cEdShot& rec, cCharaBase* summoner);
    // A summoned block at (x, y) of the map by mode 0 place, 1 empty, 2 toggle; false when
    // the cell refuses it.
    bool PlaceSummonedBlock(const cEdBlock& block, double x, double y, int mode, bool heroCancel,
                            bool charaCancel);
    // A summon's remaining life in logic steps by its record; INT32_MAX without a lifetime.
    int32_t SummonLifeSteps(const cEdShot& rec);
    // Placed and summoned items; the id taken, or -1 when the item lies outside the stage.
    bool EvalItemCond(cItemObj& item);
    int32_t CreateItem(const cEdItem& def, int column, int row);
    int32_t SummonItem(const cEdItem& def, double x, double y, const cEdShot& rec);
    // The formations' summons (ActorWorld).
    void SpawnBlock(int32_t x, int32_t y, int facing, const cEdShot& rec,
                    const cEdBlock& def) override;
    void SpawnChara(int32_t x, int32_t y, int facing, int side, const cEdShot& rec,
                    const cEdChara& def, cCharaBase* parent) override;
    void SpawnItem(int32_t x, int32_t y, int facing, const cEdShot& rec,
                   const cEdItem& def) override;
    void ClearToggledCells() override;
    int PlaceBlockHits(const cEdBlock& block, int column, int row, bool heroCancel,
                       bool charaCancel);

    // Stage graphics and the per-run state that Init prepares.
    void ResetStageState();
    int ConsumeLife();

    // The play scene's sound requests: system sound 0..16, sound-database entry 1.. .
    void PlaySystemSound(int id) override;
    void PlayUserSound(int number) override;

    // ---- ActorWorld (the axes and the object stores are OwningWorld's)
    const cStageData& Stage() override;
    // Inline: the block tests sample cells thousands of times a step.
    int CellIndex(int column, int row) override { return m_map.IndexOf(column, row); }
    const cMapCell* CellAt(int index) override;
    int CellHit(int index, int side) override {
        if (index < 0 || static_cast<size_t>(index) >= m_map.hitKinds.size()) return 0;
        int hit = 0;
        return m_map.PlainHit(static_cast<size_t>(index), side, hit) ? hit
                                                                     : JudgedCellHit(index, side);
    }
    // The pad this frame prepared for the logic: input object 0 after the live keys were taken
    // or the replay's frame was played into it (play_frame_input.cpp).
    const cInput& Pad() override;
    void SpawnHitEffect(int effect, const cDRect& target, const cDRect& causer, int scale) override;
    void SpawnTextPopup(cCharaBase& at, int kind, int value1, int value2) override;
    void SpawnScorePopup(int32_t heroId, int32_t iconKind, int iconNumber,
                         int iconPattern) override;
    int TakeItemEffect(cItemObj* item, cCharaBase& taker) override;
    int EndRequest() override { return m_control.nEndRequest; }
    int32_t StageScore() override;
    void SetStageScore(int32_t score) override;
    int SubStepIndex() override { return m_control.nSubStep; }
    // The data version of the replay in playback, 0 outside playback (replay_playback.cpp).
    int32_t PlayRulesVersion() override;
    // The logic state as one number: equal in a recording and its playback (replay_digest.cpp).
    uint64_t LogicDigest() const;
    // The whole logic state as one JSON object, the fields the digest hashes.
    std::string LogicDump() const;
    // Attack ids from the stage's own counter, set back at every set-up.
    int32_t TakeAttackId() override { return m_ids.nNextAttack++; }

    // Engine requests the scene answers itself.
    std::span<int32_t> StageVars() { return m_vars.vars; }
    cCharaBase* Hero();
    cCharaBase* FindCharaByObjId(int32_t objId);
    int32_t StepsPerFrame();
    bool IsPlaceBlocked(const cCharaBase& object);
    void RequestBgm(int32_t number, int32_t loop);

    // Conditions of flows and appearance lists, judged by the engine (play_conditions.cpp).
    bool EvalFlowCond(cFlowInst& flow, cCharaBase& chara);
    bool EvalCondList(std::vector<cEdCond>& conds, int mode, cCharaBase* chara);
    bool EvalCond(cEdCond& cond, cCharaBase* chara);

    // ---- Contacts between sides and solid characters (contacts*.cpp, solids*.cpp). Results
    // of the contact operations: 0 go on, 1 the stage ends, 2 a miss.
    int CheckContacts();
    int ContactPassRunning() override { return m_contacts.nPassRunning; }
    void NoteDeadAttack() override;
    const uint8_t* CellBlockBytes(size_t& count) override;
    // The frame's attack step of sub-step `index`: the contact pass of the same sub-step reads
    // the boxes it leaves.
    void StepAttacks(int index);
    int ResolveDefeat(cCharaBase& chara);
    int CheckItemPickup(cHero& hero);
    int SweepDefeated();
    // Tests compare the grid-assisted pass with the plain list walk it must equal.
    void UseLiteralContactPass(bool literal) { m_contacts.bLiteral = literal; }
    // Solid characters against a moving character or the hero: BLOCK_TEST_OK, or
    // BLOCK_TEST_DESTROYED when it is destroyed or crushed.
    int ResolveContacts(cCharaBase& object);
    int ResolveOtherAxis(cCharaBase& object, int axis);
    int CarryRider(cCharaBase& object);
    int IsOnCarrier(cCharaBase& object);
    cCharaBase* FindCarrierBelow(cCharaBase& object);
    int IsEnclosed(const cCharaBase& object, const cDRect& start);
    int OverlapsBlockChara(const cCharaBase& object);
    int OverlapsOtherBlockChara(const cCharaBase& object, int32_t excludedId);
    // The block characters of the character list, in its order (a block character stays one).
    const std::vector<cCharaBase*>& BlockCharas();
    // ---- end of contacts and solid characters

    // ---- Drawing: the draw order and its parts, the screen effect and tint, effects and
    // pictures. Draw runs in every state and inside modal loops; `freeze` 1 draws without
    // advancing animations and timers.
    void Draw(int keepStage, int freeze, int timeDisplay, int caption);
    void DrawHero(DDSURFACEDATA* target, int freeze);
    // 1 when the character's death animation ended.
    int DrawChara(DDSURFACEDATA* target, cCharaBase& chara, int freeze);
    void ScrollBackgrounds();
    void DrawBackground(DDSURFACEDATA* target, int layer);
    void DrawBlockLayer(DDSURFACEDATA* target, int layer);
    int DrawPictures(DDSURFACEDATA* target, int layer, int freeze);
    void DrawHud(DDSURFACEDATA* target);
    void DrawTimeLimit(DDSURFACEDATA* target, int sound);
    void DrawCaption(DDSURFACEDATA* target);
    void BuildSightMask(DDSURFACEDATA* mask, DDSURFACEDATA* pattern);
    void MakeSightMask(DDSURFACEDATA* mask, DDSURFACEDATA* pattern, int range, bool circle);
    void MakeDeferredSightMask();
    void ClearPictures();
    void StepScreenEffect(int freeze);
    void StartScreenTint(const TintRequest& request);
    void StepScreenTint(int freeze);
    // The stage's graphics: everything on the first entry, the backgrounds on a next stage.
    bool LoadStageGraphics(bool firstEntry);
    // Effects and pictures the commands and hits start; the id the object took (0: refused).
    int32_t AddEffect(const EngineEffectSpawn& spawn, int32_t wait);
    int32_t AddHitEffect(int effect, const cDRect& a, const cDRect& b, int scale);
    int32_t ShowPictureCmd(cCharaBase& chara, const cEdCommand& cmd);
    void RemovePicture(int32_t id);
    ObjectStore<cEffectObj>& Effects() { return m_effects; }
    ObjectStore<cPictureObj>& Pictures() { return m_pictures; }
    cScrEffectInst& ScreenEffect() { return m_scrEffect; }
    PlayTint& Tint() { return m_tint; }
    bool IsDrawing() const { return m_nDrawDepth > 0; }
    PlaySurfaces& Surfaces() { return *m_surfaces; }

    // ---- Stage flow: messages, the wait control, the modal loops and the rankings.
    PlayMessages& Messages();
    PlayRanking& Ranking();
    cShowTime& ShowTime() { return m_showTime; }
    // What the messages read of the running stage.
    MessageContext MessageCtx();
    // Every message for one frame, in list order; ended ones are removed.
    void UpdateMessages(DDSURFACEDATA* target, int freeze);
    void ClearMessages();
    // The modal wait on the wait control: 0 at once when a quit is pending, else 1.
    int WaitLoop();
    // The ranking viewer after a new record: the tables by genre until decide.
    int RankingLoop();
    // Enters a new record into the rankings once, saves them and shows them.
    void RegisterRanking();
    // The message command; 0 always (its executor's result).
    int32_t ShowMessageCmd(cCharaBase& chara, const cEdCommand& cmd, bool continuing);

    // ---- The play frame: input, play time, time limit and the logic sub-steps.
    // The frame's logic once its input is taken: play time, time limit and every sub-step;
    // false when the frame stops here without drawing.
    bool StepFrameLogic();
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

    // ---- Stage end and the screens over the frozen stage (stage_end.cpp, pause_menu.cpp,
    // play_screens.cpp): pause menu, end screen, continue menu and game over.
    int StatePause();
    int StateEnd();
    int StateContinue();
    int StateGameOver();
    // 1 when the pause key opens the pause menu (the state to return to is saved).
    int CheckPauseKey();
    // The stage's results added to the run's totals, with the extra lives they earn.
    void TallyStage();
    // Once the end screen finishes: the result recorded and the scene kind that follows.
    int FinishStage();
    // The next stage of the series as the stage-clear command chose it.
    NextStageSource NextStageOf() const;
    // The pause menu's entries as the current game allows them.
    const std::vector<cCmd>& PauseMenu() const { return m_pauseMenu; }
    void BuildPauseMenu();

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

    // What the trace and tests read.
    const PlayControl& Control() const { return m_control; }
    const PlayTimers& Timers() const { return m_timers; }
    const PlayBanners& Banners() const { return m_banners; }
    const PlayMap& Map() const { return m_map; }
    int FramesPerSecond() const;
    cHero* HeroObject();
    // The trace line's play fields: the fields the scene's list marks for it.
    void WalkTrace(state::Visitor& visitor);
    // The trace line's views of the objects (play_trace.cpp).
    const cHero* TracedHero() const;
    std::vector<TracedChara> TracedCharas() const;
    std::vector<TracedItem> TracedItems() const;

private:
    void ClearStores();
    void BuildMapCells();
    void CreateHero();
    void CreatePlacedObjects();
    void FireStartTrigger();
    // A character after its start trigger: removed on its delete request, its defeat handled
    // when its hit points are gone.
    void AfterStartTrigger(cCharaBase& chara);
    void SetupScrollAxes();
    // The frame's parts; each returns false when the frame stops here without drawing.
    bool TakeLiveInput();
    bool TakePlaybackInput();
    bool RunSubStep(int index);
    bool StepHero(cHero& hero);
    bool StepChara(size_t index, bool solid);
    void DeleteOffScreen();
    // 0 go on, otherwise the frame stops (the end or the miss has been handled).
    bool HandleCheck(int result);
    bool HeroMiss(const char* tag);
    int SampleHit(int cell, const cCharaBase& object);
    // The hit of a cell whose block has conditions, judged now.
    int JudgedCellHit(int index, int side);
    static constexpr int kFloorRising = 3;
    int LandOnFloorCell(cCharaBase& object, int hit, int cell, bool findFloor);
    // The banner state 1 shows this frame (counted as it is asked for), none once play starts.
    StartBanner DueStartBanner();
    void DrawStartBanner(StartBanner banner);

    PlayContactState m_contacts;
    PlayControl m_control;
    PlayTimers m_timers;
    PlayBanners m_banners;
    // A defeat handled in the set-up ended the stage: state 1 then goes to the end screen
    // instead of play (the set-up's callers all start state 1 after it).
    bool m_bEndedAtSetUp = false;
    PlayStageVars m_vars;
    // What arrangement changed in the palette items the stage's commands got.
    TakenItems m_takenItems;
    // The item lists' message-open value, which the engine writes through its host.
    int32_t m_bItemMessageOpen = 0;
    PlayIds m_ids;
    // The report log has said in this stage that summons met the character ceiling.
    bool m_bCharaCeilingNoted = false;
    PlayCulling m_culling;
    PlayMap m_map;
    PlayHeroBlocks m_heroBlocks;
    std::vector<uint8_t> m_acting;  // by list position, from the last activation pass
    ActorWorld* m_previousWorld = nullptr;
    EngineHost* m_previousHost = nullptr;
    std::unique_ptr<PlayEngineHost> m_host;
    friend class PlayEngineHost;
    std::unique_ptr<TraceFields> m_trace;

    // Drawing state.
    void FinishHeroMiss();
    void ResetDrawState();
    void DrawObjectLayer(DDSURFACEDATA* target, int layer, bool layered, int freeze);
    ObjectStore<cEffectObj> m_effects;
    ObjectStore<cPictureObj> m_pictures;
    int32_t m_nNextEffectId = 0;
    int32_t m_nNextPictureId = 0;
    cScrEffectInst m_scrEffect;
    PlayTint m_tint;
    std::unique_ptr<PlaySurfaces> m_surfaces;
    ActorSurfaces* m_previousSurfaces = nullptr;
    int32_t m_nCondAreaCounter = 0;
    int m_nDrawDepth = 0;
    int m_nLastSightRange = -1;
    bool m_bSightMaskDeferred = false;  // not made yet: the hero had no sight shape

    // Stage flow.
    void DrawModalFrame();
    std::unique_ptr<PlayMessages> m_messages;
    std::unique_ptr<PlayRanking> m_ranking;
    cShowTime m_showTime;

    // Stage end: the stage file the stage-clear command named ("" none; its number is
    // m_control.nNextStage).
    std::string m_strNextStageFile;
    std::vector<cCmd> m_pauseMenu;
    void ShowExtraLifeNotice();
    bool GoOnToNextStage();
    void StoreHeroesForNextStage();
    void ReturnFromPause();
    void DrawPointer(int x, int y);

public:
    // The play scene's state, every member: what the replay digest hashes and the dump
    // shows. The rest is drawing, caches and links to the program, skipped with the reason.
    static constexpr auto Fields() {
        using C = cPlayScene;
        return std::tuple_cat(
            cScene::Fields(), ActorWorld::Fields(),
            std::tuple{
                state::Skip("contacts", &C::m_contacts),  // the contact pass's reused work space
                state::Field("control", &C::m_control).TracedInline(),
                state::Field("timers", &C::m_timers).TracedInline(),
                state::Field("banners", &C::m_banners),
                state::Field("vars", &C::m_vars).TracedInline(),
                state::Field("takenItems", &C::m_takenItems), state::Field("ids", &C::m_ids),
                state::Field("culling", &C::m_culling), state::Field("map", &C::m_map),
                state::Field("heroBlocks", &C::m_heroBlocks), state::Field("axisX", &C::m_axisX),
                state::Field("axisY", &C::m_axisY),
                state::TraceView<C>("cam",
                                    [](const C& s) {
                                        return std::array{s.m_axisX.dPos, s.m_axisY.dPos};
                                    }),
                // The stores are walked object by object below, each object as the class it was
                // made as: every hero is a cHero and every other character a cChara.
                state::Skip("heroStore", &C::m_heroes), state::Skip("charaStore", &C::m_charas),
                state::Skip("itemStore", &C::m_items), state::Skip("attackStore", &C::m_attacks),
                state::Computed<C>("heroes",
                                   [](const C& s) { return LiveObjects<cHero>(s.m_heroes); }),
                // The trace line shows the first hero alone, and what the scene knows of the
                // characters and items beside their own fields.
                state::TraceView<C>("hero", [](const C& s) { return s.TracedHero(); }),
                state::Computed<C>("charas",
                                   [](const C& s) { return LiveObjects<cChara>(s.m_charas); }),
                state::TraceView<C>("charas", [](const C& s) { return s.TracedCharas(); }),
                state::Computed<C>("items",
                                   [](const C& s) { return LiveObjects<cItemObj>(s.m_items); }),
                state::TraceView<C>("items", [](const C& s) { return s.TracedItems(); }),
                state::TraceView<C>(
                    "shots",
                    [](const C& s) { return static_cast<int64_t>(s.m_attacks.LiveCount()); }),
                state::Computed<C>("attacks",
                                   [](const C& s) { return LiveObjects<cAttack>(s.m_attacks); })
                    .Traced()
                    .When(&SubStepTraceOn),
                // The activation pass's result by list position, made anew every step; its length
                // follows the stores' slots, holes included.
                state::Skip("acting", &C::m_acting),
                // Links to the program: the engine host and actor world this scene stands in for
                // while it lives, and its trace provider.
                state::Skip("previousWorld", &C::m_previousWorld),
                state::Skip("previousHost", &C::m_previousHost), state::Skip("host", &C::m_host),
                state::Skip("trace", &C::m_trace),
                // Effects, pictures, the screen effect and the tint are drawn; a command that waits
                // on one runs the modal wait, in whose frames no logic step runs.
                state::Skip("effects", &C::m_effects), state::Skip("pictures", &C::m_pictures),
                state::Skip("nextEffectId", &C::m_nNextEffectId),
                state::Skip("nextPictureId", &C::m_nNextPictureId),
                state::Skip("scrEffect", &C::m_scrEffect), state::Skip("tint", &C::m_tint),
                state::Skip("surfaces", &C::m_surfaces),
                state::Skip("previousSurfaces", &C::m_previousSurfaces),
                // The debug view of condition areas, the drawing pass in progress and the sight
                // mask last made or put off: drawing only.
                state::Skip("condAreaCounter", &C::m_nCondAreaCounter),
                state::Skip("drawDepth", &C::m_nDrawDepth),
                state::Skip("lastSightRange", &C::m_nLastSightRange),
                state::Skip("sightMaskDeferred", &C::m_bSightMaskDeferred),
                // Only whether the report log has said it: logic reads the live count.
                state::Skip("charaCeilingNoted", &C::m_bCharaCeilingNoted),
                state::Field("itemMessageOpen", &C::m_bItemMessageOpen),
                state::Field("endedAtSetUp", &C::m_bEndedAtSetUp),
                state::Field("messages", &C::m_messages),
                state::Skip("ranking",
                            &C::m_ranking),  // the end screen's results, from the progress
                state::Skip("showTime", &C::m_showTime),  // the clear time's display
                state::Field("nextStageFile", &C::m_strNextStageFile),
                state::Skip("pauseMenu", &C::m_pauseMenu),  // the menu's texts
                // The progress record and the game's generator, which play changes too.
                state::Computed<C>("lives", [](const C&) { return UserData.nLives; }).Traced(),
                state::Computed<C>("stageScore", [](const C&) { return UserData.nStageScore; })
                    .Traced("score"),
                state::Computed<C>("totalScore", [](const C&) { return UserData.nTotalScore; })
                    .Traced("total"),
                state::Computed<C>(
                    "commonVars",
                    [](const C&) { return std::span<const int32_t>(UserData.Variables); })
                    .TracedNonZero(),
                state::Computed<C>("rng", [](const C&) { return GameRandState(); }).TracedHex(),
                state::TraceView<C>("digest", [](const C& s) { return s.LogicDigest(); })
                    .TracedHex()
                    .When(&DigestTraceOn)});
    }
};

// Moves a character's box by (dx, dy).
void MoveCharaBy(cCharaBase& chara, double dx, double dy);
// Puts an object's hit box with its top-left at map dot (x, y) (a summon's place).
void PutHitBoxAt(cMover& object, double x, double y);
// A placed or summoned character's offset for its clone index and facing; the start point
// moves with it unless the project keeps the old start-point rule.
void ApplyPlacementOffset(cChara& chara, const cEdChara& def, int clone);

// The attack-test vector: one entry per logic step, 1 where attacks are tested. A count c
// above 0 spreads c tests evenly over the steps (the first always, the last when the spread
// fell short); 0 or less tests in every step.
std::vector<uint8_t> AttackTestSteps(int stepsPerFrame, int count);
// The play map's margin of blocks around the stage on every side.
inline constexpr int kPlayMapMargin = 10;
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
