#include "engine/flow_cues.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <utility>

#include "base/guarded_access.h"
#include "base/saturate.h"
#include "data/database/database.h"
#include "engine/cmd_table.h"
#include "engine/flow_cmds.h"
#include "engine/flow_setup.h"

namespace {

// "その他": the command leaves the animation to its cue.
constexpr uint8_t kMoveAnimeOther = 2;

bool Animated(const cEdCommand& cmd) {
    return cmd.nAnime != 0 && (!cmd.move || cmd.move->nAnimeMode == kMoveAnimeOther);
}

// What the cues of a flow take from one command as written, for the characters of one set-up:
// the time it takes on the timeline and, when it is animated, its wind-up and its cue.
struct SourceCue {
    int64_t time = 0;  // 0 for a command that does not block
    int64_t lead = 0;  // wind-up in logic steps
    int64_t windUpFrames = 0;
    int16_t anime = 0;
    int16_t hold = 0;
    int32_t holdAction = 0;
    bool animated = false;

    bool operator==(const SourceCue&) const = default;
};

// The cue tables made, by flow and order; each with what it was made from. Tables no character
// holds any more are dropped as they are met. Game thread.
struct Made {
    std::vector<SourceCue> from;
    int32_t stepsPerFrame = 0;
    std::weak_ptr<const std::vector<cCmdAnimeCue>> cues;
};
std::map<std::pair<const void*, const void*>, std::vector<Made>>& MadeTables() {
    static std::map<std::pair<const void*, const void*>, std::vector<Made>> made;
    return made;
}

std::vector<cCmdAnimeCue> MakeCues(const cFlowInst& flow, const std::vector<SourceCue>& sources,
                                   int32_t f) {
    std::vector<cCmdAnimeCue> cues;
    int64_t t = 0;  // start of the command on the flow's timeline of blocking commands
    // A cue follows from its command as written and t alone. The same command again at the
    // same t (a loop of non-blocking commands) would start a request alike to the first one,
    // in the same step: it plays, pauses and ends with it, and ties go to the earlier one, so
    // the character never shows it. A million such copies make one cue, not a million
    // requests in one step.
    std::vector<int64_t> cuedAt(sources.size(), INT64_MIN);
    const int32_t count = flow.CmdCount();
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t at =
            flow.order ? (*flow.order)[static_cast<uint32_t>(i)] : static_cast<uint32_t>(i);
        const SourceCue& s = sources[at];
        if (s.animated && cuedAt[at] != t) {
            cuedAt[at] = t;
            cCmdAnimeCue cue;
            cue.nAnime = s.anime;
            cue.nHold = s.hold;
            cue.bHoldAction = s.holdAction;
            if (t - s.lead >= 0) {
                cue.nStartStep = SaturateInt32(t - s.lead);
                cue.nLength = SaturateInt16(s.windUpFrames);
            } else {
                // Not enough time before the command: the animation starts with the flow and
                // skips what it cannot show.
                const int64_t skip =
                    f > 0 ? std::min((s.lead - t) / f, s.windUpFrames) : s.windUpFrames;
                cue.nStartStep = 0;
                cue.nSkip = SaturateInt16(skip);
                cue.nLength = SaturateInt16(s.windUpFrames - skip);
            }
            cue.nStartStepCopy = cue.nStartStep;
            cues.push_back(cue);
        }
        t += s.time;
    }
    // By start step, in the order they were made within a step: a pass finds the cues of its
    // step at once and fires them in that order.
    std::stable_sort(cues.begin(), cues.end(), [](const cCmdAnimeCue& a, const cCmdAnimeCue& b) {
        return a.nStartStep < b.nStartStep;
    });
    return cues;
}

}  // namespace

void ScheduleCues(cFlowInst& flow) {
    flow.cues.reset();
    const std::vector<cEdCommand>& commands = flow.pFlow->commands;
    if (std::none_of(commands.begin(), commands.end(), Animated)) return;
    const int32_t f = flow.facts.nStepsPerFrame;
    // What set-up gives each command as written: every copy of it takes the same.
    std::vector<SourceCue> sources(commands.size());
    const int32_t count = flow.CmdCount();
    std::vector<uint8_t> seen(commands.size(), 0);
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t at = flow.order ? (*flow.order)[static_cast<uint32_t>(i)] : i;
        if (seen[at]) continue;
        seen[at] = 1;
        const cCmdInst state = SetUpCmd(flow, i);
        const cEdCommand& cmd = *state.pCmd;
        SourceCue& s = sources[at];
        s.time = cmd.bParallel == 0 ? state.nTime : 0;
        if (!Animated(cmd)) continue;
        const cDbAnime& anime = cVector::At(Database.Anime, cmd.nAnime);
        int64_t windUpTenths = 0;
        for (const cDbAnimeFrame& frame : anime.Frames) {
            if (frame.bAction != 0) break;
            windUpTenths += ClampFrameTenths(frame.nDuration);
        }
        s.animated = true;
        s.windUpFrames = windUpTenths * 6;
        s.lead = s.windUpFrames * f;
        s.anime = cmd.nAnime;
        s.hold = SaturateInt16(int64_t{cmd.nTime} * 6);
        const int kind = SignedKind(cmd.nKind);
        s.holdAction = (kind == CCMD_JUMP || kind == CCMD_SWORD) ? 0 : 1;
    }
    auto& tables = MadeTables();
    // Now and then the tables of flows no character runs any more go.
    static uint32_t sweep = 0;
    if (++sweep % 256 == 0) {
        for (auto it = tables.begin(); it != tables.end();) {
            std::erase_if(it->second, [](const Made& m) { return m.cues.expired(); });
            it = it->second.empty() ? tables.erase(it) : std::next(it);
        }
    }
    auto& made = tables[{flow.pFlow, flow.order.get()}];
    std::erase_if(made, [](const Made& m) { return m.cues.expired(); });
    for (const Made& m : made) {
        if (m.stepsPerFrame == f && m.from == sources) {
            flow.cues = m.cues.lock();
            return;
        }
    }
    auto cues = std::make_shared<const std::vector<cCmdAnimeCue>>(MakeCues(flow, sources, f));
    made.push_back({std::move(sources), f, cues});
    flow.cues = std::move(cues);
}

std::pair<const cCmdAnimeCue*, const cCmdAnimeCue*> CuesAt(const cFlowInst& flow, int32_t step) {
    if (!flow.cues) return {nullptr, nullptr};
    const std::vector<cCmdAnimeCue>& cues = *flow.cues;
    const auto first =
        std::lower_bound(cues.begin(), cues.end(), step,
                         [](const cCmdAnimeCue& cue, int32_t s) { return cue.nStartStep < s; });
    auto last = first;
    while (last != cues.end() && last->nStartStep == step) ++last;
    return {cues.data() + (first - cues.begin()), cues.data() + (last - cues.begin())};
}
