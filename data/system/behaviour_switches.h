#pragma once
// The behaviour switches of the project's system data, by the behaviour they choose. Code above
// data/ reads a switch only through these accessors, never through a stored `bCompat...` field:
// the stored names say when a switch appeared, the accessor names say what it does, and one
// field may serve two behaviours. Each line gives the rule; the value an old project file gets
// is settled once by the System.dat loader, so every accessor only reads.
//
// Every accessor takes the record it reads, the project's loaded one by default.
#include "data/system/system_data.h"

namespace switches_detail {
inline bool On(int32_t stored) {
    return stored != 0;
}
}  // namespace switches_detail

// ---- behaviour engine: triggers, key sequences, commands, code ----

// On: a trigger may start the same flow more than once per step. (on below 525)
inline bool CompatTriggerFree(const cSystemData& s = SystemData) {
    return switches_detail::On(s.bCompat525);
}
// On: key-sequence matching does not try the following step again after a shift. (on below 669)
inline bool CompatKeyNoLookahead(const cSystemData& s = SystemData) {
    return switches_detail::On(s.bCompat669);
}
// On: a duration worked out from distance and speed keeps its sign. (on below 695)
inline bool CompatNegativeTime(const cSystemData& s = SystemData) {
    return switches_detail::On(s.bCompat695);
}
// On: a warp by input direction drops a diagonal to left or right unless the character flies.
// (on below 721)
inline bool CompatWarpVerticalFlyingOnly(const cSystemData& s = SystemData) {
    return switches_detail::On(s.bCompat721);
}
// On: a movement turned toward another character measures its angle the old way. (on below 728)
inline bool CompatTurnAngleLegacy(const cSystemData& s = SystemData) {
    return switches_detail::On(s.bCompat728);
}
// On: a triggered flow's once-per-step flag is tested before its filters. (on below 744)
inline bool CompatTestBeforeGates(const cSystemData& s = SystemData) {
    return switches_detail::On(s.bCompat744);
}
// On: the code evaluator leaves the right operand in the token list after a result.
// (on below 752)
inline bool CompatCodeLegacy(const cSystemData& s = SystemData) {
    return switches_detail::On(s.bCompat752);
}
// On: a movement's hold-X and hold-Y flags do not zero the velocity each step. (on below 773)
inline bool CompatMoveAxisLocksIgnored(const cSystemData& s = SystemData) {
    return switches_detail::On(s.bCompat773);
}
// On: a movement's reverse-with-facing flag applies in every movement mode. (on below 783)
inline bool CompatFacingReverseBothModes(const cSystemData& s = SystemData) {
    return switches_detail::On(s.bCompat783);
}
// On: the floor-following movement chooses its facing as for a speed that is not negative.
// (on below 805)
inline bool CompatGroundTurn(const cSystemData& s = SystemData) {
    return switches_detail::On(s.bCompat805);
}
// On: unlimited lives read as 0 by conditions, status operations and code; off: as 100.
// (on below 819)
inline bool CompatUnlimitedLives(const cSystemData& s = SystemData) {
    return switches_detail::On(s.bCompat819);
}
// On: the warp command places the character on its target by the older reference point.
// (on below 822)
inline bool CompatWarpCellPlacement(const cSystemData& s = SystemData) {
    return switches_detail::On(s.bCompat822);
}
// On: a size change by the status command sets no resize request. (on below 831; the same
// field as SysResizeKeepFeet)
inline bool CompatResizeNoRequest(const cSystemData& s = SystemData) {
    return switches_detail::On(s.bCompat831);
}
// On: a picture that follows a character takes its position from it at every draw.
// (on for project files of versions 817 to 832 only)
inline bool CompatPictureFollows(const cSystemData& s = SystemData) {
    return switches_detail::On(s.bCompat833);
}

// ---- actors ----

// On: steps toward a target and the hero's carry add the auto-scroll speed; off: objects
// synchronised with the screen take it as their carry. (on below 214)
inline bool SysAutoScrollCarry(const cSystemData& s = SystemData) {
    return switches_detail::On(s.bCompat214);
}
// On (with SysResizeKeepFeet): a resize keeps the hit box's bottom; off: the sprite's bottom.
// (on below 261)
inline bool SysResizeByHitBox(const cSystemData& s = SystemData) {
    return switches_detail::On(s.bCompat261);
}
// On: a resize ignores its caller's choice and follows SysResizeByHitBox. (on below 831; the
// same field as CompatResizeNoRequest)
inline bool SysResizeKeepFeet(const cSystemData& s = SystemData) {
    return switches_detail::On(s.bCompat831);
}
// On: the "落雷" formation spaces its shots by their size alone, without its interval.
// (on below 555)
inline bool SysThunderNoInterval(const cSystemData& s = SystemData) {
    return switches_detail::On(s.bCompat555);
}
// On: a distance condition trims the bottom of the target's span even when its hit box reaches
// the bottom of its cell. (on below 733)
inline bool SysAreaTrimAlways(const cSystemData& s = SystemData) {
    return switches_detail::On(s.bCompat733);
}
// On: a computer-operated character's jump waits for its chance without a time limit.
// (on below 749)
inline bool SysJumpAnytime(const cSystemData& s = SystemData) {
    return switches_detail::On(s.bCompat749);
}
// On: a head hit keeps the vertical knock-back speed. (on below 781)
inline bool SysCeilingKeepsKnockY(const cSystemData& s = SystemData) {
    return switches_detail::On(s.bCompat781);
}
// On: a distance condition recomputes only the testing character's screen box. (on below 782)
inline bool SysKeepOldAreaRect(const cSystemData& s = SystemData) {
    return switches_detail::On(s.bCompat782);
}
// On: a hero turning to floating does not start falling. (on below 818)
inline bool SysFloatNotFalling(const cSystemData& s = SystemData) {
    return switches_detail::On(s.bCompat818b);
}
// On: the vertical knock-back share is replaced in every step, not only near rest.
// (on below 841)
inline bool SysVerticalKnockFree(const cSystemData& s = SystemData) {
    return switches_detail::On(s.bCompat841);
}
// On: Direct3D draws invincible objects in the cycling colours. (forced off below 287)
inline bool SysInvincibleColour(const cSystemData& s = SystemData) {
    return switches_detail::On(s.bColorCycle);
}
// On: at 8 bits per pixel the palette itself cycles, so hit boxes keep one colour.
// (below 289: on when the project uses palette colours)
inline bool SysSteadyBoxColour(const cSystemData& s = SystemData) {
    return switches_detail::On(s.bPaletteCycle);
}

// ---- play scene ----

// On: a defeated character stays listed until its death effect ends; off: removed at once.
// (forced off below 272)
inline bool KeepDefeatedInLists(const cSystemData& s = SystemData) {
    return switches_detail::On(s.bDefeatMode);
}
// On: the sight mask's circle pattern is filled with the transparent colour, not palette colour
// 0; full-colour projects need it because their palette colour 0 is not transparent.
// (off below 187, where the colour mode is forced to palette colours)
inline bool SightMaskTransmitFill(const cSystemData& s = SystemData) {
    return s.nColorMode != 0;
}
// On: a summon is refused by any kept block in the cell, even one that is not shown.
// (on up to 616, off from 617 to 636)
inline bool OldBlockSummonRule(const cSystemData& s = SystemData) {
    return switches_detail::On(s.bCompat637);
}
// On: the landing checks run also for a character that is rising. (on below 677)
inline bool LandWhileRising(const cSystemData& s = SystemData) {
    return switches_detail::On(s.bCompat677);
}
// On: each hit of a mutual contact is followed at once by its triggers. (on below 763)
inline bool NotifyRightAfterDamage(const cSystemData& s = SystemData) {
    return switches_detail::On(s.bCompat763a);
}
// On: an attack without effect deals nothing and every hit restarts invincibility.
// (on below 763)
inline bool AttackAlwaysReinvincible(const cSystemData& s = SystemData) {
    return switches_detail::On(s.bCompat763b);
}
// On: a definition's offsets move a created character but not its start point. (on below 768)
inline bool OldStartPointRule(const cSystemData& s = SystemData) {
    return switches_detail::On(s.bCompat768);
}
// On: a character that is not rising gains 1 of vertical speed a step instead of being pulled
// onto the floor below it. (on below 793)
inline bool OldGroundStick(const cSystemData& s = SystemData) {
    return switches_detail::On(s.bCompat793);
}
// On: contact resolution keeps the vertical knock-back speed when it sets the vertical speed.
// (on below 808)
inline bool KeepKnockOnCarrier(const cSystemData& s = SystemData) {
    return switches_detail::On(s.bCompat808);
}
// On: contact resolution unsticks from blocks by the pushed-from flags, not the candidates.
// (on below 818)
inline bool UnstickByHitFlags(const cSystemData& s = SystemData) {
    return switches_detail::On(s.bCompat818a);
}
// On: a summoned block sets its state on every object it overlaps and is solid for.
// (on below 837)
inline bool OldBlockHitsRule(const cSystemData& s = SystemData) {
    return switches_detail::On(s.bCompat837);
}
// On: landing and head contacts on a carrier skip the edge comparisons. (on below 839)
inline bool CarrierEdgeRule(const cSystemData& s = SystemData) {
    return switches_detail::On(s.bCompat839);
}

// ---- play settings of the project ----

// On: Space opens the pause menu during play. (on below 838)
inline bool PauseAllowed(const cSystemData& s = SystemData) {
    return switches_detail::On(s.bPauseKey);
}
// On: only the background layers are drawn under the pause menu.
inline bool HideStageInPause(const cSystemData& s = SystemData) {
    return switches_detail::On(s.bPauseBackOnly);
}
// On: story mode offers the pause menu's retry entry. (off below 224)
inline bool RetryInStory(const cSystemData& s = SystemData) {
    return switches_detail::On(s.bStoryRetry);
}
// On: story mode offers the pause menu's back-to-map entry. (off below 757)
inline bool BackToMapInStory(const cSystemData& s = SystemData) {
    return switches_detail::On(s.bStoryPauseToMap);
}
// On: challenge mode offers the pause menu's retry entry. (off below 224)
inline bool RetryInChallenge(const cSystemData& s = SystemData) {
    return switches_detail::On(s.bChallengeRetry);
}
// On: a miss with lives left in story mode opens the continue menu. (off below 191)
inline bool ContinueInStory(const cSystemData& s = SystemData) {
    return switches_detail::On(s.bStoryContinue);
}
// On: the play scene records replays and offers saving them. (on below 184)
inline bool RecordReplay(const cSystemData& s = SystemData) {
    return switches_detail::On(s.bReplays);
}
// On: stage set-up keeps the placed hero's own definition instead of the one saved at load.
// (on below 827)
inline bool KeepPlacedHero(const cSystemData& s = SystemData) {
    return switches_detail::On(s.bCompat827);
}
// On: stage set-up skips the activation pass and the stage-start trigger. (on below 697)
inline bool StartTriggerFirst(const cSystemData& s = SystemData) {
    return switches_detail::On(s.bCompat697);
}

// bCompat696 is stored and upgraded like the others but chooses no behaviour of the player.
