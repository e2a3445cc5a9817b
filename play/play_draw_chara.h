#pragma once
// The character drawing the play scene's draw order calls. The character classes draw
// themselves; these are the scene's single door to that drawing, so the draw order reads the
// same whatever each character does inside.
struct DDSURFACEDATA;
class cCharaBase;

// The death animation; 1 in the frame it ends (at once when there is none).
int DrawCharaDying(cCharaBase& chara, DDSURFACEDATA* target, int freeze);
// The character at its screen rectangle (animations advanced unless frozen), its gauges and
// the icon of the item it carries; the hero also shows its boxes when they are asked for.
void DrawCharaBody(cCharaBase& chara, DDSURFACEDATA* target, int freeze);
// An invisible or off-screen character: its animations and effect advance, nothing is drawn.
void AdvanceCharaUndrawn(cCharaBase& chara, int freeze);
