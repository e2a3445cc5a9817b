#pragma once
// The FluidSynth library, opened when the first synthesiser is made rather than when the
// program starts: it brings some forty shared libraries of its own (GLib, JACK, PulseAudio,
// libsndfile and their codecs), whose loading would otherwise sit before the first frame.
// Only the functions the synthesiser uses are looked up.
#include <fluidsynth.h>

#include <string>

namespace platform {

struct FluidSynthLibrary {
    fluid_settings_t* (*new_settings)();
    void (*delete_settings)(fluid_settings_t*);
    int (*settings_setnum)(fluid_settings_t*, const char*, double);
    int (*settings_setint)(fluid_settings_t*, const char*, int);
    fluid_log_function_t (*set_log_function)(int, fluid_log_function_t, void*);
    fluid_synth_t* (*new_synth)(fluid_settings_t*);
    void (*delete_synth)(fluid_synth_t*);
    int (*sfload)(fluid_synth_t*, const char*, int);
    int (*noteon)(fluid_synth_t*, int, int, int);
    int (*noteoff)(fluid_synth_t*, int, int);
    int (*key_pressure)(fluid_synth_t*, int, int, int);
    int (*cc)(fluid_synth_t*, int, int, int);
    int (*program_change)(fluid_synth_t*, int, int);
    int (*channel_pressure)(fluid_synth_t*, int, int);
    int (*pitch_bend)(fluid_synth_t*, int, int);
    int (*sysex)(fluid_synth_t*, const char*, int, char*, int*, int*, int);
    int (*all_notes_off)(fluid_synth_t*, int);
    void (*set_gain)(fluid_synth_t*, float);
    int (*write_float)(fluid_synth_t*, int, void*, int, int, void*, int, int);
};

// The library's functions, opened on the first call (from any thread; later calls return at
// once). Null with `error` naming the library and the loader's reason when it cannot be
// opened or lacks a function. QUORVEX_FLUIDSYNTH_LIBRARY names another file to open.
const FluidSynthLibrary* OpenFluidSynthLibrary(std::string* error);

}  // namespace platform
