# Every outside library is reached through platform/; the interface target carries them all
# so the static library links in one place.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FLUIDSYNTH REQUIRED IMPORTED_TARGET fluidsynth)
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbisfile vorbis ogg)
# Screenshots of the test hooks.
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
# The player only decodes; the encoder is for the tools that make the default game and for test
# fixtures.
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc)
find_package(Threads REQUIRED)

add_library(quorvex_deps INTERFACE)
target_link_libraries(quorvex_deps INTERFACE
  PkgConfig::SDL2 PkgConfig::FREETYPE PkgConfig::FLUIDSYNTH PkgConfig::VORBIS PkgConfig::PNG
  Threads::Threads)

# Where the General MIDI SoundFont and the fonts live on Debian; overridable at run time too.
set(QUORVEX_SOUNDFONT "/usr/share/sounds/sf2/FluidR3_GM.sf2" CACHE FILEPATH "General MIDI SoundFont")
set(QUORVEX_FONT_DIR "/usr/share/fonts/opentype/ipafont-gothic" CACHE PATH "IPA Gothic fonts")
target_compile_definitions(quorvex_deps INTERFACE
  QUORVEX_SOUNDFONT="${QUORVEX_SOUNDFONT}" QUORVEX_FONT_DIR="${QUORVEX_FONT_DIR}")
