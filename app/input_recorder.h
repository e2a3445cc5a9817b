#pragma once
// Writes the keys of a live run as an input script ("N KEYS" lines), one line per run of
// frames with the same keys, so the run can be played again through the script hook.
#include <cstdint>
#include <functional>
#include <string>

#include "app/input_script.h"

class InputRecorder {
public:
    // Receives each finished line, without its newline.
    using LineSink = std::function<void(const std::string& line)>;
    explicit InputRecorder(LineSink sink) : m_sink(std::move(sink)) {}

    void AddFrame(ScriptKeys keys);
    // Hands over the run still open; the next frame starts a new one.
    void Finish();

    // The script keys held on the real keyboard now.
    static ScriptKeys LiveKeys();

private:
    LineSink m_sink;
    ScriptKeys m_keys = 0;
    int64_t m_nFrames = 0;
};
