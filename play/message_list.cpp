#include "play/message_list.h"

bool PlayMessages::Remove(const cMessage* message) {
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (&*it != message) continue;
        it->ReleaseSurface(surfaces);
        list.erase(it);
        return true;
    }
    return false;
}

void PlayMessages::Clear() {
    for (cMessage& m : list) m.ReleaseSurface(surfaces);
    list.clear();
}
