// Any bytes as a standard MIDI file: checked and converted, and a converted song played for a
// while through a sink that only counts.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/midi_sequencer.h"
#include "audio/smf_file.h"

namespace {

class CountingSink : public platform::MidiSink {
public:
    void ShortMessage(uint8_t, uint8_t, uint8_t) override { ++events; }
    void SysEx(const uint8_t*, size_t length) override { events += length; }
    void AllNotesOff() override { ++events; }
    void SetVolume(float) override {}
    void Render(float*, size_t frames) override { rendered += frames; }
    size_t events = 0;
    size_t rendered = 0;
};

class Reader : public cSmfFile {
public:
    Reader() : cSmfFile("") {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Reader reader;
    const std::vector<uint8_t> bytes(data, data + size);
    std::vector<uint8_t> image;
    if (!reader.CheckHeader(bytes, image)) return 0;
    MidiSequencer sequencer(8000);
    sequencer.SetImage(std::make_shared<const std::vector<uint8_t>>(std::move(image)));
    sequencer.SetLoop(true);
    sequencer.Start();
    CountingSink sink;
    // A few seconds of song in uneven steps, as render blocks would take it.
    for (int step = 0; step < 4000; ++step) {
        sequencer.DispatchDue(sink);
        const uint64_t next = sequencer.FramesUntilNextEvent();
        if (next == MidiSequencer::kNever) break;
        sequencer.Advance(next == 0 ? 1 : (next < 97 ? next : 97));
    }
    return 0;
}
