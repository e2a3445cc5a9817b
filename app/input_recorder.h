#pragma once
// Writes the keys of a live run as an input script ("N KEYS" lines), one line per run of
// frames with the same keys, so the run can be played again through the script hook. Each
// scene the run enters adds a "wait scene K state S" line: the playback waits for the scene
// however long its loading and fade take, and its keys start where the live ones did.
#include <cstdint>
#include <functional>
#include <string>

#include "app/input_script.h"

class InputRecorder {
public:
    // Receives each finished line, without its newline.
    using LineSink = std::function<void(const std::string& line)>;
    explicit InputRecorder(LineSink sink) : m_sink(std::move(sink)) {}

    // The scene and its state (-1 before its object exists) at this frame's poll, before
    // AddFrame; a scene kind other than the last one finishes the open run and writes the wait
    // for it.
    void SetScene(int scene, int state);
    void AddFrame(ScriptKeys keys);
    // Hands over the run still open; the next frame starts a new one.
    void Finish();

    // The script keys held on the real keyboard now.
    static ScriptKeys LiveKeys();

private:
    LineSink m_sink;
    ScriptKeys m_keys = 0;
    int64_t m_nFrames = 0;
    int m_nScene = -1;  // the scene of the last wait written, -1 before the first
};
