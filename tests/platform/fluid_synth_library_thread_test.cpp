// The synthesiser library is opened on whichever thread first needs it (the worker that loads
// the sound bank): several threads asking at once share one opening, and each can make and run
// a synthesiser of its own through the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/fluid_synth_library.h"

TEST(FluidSynthLibraryThreads, ThreadsOpeningItAtOnceShareOneTableAndEachRunsASynthesiser) {
    constexpr int kThreads = 4;
    constexpr int kFrames = 256;
    std::vector<const platform::FluidSynthLibrary*> tables(kThreads, nullptr);
    std::vector<std::string> errors(kThreads);
    std::vector<float> peaks(kThreads, -1.0f);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            const platform::FluidSynthLibrary* fl = platform::OpenFluidSynthLibrary(&errors[i]);
            tables[i] = fl;
            if (!fl) return;
            fluid_settings_t* settings = fl->new_settings();
            fluid_synth_t* synth = settings ? fl->new_synth(settings) : nullptr;
            if (synth) {
                // No sound bank: a note has nothing to play, the output stays (all but) silent.
                fl->noteon(synth, 0, 60, 100);
                std::vector<float> left(kFrames), right(kFrames);
                fl->write_float(synth, kFrames, left.data(), 0, 1, right.data(), 0, 1);
                float peak = 0.0f;
                for (int f = 0; f < kFrames; ++f)
                    peak = std::max({peak, std::abs(left[f]), std::abs(right[f])});
                peaks[i] = peak;
                fl->delete_synth(synth);
            }
            if (settings) fl->delete_settings(settings);
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int i = 0; i < kThreads; ++i) {
        ASSERT_NE(tables[i], nullptr) << errors[i];
        EXPECT_EQ(tables[i], tables[0]);
        EXPECT_GE(peaks[i], 0.0f) << "thread " << i << " made no synthesiser";
        EXPECT_LT(peaks[i], 1e-4f) << "thread " << i;
    }
}
