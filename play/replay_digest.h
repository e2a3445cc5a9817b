#pragma once
#include <cstdint>
#include <string>
// The logic state of the running stage as one number, for replay checks: a recording and its
// playback must give equal digests after every play frame. It walks the play scene's field
// list (cPlayScene::Fields), every value with its name (doubles as raw bits); what that list
// skips is drawing, caches and links, each said where its block is declared.

// Adds the digest to the play fields of every trace line ("digest"); off unless a tool or a
// test turns it on. Returns the previous setting.
bool SetDigestTrace(bool on);
bool DigestTraceOn();

// Writes the whole logic state (cPlayScene::LogicDump) to `path` when the trace line of
// presented frame `frame` is composed in play; frame 0 writes nothing. Returns the previous
// frame.
uint64_t SetLogicDump(uint64_t frame, const std::string& path);
// The file to write to now, or null when this frame is not the one asked for.
const std::string* LogicDumpPathFor(uint64_t frame);

// What came of the dump asked for: nothing yet (its frame was not traced in play), written, or
// not written (`why`: the system's reason).
enum class LogicDumpOutcome { Pending, Written, Failed };
void NoteLogicDump(LogicDumpOutcome outcome, const std::string& why = {});
LogicDumpOutcome LogicDumpResult(std::string* why = nullptr);
