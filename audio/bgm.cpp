#include "audio/bgm.h"

#include "audio/audio_output.h"
#include "audio/midi_output.h"
#include "base/message_box.h"
#include "base/report_log.h"

BgmOggRow BgmOggTable[kBgmSlotCount] = {
    {"bgm\\Title.ogg", 0},  {"bgm\\WorldMap.ogg", 0}, {"bgm\\Challenge.ogg", 0},
    {"bgm\\Option.ogg", 0}, {"bgm\\Stage.ogg", 0},
};
BgmMidiRow BgmMidiTable[kBgmSlotCount] = {
    {"bgm\\Title.mid", 0, 0},  {"bgm\\WorldMap.mid", 0, 0}, {"bgm\\Challenge.mid", 0, 0},
    {"bgm\\Option.mid", 0, 0}, {"bgm\\Stage.mid", 0, 0},
};

cBgm g_Bgm;

cBgm::cBgm() = default;

cBgm::~cBgm() {
    Release();
}

int cBgm::Init(int channels, BgmOggRow* oggTable, BgmMidiRow* midiTable, int slots,
               int directMusic) {
    std::lock_guard lock(m_Mutex);
    if (m_bInit) ReleaseLocked();
    m_pMixer = AcquireAudioOutput();
    if (m_pMixer) {
        std::string error;
        m_pMidiOutput = OpenMidiOutput(*m_pMixer, &error);
        if (!m_pMidiOutput) WriteReport("BGM: MIDI music is silent (%s)", error.c_str());
    }
    // 1. The outside MIDI library, when its device opens; else our own stream players.
    if (m_Ggs.Open(directMusic, m_pMidiOutput.get())) {
        m_bMidiLib = 1;
    } else {
        m_bMidiLib = 0;
        m_MidiList.Clear();
    }
    m_MidiList.SetOutput(m_pMidiOutput.get());
    // 2. The Ogg library; without it BGM stays off, and what step 1 opened is closed again.
    if (!m_Ogg.LoadVox(m_pMixer)) {
        if (m_bMidiLib) UnloadGgs4();
        m_bMidiLib = 0;
        m_MidiList.Clear();
        m_MidiList.SetOutput(nullptr);
        m_pMidiOutput.reset();
        if (m_pMixer) ReleaseAudioOutput();
        m_pMixer = nullptr;
        return 0;
    }
    // 3.
    SetChannelsLocked(channels);
    m_pOggTable = oggTable;
    m_pMidiTable = midiTable;
    m_SlotTypes.assign(static_cast<size_t>(std::max(slots, 0)), TYPE_EITHER);
    m_nCurrent = -1;
    // 4.
    m_bInit = 1;
    return 1;
}

void cBgm::SetChannelsLocked(int n) {
    if (!m_bMidiLib) m_MidiList.Resize(n);
    if (!m_Ogg.Create(n)) OutOfMemoryQuit();
    m_PlayTypes.assign(static_cast<size_t>(std::max(n, 0)), PLAYING_NONE);
}

int cBgm::SetChannels(int n) {
    std::lock_guard lock(m_Mutex);
    if (!m_bInit) return 1;
    SetChannelsLocked(n);
    return 1;
}

int cBgm::SetFile(int slot, const std::string& file, int volume) {
    std::lock_guard lock(m_Mutex);
    if (!m_bInit) return 1;
    if (slot < 0 || slot >= static_cast<int>(m_SlotTypes.size())) return 0;
    BgmOggRow& ogg = m_pOggTable[slot];
    BgmMidiRow& midi = m_pMidiTable[slot];
    const size_t dot = file.rfind('.');
    if (dot == std::string::npos) {
        ogg.strFileName.clear();
        ogg.nVolume = 0;
        midi.strFileName.clear();
        midi.nVolume = 0;
        m_SlotTypes[static_cast<size_t>(slot)] = TYPE_EITHER;
        return 0;
    }
    const std::string ext = file.substr(dot + 1);
    if (ext == "mid" || ext == "MID") {
        midi.strFileName = file.substr(0, dot + 1) + "mid";
        midi.nVolume = volume;
        m_SlotTypes[static_cast<size_t>(slot)] = TYPE_MIDI;
        return 1;
    }
    if (ext == "ogg" || ext == "OGG") {
        ogg.strFileName = file;
        ogg.nVolume = volume;
        m_SlotTypes[static_cast<size_t>(slot)] = TYPE_OGG;
        return 1;
    }
    ogg.strFileName = file;
    ogg.nVolume = volume;
    midi.strFileName = file;
    midi.nVolume = volume;
    m_SlotTypes[static_cast<size_t>(slot)] = TYPE_EITHER;
    return 0;
}

bool cBgm::PlayOgg(int channel, int slot, int loop) {
    const BgmOggRow& row = m_pOggTable[slot];
    if (!m_Ogg.Play(channel, &row, loop, row.nVolume)) return false;
    m_PlayTypes[static_cast<size_t>(channel)] = PLAYING_OGG;
    return true;
}

bool cBgm::PlayMidi(int channel, int slot, int loop) {
    const BgmMidiRow& row = m_pMidiTable[slot];
    const int ok = m_bMidiLib ? m_Ggs.Play(channel, &row, loop, row.nVolume)
                              : m_MidiList.Play(channel, &row, loop);
    if (!ok) return false;
    m_PlayTypes[static_cast<size_t>(channel)] = PLAYING_MIDI;
    return true;
}

void cBgm::StopMidi(int pause) {
    if (m_bMidiLib) {
        m_Ggs.Stop(pause);
    } else {
        m_MidiList.StopAll(pause);
    }
}

int cBgm::Play(int channel, int slot, int loop, int pauseOther, int force) {
    std::lock_guard lock(m_Mutex);
    if (!m_bInit) return 1;
    if (slot == m_nCurrent && !force) return 1;
    m_nCurrent = slot;
    const bool validSlot = slot >= 0 && slot < static_cast<int>(m_SlotTypes.size()) &&
                           channel >= 0 && channel < static_cast<int>(m_PlayTypes.size());
    if (validSlot) {
        const int type = m_SlotTypes[static_cast<size_t>(slot)];
        if ((type == TYPE_OGG || type == TYPE_EITHER) && PlayOgg(channel, slot, loop)) {
            StopMidi(pauseOther);
            return 1;
        }
        if ((type == TYPE_MIDI || type == TYPE_EITHER) && PlayMidi(channel, slot, loop)) {
            m_Ogg.StopCurrent();
            return 1;
        }
    }
    if (channel >= 0 && channel < static_cast<int>(m_PlayTypes.size()))
        m_PlayTypes[static_cast<size_t>(channel)] = PLAYING_NONE;
    m_nCurrent = -1;
    m_Ogg.StopCurrent();
    StopMidi(0);
    return 0;
}

int cBgm::Stop() {
    std::lock_guard lock(m_Mutex);
    if (!m_bInit) return 1;
    StopMidi(0);
    m_Ogg.StopCurrent();
    return 1;
}

void cBgm::ReleaseLocked() {
    m_Ogg.Release();
    if (m_bMidiLib) UnloadGgs4();
    m_MidiList.Clear();
    m_MidiList.SetOutput(nullptr);
    m_pMidiOutput.reset();
    if (m_pMixer) ReleaseAudioOutput();
    m_pMixer = nullptr;
    m_bMidiLib = 0;
    m_nCurrent = -1;
    m_PlayTypes.clear();
    m_SlotTypes.clear();
    m_bInit = 0;
}

int cBgm::Release() {
    std::lock_guard lock(m_Mutex);
    if (!m_bInit) return 0;
    ReleaseLocked();
    return 1;
}

bool cBgm::IsInitialized() const {
    std::lock_guard lock(m_Mutex);
    return m_bInit != 0;
}

int cBgm::CurrentSlot() const {
    std::lock_guard lock(m_Mutex);
    return m_nCurrent;
}

int cBgm::SlotType(int slot) const {
    std::lock_guard lock(m_Mutex);
    if (slot < 0 || slot >= static_cast<int>(m_SlotTypes.size())) return -1;
    return m_SlotTypes[static_cast<size_t>(slot)];
}

int cBgm::PlayingType(int channel) const {
    std::lock_guard lock(m_Mutex);
    if (channel < 0 || channel >= static_cast<int>(m_PlayTypes.size())) return PLAYING_NONE;
    return m_PlayTypes[static_cast<size_t>(channel)];
}

bool cBgm::UsesMidiLibrary() const {
    std::lock_guard lock(m_Mutex);
    return m_bMidiLib != 0;
}
