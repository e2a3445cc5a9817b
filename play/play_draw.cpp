// The draw order of the play scene: one picture of the running stage per call, from the
// backgrounds to the tint.
#include <cassert>

#include "actors/chara.h"
#include "actors/conditions.h"
#include "actors/hero.h"
#include "actors/item_obj.h"
#include "app/app_globals.h"
#include "app/colour_cycle.h"
#include "app/scene_kinds.h"
#include "base/cp932_text.h"
#include "data/stage/stage_loader.h"
#include "data/system/behaviour_switches.h"
#include "data/system/system_data.h"
#include "data/system/system_tables.h"
#include "gfx/dd.h"
#include "gfx/font.h"
#include "play/effect_obj.h"
#include "play/picture_obj.h"
#include "play/play_draw_chara.h"
#include "play/play_draw_surfaces.h"
#include "play/play_scene.h"
#include "play/screen_effect_draw.h"
#include "play/stage_flags.h"

namespace {
constexpr int kObjectLayers = 8;
constexpr int kCaptionFont = 1;
constexpr int kCaptionY = 456;

// Counts the scene's nested draws; the outermost one frees what the others removed.
struct DrawDepth {
    int& depth;
    explicit DrawDepth(int& d) : depth(d) { ++depth; }
    ~DrawDepth() { --depth; }
};

bool InLayer(bool layered, int objectLayer, int layer) {
    return !layered || objectLayer == layer;
}
}  // namespace

void cPlayScene::Draw(int keepStage, int freeze, int timeDisplay, int caption) {
    DrawDepth depth(m_nDrawDepth);
    DDSURFACEDATA* target = &BackBuffer;
    const cStageData& stage = LoadedStage();

    if (FixedSurface[FS_SHOT_SHEET].bLost || FixedSurface[FS_SHOT_SHEET_MIRROR].bLost) {
        PlaySurfaces::PrepareShotSheets();
        FixedSurface[FS_SHOT_SHEET].bLost = 0;
        FixedSurface[FS_SHOT_SHEET_MIRROR].bLost = 0;
    }
    if (m_scrEffect.nEffect != 0) DDSetVirtualBackBuffer(1);
    ScrollBackgrounds();
    DrawBackground(target, 0);
    if (keepStage == 0 && m_nState == PLAY_PAUSE && HideStageInPause()) {
        DrawBackground(target, 1);
        StepScreenTint(freeze);
        return;
    }
    DrawPictures(target, 0, freeze);
    DrawBlockLayer(target, 0);

    const bool layered = LayeredDrawing(stage);
    const int layers = layered ? kObjectLayers : 1;
    for (int layer = 0; layer < layers; ++layer) DrawObjectLayer(target, layer, layered, freeze);

    DrawBlockLayer(target, 1);
    DrawBackground(target, 1);
    DrawCondAreas(target, m_nCondAreaCounter);
    if (cHero* hero = HeroObject()) {
        if (hero->def.nSightShape != 0) MakeDeferredSightMask();
        hero->DrawFrontOverlay(target);
    }
    DrawPictures(target, 1, freeze);

    DDBeginSpriteBatch(0);
    for (size_t i = 0; i < m_effects.Size(); ++i) {
        cEffectObj* effect = m_effects.At(i);
        if (effect && effect->Draw(target, *m_surfaces, m_axisX.dPos, m_axisY.dPos, freeze))
            m_effects.Remove(m_effects.IdAt(i));
    }
    DDFlushSpriteBatch();
    UpdateMessages(target, freeze);

    StepScreenEffect(freeze);
    if (m_control.bStatusBar) DrawHud(target);
    if (!m_timers.bNoTimeLimit) DrawTimeLimit(target, timeDisplay);
    if (caption) DrawCaption(target);
    CyclePaletteColors();
    StepScreenTint(freeze);

    // Only the outermost draw frees removed objects: a draw inside a modal wait may run while
    // a logic pass still holds one of them.
    if (m_nDrawDepth == 1 && ModalLoopDepth() == 0) {
        m_effects.Compact();
        m_pictures.Compact();
        if (!freeze) m_charas.Compact();
    }
}

void cPlayScene::DrawObjectLayer(DDSURFACEDATA* target, int layer, bool layered, int freeze) {
    if (cHero* hero = HeroObject(); hero && InLayer(layered, hero->def.nZ, layer))
        DrawHero(target, freeze);

    DDBeginSpriteBatch(1);
    for (size_t i = 0; i < m_items.Size(); ++i) {
        cItemObj* item = m_items.At(i);
        if (!item || !InLayer(layered, item->def.nZ, layer)) continue;
        item->CalcScreenRect();
        if (item->IsOnScreen()) item->Draw(target, freeze != 0);
    }
    DDFlushSpriteBatch();

    for (size_t i = 0; i < m_charas.Size(); ++i) {
        cCharaBase* chara = m_charas.At(i);
        if (!chara || !InLayer(layered, chara->def.nZ, layer)) continue;
        // A character whose death ended in a frozen draw leaves at the next play draw, so
        // how often a wait or the pause menu drew never changes the lists the logic sees.
        if (DrawChara(target, *chara, freeze) && !freeze) m_charas.Remove(chara);
    }

    DDBeginSpriteBatch(0);
    for (size_t i = 0; i < m_attacks.Size(); ++i) {
        cAttack* attack = m_attacks.At(i);
        if (!attack || !InLayer(layered, attack->shotRec.nZ, layer)) continue;
        attack->CalcScreenRect();
        if (attack->IsOnScreen()) attack->Draw(target, freeze != 0);
    }
    DDFlushSpriteBatch();
}

void cPlayScene::DrawHero(DDSURFACEDATA* target, int freeze) {
    cHero* hero = HeroObject();
    if (!hero) return;
    hero->CalcScreenRect();
    if (hero->ch.bDying) {
        if (DrawCharaDying(*hero, target, freeze) && !freeze) FinishHeroMiss();
        return;
    }
    DrawCharaBody(*hero, target, freeze);
}

int cPlayScene::DrawChara(DDSURFACEDATA* target, cCharaBase& chara, int freeze) {
    if (chara.ch.bDying) {
        chara.CalcScreenRect();
        return DrawCharaDying(chara, target, freeze);
    }
    if (chara.mv.bOnScreen) {
        chara.CalcScreenRect();
        if (chara.def.bTransparent) {
            // Invisible: the animations and the effect go on, and the gauges still show.
            AdvanceCharaUndrawn(chara, freeze);
            chara.DrawHpGauge(target);
            chara.DrawSpGauge(target);
        } else {
            DrawCharaBody(chara, target, freeze);
        }
    } else if (chara.mv.bActive) {
        chara.CalcScreenRect();
        AdvanceCharaUndrawn(chara, freeze);
    }
    return 0;
}

void cPlayScene::DrawCaption(DDSURFACEDATA* target) {
    size_t text;
    if (bDirectStage)
        text = SYSTEXT_QUIT;
    else if (bFromTool.load())
        text = SYSTEXT_QUIT_TO_TITLE;
    else
        return;
    if (text >= SystemData.SystemTexts.size()) return;
    const std::string& caption = SystemData.SystemTexts[text];
    SysFont[kCaptionFont].Draw(target, 320 - 8 * CountChars(caption), kCaptionY, caption);
}

void cPlayScene::StepScreenEffect(int freeze) {
    ScreenEffectView view;
    view.target = &BackBuffer;
    if (cHero* hero = HeroObject()) {
        view.heroCentreX = hero->mv.nScrLeft + hero->mv.nCellW / 2;
        view.heroCentreY = hero->mv.nScrTop + hero->mv.nCellH / 2;
    }
    view.drawBackgrounds = [this] {
        DrawBackground(&BackBuffer, 0);
        DrawBackground(&BackBuffer, 1);
    };
    ::StepScreenEffect(m_scrEffect, view, freeze);
}

void cPlayScene::StartScreenTint(const TintRequest& request) {
    ::StartScreenTint(m_tint, request);
}

void cPlayScene::StepScreenTint(int freeze) {
    ::StepScreenTint(m_tint, &BackBuffer, freeze);
}
