#include "audio/ogg_player.h"

#include <algorithm>
#include <atomic>

#include "base/message_box.h"
#include "platform/audio/ogg_stream.h"
#include "platform/file_path.h"
#include "platform/text_encoding.h"

namespace {
std::atomic<bool> g_oggMissing{false};
}

void SetOggLibraryMissingForTest(bool missing) {
    g_oggMissing = missing;
}

cOggPlayer::cOggPlayer() = default;

cOggPlayer::~cOggPlayer() {
    Release();
}

int cOggPlayer::LoadVox(platform::Mixer* mixer) {
    if (g_oggMissing || !mixer) {
        ErrorBox(SJ("oggの初期化に失敗！"));
        return 0;
    }
    m_pMixer = mixer;
    return 1;
}

int cOggPlayer::Create(int n) {
    // Earlier players are deleted, not only forgotten.
    m_Players.clear();
    m_nCurrent = -1;
    if (!m_pMixer) return 0;
    for (int i = 0; i < n; ++i) {
        m_Players.push_back(std::make_unique<platform::OggStream>(*m_pMixer));
    }
    return 1;
}

int cOggPlayer::Play(int channel, const BgmOggRow* row, int loop, int volume) {
    if (!row || row->strFileName.empty()) return 0;
    if (channel < 0 || channel >= static_cast<int>(m_Players.size())) return 0;
    StopCurrent();
    platform::OggStream& player = *m_Players[static_cast<size_t>(channel)];
    player.ReleaseData();
    if (!player.Load(platform::ResolvePath(row->strFileName))) {
        m_nCurrent = -1;
        return 0;
    }
    // Every song sets its own volume: the player is reused, so a full-volume song must not
    // keep the level of the one before it.
    player.SetVolume(static_cast<float>(std::clamp(volume, 0, 100)) * 0.01f);
    player.SetLoopCount(loop ? platform::OggStream::kEndless : 0);
    player.Play();
    m_nCurrent = channel;
    return 1;
}

void cOggPlayer::StopCurrent() {
    if (m_nCurrent < 0) return;
    if (m_nCurrent < static_cast<int>(m_Players.size())) {
        m_Players[static_cast<size_t>(m_nCurrent)]->Stop();
    }
    m_nCurrent = -1;
}

bool cOggPlayer::IsPlaying(int channel) const {
    if (channel < 0 || channel >= static_cast<int>(m_Players.size())) return false;
    return m_Players[static_cast<size_t>(channel)]->IsPlaying();
}

void cOggPlayer::Release() {
    m_Players.clear();
    m_nCurrent = -1;
    m_pMixer = nullptr;
}
