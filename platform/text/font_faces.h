#pragma once
// The font faces a project may choose, and the font files that stand in for them here.
// Windows draws the game's text with its own faces; on this machine the IPA Gothic fonts
// take their place: IPAGothic for fixed-pitch faces, IPAPGothic for proportional ones. The
// face name itself is kept by the caller, since some layout rules test it.
#include <span>
#include <string>
#include <string_view>

namespace platform {

enum class FacePitch { Fixed, Proportional };

struct FontFaceEntry {
    const char* nameUtf8;
    FacePitch pitch;
};

// The 123 face names in the order projects number them (the last one empty).
std::span<const FontFaceEntry> KnownFontFaces();

// The pitch a face (CP932 name) is drawn with; names outside the list count as fixed.
FacePitch PitchForFace(std::string_view faceCp932);

// The folder holding the stand-in fonts: QUORVEX_FONT_DIR from the environment when set,
// else the one the program was built with.
std::string FontDirectory();

// The font file drawing a face (CP932 name).
std::string FontFileForFace(std::string_view faceCp932);

}  // namespace platform
