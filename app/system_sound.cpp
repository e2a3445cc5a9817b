#include "app/system_sound.h"

#include "app/requests.h"
#include "data/system/system_sounds.h"

void PlaySystemSound(int id) {
    SendAppRequest(WM_APP_PLAY_SOUND, id, 0);
}

void PlayCursorSound(int dirBits, int axes) {
    const int watched = ((axes & 1) ? 3 : 0) | ((axes & 2) ? 12 : 0);
    if (dirBits & watched) PlaySystemSound(SE_CURSOR);
}
