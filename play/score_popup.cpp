// The pick-up pop-up: when the hero takes an item that shows itself on pick-up, the item's icon
// rises over the hero for half a second. It is an icon message of the play scene's message
// list, so it draws, freezes and ends with the other messages.
#include "actors/chara_base.h"
#include "play/message_list.h"
#include "play/play_scene.h"

namespace {

constexpr int32_t kPopupFrames = 30;
constexpr int32_t kAboveTheHero = 4;  // the message position mode "主人公の上に表示"

}  // namespace

void cPlayScene::SpawnScorePopup(int32_t heroId, int32_t iconKind, int iconNumber,
                                 int iconPattern) {
    MessageSpec spec;
    spec.nKind = MSG_OBJECT_ICON;
    spec.nIconKind = iconKind;
    spec.nIconIndex = iconNumber;
    spec.nIconPalette = iconPattern;
    spec.nPosMode = kAboveTheHero;
    spec.nTimeMode = MSGTIME_FRAMES;
    spec.nFrames = kPopupFrames;
    spec.nFollowObjId = heroId;
    PlayMessages& messages = Messages();
    messages.list.emplace_back().Init(spec, MessageCtx(), messages.surfaces);
}

void cPlayScene::SpawnTextPopup(cCharaBase& at, int kind, int value1, int value2) {
    SpawnScorePopup(at.mv.nObjId, kind, value1, value2);
}
