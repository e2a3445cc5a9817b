#pragma once
// The surfaces the play scene draws from beyond the fixed set: the spaced shot sheets, four
// surfaces per dedicated character bitmap and per sword type (plain and cell-mirrored, in two
// sets) and two per effect (normal and scaled drawing). They are made once when play starts;
// groups are found by position, through the accessors only.
#include "actors/obj_graphic.h"
#include "gfx/bitmap_cache.h"
#include "gfx/dd_types.h"

class PlaySurfaces final : public ActorSurfaces {
public:
    ~PlaySurfaces() override { Release(); }

    // Fixed surfaces 63 and 64: every 16 x 16 shot cell of 20 and 21 centred in a 32 x 32
    // cell on colour 0.
    static void PrepareShotSheets();
    void LoadCharaBitmaps();
    void LoadSwords();
    void LoadEffects();
    void Release();

    // `which`: 0 first set plain, 1 first set mirrored, 2 and 3 the second set.
    DDSURFACEDATA* Dedicated(int entry, int which) override;
    DDSURFACEDATA* Sword(int type, int which) override;
    // Effect n (from 1): surface 2n - 2 draws it at its size, 2n - 1 scaled.
    DDSURFACEDATA* Effect(int n, bool scaled);

    // Decodes, on worker threads, every picture the first entry loads (fixed surfaces, the
    // stage's backgrounds, dedicated character bitmaps, swords, effects), or only the stage's
    // backgrounds; the surfaces are then made from the decoded pictures.
    static void PrefetchPictures(bool backgroundsOnly);
    // The same pictures of the stage just chosen (or offered for confirmation), decoded and
    // made into surfaces, with the stage's empty map, on threads working ahead of the frames
    // shown meanwhile; the play scene's first set-up takes them over and does itself what the
    // workers have not begun. A start for the stage already under way lets it go on.
    // DropStagePrefetch ends it without waiting (the player chose otherwise), StopStagePrefetch
    // ends it at quit; FinishStagePrefetch waits until it has ended by itself, as a fade long
    // enough for it would (benchmarks).
    static void StartStagePrefetch();
    static void DropStagePrefetch();
    static void StopStagePrefetch();
    static void FinishStagePrefetch();

private:
    // Each picture is decoded once while the scene lives, across retries and next stages.
    cBitmapCacheHold m_pictures;
    cSurfaceVector m_chara;
    cSurfaceFileVector m_charaFiles;
    cSurfaceVector m_swords;
    cSurfaceFileVector m_swordFiles;
    cSurfaceVector m_effects;
    cSurfaceFileVector m_effectFiles;
};

// The fixed surfaces the play scene loads on its first entry (2..47, 49, 51, 55..70) and the
// stage's backgrounds into 55..62; false when a needed surface cannot be made.
bool LoadPlayFixedSurfaces();
bool LoadStageBackgroundSurfaces();
void ReleasePlayFixedSurfaces();
