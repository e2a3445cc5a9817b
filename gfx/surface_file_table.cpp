// The 71 fixed surfaces of the program: file, colour key, DirectDraw memory kind, Direct3D
// memory type, alias flag, index-map flag, optional flag, mirror cell size and blank size.
// Pairs of one bitmap (plain / mirrored, video / system memory) are aliases of one texture in
// Direct3D (LinkSurfaceAliases) and real copies in DirectDraw.
#include "gfx/dd.h"
#include "platform/text_encoding.h"

namespace {

DDSURFACEFILE F(const std::string& file, int key, int memory, int type, int alias, int optional,
                int mirror = 0, int blankW = 0, int blankH = 0) {
    DDSURFACEFILE e;
    e.szFile = file;
    e.nColorKey = key;
    e.nMemory = memory;
    e.nMemoryType = type;
    e.nAlias = alias;
    e.nOptional = optional;
    e.nMirrorWidth = mirror;
    e.nBlankWidth = blankW;
    e.nBlankHeight = blankH;
    return e;
}

DDSURFACEFILE E(int key, int memory, int type, int alias, int w, int h) {
    return F(DD_NOFILE, key, memory, type, alias, 0, 0, w, h);
}

}  // namespace

DDSURFACEFILE SurfaceFileTable[FIXED_SURFACE_COUNT] = {
    F("bmp\\plt\\Palette.bmp", 0, 1, 0, 0, 0),
    F("bmp\\Debug.bmp", 1, 0, 0, 0, 0),
    F("bmp\\Block.bmp", 1, 0, 0, 0, 0),
    F("bmp\\Block.bmp", 1, 1, 0, 1, 0),
    F("bmp\\Character1.bmp", 1, 0, 0, 0, 0),
    F("bmp\\Character1.bmp", 1, 0, 0, 1, 0, 32),
    F("bmp\\Character2.bmp", 1, 0, 0, 0, 1),
    F("bmp\\Character2.bmp", 1, 0, 0, 1, 1, 32),
    F("bmp\\Character3.bmp", 1, 0, 0, 0, 1),
    F("bmp\\Character3.bmp", 1, 0, 0, 1, 1, 32),
    F("bmp\\Character4.bmp", 1, 0, 0, 0, 1),
    F("bmp\\Character4.bmp", 1, 0, 0, 1, 1, 32),
    F("bmp\\Character5.bmp", 1, 0, 0, 0, 1),
    F("bmp\\Character5.bmp", 1, 0, 0, 1, 1, 32),
    F("bmp\\Character6.bmp", 1, 0, 0, 0, 1),
    F("bmp\\Character6.bmp", 1, 0, 0, 1, 1, 32),
    F("bmp\\Character7.bmp", 1, 0, 0, 0, 1),
    F("bmp\\Character7.bmp", 1, 0, 0, 1, 1, 32),
    F("bmp\\Character8.bmp", 1, 0, 0, 0, 1),
    F("bmp\\Character8.bmp", 1, 0, 0, 1, 1, 32),
    F("bmp\\Shot.bmp", 1, 0, 0, 0, 0),
    F("bmp\\Shot.bmp", 1, 0, 0, 1, 0, 16),
    F("bmp\\Character1.bmp", 1, 1, 0, 1, 0),
    F("bmp\\Character1.bmp", 1, 1, 0, 1, 0, 32),
    F("bmp\\Character2.bmp", 1, 1, 0, 1, 1),
    F("bmp\\Character2.bmp", 1, 1, 0, 1, 1, 32),
    F("bmp\\Character3.bmp", 1, 1, 0, 1, 1),
    F("bmp\\Character3.bmp", 1, 1, 0, 1, 1, 32),
    F("bmp\\Character4.bmp", 1, 1, 0, 1, 1),
    F("bmp\\Character4.bmp", 1, 1, 0, 1, 1, 32),
    F("bmp\\Character5.bmp", 1, 1, 0, 1, 1),
    F("bmp\\Character5.bmp", 1, 1, 0, 1, 1, 32),
    F("bmp\\Character6.bmp", 1, 1, 0, 1, 1),
    F("bmp\\Character6.bmp", 1, 1, 0, 1, 1, 32),
    F("bmp\\Character7.bmp", 1, 1, 0, 1, 1),
    F("bmp\\Character7.bmp", 1, 1, 0, 1, 1, 32),
    F("bmp\\Character8.bmp", 1, 1, 0, 1, 1),
    F("bmp\\Character8.bmp", 1, 1, 0, 1, 1, 32),
    F("bmp\\Shot.bmp", 1, 1, 0, 1, 0),
    F("bmp\\Shot.bmp", 1, 1, 0, 1, 0, 16),
    F("bmp\\Item.bmp", 1, 0, 0, 0, 0),
    F("bmp\\Item.bmp", 1, 1, 0, 1, 0),
    F("bmp\\Item_Mini.bmp", 1, 0, 0, 0, 0),
    F("bmp\\Mark.bmp", 1, 0, 0, 0, 0),
    F("bmp\\Mark.bmp", 1, 1, 0, 1, 0),
    F("bmp\\Window.bmp", 1, 0, 0, 0, 0),
    F("bmp\\StatusWindow.bmp", 1, 0, 0, 0, 0),
    F("bmp\\Title.bmp", 0, 0, 0, 0, 0),
    F("bmp\\GameMode.bmp", 1, 0, 0, 0, 1),
    F("bmp\\Accessory.bmp", 1, 0, 0, 0, 0),
    F("bmp\\Symbol.bmp", 1, 0, 0, 0, 0),
    F("bmp\\Word.bmp", 1, 0, 0, 0, 0),
    F("bmp\\WorldMapChip.bmp", 1, 0, 0, 0, 0),
    F("bmp\\WorldEvent.bmp", 1, 1, 0, 0, 0),
    F("bmp\\WorldBack.bmp", 0, 1, 0, 0, 1),
    F(SJ("背景その1.bmp"), 1, 0, 0, 0, 1),
    F(SJ("背景その2.bmp"), 1, 0, 0, 0, 1),
    F(SJ("背景その3.bmp"), 1, 0, 0, 0, 1),
    F(SJ("背景その4.bmp"), 1, 0, 0, 0, 1),
    F(SJ("背景その5.bmp"), 1, 0, 0, 0, 1),
    F(SJ("背景その6.bmp"), 1, 0, 0, 0, 1),
    F(SJ("背景その7.bmp"), 1, 0, 0, 0, 1),
    F(SJ("背景その8.bmp"), 1, 0, 0, 0, 1),
    E(1, 1, 0, 0, 256, 960),
    E(1, 1, 0, 0, 256, 960),
    E(1, 1, 0, 0, 640, 480),
    E(0, 1, 0, 0, 640, 480),
    E(1, 0, 0, 0, 640, 480),
    E(1, 1, 0, 1, 640, 480),
    E(1, 0, 2, 0, 1024, 1024),
    E(1, 1, 1, 0, 1024, 1024),
};
