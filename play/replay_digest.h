#pragma once
// The logic state of the running stage as one number, for replay checks: a recording and its
// playback must give equal digests after every play frame. It covers every field of the hero,
// the characters, the items and the attacks (doubles as raw bits), the variables, the game
// generator, the scroll axes and the timers; nothing only drawing or a menu changes.

// Adds the digest to the play fields of every trace line ("digest"); off unless a tool or a
// test turns it on. Returns the previous setting.
bool SetDigestTrace(bool on);
bool DigestTraceOn();
