#include "audio/direct_sound.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "audio/audio_output.h"
#include "audio/sound_load_hook.h"
#include "base/parallel_jobs.h"
#include "base/report_log.h"
#include "platform/audio/mixer.h"
#include "platform/audio/resampler.h"
#include "platform/text_encoding.h"

const int SeVolumeTable[SE_LEVEL_COUNT] = {-10000, -3000, -2000, -1300, -800, -500,
                                           -300,   -150,  -80,   -30,   0};

int SeVolumeForLevel(int level) {
    return SeVolumeTable[std::clamp(level, 0, SE_LEVEL_COUNT - 1)];
}

namespace {

// Guards the stored table and every entry's round-robin position: the window thread plays,
// the game thread plays the cursor sound and sets volumes.
std::mutex g_dsMutex;
platform::Mixer* g_mixer = nullptr;             // the stand-in for the sound device object
std::vector<DSSOUNDDATA>* g_entries = nullptr;  // the loaded table, for the cursor sound

// More copies than this of one sound would only be a broken definition.
constexpr int kMaxBuffersPerSound = 64;

// The samples of `file` converted for a mixer of `rate`; null when the file is unreadable,
// unusable or empty. Reports nothing: the load that follows repeats a failure and reports it.
std::shared_ptr<platform::PcmBlock> ConvertQuietly(const std::string& file, int rate) {
    WaveData wave;
    if (!DS_LoadWave(file, wave, false) || !IsPlayableWaveFormat(wave.format)) return nullptr;
    auto block = std::make_shared<platform::PcmBlock>(platform::ConvertPcm(
        wave.samples.data(), wave.samples.size(), wave.format.channels, wave.format.bitsPerSample,
        static_cast<int>(wave.format.samplesPerSec), rate));
    return block->Frames() > 0 ? block : nullptr;
}

// A table's sounds converted ahead on worker threads (the conversion is most of a sound's
// load), for DS_CreateBuffer to take while the table loads in its own order.
struct ConvertedAhead {
    std::mutex mutex;
    int rate = 0;
    std::map<std::string, std::shared_ptr<platform::PcmBlock>> blocks;
};

ConvertedAhead& Ahead() {
    static ConvertedAhead* ahead = new ConvertedAhead();
    return *ahead;
}

std::shared_ptr<platform::PcmBlock> TakeConvertedAhead(const std::string& file, int rate) {
    ConvertedAhead& a = Ahead();
    std::lock_guard lock(a.mutex);
    if (a.rate != rate) return nullptr;
    const auto it = a.blocks.find(file);
    if (it == a.blocks.end()) return nullptr;
    return it->second;
}

void ConvertAhead(std::vector<std::string> files, int rate) {
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    if (files.empty()) return;
    ConvertedAhead& a = Ahead();
    {
        std::lock_guard lock(a.mutex);
        a.rate = rate;
        a.blocks.clear();
    }
    // The calling thread converts too, with a few helpers; one sound at a time each.
    RunParallelJobs(
        files.size(),
        [&](size_t i) {
            auto block = ConvertQuietly(files[i], rate);
            if (!block) return;
            std::lock_guard lock(a.mutex);
            a.blocks.emplace(files[i], std::move(block));
        },
        "sound converter");
}

void DropConvertedAhead() {
    std::map<std::string, std::shared_ptr<platform::PcmBlock>> dropped;
    ConvertedAhead& a = Ahead();
    std::lock_guard lock(a.mutex);
    dropped.swap(a.blocks);
    a.rate = 0;
}

void ReleaseEntryLocked(DSSOUNDDATA& entry) {
    // Duplicates first, then the buffer that holds the samples.
    for (size_t i = entry.lpBuffers.size(); i-- > 1;) entry.lpBuffers[i].reset();
    if (!entry.lpBuffers.empty()) entry.lpBuffers[0].reset();
    entry.lpBuffers.clear();
    entry.nCount = 0;
    entry.nNext = 0;
}

}  // namespace

bool DS_IsInitialized() {
    std::lock_guard lock(g_dsMutex);
    return g_mixer != nullptr;
}

bool DS_Init(void* window, int rate, int bits, int channels) {
    std::lock_guard lock(g_dsMutex);
    if (g_mixer) return true;
    platform::Mixer* mixer = AcquireAudioOutput();
    if (!mixer) {
        WriteGameLogF("DIRECTSOUNDCREATE_ERR!");
        return false;
    }
    g_mixer = mixer;
    g_entries = nullptr;
    return true;
}

int DS_LoadSoundTable(std::vector<DSSOUNDDATA>* entries, std::vector<DSSOUNDDEF>* definitions,
                      int volume) {
    int rate = 0;
    {
        std::lock_guard lock(g_dsMutex);
        if (!g_mixer) return 1;
        g_entries = entries;
        rate = g_mixer->Rate();
    }
    if (!entries || !definitions) return 1;
    const size_t count = std::min(entries->size(), definitions->size());
    std::vector<std::string> files;
    for (size_t id = 0; id < count; ++id) {
        const std::string& file = (*definitions)[id].strFileName;
        if ((*entries)[id].lpBuffers.empty() && !file.empty()) files.push_back(file);
    }
    ConvertAhead(std::move(files), rate);
    for (size_t id = 0; id < count; ++id) {
        DSSOUNDDEF& def = (*definitions)[id];
        if (volume != 0) def.nVolume = volume;
        DSSOUNDDATA& entry = (*entries)[id];
        // Unnamed ids (a new project's system sounds) have nothing to load.
        if (!entry.lpBuffers.empty() || def.strFileName.empty()) continue;
        DS_CreateSound(entry, def.strFileName, def.nCount, def.nVolume);
    }
    DropConvertedAhead();
    return 1;
}

bool DS_CreateBuffer(std::shared_ptr<platform::SoundBuffer>& buffer, const std::string& file) {
    platform::Mixer* mixer;
    {
        std::lock_guard lock(g_dsMutex);
        mixer = g_mixer;
    }
    if (!mixer) return true;
    if (auto ahead = TakeConvertedAhead(file, mixer->Rate())) {
        buffer = mixer->CreateBuffer(std::move(ahead));
        return true;
    }
    WaveData wave;
    if (!DS_LoadWave(file, wave)) {
        WriteReportAndLog(SJ("%s の読み込みに失敗しました！").c_str(), file.c_str());
        return false;
    }
    if (!IsPlayableWaveFormat(wave.format)) {
        WriteGameLogF(SJ("%s生成失敗！").c_str(), file.c_str());
        return false;
    }
    auto block = std::make_shared<platform::PcmBlock>(platform::ConvertPcm(
        wave.samples.data(), wave.samples.size(), wave.format.channels, wave.format.bitsPerSample,
        static_cast<int>(wave.format.samplesPerSec), mixer->Rate()));
    DS_FreeWave(wave);
    if (block->Frames() == 0) {
        WriteGameLogF(SJ("%s生成失敗！").c_str(), file.c_str());
        return false;
    }
    buffer = mixer->CreateBuffer(std::move(block));
    return true;
}

bool DS_Duplicate(std::shared_ptr<platform::SoundBuffer>& buffer,
                  const std::shared_ptr<platform::SoundBuffer>& source) {
    if (!source) return false;
    buffer = source->Owner().CreateBuffer(source->Block());
    return buffer != nullptr;
}

bool DS_CreateSound(DSSOUNDDATA& entry, const std::string& file, int count, int volume) {
    if (!DS_IsInitialized()) return true;
    RunSoundLoadHook();
    {
        std::lock_guard lock(g_dsMutex);
        ReleaseEntryLocked(entry);
        entry.strFileName.clear();
        if (count < 1 || count > kMaxBuffersPerSound) {
            WriteGameLogF(SJ("%sのメモリ確保失敗！").c_str(), file.c_str());
            return false;
        }
        entry.lpBuffers.assign(static_cast<size_t>(count), nullptr);
    }
    std::shared_ptr<platform::SoundBuffer> first;
    if (!DS_CreateBuffer(first, file)) return false;
    std::vector<std::shared_ptr<platform::SoundBuffer>> made{first};
    for (int i = 1; i < count; ++i) {
        std::shared_ptr<platform::SoundBuffer> copy;
        if (!DS_Duplicate(copy, first)) {
            WriteGameLogF(SJ("%sのメモリ共用バッファの生成失敗！").c_str(), file.c_str());
            std::lock_guard lock(g_dsMutex);
            for (size_t j = 0; j < made.size(); ++j) entry.lpBuffers[j] = made[j];
            return false;
        }
        made.push_back(copy);
    }
    {
        std::lock_guard lock(g_dsMutex);
        entry.lpBuffers = made;
        entry.nCount = count;
        entry.nNext = 0;
        entry.strFileName = file;
    }
    if (volume != 0) {
        for (int i = 0; i < count; ++i) DS_SetVolume(entry, i, volume, 0);
    }
    return true;
}

void DS_Play(DSSOUNDDATA& entry, int flags) {
    std::lock_guard lock(g_dsMutex);
    if (!g_mixer || entry.lpBuffers.empty() || entry.nCount <= 0) return;
    if (entry.nNext < 0 || entry.nNext >= static_cast<int>(entry.lpBuffers.size())) entry.nNext = 0;
    const std::shared_ptr<platform::SoundBuffer>& buffer =
        entry.lpBuffers[static_cast<size_t>(entry.nNext)];
    if (!buffer) return;
    buffer->Stop();
    buffer->SetCurrentPosition(0);
    buffer->Play((flags & 1) != 0);
    entry.nNext = (entry.nNext + 1) % entry.nCount;
}

int DS_SetVolume(DSSOUNDDATA& entry, int n, int volume, int relative) {
    std::lock_guard lock(g_dsMutex);
    if (!g_mixer || n < 0 || n >= static_cast<int>(entry.lpBuffers.size())) return 0;
    const std::shared_ptr<platform::SoundBuffer>& buffer = entry.lpBuffers[static_cast<size_t>(n)];
    if (!buffer) return 0;
    long long wanted = volume;
    if (relative == 1) wanted += buffer->GetVolume();
    const int clamped =
        static_cast<int>(std::clamp<long long>(wanted, platform::kMinVolume, platform::kMaxVolume));
    buffer->SetVolume(clamped);
    return clamped;
}

int DS_GetVolume(DSSOUNDDATA& entry, int n) {
    std::lock_guard lock(g_dsMutex);
    if (!g_mixer || n < 0 || n >= static_cast<int>(entry.lpBuffers.size())) return 0;
    const std::shared_ptr<platform::SoundBuffer>& buffer = entry.lpBuffers[static_cast<size_t>(n)];
    return buffer ? buffer->GetVolume() : 0;
}

void DS_PlayCursorSound(int input, int flags, int id) {
    DSSOUNDDATA* entry = nullptr;
    {
        std::lock_guard lock(g_dsMutex);
        if (!g_mixer || !g_entries || id < 0 || id >= static_cast<int>(g_entries->size())) return;
        entry = &(*g_entries)[static_cast<size_t>(id)];
    }
    if ((flags & 1) && (input & 3)) DS_Play(*entry, 0);
    if ((flags & 2) && (input & 12)) DS_Play(*entry, 0);
}

void DS_ReleaseSound(DSSOUNDDATA& entry) {
    std::lock_guard lock(g_dsMutex);
    ReleaseEntryLocked(entry);
}

void DS_End() {
    std::lock_guard lock(g_dsMutex);
    if (!g_mixer) return;
    if (g_entries) {
        for (DSSOUNDDATA& entry : *g_entries) ReleaseEntryLocked(entry);
    }
    g_entries = nullptr;
    g_mixer = nullptr;
    ReleaseAudioOutput();
}
