// The message command on the play scene's side: replacing or deleting a message by its ID,
// making the window and holding the game while a waiting one shows.
#include <iterator>

#include "actors/chara_base.h"
#include "app/scene_kinds.h"
#include "data/behaviour/flow.h"
#include "data/system/system_sounds.h"
#include "data/user/user_data.h"
#include "play/message_list.h"
#include "play/play_scene.h"

namespace {

// Integer parameters of "メッセージ".
enum MessageParam : size_t {
    MP_POS_MODE = 0,
    MP_BLOCK_X = 1,
    MP_BLOCK_Y = 2,
    MP_OFFSET_X = 3,
    MP_OFFSET_Y = 4,
    MP_KEEP_INSIDE = 5,
    MP_TIME_MODE = 6,
    MP_TIME = 7,
    MP_WAIT = 8,
    MP_EXPAND = 9,
    MP_POS_LOCK = 10,
    MP_REFRESH = 11,
    MP_HAS_ID = 12,
    MP_ID = 13,
    MP_FRAME = 14,
    MP_DELETE = 15,
    MP_REFRESH_INTERVAL = 16,
    MP_ONE_FRAME = 17,
};

}  // namespace

PlayMessages& cPlayScene::Messages() {
    if (!m_messages) m_messages = std::make_unique<PlayMessages>();
    return *m_messages;
}

PlayRanking& cPlayScene::Ranking() {
    if (!m_ranking) m_ranking = std::make_unique<PlayRanking>();
    return *m_ranking;
}

MessageContext cPlayScene::MessageCtx() {
    MessageContext ctx;
    ctx.commonVars = UserData.Variables;
    ctx.stageVars = m_vars.vars;
    ctx.scrollX = m_axisX.dPos;
    ctx.scrollY = m_axisY.dPos;
    ctx.frameCounter = m_timers.nFrameCounter;
    ctx.findObject = [this](int32_t objId) -> const MoverState* {
        cCharaBase* c = FindCharaByObjId(objId);
        return c ? &c->mv : nullptr;
    };
    return ctx;
}

void cPlayScene::UpdateMessages(DDSURFACEDATA* target, int freeze) {
    PlayMessages& messages = Messages();
    const MessageContext ctx = MessageCtx();
    for (auto it = messages.list.begin(); it != messages.list.end();) {
        if (it->Update(target, freeze, ctx, messages.surfaces) != 0)
            it = messages.list.erase(it);
        else
            ++it;
    }
}

void cPlayScene::ClearMessages() {
    Messages().Clear();
}

int32_t cPlayScene::ShowMessageCmd(cCharaBase& chara, const cEdCommand& cmd, bool continuing) {
    if (m_control.bQuit != 0 || PlaySceneQuitRequested()) return 0;
    PlayMessages& messages = Messages();
    const MessageContext ctx = MessageCtx();
    auto P = [&cmd](MessageParam i) { return cmd.Param(i); };

    // An ID names an earlier window: delete it, update it in place, or replace it.
    auto found = messages.list.end();
    if (P(MP_HAS_ID) != 0) {
        for (auto it = messages.list.begin(); it != messages.list.end(); ++it) {
            if (it->Spec().bHasId != 0 && it->Spec().nId == P(MP_ID)) {
                found = it;
                break;
            }
        }
    }
    if (P(MP_DELETE) != 0) {
        if (found != messages.list.end()) messages.Remove(&*found);
        return 0;
    }

    MessageSpec spec;
    spec.nKind = MSG_TEXT;
    spec.strText = cmd.strText;
    spec.nPosMode = P(MP_POS_MODE);
    spec.nBlockX = P(MP_BLOCK_X);
    spec.nBlockY = P(MP_BLOCK_Y);
    spec.nOffsetX = P(MP_OFFSET_X);
    spec.nOffsetY = P(MP_OFFSET_Y);
    spec.bKeepInside = P(MP_KEEP_INSIDE);
    spec.nTimeMode = P(MP_TIME_MODE);
    spec.nFrames = P(MP_ONE_FRAME) != 0 ? 1 : P(MP_TIME) * 6;
    spec.bWait = P(MP_WAIT);
    spec.bExpand = P(MP_EXPAND);
    spec.bPosLock = P(MP_POS_LOCK);
    spec.bRefresh = P(MP_REFRESH);
    spec.bHasId = P(MP_HAS_ID);
    spec.nId = P(MP_ID);
    spec.bFrame = P(MP_FRAME);
    spec.nRefreshInterval = P(MP_REFRESH_INTERVAL);
    spec.bContinuing = continuing ? 1 : 0;
    if (spec.nPosMode >= 1 && spec.nPosMode <= 3) {
        spec.nFollowObjId = chara.mv.nObjId;
    } else if (spec.nPosMode >= 4 && spec.nPosMode <= 6) {
        cCharaBase* hero = Hero();
        spec.nFollowObjId = hero ? hero->mv.nObjId : -1;
    }

    cMessage* shown = nullptr;
    if (found != messages.list.end()) {
        std::string text = spec.strText;
        if (spec.bExpand) ExpandMessageVars(text, ctx.commonVars, ctx.stageVars);
        int w = 0, h = 0;
        MeasureText(w, h, text);
        if (w == found->Width() && h == found->Height()) {
            // Same size: the window changes in place, without a new surface or a flicker.
            found->Init(spec, ctx, messages.surfaces, true);
            shown = &*found;
        } else {
            const auto at = std::next(found);
            found->ReleaseSurface(messages.surfaces);
            messages.list.erase(found);
            shown = &*messages.list.emplace(at);
            shown->Init(spec, ctx, messages.surfaces);
        }
    } else {
        shown = &messages.list.emplace_back();
        shown->Init(spec, ctx, messages.surfaces);
    }

    if (spec.bWait == 0) return 0;
    if (spec.nTimeMode == MSGTIME_FRAMES) {
        m_showTime.Set(kShowTimeMessage, 0, spec.nFrames, spec.bContinuing);
    } else {
        // Until decide; a window shown until the stage ends has no time of its own, so its
        // wait ends with decide too (never with whatever the last wait left behind).
        m_showTime.Set(kShowTimeMessage, 1, 0, spec.bContinuing);
        if (!continuing && spec.nTimeMode == MSGTIME_UNTIL_KEY) PlaySystemSound(SE_MESSAGE_SHOWN);
    }
    WaitLoop();
    // The followed character may have ended the window meanwhile: remove it only if it is
    // still there, found by identity, not by position.
    messages.Remove(shown);
    return 0;
}
