#include "audio/ggs_player.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "audio/midi_stream.h"
#include "platform/audio/mixer.h"

namespace {

constexpr int kGgsFailed = 15;
std::atomic<bool> g_missing{false};

// Never destroyed: the global BGM manager unloads the library during static destruction.
struct LibraryState {
    std::mutex mutex;
    std::unique_ptr<cGgsLibrary> library;
};
LibraryState& State() {
    static LibraryState* state = new LibraryState();
    return *state;
}

}  // namespace

void SetMidiLibraryMissingForTest(bool missing) {
    g_missing = missing;
}

int LoadGgs4() {
    std::lock_guard lock(State().mutex);
    if (State().library) return 0;
    if (g_missing) return 1;
    State().library = std::make_unique<cGgsLibrary>();
    return 0;
}

void UnloadGgs4() {
    std::unique_ptr<cGgsLibrary> library;
    {
        std::lock_guard lock(State().mutex);
        library = std::move(State().library);
    }
    if (library) library->CloseDevice();
}

cGgsLibrary* Ggs4() {
    std::lock_guard lock(State().mutex);
    return State().library.get();
}

int cGgsLibrary::OpenDevice(int device, MidiRenderer* renderer) {
    // The device numbers chose Windows synthesisers; here there is one.
    if (!renderer) return kGgsFailed;
    CloseDevice();
    m_pRenderer = renderer;
    m_pSequencer = std::make_unique<MidiSequencer>(renderer->GetMixer().Rate());
    std::lock_guard lock(m_pRenderer->GetMixer().Mutex());
    m_pRenderer->AttachLocked(m_pSequencer.get());
    return 0;
}

void cGgsLibrary::CloseDevice() {
    if (!m_pRenderer) return;
    {
        std::lock_guard lock(m_pRenderer->GetMixer().Mutex());
        m_pSequencer->Rewind(&m_pRenderer->Sink());
        m_pRenderer->DetachLocked(m_pSequencer.get());
    }
    m_pSequencer.reset();
    m_pRenderer = nullptr;
    m_List.clear();
    m_nCurrentId = -1;
}

int cGgsLibrary::AddListFromFile(const std::string& file, int option, int id) {
    if (!m_pRenderer) return kGgsFailed;
    cSmfFile song(file);
    if (!song.HasImage()) return kGgsFailed;
    m_List[id] = std::make_shared<const std::vector<uint8_t>>(song.Image());
    return 0;
}

int cGgsLibrary::Play(int loop, int id, int skip, int fadeIn, int keyShift) {
    if (!m_pRenderer) return kGgsFailed;
    auto it = m_List.find(id);
    if (it == m_List.end()) return kGgsFailed;
    std::lock_guard lock(m_pRenderer->GetMixer().Mutex());
    m_pSequencer->Rewind(&m_pRenderer->Sink());
    m_pSequencer->SetImage(it->second);
    m_pSequencer->SetLoop(loop != 0);
    m_pRenderer->Sink().SetVolume(static_cast<float>(m_nMasterVolume + 127) / 127.0f);
    m_pSequencer->Start();
    m_nCurrentId = id;
    return 0;
}

void cGgsLibrary::Stop(int fadeOut) {
    if (!m_pRenderer) return;
    std::lock_guard lock(m_pRenderer->GetMixer().Mutex());
    m_pSequencer->Rewind(&m_pRenderer->Sink());
}

void cGgsLibrary::Pause() {
    if (!m_pRenderer) return;
    std::lock_guard lock(m_pRenderer->GetMixer().Mutex());
    m_pSequencer->Pause(&m_pRenderer->Sink());
}

void cGgsLibrary::SetMasterVolume(int volume) {
    m_nMasterVolume = std::clamp(volume, -127, 0);
    if (!m_pRenderer) return;
    std::lock_guard lock(m_pRenderer->GetMixer().Mutex());
    m_pRenderer->Sink().SetVolume(static_cast<float>(m_nMasterVolume + 127) / 127.0f);
}

void cGgsLibrary::GetPlayerStatus(GgsPlayerStatus* status, int size) {
    if (!status || size < static_cast<int>(sizeof(GgsPlayerStatus))) return;
    *status = GgsPlayerStatus();
    status->nMasterVolume = m_nMasterVolume;
    status->nListId = m_nCurrentId;
    if (!m_pRenderer) return;
    std::lock_guard lock(m_pRenderer->GetMixer().Mutex());
    switch (m_pSequencer->GetState()) {
        case MidiSequencer::State::Playing:
            status->nState = 1;
            break;
        case MidiSequencer::State::Paused:
            status->nState = 2;
            break;
        default:
            status->nState = 0;
            break;
    }
    status->nPosition = static_cast<int>(std::min<uint64_t>(m_pSequencer->Tick(), 0x7FFFFFFF));
    status->nLoop = m_pSequencer->Loop() ? 1 : 0;
}

int cGgsPlayer::Open(int directMusic, MidiRenderer* renderer) {
    if (LoadGgs4() != 0) return 0;
    return Ggs4()->OpenDevice(directMusic ? -1100 : -1, renderer) == 0 ? 1 : 0;
}

void cGgsPlayer::Stop(int pause) {
    cGgsLibrary* library = Ggs4();
    if (!library) return;
    if (pause) {
        library->Pause();
    } else {
        library->Stop(0);
    }
}

int cGgsPlayer::Play(int channel, const BgmMidiRow* row, int loop, int volume) {
    Stop(1);
    cGgsLibrary* library = Ggs4();
    if (!library || !row || !HasExactExtension(row->strFileName, "mid")) return 0;
    if (library->AddListFromFile(row->strFileName, 0, channel) != 0) return 0;
    // A database volume outside 0..100 must not push the master volume out of its range.
    const int percent = std::clamp(volume, 0, 100);
    library->SetMasterVolume(static_cast<int>(percent * 1.27) - 127);
    // A song that did not start is not reported as playing.
    return library->Play(loop ? 1 : 0, channel, 0, 0, 0) == 0 ? 1 : 0;
}
