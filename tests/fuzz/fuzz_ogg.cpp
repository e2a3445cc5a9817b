// Any bytes as an Ogg Vorbis song: opened, and when it opens, played twice through (one loop)
// into the mixer at a rate unlike the file's, as the BGM player plays it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/audio/ogg_stream.h"

// libvorbisfile (1.3.7) loses the 8-byte serial-number list of a stream whose headers fail to
// read part-way; the library's own leak, one per refused file, is not ours to report.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libvorbisfile.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static platform::Mixer mixer(48000);
    platform::OggStream stream(mixer);
    if (!stream.LoadBytes(std::vector<uint8_t>(data, data + size), "fuzz.ogg")) return 0;
    stream.SetLoopCount(1);
    stream.Play();
    std::vector<float> out(1024 * 2);
    // A bounded render: a long (or endless chained) song is cut after about ten seconds.
    for (int block = 0; block < 480 && stream.IsPlaying(); ++block) mixer.Render(out.data(), 1024);
    return 0;
}
