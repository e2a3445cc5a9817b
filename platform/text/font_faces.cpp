#include "platform/text/font_faces.h"

#include <cstdlib>

#include "platform/text_encoding.h"

#ifndef QUORVEX_FONT_DIR
#define QUORVEX_FONT_DIR "/usr/share/fonts/opentype/ipafont-gothic"
#endif

namespace platform {
namespace {

constexpr FacePitch F = FacePitch::Fixed;
constexpr FacePitch P = FacePitch::Proportional;

// Pitch as the Windows face has it: monospaced terminal and typewriter faces, the non-P
// Japanese faces and the "Che" Korean faces are fixed; everything else is proportional.
constexpr FontFaceEntry kFaces[] = {
    {"System", P},
    {"Terminal", F},
    {"FixedSys", F},
    {"Roman", P},
    {"Script", P},
    {"Modern", P},
    {"Small Fonts", P},
    {"MS Serif", P},
    {"WST_Czec", P},
    {"WST_Engl", P},
    {"WST_Fren", P},
    {"WST_Germ", P},
    {"WST_Ital", P},
    {"WST_Span", P},
    {"WST_Swed", P},
    {"Courier", F},
    {"MS Sans Serif", P},
    {"Marlett", P},
    {"Arial", P},
    {"Arial CE", P},
    {"Arial CYR", P},
    {"Arial Greek", P},
    {"Arial TUR", P},
    {"Arial Baltic", P},
    {"Courier New", F},
    {"Courier New CE", F},
    {"Courier New CYR", F},
    {"Courier New Greek", F},
    {"Courier New TUR", F},
    {"Courier New Baltic", F},
    {"Lucida Console", F},
    {"Lucida Sans Unicode", P},
    {"Times New Roman", P},
    {"Times New Roman CE", P},
    {"Times New Roman CYR", P},
    {"Times New Roman Greek", P},
    {"Times New Roman TUR", P},
    {"Times New Roman Baltic", P},
    {"Wingdings", P},
    {"Symbol", P},
    {"Verdana", P},
    {"Arial Black", P},
    {"Comic Sans MS", P},
    {"Impact", P},
    {"Georgia", P},
    {"Franklin Gothic Medium", P},
    {"Palatino Linotype", P},
    {"Tahoma", P},
    {"Trebuchet MS", P},
    {"Webdings", P},
    {"Estrangelo Edessa", P},
    {"Gautami", P},
    {"Latha", P},
    {"Mangal", P},
    {"MV Boli", P},
    {"Raavi", P},
    {"Shruti", P},
    {"Tunga", P},
    {"Sylfaen", P},
    {"ＭＳ ゴシック", F},
    {"ＭＳ Ｐゴシック", P},
    {"MS UI Gothic", P},
    {"ＭＳ 明朝", F},
    {"ＭＳ Ｐ明朝", P},
    {"Microsoft Sans Serif", P},
    {"Gulim", P},
    {"GulimChe", F},
    {"Dotum", P},
    {"DotumChe", F},
    {"Batang", P},
    {"BatangChe", F},
    {"Gungsuh", P},
    {"GungsuhChe", F},
    {"SimSun", F},
    {"NSimSun", F},
    {"SimSun-PUA", F},
    {"SimHei", F},
    {"MingLiU", F},
    {"PMingLiU", P},
    {"Arial Narrow", P},
    {"Book Antiqua", P},
    {"Bookman Old Style", P},
    {"Century", P},
    {"Century Gothic", P},
    {"Garamond", P},
    {"MS Outlook", P},
    {"HGｺﾞｼｯｸE", F},
    {"HGPｺﾞｼｯｸE", P},
    {"HGSｺﾞｼｯｸE", P},
    {"HG丸ｺﾞｼｯｸM-PRO", F},
    {"HG創英角ｺﾞｼｯｸUB", F},
    {"HGP創英角ｺﾞｼｯｸUB", P},
    {"HGS創英角ｺﾞｼｯｸUB", P},
    {"HG創英角ﾎﾟｯﾌﾟ体", F},
    {"HGP創英角ﾎﾟｯﾌﾟ体", P},
    {"HGS創英角ﾎﾟｯﾌﾟ体", P},
    {"HG正楷書体-PRO", F},
    {"InMusicSym", P},
    {"Kartika", P},
    {"Vrinda", P},
    {"メイリオ", P},
    {"MT Extra", P},
    {"HGｺﾞｼｯｸM", F},
    {"HGPｺﾞｼｯｸM", P},
    {"HGSｺﾞｼｯｸM", P},
    {"HG行書体", F},
    {"HGP行書体", P},
    {"HGS行書体", P},
    {"HG教科書体", F},
    {"HGP教科書体", P},
    {"HGS教科書体", P},
    {"HG明朝B", F},
    {"HGP明朝B", P},
    {"HGS明朝B", P},
    {"HG明朝E", F},
    {"HGP明朝E", P},
    {"HGS明朝E", P},
    {"HG創英ﾌﾟﾚｾﾞﾝｽEB", F},
    {"HGP創英ﾌﾟﾚｾﾞﾝｽEB", P},
    {"HGS創英ﾌﾟﾚｾﾞﾝｽEB", P},
    {"OCRB", F},
    {"Sydnie", P},
    {"", F},
};
static_assert(std::size(kFaces) == 123);

}  // namespace

std::span<const FontFaceEntry> KnownFontFaces() {
    return kFaces;
}

FacePitch PitchForFace(std::string_view faceCp932) {
    const std::string utf8 = Cp932ToUtf8(faceCp932);
    for (const FontFaceEntry& face : kFaces)
        if (utf8 == face.nameUtf8) return face.pitch;
    return FacePitch::Fixed;
}

std::string FontDirectory() {
    const char* env = std::getenv("QUORVEX_FONT_DIR");
    return env && *env ? env : QUORVEX_FONT_DIR;
}

std::string FontFileForFace(std::string_view faceCp932) {
    const char* file =
        PitchForFace(faceCp932) == FacePitch::Proportional ? "ipagp.ttf" : "ipag.ttf";
    return FontDirectory() + "/" + file;
}

}  // namespace platform
