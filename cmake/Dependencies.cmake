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

# FluidSynth is opened when the first synthesiser is made (platform/audio/fluid_synth_library.cpp),
# not linked: its headers and flags at build time, and the name its library is opened by.
add_library(quorvex_fluidsynth_headers INTERFACE IMPORTED)
set_target_properties(quorvex_fluidsynth_headers PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${FLUIDSYNTH_INCLUDE_DIRS}"
  INTERFACE_COMPILE_OPTIONS "${FLUIDSYNTH_CFLAGS_OTHER}")
add_library(quorvex_deps INTERFACE)
target_link_libraries(quorvex_deps INTERFACE
  PkgConfig::SDL2 PkgConfig::FREETYPE quorvex_fluidsynth_headers PkgConfig::VORBIS PkgConfig::PNG
  Threads::Threads ${CMAKE_DL_LIBS})
find_library(QUORVEX_FLUIDSYNTH_FILE fluidsynth HINTS ${FLUIDSYNTH_LIBRARY_DIRS})
set(QUORVEX_FLUIDSYNTH_SONAME "libfluidsynth.so.3")
if(QUORVEX_FLUIDSYNTH_FILE)
  file(REAL_PATH "${QUORVEX_FLUIDSYNTH_FILE}" fluidsynth_real)
  get_filename_component(fluidsynth_real_name "${fluidsynth_real}" NAME)
  if(fluidsynth_real_name MATCHES "^(libfluidsynth\\.so\\.[0-9]+)")
    set(QUORVEX_FLUIDSYNTH_SONAME "${CMAKE_MATCH_1}")
  endif()
endif()
set_source_files_properties(${CMAKE_SOURCE_DIR}/platform/audio/fluid_synth_library.cpp PROPERTIES
  COMPILE_DEFINITIONS "QUORVEX_FLUIDSYNTH_LIBRARY=\"${QUORVEX_FLUIDSYNTH_SONAME}\"")

# Where the General MIDI SoundFont and the fonts live on Debian; overridable at run time too.
set(QUORVEX_SOUNDFONT "/usr/share/sounds/sf2/FluidR3_GM.sf2" CACHE FILEPATH "General MIDI SoundFont")
set(QUORVEX_FONT_DIR "/usr/share/fonts/opentype/ipafont-gothic" CACHE PATH "IPA Gothic fonts")
target_compile_definitions(quorvex_deps INTERFACE
  QUORVEX_SOUNDFONT="${QUORVEX_SOUNDFONT}" QUORVEX_FONT_DIR="${QUORVEX_FONT_DIR}")
