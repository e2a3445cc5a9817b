#include "play/replay_digest.h"

#include <atomic>
#include <cstring>
#include <list>
#include <optional>
#include <ranges>
#include <string>
#include <type_traits>
#include <vector>

#include "actors/attack.h"
#include "actors/chara.h"
#include "actors/hero.h"
#include "actors/item_obj.h"
#include "base/fnv_hash.h"
#include "base/game_random.h"
#include "base/state_fields.h"
#include "data/user/user_data.h"
#include "play/play_scene.h"

namespace {

std::atomic<bool> g_digestTrace{false};

template <class T>
concept HasFields = requires {
    T::Fields();
};

template <class>
[[maybe_unused]] inline constexpr bool kUnreadable = false;

// FNV-1a over the bytes of every value in walk order; sizes of lists go in first, so that
// moving a value from one list into the next changes the digest.
class LogicHasher {
public:
    template <class T>
    void Value(const T& v) {
        if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
            Raw(&v, sizeof v);
        } else if constexpr (std::is_pointer_v<T>) {
            // What a pointer names is hashed where it is owned; here only whether it is set.
            Value(static_cast<uint8_t>(v != nullptr));
        } else if constexpr (HasFields<T>) {
            state::ForEachMember(v, [&](const char*, const auto& member) { Value(member); });
        } else if constexpr (std::ranges::range<T>) {
            Value(static_cast<uint64_t>(std::ranges::distance(v)));
            for (const auto& element : v) Value(element);
        } else {
            Known(v);
        }
    }

    uint64_t Result() const { return m_nHash; }

private:
    void Raw(const void* bytes, size_t count) {
        m_nHash = Fnv1a64(static_cast<const uint8_t*>(bytes), count, m_nHash);
    }
    void Known(const cDRect& r) { Value(r.left), Value(r.top), Value(r.right), Value(r.bottom); }
    void Known(const HpGauge& g) {
        Value(g.nTimer), Value(g.nBar), Value(g.dChange), Value(g.dShrink);
    }
    void Known(const CharaBox& b) {
        Value(b.nInsetX), Value(b.nInsetY), Value(b.nW), Value(b.nH);
        Value(b.nBaseInsetX), Value(b.nBaseInsetY), Value(b.nBaseW), Value(b.nBaseH);
        Value(b.rect);
    }
    void Known(const ImmunityEntry& e) { Value(e.nAttackerId), Value(e.nSteps); }
    template <class T>
    void Known(const T&) {
        static_assert(kUnreadable<T>, "a state field the digest cannot read: add it above");
    }

    uint64_t m_nHash = kFnv1a64Basis;
};

void HashFlows(LogicHasher& h, const FlowState& flow) {
    h.Value(flow);
    h.Value(flow.vGroupRunning);
    h.Value(flow.vGroupEnded);
    h.Value(flow.vGroupStarted);
    h.Value(static_cast<uint64_t>(flow.vFlowInsts.size()));
    for (const cFlowInst& inst : flow.vFlowInsts) {
        h.Value(inst);
        h.Value(inst.vCmds);
    }
    h.Value(static_cast<uint64_t>(flow.animeReqs.size()));
    for (const cAnimeReq& req : flow.animeReqs) {
        h.Value(req.bTimed), h.Value(req.nRemaining), h.Value(req.nHold);
        h.Value(req.nFlowSerial), h.Value(req.bPaused);
    }
}

void HashCharaBase(LogicHasher& h, const cCharaBase& c) {
    h.Value(c.mv);
    h.Value(c.ch);
    HashFlows(h, c.flow);
    h.Value(c.immunity);
    h.Value(c.effect);
}

template <class T, class Fn>
void HashStore(LogicHasher& h, const ObjectStore<T>& store, Fn&& each) {
    h.Value(static_cast<uint64_t>(store.LiveCount()));
    for (size_t i = 0; i < store.Size(); ++i) {
        const T* object = store.At(i);
        if (!object) continue;
        h.Value(store.IdAt(i));
        each(*object);
    }
}

}  // namespace

bool SetDigestTrace(bool on) {
    return g_digestTrace.exchange(on);
}

bool DigestTraceOn() {
    return g_digestTrace.load();
}

uint64_t cPlayScene::LogicDigest() {
    LogicHasher h;
    HashStore(h, m_heroes, [&](const cCharaBase& c) {
        HashCharaBase(h, c);
        h.Value(static_cast<const cHero&>(c).hs);
    });
    HashStore(h, m_charas, [&](const cCharaBase& c) {
        HashCharaBase(h, c);
        if (const auto* placed = dynamic_cast<const cChara*>(&c)) h.Value(placed->pc);
    });
    HashStore(h, m_items, [&](const cItemObj& item) {
        h.Value(item.mv);
        h.Value(item.it);
    });
    HashStore(h, m_attacks, [&](const cAttack& attack) {
        h.Value(attack.mv);
        h.Value(attack.at);
        h.Value(attack.box);
    });
    h.Value(m_vars);
    h.Value(UserData.Variables);
    h.Value(UserData.nLives);
    h.Value(UserData.nStageScore);
    h.Value(UserData.nTotalScore);
    h.Value(GameRandState());
    h.Value(m_axisX);
    h.Value(m_axisY);
    h.Value(m_timers);
    h.Value(m_control.nEndRequest);
    h.Value(m_control.nNextStage);
    h.Value(m_ids);
    return h.Result();
}
