#include "tools/qvgame/score.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

namespace qvgame {
namespace {

struct MmlParser {
    const std::string& text;
    size_t pos = 0;
    int octave = 4;
    int defaultLength = 4;
    int velocity = 100;
    uint32_t tick = 0;
    std::vector<ScoreNote>& notes;
    std::string error;
    int depth = 0;

    bool AtEnd() const { return pos >= text.size(); }
    void SkipSpace() {
        while (!AtEnd() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
    }
    bool Number(int& out) {
        size_t start = pos;
        int v = 0;
        while (!AtEnd() && std::isdigit(static_cast<unsigned char>(text[pos])) && pos - start < 6)
            v = v * 10 + (text[pos++] - '0');
        if (pos == start) return false;
        out = v;
        return true;
    }
    // Length in ticks: an optional number (or the default) and dots.
    bool Length(uint32_t& ticks) {
        int n = defaultLength;
        int parsed = 0;
        if (Number(parsed)) n = parsed;
        if (n <= 0 || n > 64 || (kTicksPerQuarter * 4) % n != 0) {
            error = "bad note length " + std::to_string(n);
            return false;
        }
        uint32_t base = uint32_t(kTicksPerQuarter * 4 / n), total = base;
        while (!AtEnd() && text[pos] == '.') {
            base /= 2;
            total += base;
            ++pos;
        }
        ticks = total;
        return true;
    }
    bool AddNote(int key) {
        uint32_t len = 0;
        if (!Length(len)) return false;
        if (key < 0 || key > 127) {
            error = "note outside the MIDI range";
            return false;
        }
        // Slightly detached: 7/8 of the length sounds.
        notes.push_back({tick, std::max<uint32_t>(1, len * 7 / 8), static_cast<uint8_t>(key),
                         static_cast<uint8_t>(velocity)});
        tick += len;
        return true;
    }
    bool Parse(size_t end) {
        static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
        while (true) {
            SkipSpace();
            if (pos >= end) return true;
            char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[pos++])));
            int value = 0;
            if (c >= 'a' && c <= 'g') {
                int key = (octave + 1) * 12 + kSemitone[c - 'a'];
                while (pos < end && (text[pos] == '+' || text[pos] == '-'))
                    key += text[pos++] == '-' ? -1 : 1;
                if (!AddNote(key)) return false;
            } else if (c == 'r') {
                uint32_t len = 0;
                if (!Length(len)) return false;
                tick += len;
            } else if (c == 'n') {
                if (!Number(value)) return Fail("n needs a key number");
                if (!AddNote(value)) return false;
            } else if (c == 'o') {
                if (!Number(value) || value > 9) return Fail("bad octave");
                octave = value;
            } else if (c == '<') {
                if (--octave < 0) return Fail("octave below 0");
            } else if (c == '>') {
                if (++octave > 9) return Fail("octave above 9");
            } else if (c == 'l') {
                if (!Number(value) || value <= 0 || value > 64) return Fail("bad default length");
                defaultLength = value;
            } else if (c == 'v') {
                if (!Number(value) || value > 127) return Fail("bad velocity");
                velocity = value;
            } else if (c == '[') {
                if (++depth > 8) return Fail("repeats nested too deeply");
                size_t bodyStart = pos;
                size_t close = FindClose(bodyStart);
                if (close == std::string::npos || close >= end) return Fail("unclosed [");
                pos = close + 1;
                int times = 2;
                Number(times);
                if (times < 1 || times > 64) return Fail("bad repeat count");
                size_t after = pos;
                for (int k = 0; k < times; ++k) {
                    pos = bodyStart;
                    if (!Parse(close)) return false;
                }
                pos = after;
                --depth;
            } else {
                return Fail(std::string("unknown command '") + c + "'");
            }
        }
    }
    size_t FindClose(size_t from) const {
        int level = 1;
        for (size_t i = from; i < text.size(); ++i) {
            if (text[i] == '[') ++level;
            if (text[i] == ']' && --level == 0) return i;
        }
        return std::string::npos;
    }
    bool Fail(const std::string& why) {
        error = why;
        return false;
    }
};

void PutVarLen(std::vector<uint8_t>& out, uint32_t v) {
    uint8_t buf[5];
    int n = 0;
    buf[n++] = v & 0x7F;
    while ((v >>= 7) != 0) buf[n++] = uint8_t(0x80 | (v & 0x7F));
    while (n > 0) out.push_back(buf[--n]);
}

void Put32BE(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

void AppendChunk(std::vector<uint8_t>& file, const char* tag, const std::vector<uint8_t>& body) {
    file.insert(file.end(), tag, tag + 4);
    Put32BE(file, uint32_t(body.size()));
    file.insert(file.end(), body.begin(), body.end());
}

void MetaText(std::vector<uint8_t>& out, uint8_t kind, const std::string& text) {
    out.push_back(0);
    out.push_back(0xFF);
    out.push_back(kind);
    PutVarLen(out, uint32_t(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

}  // namespace

uint32_t Score::EndTick() const {
    uint32_t end = 0;
    for (const auto& t : tracks) end = std::max(end, t.endTick);
    return end;
}

bool ParseScore(const std::string& text, const std::string& sourceName, Score& out,
                std::string& error) {
    out = Score{};
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    std::string mml;
    auto flush = [&]() -> bool {
        if (out.tracks.empty()) return mml.empty();
        ScoreTrack& track = out.tracks.back();
        MmlParser p{mml, 0, 4, 4, 100, 0, track.notes, {}, 0};
        if (!p.Parse(mml.size())) {
            error = sourceName + ": track " + track.name + ": " + p.error;
            return false;
        }
        track.endTick = p.tick;
        mml.clear();
        return true;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        size_t first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line[first] == '#') continue;  // comment line
        std::istringstream words(line);
        std::string key;
        if (!(words >> key)) continue;
        auto fail = [&](const std::string& why) {
            error = sourceName + ":" + std::to_string(lineNo) + ": " + why;
            return false;
        };
        if (key == "title") {
            std::getline(words >> std::ws, out.title);
        } else if (key == "output") {
            if (!(words >> out.output) ||
                (out.output != "mid" && out.output != "ogg" && out.output != "both"))
                return fail("output must be mid, ogg or both");
        } else if (key == "tempo") {
            if (!(words >> out.tempo) || out.tempo < 20 || out.tempo > 400)
                return fail("bad tempo");
        } else if (key == "track") {
            if (!flush()) return false;
            ScoreTrack t;
            words >> t.name;
            out.tracks.push_back(t);
        } else if (out.tracks.empty()) {
            return fail("'" + key + "' before the first track");
        } else if (key == "channel") {
            if (!(words >> out.tracks.back().channel) || out.tracks.back().channel < 0 ||
                out.tracks.back().channel > 15)
                return fail("bad channel");
        } else if (key == "program") {
            if (!(words >> out.tracks.back().program) || out.tracks.back().program < 0 ||
                out.tracks.back().program > 127)
                return fail("bad program");
        } else if (key == "volume") {
            if (!(words >> out.tracks.back().volume) || out.tracks.back().volume < 0 ||
                out.tracks.back().volume > 127)
                return fail("bad volume");
        } else if (key == "pan") {
            if (!(words >> out.tracks.back().pan) || out.tracks.back().pan < 0 ||
                out.tracks.back().pan > 127)
                return fail("bad pan");
        } else if (key == "mml") {
            std::string rest;
            std::getline(words, rest);
            mml += rest + " ";
        } else {
            return fail("unknown line '" + key + "'");
        }
    }
    if (!flush()) return false;
    if (out.tracks.empty()) {
        error = sourceName + ": no tracks";
        return false;
    }
    return true;
}

std::vector<uint8_t> EncodeMidi(const Score& score) {
    std::vector<uint8_t> file;
    std::vector<uint8_t> header;
    Put32BE(header, 0);  // placeholder replaced below
    header.clear();
    header.push_back(0);
    header.push_back(1);  // format 1
    header.push_back(uint8_t((score.tracks.size() + 1) >> 8));
    header.push_back(uint8_t(score.tracks.size() + 1));
    header.push_back(uint8_t(kTicksPerQuarter >> 8));
    header.push_back(uint8_t(kTicksPerQuarter & 0xFF));
    AppendChunk(file, "MThd", header);

    const uint32_t end = score.EndTick();
    std::vector<uint8_t> conductor;
    MetaText(conductor, 0x03, score.title);
    uint32_t usPerQuarter = uint32_t(60000000 / score.tempo);
    conductor.insert(conductor.end(), {0x00, 0xFF, 0x51, 0x03, uint8_t(usPerQuarter >> 16),
                                       uint8_t(usPerQuarter >> 8), uint8_t(usPerQuarter)});
    conductor.insert(conductor.end(), {0x00, 0xFF, 0x58, 0x04, 4, 2, 24, 8});  // 4/4
    PutVarLen(conductor, end);
    conductor.insert(conductor.end(), {0xFF, 0x2F, 0x00});
    AppendChunk(file, "MTrk", conductor);

    for (const ScoreTrack& t : score.tracks) {
        std::vector<uint8_t> body;
        const uint8_t ch = uint8_t(t.channel);
        MetaText(body, 0x03, t.name);
        body.insert(body.end(), {0x00, uint8_t(0xB0 | ch), 7, uint8_t(t.volume)});
        body.insert(body.end(), {0x00, uint8_t(0xB0 | ch), 10, uint8_t(t.pan)});
        if (ch != 9) body.insert(body.end(), {0x00, uint8_t(0xC0 | ch), uint8_t(t.program)});
        struct Event {
            uint32_t tick;
            int order;  // note-offs before note-ons at the same tick
            uint8_t status, key, velocity;
        };
        std::vector<Event> events;
        for (const ScoreNote& n : t.notes) {
            events.push_back({n.start, 1, uint8_t(0x90 | ch), n.key, n.velocity});
            events.push_back({n.start + n.length, 0, uint8_t(0x80 | ch), n.key, 0});
        }
        std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
            return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
        });
        uint32_t now = 0;
        for (const Event& e : events) {
            PutVarLen(body, e.tick - now);
            now = e.tick;
            body.insert(body.end(), {e.status, e.key, e.velocity});
        }
        PutVarLen(body, end > now ? end - now : 0);
        body.insert(body.end(), {0xFF, 0x2F, 0x00});
        AppendChunk(file, "MTrk", body);
    }
    return file;
}

std::vector<float> RenderScore(const Score& score, int rate) {
    const double secondsPerTick = 60.0 / score.tempo / kTicksPerQuarter;
    const size_t total = size_t(score.EndTick() * secondsPerTick * rate) + 1;
    std::vector<float> mix(total, 0.0f);
    uint32_t noise = 0xACE1u;
    for (const ScoreTrack& t : score.tracks) {
        const double trackGain = t.volume / 127.0 * 0.22;
        for (const ScoreNote& n : t.notes) {
            size_t start = size_t(n.start * secondsPerTick * rate);
            size_t len = size_t(n.length * secondsPerTick * rate);
            double hz = 440.0 * std::pow(2.0, (n.key - 69) / 12.0);
            double gain = trackGain * n.velocity / 127.0;
            double phase = 0.0;
            for (size_t i = 0; i < len && start + i < total; ++i) {
                double time = double(i) / rate;
                double s;
                if (t.channel == 9) {
                    // Drums: a short noise burst, lower keys thumpier.
                    noise ^= noise << 13;
                    noise ^= noise >> 17;
                    noise ^= noise << 5;
                    double white = double(noise & 0xFFFF) / 32767.5 - 1.0;
                    double body = std::sin(6.283185307179586 * (n.key < 40 ? 60.0 : 180.0) * time);
                    s = (n.key < 40 ? 0.8 * body + 0.2 * white : 0.3 * body + 0.7 * white) *
                        std::exp(-time * 18.0);
                } else {
                    double frac = phase - std::floor(phase);
                    // Soft square for melodies, triangle for low parts.
                    s = n.key < 55 ? (frac < 0.5 ? 4.0 * frac - 1.0 : 3.0 - 4.0 * frac)
                                   : (frac < 0.5 ? 0.6 : -0.6) * 0.7 +
                                         0.3 * std::sin(6.283185307179586 * frac);
                    phase += hz / rate;
                    double release = double(len - i) / rate;
                    s *= std::min(1.0, time / 0.01) * std::min(1.0, release / 0.03) *
                         (0.75 + 0.25 * std::exp(-time * 4.0));
                }
                mix[start + i] += float(s * gain);
            }
        }
    }
    for (float& v : mix) v = std::clamp(v, -1.0f, 1.0f);
    return mix;
}

}  // namespace qvgame
