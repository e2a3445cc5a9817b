#pragma once
// Ogg Vorbis encoding of rendered music, through libvorbisenc.
#include <cstdint>
#include <string>
#include <vector>

namespace qvgame {

// Encodes mono float samples (-1..1) at `rate` with variable bit rate `quality` (-0.1..1).
// False with `error` when the encoder refuses the settings.
bool EncodeOggVorbis(const std::vector<float>& samples, int rate, float quality,
                     const std::string& title, std::vector<uint8_t>& out, std::string& error);

}  // namespace qvgame
