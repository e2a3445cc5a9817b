#include <gtest/gtest.h>

#include <cmath>

#include "audio/ogg_player.h"
#include "platform/audio/mixer.h"
#include "platform/audio/ogg_stream.h"
#include "support/audio_fixtures.h"

using namespace audio_test;

namespace {

std::vector<float> Render(platform::Mixer& mixer, size_t frames) {
    std::vector<float> out(frames * 2);
    for (size_t done = 0; done < frames; done += 1024) {
        mixer.Render(out.data() + done * 2, std::min<size_t>(1024, frames - done));
    }
    return out;
}

}  // namespace

TEST(OggStream, PlaysOnceForItsLengthAtAnyOutputRate) {
    TempGameFolder folder;
    folder.Write("one.ogg", SineOgg(44100, 1, 1.0));
    for (int rate : {44100, 48000}) {
        SCOPED_TRACE(rate);
        platform::Mixer mixer(rate);
        platform::OggStream stream(mixer);
        ASSERT_TRUE(stream.Load(folder.Path() + "/one.ogg"));
        stream.Play();
        const auto out = Render(mixer, static_cast<size_t>(rate) * 3 / 2);
        const auto span = AudibleSpan(out, 1e-3f);
        EXPECT_LT(span.first, static_cast<size_t>(rate) / 1000);
        EXPECT_NEAR(static_cast<double>(span.second), rate, rate / 1000.0);  // 1 s +- 1 ms
        EXPECT_NEAR(Rms(out, 0, static_cast<size_t>(rate) * 9 / 10), 0.5 / std::sqrt(2.0), 0.01);
        EXPECT_FALSE(stream.IsPlaying());
    }
}

TEST(OggStream, EndlessLoopHasNoGapAndCountedLoopsStop) {
    TempGameFolder folder;
    folder.Write("one.ogg", SineOgg(44100, 2, 1.0));
    platform::Mixer mixer(48000);
    platform::OggStream stream(mixer);
    ASSERT_TRUE(stream.Load(folder.Path() + "/one.ogg"));
    stream.SetLoopCount(platform::OggStream::kEndless);
    stream.Play();
    auto out = Render(mixer, 48000 * 5 / 2);
    EXPECT_LT(LongestSilence(out, 10, out.size() / 2), 96u);  // under 2 ms at the seams
    EXPECT_TRUE(stream.IsPlaying());

    stream.SetLoopCount(1);  // one more pass: two in all
    stream.Play();
    out = Render(mixer, 48000 * 3);
    EXPECT_NEAR(static_cast<double>(AudibleSpan(out, 1e-3f).second), 96000.0, 96.0);
    EXPECT_FALSE(stream.IsPlaying());
}

TEST(OggStream, ChainedLinksWithAnotherRatePlayInTurn) {
    TempGameFolder folder;
    auto chained = SineOgg(44100, 1, 1.0, 440.0, 0.5, 1);
    const auto second = SineOgg(22050, 2, 0.5, 330.0, 0.5, 2);
    chained.insert(chained.end(), second.begin(), second.end());
    folder.Write("chain.ogg", chained);
    platform::Mixer mixer(48000);
    platform::OggStream stream(mixer);
    ASSERT_TRUE(stream.Load(folder.Path() + "/chain.ogg"));
    stream.Play();
    const auto out = Render(mixer, 48000 * 2);
    EXPECT_NEAR(static_cast<double>(AudibleSpan(out, 1e-3f).second), 72000.0, 96.0);
}

TEST(OggStream, RefusesWhatIsNotOggVorbis) {
    TempGameFolder folder;
    auto cut = SineOgg(44100, 1, 0.2);
    cut.resize(60);
    folder.Write("cut.ogg", cut);
    folder.Write("wave.ogg", SineWav(22050, 8, 1, 0.1));
    folder.Write("empty.ogg", {});
    platform::Mixer mixer(48000);
    platform::OggStream stream(mixer);
    for (const char* name : {"cut.ogg", "wave.ogg", "empty.ogg", "none.ogg"}) {
        std::string error;
        EXPECT_FALSE(stream.Load(folder.Path() + "/" + name, &error)) << name;
        EXPECT_NE(error.find(name), std::string::npos) << error;
    }
    stream.Play();
    EXPECT_EQ(AudibleSpan(Render(mixer, 1024), 0.0f).second, 0u);
}

TEST(OggPlayer, EverySongSetsItsOwnVolume) {
    TempGameFolder folder;
    folder.Write("bgm/a.ogg", SineOgg(48000, 1, 0.5));
    platform::Mixer mixer(48000);
    cOggPlayer player;
    ASSERT_EQ(player.LoadVox(&mixer), 1);
    ASSERT_EQ(player.Create(1), 1);
    BgmOggRow row{"BGM\\A.ogg", 100};
    ASSERT_EQ(player.Play(0, &row, 0, 100), 1);
    const double full = Rms(Render(mixer, 9600), 0, 9600);
    struct Case {
        int volume;
        double ratio;
    } cases[] = {{50, 0.5}, {100, 1.0}, {0, 0.0}, {150, 1.0}, {-5, 0.0}};
    for (const Case& c : cases) {
        ASSERT_EQ(player.Play(0, &row, 0, c.volume), 1);
        EXPECT_NEAR(Rms(Render(mixer, 9600), 0, 9600) / full, c.ratio, 0.01) << c.volume;
    }
    EXPECT_EQ(player.CurrentChannel(), 0);
    BgmOggRow missing{"bgm\\none.ogg", 100};
    EXPECT_EQ(player.Play(0, &missing, 0, 100), 0);
    EXPECT_EQ(player.CurrentChannel(), -1);
    BgmOggRow empty{"", 100};
    EXPECT_EQ(player.Play(0, &empty, 0, 100), 0);
    EXPECT_EQ(player.Play(3, &row, 0, 100), 0);  // no such channel
}

namespace {

double SideRms(const std::vector<float>& stereo, int side, size_t first, size_t frames) {
    double sum = 0;
    for (size_t i = first; i < first + frames; ++i) {
        const double v = stereo[i * 2 + static_cast<size_t>(side)];
        sum += v * v;
    }
    return std::sqrt(sum / static_cast<double>(frames));
}

}  // namespace

TEST(OggStream, SurroundFilesFoldDownByVorbisChannelOrder) {
    // Files made by the encoder with a sine in some channels only. Vorbis orders 4 channels
    // front left, front right, rear left, rear right; 6 channels front left, centre, front
    // right, rear left, rear right, effects.
    constexpr double kG = 0.70710678;
    struct Case {
        std::vector<double> levels;
        double left, right;  // expected share of the sine on each side
    };
    const Case cases[] = {
        {{0, 0.5, 0, 0}, 0, 1 / (1 + kG)},                             // front right
        {{0.5, 0, 0, 0}, 1 / (1 + kG), 0},                             // front left
        {{0, 0, 0.5, 0}, kG / (1 + kG), 0},                            // rear left
        {{0, 0, 0, 0.5}, 0, kG / (1 + kG)},                            // rear right
        {{0, 0, 0.5, 0, 0, 0}, 0, 1 / (1 + 2 * kG)},                   // front right of 5.1
        {{0, 0.5, 0, 0, 0, 0}, kG / (1 + 2 * kG), kG / (1 + 2 * kG)},  // centre
        {{0, 0, 0, 0, 0.5, 0}, 0, kG / (1 + 2 * kG)},                  // rear right
        {{0, 0, 0, 0, 0, 0.5}, 0, 0},                                  // effects: left out
        {{0.5, 0.5, 0.5, 0.5, 0.5, 0}, 1, 1},  // the same in every channel: level kept
    };
    const double sine = 0.5 / std::sqrt(2.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.levels));
        TempGameFolder folder;
        folder.Write("surround.ogg", ChannelSineOgg(48000, c.levels, 1.0));
        platform::Mixer mixer(48000);
        platform::OggStream stream(mixer);
        ASSERT_TRUE(stream.Load(folder.Path() + "/surround.ogg"));
        stream.Play();
        const auto out = Render(mixer, 48000);
        EXPECT_NEAR(SideRms(out, 0, 4800, 38400), c.left * sine, 0.02);
        EXPECT_NEAR(SideRms(out, 1, 4800, 38400), c.right * sine, 0.02);
    }
}
