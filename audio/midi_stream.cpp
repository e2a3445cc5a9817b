#include "audio/midi_stream.h"

#include <cstring>
#include <mutex>

#include "audio/bgm.h"
#include "platform/audio/mixer.h"

bool HasExactExtension(const std::string& file, const char* ext) {
    const size_t dot = file.rfind('.');
    return dot != std::string::npos && file.compare(dot + 1, std::string::npos, ext) == 0;
}

cMidiStream::cMidiStream(const std::string& fileName, MidiRenderer* renderer)
    : cSmfFile(fileName),
      m_pRenderer(renderer),
      m_Sequencer(renderer ? renderer->GetMixer().Rate() : 48000) {
    if (HasImage() && m_pRenderer) Open();
}

cMidiStream::~cMidiStream() {
    if (!m_bOpen) return;
    std::lock_guard lock(m_pRenderer->GetMixer().Mutex());
    m_Sequencer.Rewind(&m_pRenderer->Sink());
    m_pRenderer->DetachLocked(&m_Sequencer);
}

void cMidiStream::Open() {
    auto image = std::make_shared<const std::vector<uint8_t>>(m_Image);
    std::lock_guard lock(m_pRenderer->GetMixer().Mutex());
    m_Sequencer.SetImage(std::move(image));
    m_pRenderer->AttachLocked(&m_Sequencer);
    m_bOpen = true;
}

void cMidiStream::Restart(int loop) {
    if (!m_bOpen) return;
    std::lock_guard lock(m_pRenderer->GetMixer().Mutex());
    m_Sequencer.SetLoop(loop != 0);
    m_Sequencer.Start();
}

void cMidiStream::Stop(int pause) {
    if (!m_bOpen) return;
    std::lock_guard lock(m_pRenderer->GetMixer().Mutex());
    if (pause) {
        m_Sequencer.Pause(&m_pRenderer->Sink());
    } else {
        m_Sequencer.Rewind(&m_pRenderer->Sink());
    }
}

int cMidiStream::State() const {
    if (!m_bOpen) return STATE_STOPPED;
    std::lock_guard lock(m_pRenderer->GetMixer().Mutex());
    switch (m_Sequencer.GetState()) {
        case MidiSequencer::State::Playing:
            return STATE_PLAYING;
        case MidiSequencer::State::Paused:
            return STATE_PAUSED;
        default:
            return STATE_STOPPED;
    }
}

uint64_t cMidiStream::Tick() const {
    if (!m_bOpen) return 0;
    std::lock_guard lock(m_pRenderer->GetMixer().Mutex());
    return m_Sequencer.Tick();
}

cMidiStreamList::~cMidiStreamList() {
    Clear();
}

void cMidiStreamList::Resize(int channels) {
    m_Players.clear();
    m_Players.resize(static_cast<size_t>(std::max(channels, 0)));
}

void cMidiStreamList::Clear() {
    m_Players.clear();
}

cMidiStream* cMidiStreamList::Player(int channel) const {
    if (channel < 0 || channel >= static_cast<int>(m_Players.size())) return nullptr;
    return m_Players[static_cast<size_t>(channel)].get();
}

int cMidiStreamList::Play(int channel, const BgmMidiRow* row, int loop) {
    StopAll(1);
    for (auto& player : m_Players) player.reset();
    if (!row || !HasExactExtension(row->strFileName, "mid")) return 0;
    if (channel < 0 || channel >= static_cast<int>(m_Players.size())) return 0;
    auto& slot = m_Players[static_cast<size_t>(channel)];
    slot = std::make_unique<cMidiStream>(row->strFileName, m_pRenderer);
    // A song that did not load, or no synthesiser to play it, is a failure for the caller.
    if (!slot->IsOpen()) return 0;
    {
        std::lock_guard lock(m_pRenderer->GetMixer().Mutex());
        m_pRenderer->Sink().SetVolume(1.0f);
    }
    slot->Restart(loop);
    return 1;
}

void cMidiStreamList::StopAll(int pause) {
    for (auto& player : m_Players) {
        if (player) player->Stop(pause);
    }
}
