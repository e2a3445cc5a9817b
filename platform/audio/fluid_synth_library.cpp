#include "platform/audio/fluid_synth_library.h"

#include <dlfcn.h>

#include <cstdlib>

#ifndef QUORVEX_FLUIDSYNTH_LIBRARY
#define QUORVEX_FLUIDSYNTH_LIBRARY "libfluidsynth.so.3"
#endif

namespace platform {
namespace {

struct Opened {
    FluidSynthLibrary functions{};
    bool ok = false;
    std::string error;
};

template <class Function>
bool Find(void* handle, const char* name, Function& slot, std::string& missing) {
    slot = reinterpret_cast<Function>(::dlsym(handle, name));
    if (!slot && missing.empty()) missing = name;
    return slot != nullptr;
}

Opened Open() {
    Opened opened;
    const char* env = std::getenv("QUORVEX_FLUIDSYNTH_LIBRARY");
    const std::string name = env && *env ? env : QUORVEX_FLUIDSYNTH_LIBRARY;
    // Never closed: the synthesiser lives until the program ends, and a load abandoned at the
    // end may still be running in it.
    void* handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        opened.error = "FluidSynth library " + name + " cannot be opened (" +
                       (why ? why : "unknown reason") + ")";
        return opened;
    }
    FluidSynthLibrary& f = opened.functions;
    std::string missing;
    Find(handle, "new_fluid_settings", f.new_settings, missing);
    Find(handle, "delete_fluid_settings", f.delete_settings, missing);
    Find(handle, "fluid_settings_setnum", f.settings_setnum, missing);
    Find(handle, "fluid_settings_setint", f.settings_setint, missing);
    Find(handle, "fluid_set_log_function", f.set_log_function, missing);
    Find(handle, "new_fluid_synth", f.new_synth, missing);
    Find(handle, "delete_fluid_synth", f.delete_synth, missing);
    Find(handle, "fluid_synth_sfload", f.sfload, missing);
    Find(handle, "fluid_synth_noteon", f.noteon, missing);
    Find(handle, "fluid_synth_noteoff", f.noteoff, missing);
    Find(handle, "fluid_synth_key_pressure", f.key_pressure, missing);
    Find(handle, "fluid_synth_cc", f.cc, missing);
    Find(handle, "fluid_synth_program_change", f.program_change, missing);
    Find(handle, "fluid_synth_channel_pressure", f.channel_pressure, missing);
    Find(handle, "fluid_synth_pitch_bend", f.pitch_bend, missing);
    Find(handle, "fluid_synth_sysex", f.sysex, missing);
    Find(handle, "fluid_synth_all_notes_off", f.all_notes_off, missing);
    Find(handle, "fluid_synth_set_gain", f.set_gain, missing);
    Find(handle, "fluid_synth_write_float", f.write_float, missing);
    if (!missing.empty()) {
        opened.error = "FluidSynth library " + name + " has no " + missing;
        return opened;
    }
    opened.ok = true;
    return opened;
}

}  // namespace

const FluidSynthLibrary* OpenFluidSynthLibrary(std::string* error) {
    // Opened once: a library that is not there stays missing for the program's life.
    static const Opened opened = Open();
    if (!opened.ok) {
        if (error) *error = opened.error;
        return nullptr;
    }
    return &opened.functions;
}

}  // namespace platform
