#pragma once
// One on-screen message of a stage: a text window of the message command, a rising icon (an
// extra life, an item's score) or an invisible timer. Its text may name common and stage
// variables ("#C12", "#S3_4Z"), expanded when it is made and, if asked, while it shows.
#include <cstdint>
#include <functional>
#include <list>
#include <span>
#include <string>

#include "base/state_fields.h"
#include "gfx/dd_types.h"

struct MoverState;

enum MessageKind : int32_t { MSG_TIMER = 0, MSG_TEXT = 1, MSG_OBJECT_ICON = 2, MSG_FIXED_ICON = 3 };
enum MessageTimeMode : int32_t { MSGTIME_UNTIL_KEY = 0, MSGTIME_UNTIL_END = 1, MSGTIME_FRAMES = 2 };

// Surfaces are capped so that a huge text cannot ask for an absurd allocation.
inline constexpr int kMessageSurfaceMax = 4096;

// What a message reads of the running stage.
struct MessageContext {
    std::span<int32_t> commonVars;
    std::span<int32_t> stageVars;
    double scrollX = 0;
    double scrollY = 0;
    int32_t frameCounter = 0;
    int32_t stageMarginX = 10;  // blocks of map around the stage
    int32_t stageMarginY = 10;
    // The object a message follows, null when it is gone.
    std::function<const MoverState*(int32_t objId)> findObject;
};

// The message surfaces: stable addresses while messages come and go.
struct MessageSurfaces {
    cSurfaceList surfaces;
    cSurfaceFileList files;
    ~MessageSurfaces();
    DDSURFACEDATA* Create(int width, int height);
    void Remove(DDSURFACEDATA* surface);
};

// The values a message is made of (the command's parameters and the caller's).
struct MessageSpec {
    int32_t nKind = MSG_TEXT;
    std::string strText;
    int32_t nIconKind = 0, nIconIndex = 0, nIconPalette = 0;
    int32_t nPosMode = 0;
    int32_t nBlockX = 0, nBlockY = 0;
    int32_t nOffsetX = 0, nOffsetY = 0;
    int32_t bKeepInside = 0;
    int32_t bPosLock = 0;
    int32_t nTimeMode = MSGTIME_UNTIL_KEY;
    int32_t nFrames = 0;
    int32_t bWait = 0;
    int32_t nFollowObjId = -1;
    int32_t bContinuing = 0;
    int32_t bExpand = 0;
    int32_t bRefresh = 0;
    int32_t nRefreshInterval = 0;
    int32_t bFrame = 0;
    int32_t bHasId = 0;
    int32_t nId = 0;

    static constexpr auto Fields() {
        using S = MessageSpec;
        return std::tuple{state::Field("kind", &S::nKind),
                          state::Field("text", &S::strText),
                          state::Field("iconKind", &S::nIconKind),
                          state::Field("iconIndex", &S::nIconIndex),
                          state::Field("iconPalette", &S::nIconPalette),
                          state::Field("posMode", &S::nPosMode),
                          state::Field("blockX", &S::nBlockX),
                          state::Field("blockY", &S::nBlockY),
                          state::Field("offsetX", &S::nOffsetX),
                          state::Field("offsetY", &S::nOffsetY),
                          state::Field("keepInside", &S::bKeepInside),
                          state::Field("posLock", &S::bPosLock),
                          state::Field("timeMode", &S::nTimeMode),
                          state::Field("frames", &S::nFrames),
                          state::Field("wait", &S::bWait),
                          state::Field("follow", &S::nFollowObjId),
                          state::Field("continuing", &S::bContinuing),
                          state::Field("expand", &S::bExpand),
                          state::Field("refresh", &S::bRefresh),
                          state::Field("refreshInterval", &S::nRefreshInterval),
                          state::Field("frame", &S::bFrame),
                          state::Field("hasId", &S::bHasId),
                          state::Field("id", &S::nId)};
    }
};

class cMessage {
public:
    // Makes the message; a text message renders into a surface of its own unless
    // `keepSurface` (a message reused in place keeps the one it has).
    void Init(const MessageSpec& spec, const MessageContext& ctx, MessageSurfaces& surfaces,
              bool keepSurface = false);
    // Draws the message for one frame; 1 when it has ended (its surface is then gone).
    int Update(DDSURFACEDATA* target, int frozen, const MessageContext& ctx,
               MessageSurfaces& surfaces);
    // Gives the surface back (the message is about to be removed).
    void ReleaseSurface(MessageSurfaces& surfaces);

    const MessageSpec& Spec() const { return m_spec; }
    const std::string& ShownText() const { return m_shown; }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    int32_t Remaining() const { return m_nRemaining; }
    DDSURFACEDATA* Surface() const { return m_pSurface; }

private:
    void AllocSurface(MessageSurfaces& surfaces);
    void Render();
    bool Position(const MessageContext& ctx, int& x, int& y);

    MessageSpec m_spec;
    std::string m_shown;
    DDSURFACEDATA* m_pSurface = nullptr;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int32_t m_nRemaining = 0;
    int32_t m_bOpening = 0;
    double m_dOpening = 0;
    int32_t m_bStored = 0;
    int32_t m_nStoredX = 0;
    int32_t m_nStoredY = 0;
    int m_nLastX = 0;
    int m_nLastY = 0;

public:
    // What the play logic reads of a message: what it was made of (its ID, which a later
    // message command looks for, and its time, wait and followed object, which end it), how long
    // it stays and where it stood once stored. Its shown text and surface are what is drawn, its
    // size only chooses between updating it in place and replacing it (the same message either
    // way), and its last place is the last drawing's.
    static constexpr auto Fields() {
        using C = cMessage;
        return std::tuple{
            state::Field("spec", &C::m_spec),        state::Skip("shown", &C::m_shown),
            state::Skip("surface", &C::m_pSurface),  state::Skip("width", &C::m_nWidth),
            state::Skip("height", &C::m_nHeight),    state::Field("remaining", &C::m_nRemaining),
            state::Field("opening", &C::m_bOpening), state::Field("openingStep", &C::m_dOpening),
            state::Field("stored", &C::m_bStored),   state::Field("storedX", &C::m_nStoredX),
            state::Field("storedY", &C::m_nStoredY), state::Skip("lastX", &C::m_nLastX),
            state::Skip("lastY", &C::m_nLastY)};
    }
};

// Expands the "#C"/"#S" references of a text in place.
void ExpandMessageVars(std::string& text, std::span<const int32_t> commonVars,
                       std::span<const int32_t> stageVars);
// The size of a message box for a text in the message font: its lines plus a 1-dot border,
// capped at kMessageSurfaceMax.
void MeasureText(int& width, int& height, const std::string& text);
