#include "platform/audio/fluid_synth.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/audio/fluid_synth_library.h"

#ifndef QUORVEX_SOUNDFONT
#define QUORVEX_SOUNDFONT "/usr/share/sounds/sf2/FluidR3_GM.sf2"
#endif

namespace platform {
namespace {

// FluidSynth's own default gain (0.2) leaves General MIDI songs far quieter than Ogg music
// mastered near full scale; this level puts a typical song in the same range.
constexpr float kFullGain = 0.6f;
constexpr size_t kScratchFrames = 1024;

bool IsReadableFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

struct SharedSynth {
    std::mutex mutex;
    std::shared_ptr<FluidSynthSink> synth;  // kept: loading a SoundFont takes a while
};
// Never destroyed: players may let go of the synthesiser during static destruction.
SharedSynth& Cache() {
    static SharedSynth* cache = new SharedSynth();
    return *cache;
}

}  // namespace

std::string FindSoundFont() {
    if (const char* env = std::getenv("QUORVEX_SOUNDFONT"); env && *env) {
        return IsReadableFile(env) ? std::string(env) : std::string();
    }
    const char* candidates[] = {
        QUORVEX_SOUNDFONT,
        "/usr/share/sounds/sf2/default-GM.sf2",
        "/usr/share/sounds/sf2/FluidR3_GM.sf2",
        "/usr/share/sounds/sf2/TimGM6mb.sf2",
        "/usr/share/sounds/sf3/default-GM.sf3",
    };
    for (const char* path : candidates) {
        if (IsReadableFile(path)) return path;
    }
    return std::string();
}

struct FluidSynthSink::Impl {
    const FluidSynthLibrary* fl = nullptr;
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    std::vector<float> left = std::vector<float>(kScratchFrames);
    std::vector<float> right = std::vector<float>(kScratchFrames);

    ~Impl() {
        if (synth) fl->delete_synth(synth);
        if (settings) fl->delete_settings(settings);
    }
};

std::shared_ptr<FluidSynthSink> FluidSynthSink::Shared(int rate, std::string* error) {
    std::lock_guard lock(Cache().mutex);
    if (auto existing = Cache().synth; existing && existing->rate_ == rate) return existing;

    const std::string font = FindSoundFont();
    if (font.empty()) {
        if (error) *error = "no General MIDI SoundFont found";
        return nullptr;
    }
    const FluidSynthLibrary* fl = OpenFluidSynthLibrary(error);
    if (!fl) return nullptr;
    // FluidSynth prints its own complaints to stderr; ours go to the report log instead.
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) {
        fl->set_log_function(level, nullptr, nullptr);
    }
    auto impl = std::make_unique<Impl>();
    impl->fl = fl;
    impl->settings = fl->new_settings();
    if (!impl->settings) {
        if (error) *error = "FluidSynth settings could not be made";
        return nullptr;
    }
    fl->settings_setnum(impl->settings, "synth.sample-rate", rate);
    // 64 voices (32 stereo notes) is more than a game song holds at once and bounds the
    // synthesiser's share of a core; the oldest released notes give way first.
    fl->settings_setint(impl->settings, "synth.polyphony", 64);
    fl->settings_setnum(impl->settings, "synth.gain", kFullGain);
    impl->synth = fl->new_synth(impl->settings);
    if (!impl->synth) {
        if (error) *error = "FluidSynth could not be started";
        return nullptr;
    }
    if (fl->sfload(impl->synth, font.c_str(), 1) == FLUID_FAILED) {
        if (error) *error = "SoundFont " + font + " could not be loaded";
        return nullptr;
    }
    std::shared_ptr<FluidSynthSink> sink(new FluidSynthSink());
    sink->impl_ = std::move(impl);
    sink->rate_ = rate;
    Cache().synth = sink;
    return sink;
}

FluidSynthSink::~FluidSynthSink() = default;

void FluidSynthSink::ShortMessage(uint8_t status, uint8_t data1, uint8_t data2) {
    const FluidSynthLibrary& fl = *impl_->fl;
    fluid_synth_t* s = impl_->synth;
    const int channel = status & 0x0F;
    switch (status & 0xF0) {
        case 0x80:
            fl.noteoff(s, channel, data1);
            break;
        case 0x90:
            if (data2 == 0) {
                fl.noteoff(s, channel, data1);
            } else {
                fl.noteon(s, channel, data1, data2);
            }
            break;
        case 0xA0:
            fl.key_pressure(s, channel, data1, data2);
            break;
        case 0xB0:
            fl.cc(s, channel, data1, data2);
            break;
        case 0xC0:
            fl.program_change(s, channel, data1);
            break;
        case 0xD0:
            fl.channel_pressure(s, channel, data1);
            break;
        case 0xE0:
            fl.pitch_bend(s, channel, data1 | (data2 << 7));
            break;
        default:
            break;
    }
}

void FluidSynthSink::SysEx(const uint8_t* data, size_t length) {
    // FluidSynth wants the message without its framing bytes.
    if (length > 0 && data[length - 1] == 0xF7) --length;
    if (length == 0 || length > 65536) return;
    impl_->fl->sysex(impl_->synth, reinterpret_cast<const char*>(data), static_cast<int>(length),
                     nullptr, nullptr, nullptr, 0);
}

void FluidSynthSink::AllNotesOff() {
    impl_->fl->all_notes_off(impl_->synth, -1);
}

void FluidSynthSink::SetVolume(float volume) {
    impl_->fl->set_gain(impl_->synth, kFullGain * std::clamp(volume, 0.0f, 1.0f));
}

void FluidSynthSink::Render(float* out, size_t frames) {
    while (frames > 0) {
        const size_t n = std::min(frames, kScratchFrames);
        float* l = impl_->left.data();
        float* r = impl_->right.data();
        std::fill_n(l, n, 0.0f);
        std::fill_n(r, n, 0.0f);
        impl_->fl->write_float(impl_->synth, static_cast<int>(n), l, 0, 1, r, 0, 1);
        for (size_t i = 0; i < n; ++i) {
            out[i * 2] += l[i];
            out[i * 2 + 1] += r[i];
        }
        out += n * 2;
        frames -= n;
    }
}

}  // namespace platform
