// The animation a character shows: its own animation, or one of the animations its running
// commands requested over it.
#include <climits>

#include "actors/chara_base.h"
#include "data/behaviour/flow_bounds.h"
#include "data/database/frame_tables.h"

namespace {

// The request whose animation is shown. An overdue request (its set length run out while its
// animation goes on) wins over the others, the one closest to its end first; otherwise the
// request with the least time left. Ties keep the earlier request; a request without a set
// length plays only when no timed one runs. The choice does not depend on the queue order.
const cAnimeReq* ChooseRequest(const std::list<cAnimeReq>& reqs) {
    const cAnimeReq* overdue = nullptr;
    const cAnimeReq* least = nullptr;
    const cAnimeReq* untimed = nullptr;
    for (const cAnimeReq& r : reqs) {
        if (r.bPaused) continue;
        if (!r.bTimed) {
            if (!untimed) untimed = &r;
        } else if (r.nRemaining <= 0) {
            if (!overdue || r.nRemaining > overdue->nRemaining) overdue = &r;
        } else if (!least || r.nRemaining < least->nRemaining) {
            least = &r;
        }
    }
    if (overdue) return overdue;
    return least ? least : untimed;
}

}  // namespace

int cCharaBase::UpdateAnimes(bool hold) {
    std::list<cAnimeReq>& reqs = flow.animeReqs;
    if (!hold) {
        anime.Update();
        bool ended = false;
        for (auto it = reqs.begin(); it != reqs.end();) {
            if (it->bPaused) {
                ++it;
            } else if (it->player.Update() == kFrameTableEnd) {
                it = reqs.erase(it);
                ended = true;
            } else {
                if (it->nRemaining > INT_MIN) --it->nRemaining;
                ++it;
            }
        }
        // The requests that ended give back what they held.
        if (ended) Recount(flow);
    }
    if (reqs.empty()) return anime.GetFrameValue();
    const cAnimeReq* chosen = ChooseRequest(reqs);
    return chosen ? chosen->player.GetFrameValue() : anime.GetFrameValue();
}
