// The map blocks of a drawing layer, the picture lists and the effects and pictures that
// commands and hits put on the stage.
#include <algorithm>
#include <cmath>

#include "actors/chara_base.h"
#include "base/close_request.h"
#include "base/message_box.h"
#include "base/report_log.h"
#include "data/database/database.h"
#include "data/stage/stage_loader.h"
#include "data/system/behaviour_switches.h"
#include "engine/engine_host.h"
#include "engine/exec_picture.h"
#include "gfx/dd.h"
#include "platform/text_encoding.h"
#include "play/effect_obj.h"
#include "play/picture_obj.h"
#include "play/play_scene.h"

namespace {
constexpr int kViewColumns = 21;
constexpr int kViewRows = 16;

int32_t Param(const cEdCommand& cmd, int i) {
    return cmd.Param(static_cast<size_t>(i));
}

int32_t RoundScaled(int32_t size, int32_t percent) {
    const int64_t v = static_cast<int64_t>(size) * percent;
    return static_cast<int32_t>((v >= 0 ? v + 50 : v - 50) / 100);
}
}  // namespace

void cPlayScene::DrawBlockLayer(DDSURFACEDATA* target, int layer) {
    if (m_map.cells.empty()) return;
    const int posX = static_cast<int>(m_axisX.dPos), posY = static_cast<int>(m_axisY.dPos);
    const int firstColumn = posX >> 5, firstRow = posY >> 5;
    const int columns = 1 << m_map.nShift;
    const int rows = static_cast<int>(m_map.cells.size() >> m_map.nShift);
    const int usedColumns = std::min(columns, LoadedStage().nWidth + 2 * kStageMargin);
    const int fracX = ((posX % 32) + 32) % 32, fracY = ((posY % 32) + 32) % 32;
    DDBeginSpriteBatch(1);
    for (int r = 0; r < kViewRows; ++r) {
        const int row = firstRow + r;
        if (row < 0 || row >= rows) continue;
        for (int c = 0; c < kViewColumns; ++c) {
            const int column = firstColumn + c;
            if (column < 0 || column >= usedColumns) continue;
            const cEdBlock& block =
                m_map.cells[static_cast<size_t>(column + (row << m_map.nShift))].block;
            if (block.nGraphic == 0 || block.nLayer != layer || block.bHidden != 0) continue;
            if (!EvalBlockCond(block)) continue;
            block.DrawIcon(target, 32 * c - fracX, 32 * r - fracY);
        }
    }
    DDFlushSpriteBatch();
}

int cPlayScene::DrawPictures(DDSURFACEDATA* target, int layer, int freeze) {
    PictureView view;
    view.scrollX = m_axisX.dPos;
    view.scrollY = m_axisY.dPos;
    view.marginX = m_axisX.nMargin;
    view.marginY = m_axisY.nMargin;
    view.followsEveryFrame = CompatPictureFollows();
    int removed = 0;
    for (size_t i = 0; i < m_pictures.Size(); ++i) {
        cPictureObj* picture = m_pictures.At(i);
        if (!picture || picture->nLayer != layer) continue;
        if (picture->Draw(target, view, freeze)) {
            DDReleaseSurface(&picture->surface);
            m_pictures.Remove(m_pictures.IdAt(i));
            removed = 1;
        }
    }
    return removed;
}

void cPlayScene::ClearPictures() {
    for (size_t i = 0; i < m_pictures.Size(); ++i)
        if (cPictureObj* picture = m_pictures.At(i)) DDReleaseSurface(&picture->surface);
    m_pictures.Clear();
}

int32_t cPlayScene::AddEffect(const EngineEffectSpawn& spawn, int32_t wait) {
    if (!IsDrawableEffect(spawn.nEffect)) {
        WriteGameLogF("effect %d is not in the effect database", spawn.nEffect);
        return 0;
    }
    const cDbEffect& e = Database.Effect[static_cast<size_t>(spawn.nEffect)];
    const int32_t w = RoundScaled(e.nCellWidth, spawn.nScalePercent);
    const int32_t h = RoundScaled(e.nCellHeight, spawn.nScalePercent);
    const int32_t id = ++m_nNextEffectId;
    m_effects.Emplace(id, -1, static_cast<int16_t>(spawn.nEffect), spawn.dX, spawn.dY, w, h, wait);
    return id;
}

int32_t cPlayScene::AddHitEffect(int effect, const cDRect& a, const cDRect& b, int scale) {
    if (!IsDrawableEffect(effect)) {
        WriteGameLogF("effect %d is not in the effect database", effect);
        return 0;
    }
    const int32_t id = ++m_nNextEffectId;
    m_effects.Emplace(id, -1, static_cast<int16_t>(effect), a, b, static_cast<int8_t>(scale));
    return id;
}

// The picture command: remove pictures (number 0), replace the picture of an ID in its place
// (reusing its surface when the file is the same), or add one.
int32_t cPlayScene::ShowPictureCmd(cCharaBase& chara, const cEdCommand& cmd) {
    const int32_t number = Param(cmd, PIC_NUMBER);
    const bool hasId = Param(cmd, PIC_HAS_ID) != 0;
    const int32_t pictureId = Param(cmd, PIC_ID);
    if (number == 0 && !hasId) {
        ClearPictures();
        return 0;
    }
    cPictureObj* replaced = nullptr;
    if (hasId) {
        for (size_t i = 0; i < m_pictures.Size(); ++i) {
            cPictureObj* p = m_pictures.At(i);
            if (p && p->bHasId && p->nId == pictureId) replaced = p;
        }
    }
    if (number == 0) {
        if (replaced) {
            DDReleaseSurface(&replaced->surface);
            m_pictures.Remove(replaced);
        }
        return 0;
    }
    if (number < 0 || static_cast<size_t>(number) >= Database.Picture.size()) {
        WriteGameLogF("picture %d is not in the picture database", number);
        return 0;
    }
    const std::string& file = Database.Picture[static_cast<size_t>(number)].strBitmap;
    cPictureObj* picture = replaced;
    if (!picture) {
        const int32_t id = ++m_nNextPictureId;
        picture = &m_pictures.Emplace(id, -1);
    }
    if (!replaced || replaced->surface.strFile != file || replaced->surface.nWidth <= 0) {
        DDReleaseSurface(&picture->surface);
        const int code =
            DDCreateSurfaceFromFile(&picture->surface, file, 1, nDDBpp, 1, 0, 0, 0, 0, 0, 0);
        if (!DDSurfaceErrorName(code)) {
            const std::string line = SJ("%s 読み込み失敗！");
            ErrorBoxF(line.c_str(), file.c_str());
            WriteGameLogF(line.c_str(), file.c_str());
            m_pictures.Remove(picture);
            RequestAppCloseForFailure();
            return 0;
        }
        picture->surface.strFile = file;
    }
    PictureInit init;
    init.nPicture = number;
    init.nPosition = Param(cmd, PIC_POSITION);
    init.nBlockX = Param(cmd, PIC_BLOCK_X);
    init.nBlockY = Param(cmd, PIC_BLOCK_Y);
    init.nOffsetX = Param(cmd, PIC_OFFSET_X);
    init.nOffsetY = Param(cmd, PIC_OFFSET_Y);
    init.nSurfaceWidth = picture->surface.nWidth;
    init.nSurfaceHeight = picture->surface.nHeight;
    init.bPositionLock = Param(cmd, PIC_POS_LOCK);
    init.nLayer = Param(cmd, PIC_LAYER) != 0 ? 1 : 0;
    init.nScale = Param(cmd, PIC_SCALE);
    init.nTimeMode = Param(cmd, PIC_TIME_MODE);
    init.nFrames = PictureFrames(cmd);
    init.bWait = Param(cmd, PIC_WAIT);
    cCharaBase* followed = init.nPosition == SHOWPOS_CHARA  ? &chara
                           : init.nPosition == SHOWPOS_HERO ? Hero()
                                                            : nullptr;
    init.nFollowObjId = followed ? followed->mv.nObjId : -1;
    init.bHasId = hasId ? 1 : 0;
    init.nId = pictureId;
    picture->Init(init);
    if (followed) {
        picture->dLastX = followed->mv.dX + followed->mv.nCellW / 2;
        picture->dLastY = followed->mv.dY + followed->mv.nCellH / 2;
        // A picture made once for a character keeps that stage position in its block fields.
        if (!CompatPictureFollows()) picture->GetPos(picture->nBlockX, picture->nBlockY);
    }
    for (size_t i = 0; i < m_pictures.Size(); ++i)
        if (m_pictures.At(i) == picture) return m_pictures.IdAt(i);
    return 0;
}

void cPlayScene::RemovePicture(int32_t id) {
    if (cPictureObj* picture = m_pictures.FindById(id)) {
        DDReleaseSurface(&picture->surface);
        m_pictures.Remove(id);
    }
}
