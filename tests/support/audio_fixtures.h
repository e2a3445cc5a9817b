#pragma once
// Builders for the sound tests: WAV, standard MIDI and Ogg files made on the fly, a fresh
// temporary folder per test, and a report log to read back.
#include <cstdint>
#include <string>
#include <vector>

#include "app_folder.h"

namespace audio_test {

// A fresh game folder (the shared test one) with its path as a string and byte-vector writes,
// as the sound tests use them.
class TempGameFolder {
public:
    const std::string& Path() const { return path_; }
    std::string ReportLog() const { return folder_.ReadFile("Report_Game.txt"); }
    void Write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
        folder_.WriteFile(relative, std::string(bytes.begin(), bytes.end()));
    }

private:
    quorvex::test::AppFolder folder_;
    std::string path_ = folder_.Path().string();
};

// RIFF chunk helpers.
void AppendChunk(std::vector<uint8_t>& out, const char* id, const std::vector<uint8_t>& body);
std::vector<uint8_t> FmtBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits,
                             size_t size = 16);
std::vector<uint8_t> RiffWave(const std::vector<uint8_t>& chunks);
// A whole PCM WAV of a sine at `hz` (8-bit unsigned or 16-bit signed).
std::vector<uint8_t> SineWav(uint32_t rate, uint16_t bits, uint16_t channels, double seconds,
                             double hz = 440.0, double amplitude = 0.5);

// Standard MIDI file writer: tracks of raw event bytes (deltas included).
std::vector<uint8_t> Smf(int format, int division, const std::vector<std::vector<uint8_t>>& tracks);
void Delta(std::vector<uint8_t>& track, uint32_t ticks);
std::vector<uint8_t> EndOfTrack(uint32_t delta = 0);
std::vector<uint8_t> TempoEvent(uint32_t delta, uint32_t tempo);

// An Ogg Vorbis file of a sine (libvorbisenc).
std::vector<uint8_t> SineOgg(int rate, int channels, double seconds, double hz = 440.0,
                             double amplitude = 0.5, int serial = 1234);
// The same with one level per channel (channels in the file's order): one channel or a few
// carry the sine, the others silence.
std::vector<uint8_t> ChannelSineOgg(int rate, const std::vector<double>& levels, double seconds,
                                    double hz = 440.0);

// Analysis of rendered interleaved stereo.
double Rms(const std::vector<float>& stereo, size_t firstFrame, size_t frames);
// First and one-past-last frame whose left sample exceeds `threshold`; {0,0} when none.
std::pair<size_t, size_t> AudibleSpan(const std::vector<float>& stereo, float threshold = 1e-4f);
// Longest run of frames with both samples below `threshold` inside [first, last).
size_t LongestSilence(const std::vector<float>& stereo, size_t first, size_t last,
                      float threshold = 1e-6f);

}  // namespace audio_test
