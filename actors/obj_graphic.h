#pragma once
// Where an object's picture comes from: the graphic kind, number and animation pattern of a
// block, character, item, shot or dedicated bitmap turned into the sheet surfaces and the
// cell on them, for both surface sets; the 16 x 16 icons of objects; and the choice between
// the first and the second set of the doubled sheets, which the drawing layer's mode makes.
#include <cstdint>

struct DDSURFACEDATA;
class cMover;
struct cEdBlock;

// Graphic kinds of definitions ("ブロック", "キャラ", "アイテム", "ショット", "専用bmp").
enum ObjGraphicKind : int {
    GRAPHIC_BLOCK = 0,
    GRAPHIC_CHARA = 1,
    GRAPHIC_ITEM = 2,
    GRAPHIC_SHOT = 3,
    GRAPHIC_DEDICATED = 4
};

// The modes of cObjGraphic::Set: 0 a block or any plain cell, 1 an object with a facing (both
// facings filled, the pattern plus `extra`), 2 an item (its frame in `extra`).
enum : int { GRAPHIC_MODE_PLAIN = 0, GRAPHIC_MODE_FACING = 1, GRAPHIC_MODE_ITEM = 2 };

class cObjGraphic {
public:
    DDSURFACEDATA* pA = nullptr;       // first set
    DDSURFACEDATA* pB = nullptr;       // second set
    DDSURFACEDATA* pAOther = nullptr;  // the same, other facing
    DDSURFACEDATA* pBOther = nullptr;
    DDSURFACEDATA* pDraw = nullptr;  // the chosen pair
    DDSURFACEDATA* pDrawOther = nullptr;
    int32_t bDedicatedGrid = 0;
    uint8_t nSizeMul = 1;  // cells of a dedicated bitmap with a grid are this many blocks wide
    int32_t nCellX = 0;
    int32_t nCellY = 0;
    // Colour change of a character's cell (the invincible colours), set by
    // cCharaBase::GetGraphicNumber: a draw colour and a colour operation for the blits.
    int32_t bColorChange = 0;
    uint32_t dwDrawColor = 0xFFFFFFFF;
    int32_t nColorOp = 4;  // modulate

    void Set(int mode, int kind, int n, int p, const cMover* object, int extra);
};

// Whether the doubled sheets are drawn from the first set: DirectDraw with the layer's
// first-set flag on.
bool UseFirstSurfaceSet();

// The surfaces the play scene's drawing uses, chosen once when play starts: the block sheet,
// the icon sheet and the icon sheet for scaled drawing.
struct ObjectSurfaces {
    DDSURFACEDATA* pBlock = nullptr;
    DDSURFACEDATA* pMark = nullptr;
    DDSURFACEDATA* pMarkScaled = nullptr;
};
const ObjectSurfaces& SelectObjectSurfaces();
const ObjectSurfaces& ChosenObjectSurfaces();

// Fixed surface i or its second set i + 18, as attacks pick their sheets: with DirectDraw the
// second set when `second` is 0 and surface i has no DirectDraw surface, or when `second` is
// 1 and surface i + 18 has one.
int SelectAttackSurface(int i, int second);

// The 16 x 16 icon of an object at (x, y); a null target draws nothing.
void DrawObjectIcon(DDSURFACEDATA* target, int x, int y, int kind, int n, int p);

// The per-stage surfaces the play scene loads: four per dedicated bitmap entry and per sword
// type (0 first set facing left, 1 first set facing right, 2 and 3 the second set). The
// default has none; the play scene installs its own.
class ActorSurfaces {
public:
    virtual ~ActorSurfaces() = default;
    virtual DDSURFACEDATA* Dedicated(int entry, int which) = 0;
    virtual DDSURFACEDATA* Sword(int type, int which) = 0;
};
ActorSurfaces& StageSurfaces();
// Installs the play scene's surfaces and returns the previous ones (null: none).
ActorSurfaces* SetActorSurfaces(ActorSurfaces* surfaces);

// The drawing of a block icon: its cell of the sheet its graphic kind names, and its emblem.
// program/ installs it as the block records' icon drawer.
void DrawBlockIcon(const cEdBlock& block, void* surface, int x, int y);
