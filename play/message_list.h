#pragma once
// The play scene's messages in draw order, with the surfaces of the text windows.
#include <cstdint>
#include <list>

#include "play/message.h"

struct PlayMessages {
    MessageSurfaces surfaces;
    std::list<cMessage> list;

    static constexpr auto Fields() {
        return std::tuple{state::Skip("surfaces", &PlayMessages::surfaces),  // drawing
                          state::Field("list", &PlayMessages::list)};
    }

    // Removes one message by identity, with its surface; false when it is no longer listed.
    bool Remove(const cMessage* message);
    void Clear();
};

// The results a stage enters into the rankings: the five values, the rank each reached (-1
// none), whether any rank was reached and whether they were entered.
struct PlayRanking {
    int32_t values[5] = {0, 0, 0, 0, 0};
    int32_t positions[5] = {-1, -1, -1, -1, -1};
    int32_t bNewRecord = 0;
    int32_t bRegistered = 0;
};
