// The display lines' facts, read from the drawing layer as it runs and from the presenter that
// shows its frames.
#include "gfx/dd.h"
#include "platform/video/video.h"
#include "program/system_report.h"

namespace {

// Capability flags of the device record, and the names the report gives them.
constexpr int kCaps3AlphaFullScreenFlipOrDiscard = 0x20;
constexpr int kTextureCapsPow2 = 0x2;
constexpr int kTextureCapsSquareOnly = 0x20;

// The software device draws with one texture stage.
constexpr int kTextureStages = 1;

DisplayReportInfo::Adapter SoftwareAdapter(const DTCONDATA& con) {
    const platform::video::PresenterInfo presenter = platform::video::DescribePresenter();
    DisplayReportInfo::Adapter adapter;
    adapter.description = "SDL " + presenter.videoDriver;
    adapter.driver = presenter.renderer;
    adapter.driverVersion = presenter.sdlVersion;
    adapter.maxTextureWidth = con.Caps.MaxTextureWidth;
    adapter.maxTextureHeight = con.Caps.MaxTextureHeight;
    adapter.maxBlendStages = kTextureStages;
    adapter.maxSimultaneousTextures = kTextureStages;
    if (con.Caps.Caps3 & kCaps3AlphaFullScreenFlipOrDiscard)
        adapter.capabilities.push_back("D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD");
    if (con.Caps.TextureCaps & kTextureCapsPow2)
        adapter.capabilities.push_back("D3DPTEXTURECAPS_POW2");
    if (con.Caps.TextureCaps & kTextureCapsSquareOnly)
        adapter.capabilities.push_back("D3DPTEXTURECAPS_SQUAREONLY");
    // Textures are plain memory that can be written at any time.
    adapter.capabilities.push_back("D3DCAPS2_DYNAMICTEXTURES");
    return adapter;
}

}  // namespace

DisplayReportInfo ReadDisplayReportInfo(bool withFormatTable) {
    // The device answers no format questions, so the format table is left out.
    (void)withFormatTable;
    DisplayReportInfo info;
    info.windowed = nDDWindowMode != 0;
    info.bpp = nDDBpp;
    info.hasDirectDraw = lpDD != nullptr;
    double totalMB = 0, freeMB = 0;
    GetVideoMemoryMB(&totalMB, &freeMB);
    info.vramTotalMB = totalMB;
    info.vramFreeMB = freeMB;
    info.refreshRate = static_cast<unsigned>(platform::video::WindowRefreshRate());
    info.direct3D = DDIsD3D();
    if (!info.direct3D) return info;
    // Textures live in main memory: what is free of it is what textures can take.
    info.textureMemoryMB = static_cast<int>(freeMB);
    info.adapters.push_back(SoftwareAdapter(*lpDTCon));
    return info;
}
