#include "play/replay_digest.h"

#include <atomic>
#include <string>

#include "actors/attack.h"
#include "actors/chara.h"
#include "actors/hero.h"
#include "actors/item_obj.h"
#include "base/state_fields.h"
#include "base/state_visitors.h"
#include "play/message_list.h"
#include "play/play_scene.h"

namespace {

std::atomic<bool> g_digestTrace{false};
uint64_t g_dumpFrame = 0;
std::string g_dumpPath;
LogicDumpOutcome g_dumpOutcome = LogicDumpOutcome::Pending;
std::string g_dumpError;

}  // namespace

bool SetDigestTrace(bool on) {
    return g_digestTrace.exchange(on);
}

bool DigestTraceOn() {
    return g_digestTrace.load();
}

uint64_t SetLogicDump(uint64_t frame, const std::string& path) {
    const uint64_t previous = g_dumpFrame;
    g_dumpFrame = frame;
    g_dumpPath = path;
    NoteLogicDump(LogicDumpOutcome::Pending);
    return previous;
}

void NoteLogicDump(LogicDumpOutcome outcome, const std::string& why) {
    g_dumpOutcome = outcome;
    g_dumpError = why;
}

LogicDumpOutcome LogicDumpResult(std::string* why) {
    if (why) *why = g_dumpError;
    return g_dumpOutcome;
}

const std::string* LogicDumpPathFor(uint64_t frame) {
    return g_dumpFrame != 0 && frame == g_dumpFrame ? &g_dumpPath : nullptr;
}

// Both walk the scene's one field list (cPlayScene::Fields): what the digest covers is what
// the dump shows.
uint64_t cPlayScene::LogicDigest() const {
    state::Digest digest;
    state::WalkFields(digest, *this);
    return digest.Value();
}

std::string cPlayScene::LogicDump() const {
    state::JsonWriter json;
    json.BeginObject({});
    state::WalkFields(json, *this);
    json.EndObject();
    return json.Take();
}
