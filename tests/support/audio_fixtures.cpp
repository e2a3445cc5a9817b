#include "support/audio_fixtures.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>

#include "platform/le_bytes.h"

namespace audio_test {

namespace {
using platform::PutLe16;
using platform::PutLe32;
void PutBe32(std::vector<uint8_t>& v, uint32_t x) {
    for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<uint8_t>(x >> s));
}
}  // namespace

void AppendChunk(std::vector<uint8_t>& out, const char* id, const std::vector<uint8_t>& body) {
    out.insert(out.end(), id, id + 4);
    PutLe32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() & 1) out.push_back(0);
}

std::vector<uint8_t> FmtBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits,
                             size_t size) {
    std::vector<uint8_t> body;
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    PutLe16(body, tag);
    PutLe16(body, channels);
    PutLe32(body, rate);
    PutLe32(body, rate * align);
    PutLe16(body, align);
    PutLe16(body, bits);
    body.resize(size, 0);
    return body;
}

std::vector<uint8_t> RiffWave(const std::vector<uint8_t>& chunks) {
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    PutLe32(out, static_cast<uint32_t>(chunks.size() + 4));
    out.insert(out.end(), {'W', 'A', 'V', 'E'});
    out.insert(out.end(), chunks.begin(), chunks.end());
    return out;
}

std::vector<uint8_t> SineWav(uint32_t rate, uint16_t bits, uint16_t channels, double seconds,
                             double hz, double amplitude) {
    std::vector<uint8_t> data;
    const size_t frames = static_cast<size_t>(std::lround(rate * seconds));
    for (size_t i = 0; i < frames; ++i) {
        const double v = amplitude * std::sin(2 * M_PI * hz * static_cast<double>(i) / rate);
        for (int c = 0; c < channels; ++c) {
            if (bits == 8) {
                data.push_back(static_cast<uint8_t>(std::lround(128 + v * 127)));
            } else {
                PutLe16(data, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767))));
            }
        }
    }
    std::vector<uint8_t> chunks;
    AppendChunk(chunks, "fmt ", FmtBody(1, channels, rate, bits));
    AppendChunk(chunks, "data", data);
    return RiffWave(chunks);
}

std::vector<uint8_t> Smf(int format, int division,
                         const std::vector<std::vector<uint8_t>>& tracks) {
    std::vector<uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
    out.push_back(0);
    out.push_back(static_cast<uint8_t>(format));
    out.push_back(static_cast<uint8_t>(tracks.size() >> 8));
    out.push_back(static_cast<uint8_t>(tracks.size()));
    out.push_back(static_cast<uint8_t>(division >> 8));
    out.push_back(static_cast<uint8_t>(division));
    for (const auto& t : tracks) {
        out.insert(out.end(), {'M', 'T', 'r', 'k'});
        PutBe32(out, static_cast<uint32_t>(t.size()));
        out.insert(out.end(), t.begin(), t.end());
    }
    return out;
}

void Delta(std::vector<uint8_t>& track, uint32_t ticks) {
    uint8_t bytes[5];
    int n = 0;
    bytes[n++] = ticks & 0x7F;
    while (ticks >>= 7) bytes[n++] = static_cast<uint8_t>(0x80 | (ticks & 0x7F));
    while (n > 0) track.push_back(bytes[--n]);
}

std::vector<uint8_t> EndOfTrack(uint32_t delta) {
    std::vector<uint8_t> t;
    Delta(t, delta);
    t.insert(t.end(), {0xFF, 0x2F, 0x00});
    return t;
}

std::vector<uint8_t> TempoEvent(uint32_t delta, uint32_t tempo) {
    std::vector<uint8_t> t;
    Delta(t, delta);
    t.insert(t.end(), {0xFF, 0x51, 0x03, static_cast<uint8_t>(tempo >> 16),
                       static_cast<uint8_t>(tempo >> 8), static_cast<uint8_t>(tempo)});
    return t;
}

namespace {

std::vector<uint8_t> EncodeSineOgg(int rate, const std::vector<double>& levels, double seconds,
                                   double hz, int serial) {
    const int channels = static_cast<int>(levels.size());
    vorbis_info vi;
    vorbis_info_init(&vi);
    vorbis_encode_init_vbr(&vi, channels, rate, 0.4f);
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);
    std::vector<uint8_t> out;
    auto flush = [&](bool force) {
        ogg_page page;
        while (force ? ogg_stream_flush(&os, &page) : ogg_stream_pageout(&os, &page)) {
            out.insert(out.end(), page.header, page.header + page.header_len);
            out.insert(out.end(), page.body, page.body + page.body_len);
        }
    };
    ogg_packet header, comment, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comment);
    ogg_stream_packetin(&os, &code);
    flush(true);
    const long total = std::lround(rate * seconds);
    long done = 0;
    while (true) {
        const long n = std::min<long>(1024, total - done);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (long i = 0; i < n; ++i) {
                const double v = std::sin(2 * M_PI * hz * (done + i) / rate);
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = static_cast<float>(levels[static_cast<size_t>(c)] * v);
            }
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            done += n;
        } else {
            vorbis_analysis_wrote(&vd, 0);
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                flush(false);
            }
        }
        if (n <= 0) break;
    }
    flush(true);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

}  // namespace

std::vector<uint8_t> SineOgg(int rate, int channels, double seconds, double hz, double amplitude,
                             int serial) {
    return EncodeSineOgg(rate, std::vector<double>(static_cast<size_t>(channels), amplitude),
                         seconds, hz, serial);
}

std::vector<uint8_t> ChannelSineOgg(int rate, const std::vector<double>& levels, double seconds,
                                    double hz) {
    return EncodeSineOgg(rate, levels, seconds, hz, 1234);
}

double Rms(const std::vector<float>& stereo, size_t firstFrame, size_t frames) {
    double sum = 0;
    for (size_t i = firstFrame; i < firstFrame + frames && i * 2 < stereo.size(); ++i) {
        sum += static_cast<double>(stereo[i * 2]) * stereo[i * 2];
    }
    return frames ? std::sqrt(sum / static_cast<double>(frames)) : 0.0;
}

std::pair<size_t, size_t> AudibleSpan(const std::vector<float>& stereo, float threshold) {
    size_t first = 0, last = 0;
    bool any = false;
    for (size_t i = 0; i * 2 < stereo.size(); ++i) {
        if (std::fabs(stereo[i * 2]) > threshold) {
            if (!any) first = i;
            any = true;
            last = i + 1;
        }
    }
    return any ? std::make_pair(first, last) : std::make_pair(size_t{0}, size_t{0});
}

size_t LongestSilence(const std::vector<float>& stereo, size_t first, size_t last,
                      float threshold) {
    size_t longest = 0, run = 0;
    for (size_t i = first; i < last; ++i) {
        if (std::fabs(stereo[i * 2]) < threshold && std::fabs(stereo[i * 2 + 1]) < threshold) {
            longest = std::max(longest, ++run);
        } else {
            run = 0;
        }
    }
    return longest;
}

}  // namespace audio_test
