#pragma once
// The 17 system sounds, by what each is for: the sound ids 0..16 whose files the project's
// system data names (cSystemData::SystemSoundNames). Sound ids from 17 on are the sound
// database's entries. Every part of the player names a system sound by these names.
enum SystemSoundId : int {
    SE_CURSOR = 0,           // the cursor moves
    SE_DECIDE = 1,           // a choice is taken
    SE_CANCEL = 2,           // back out of a menu
    SE_REFUSE = 3,           // a choice or a key that cannot be taken now
    SE_MENU = 4,             // the pause or world-map menu opens
    SE_SAVE = 5,             // progress saved into a slot
    SE_PAGE = 6,             // the next genre or ranking page
    SE_HIT = 7,              // an attack or a body hits a character
    SE_MISS = 8,             // the hero misses
    SE_DEFEATED = 9,         // a computer-operated character is defeated
    SE_JUMP_BLOCK = 10,      // a jump block throws the hero
    SE_MESSAGE_SHOWN = 11,   // a message window opens
    SE_MESSAGE_CLOSED = 12,  // a message window is closed by the decide button
    SE_TIME_WARNING = 13,    // once a second while the time runs out
    SE_STAGE_END = 14,       // the stage is cleared
    SE_EXTRA_LIFE = 15,      // the tally gives an extra life
    SE_RANKING_ENTRY = 16,   // a result enters the rankings
};
constexpr int kSystemSoundCount = 17;
constexpr int kFirstDatabaseSoundId = 16;  // id = database record + 16
