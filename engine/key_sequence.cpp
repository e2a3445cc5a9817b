#include "engine/key_sequence.h"

#include "actors/chara_base.h"
#include "data/system/behaviour_switches.h"

namespace {

enum KeyMode : int { KEYS_ALL = 0, KEYS_ANY = 1, KEYS_ONE = 2 };
enum KeyWant : uint8_t { KEY_PRESSED = 1, KEY_RELEASED = 2 };

constexpr int kLastRun = cInput::kEventRuns - 1;

// Left and right swap for a character that faces left: 1 and 2, 5 and 7, 6 and 8.
constexpr std::array<int, cInput::kDirLists> kMirroredDir{0, 2, 1, 3, 4, 7, 8, 5, 6, 9};

void ShiftOne(KeyCursor& k, int64_t frames, const cInput::EventList& runs) {
    k.y += frames;
    if (frames <= 0) {
        while (k.y < 0) {
            if (++k.x > kLastRun) {
                k.x = kLastRun;
                break;
            }
            k.y += runs[static_cast<size_t>(k.x)].nCount;
        }
        // At the very start of a run: the cursor stands at the end of the run before it.
        if (k.y == 0 && k.x < kLastRun) {
            ++k.x;
            k.y = runs[static_cast<size_t>(k.x)].nCount;
        }
        return;
    }
    while (k.y > runs[static_cast<size_t>(k.x)].nCount) {
        k.y -= runs[static_cast<size_t>(k.x)].nCount;
        if (--k.x < 0) {
            k.x = 0;
            break;
        }
    }
}

}  // namespace

const cInput::EventList& KeyChannelRuns(const cInput& input, int channel) {
    return channel < cInput::kDirLists
               ? input.m_aDirEvents[static_cast<size_t>(channel)]
               : input.m_aButtonEvents[static_cast<size_t>(channel - cInput::kDirLists)];
}

KeyCursors KeyCursorsAtPresent(const cInput& input) {
    KeyCursors cursors;
    for (int c = 0; c < kKeyStateCount; ++c)
        cursors[static_cast<size_t>(c)] = {0, KeyChannelRuns(input, c)[0].nCount};
    return cursors;
}

void ShiftKeyCursor(KeyCursors& cursors, int64_t frames, const cInput& input) {
    for (int c = 0; c < kKeyStateCount; ++c)
        ShiftOne(cursors[static_cast<size_t>(c)], frames, KeyChannelRuns(input, c));
}

bool MatchKeyChannel(uint8_t want, const cKeyEventRun& run, int64_t y, const cEdKeyStep& step) {
    switch (want) {
        case KEY_PRESSED:
            if (!run.bPressed) return false;
            return step.bAnyHold ? y >= 1 : y >= step.nMinHold && y <= step.nMaxHold;
        case KEY_RELEASED:
            return !run.bPressed && y >= 1;
        default:
            return false;
    }
}

bool MatchKeyStepAt(const cCharaBase& chara, const cEdKeyStep& step, const KeyCursors& cursors,
                    const cInput& input, int64_t& held) {
    const bool mirror = step.bFacingRelative == 1 && chara.mv.nFacing == 0;
    int matched = 0;
    bool failed = false;
    held = 0;
    for (int c = 0; c < kKeyStateCount; ++c) {
        const uint8_t want = step.KeyState(c);
        if (want == 0) continue;
        const int list = mirror && c < cInput::kDirLists ? kMirroredDir[static_cast<size_t>(c)] : c;
        const KeyCursor& k = cursors[static_cast<size_t>(list)];
        const cKeyEventRun& run = KeyChannelRuns(input, list)[static_cast<size_t>(k.x)];
        if (!MatchKeyChannel(want, run, k.y, step)) {
            failed = true;
            continue;
        }
        ++matched;
        if (matched == 1 || step.nKeyMode == KEYS_ONE)
            held = k.y;
        else if (step.nKeyMode == KEYS_ALL && k.y < held)
            held = k.y;
        else if (step.nKeyMode == KEYS_ANY && k.y > held)
            held = k.y;
    }
    switch (step.nKeyMode) {
        case KEYS_ALL:
            return !failed;
        case KEYS_ANY:
            return matched >= 1;
        case KEYS_ONE:
            return matched == 1;
        default:
            return true;
    }
}

bool MatchKeySequenceSteps(const cCharaBase& chara, const cFlowInst& flow,
                           std::span<const cEdKeyStep> steps, int gap, const cInput& input) {
    if (steps.empty()) return false;
    const int last = static_cast<int>(steps.size()) - 1;
    const bool repeat = flow.pFlow && flow.pFlow->bKeyRepeat;
    KeyCursors cursors = KeyCursorsAtPresent(input);
    for (int k = last;; --k) {
        const cEdKeyStep& step = steps[static_cast<size_t>(k)];
        int64_t held = 0;
        bool ok = MatchKeyStepAt(chara, step, cursors, input, held);
        if (k == last) {
            if (!ok) return false;
            // A recognised sequence stays recognised while its last step holds.
            if (repeat && flow.bSeqHeld) return true;
        } else if (!ok) {
            if (gap == 0) return false;
            // Search back over the gap, one frame at a time.
            for (int n = 0; n < gap && !ok; ++n) {
                ShiftKeyCursor(cursors, -1, input);
                ok = MatchKeyStepAt(chara, step, cursors, input, held);
            }
            if (!ok) {
                // One frame later than where the next step began: counted only when that
                // step does not match there too (the two presses would be one).
                if (gap > 0) ShiftKeyCursor(cursors, gap, input);
                ShiftKeyCursor(cursors, 1, input);
                ok = MatchKeyStepAt(chara, step, cursors, input, held);
                if (ok && !CompatKeyNoLookahead()) {
                    int64_t nextHeld = 0;
                    if (MatchKeyStepAt(chara, steps[static_cast<size_t>(k + 1)], cursors, input,
                                       nextHeld))
                        ok = false;
                }
                if (!ok) return false;
            }
        }
        if (k == 0) return true;
        // Just before the matched step.
        ShiftKeyCursor(cursors, -held, input);
    }
}
