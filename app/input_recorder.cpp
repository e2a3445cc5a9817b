#include "app/input_recorder.h"

#include "platform/input_devices.h"

void InputRecorder::SetScene(int scene, int state) {
    if (scene == m_nScene) return;
    Finish();
    m_nScene = scene;
    m_sink("wait scene " + std::to_string(scene) + " state " + std::to_string(state));
}

void InputRecorder::AddFrame(ScriptKeys keys) {
    if (m_nFrames > 0 && keys != m_keys) Finish();
    m_keys = keys;
    ++m_nFrames;
}

void InputRecorder::Finish() {
    if (m_nFrames == 0) return;
    m_sink(std::to_string(m_nFrames) + " " + ScriptKeysText(m_keys));
    m_nFrames = 0;
}

ScriptKeys InputRecorder::LiveKeys() {
    ScriptKeys keys = 0;
    for (size_t i = 0; i < sizeof kScriptKeys / sizeof kScriptKeys[0]; ++i)
        if (platform::RealKeyDown(kScriptKeys[i].virtualKey)) keys |= ScriptKeys{1} << i;
    return keys;
}
