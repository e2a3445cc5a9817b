#include "tools/qvgame/wav_synth.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "platform/le_bytes.h"

namespace qvgame {
namespace {

using platform::PutLe16;
using platform::PutLe32;

constexpr double kTwoPi = 6.283185307179586;

double Oscillate(Waveform w, double phase, double duty, uint32_t& noise) {
    double frac = phase - std::floor(phase);
    switch (w) {
        case Waveform::Sine:
            return std::sin(frac * kTwoPi);
        case Waveform::Square:
            return frac < duty ? 1.0 : -1.0;
        case Waveform::Triangle:
            return frac < 0.5 ? 4.0 * frac - 1.0 : 3.0 - 4.0 * frac;
        case Waveform::Saw:
            return 2.0 * frac - 1.0;
        case Waveform::Noise:
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            return double(noise & 0xFFFF) / 32767.5 - 1.0;
    }
    return 0.0;
}

void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

std::vector<int16_t> SynthesizeTones(const std::vector<Tone>& tones, int rate) {
    std::vector<int16_t> out;
    uint32_t noise = 0x12345678u;
    for (const Tone& t : tones) {
        const int n = std::max(1, int(t.seconds * rate));
        double phase = 0.0;
        // Noise is stepped at the tone's pitch so that "higher" noise sounds brighter.
        double held = 0.0, noisePhase = 0.0;
        for (int i = 0; i < n; ++i) {
            double k = double(i) / n;
            double hz = t.startHz * std::pow(t.endHz / t.startHz, k);
            if (t.vibratoHz > 0)
                hz *= 1.0 + t.vibratoDepth * std::sin(kTwoPi * t.vibratoHz * i / rate);
            double s;
            if (t.wave == Waveform::Noise) {
                noisePhase += hz / rate;
                if (noisePhase >= 1.0 || i == 0) {
                    noisePhase -= std::floor(noisePhase);
                    held = Oscillate(Waveform::Noise, 0, 0, noise);
                }
                s = held;
            } else {
                s = Oscillate(t.wave, phase, t.duty, noise);
                phase += hz / rate;
            }
            double time = double(i) / rate, left = double(n - i) / rate;
            double env = 1.0;
            if (t.attack > 0 && time < t.attack) env = time / t.attack;
            if (t.release > 0 && left < t.release) env = std::min(env, left / t.release);
            double v = s * env * t.volume * 0.8;
            out.push_back(static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0)));
        }
    }
    return out;
}

std::vector<uint8_t> EncodeWav16Mono(const std::vector<int16_t>& samples, int rate) {
    std::vector<uint8_t> out;
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    PutTag(out, "RIFF");
    PutLe32(out, 4 + 8 + 16 + 8 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutLe32(out, 16);
    PutLe16(out, 1);  // PCM
    PutLe16(out, 1);  // mono
    PutLe32(out, uint32_t(rate));
    PutLe32(out, uint32_t(rate) * 2);
    PutLe16(out, 2);
    PutLe16(out, 16);
    PutTag(out, "data");
    PutLe32(out, dataBytes);
    for (int16_t s : samples) PutLe16(out, uint16_t(s));
    return out;
}

namespace {
bool ParseSoundListChecked(const std::string& text, std::vector<SoundEffect>& out,
                           std::string& error) {
    using nlohmann::json;
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("sounds") ||
        !doc["sounds"].is_array()) {
        error = "sound list: expected an object with a \"sounds\" array";
        return false;
    }
    static const std::pair<const char*, Waveform> kWaves[] = {{"sine", Waveform::Sine},
                                                              {"square", Waveform::Square},
                                                              {"triangle", Waveform::Triangle},
                                                              {"saw", Waveform::Saw},
                                                              {"noise", Waveform::Noise}};
    out.clear();
    for (const json& s : doc["sounds"]) {
        SoundEffect fx;
        if (!s.is_object() || !s.contains("file") || !s["file"].is_string() ||
            !s.contains("tones") || !s["tones"].is_array() || s["tones"].empty()) {
            error = "sound list: every sound needs \"file\" and a non-empty \"tones\" array";
            return false;
        }
        fx.file = s["file"].get<std::string>();
        for (const json& t : s["tones"]) {
            if (!t.is_object()) {
                error = "sound list: " + fx.file + ": a tone must be an object";
                return false;
            }
            Tone tone;
            std::string wave = t.value("wave", std::string("square"));
            bool known = false;
            for (const auto& [name, w] : kWaves)
                if (wave == name) {
                    tone.wave = w;
                    known = true;
                }
            if (!known) {
                error = "sound list: " + fx.file + ": unknown wave '" + wave + "'";
                return false;
            }
            tone.startHz = t.value("from", 440.0);
            tone.endHz = t.value("to", tone.startHz);
            tone.seconds = t.value("seconds", 0.1);
            tone.volume = t.value("volume", 0.5);
            tone.attack = t.value("attack", 0.005);
            tone.release = t.value("release", 0.05);
            tone.duty = t.value("duty", 0.5);
            tone.vibratoHz = t.value("vibrato", 0.0);
            tone.vibratoDepth = t.value("vibratoDepth", 0.0);
            if (tone.startHz <= 0 || tone.endHz <= 0 || tone.seconds <= 0 || tone.seconds > 10 ||
                tone.volume < 0 || tone.volume > 1) {
                error = "sound list: " + fx.file + ": tone values out of range";
                return false;
            }
            fx.tones.push_back(tone);
        }
        out.push_back(std::move(fx));
    }
    return true;
}

}  // namespace

bool ParseSoundList(const std::string& text, std::vector<SoundEffect>& out, std::string& error) {
    try {
        return ParseSoundListChecked(text, out, error);
    } catch (const std::exception& e) {
        error = std::string("sound list: ") + e.what();
        return false;
    }
}

}  // namespace qvgame
