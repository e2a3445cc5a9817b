// The synthesiser library is opened on whichever thread first needs it (the worker that loads
// the sound bank): several threads asking at once share one opening, and a synthesiser made on
// a worker runs on another thread (the mixer's), as the player uses it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/fluid_synth_library.h"

TEST(FluidSynthLibraryThreads, ThreadsOpeningItAtOnceShareOneTableAndItsSynthesiserRunsElsewhere) {
    constexpr int kThreads = 4;
    std::vector<const platform::FluidSynthLibrary*> tables(kThreads, nullptr);
    std::vector<std::string> errors(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] { tables[i] = platform::OpenFluidSynthLibrary(&errors[i]); });
    for (std::thread& thread : threads) thread.join();
    for (int i = 0; i < kThreads; ++i) {
        ASSERT_NE(tables[i], nullptr) << errors[i];
        EXPECT_EQ(tables[i], tables[0]);
    }

    const platform::FluidSynthLibrary& fl = *tables[0];
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    std::thread maker([&] {
        settings = fl.new_settings();
        if (settings) synth = fl.new_synth(settings);
    });
    maker.join();
    ASSERT_NE(synth, nullptr);
    // No sound bank: a note has nothing to play, the output stays (all but) silent.
    constexpr int kFrames = 256;
    fl.noteon(synth, 0, 60, 100);
    std::vector<float> left(kFrames, 1.0f), right(kFrames, 1.0f);
    EXPECT_EQ(fl.write_float(synth, kFrames, left.data(), 0, 1, right.data(), 0, 1), FLUID_OK);
    float peak = 0.0f;
    for (int f = 0; f < kFrames; ++f)
        peak = std::max({peak, std::abs(left[f]), std::abs(right[f])});
    EXPECT_LT(peak, 1e-4f);
    fl.delete_synth(synth);
    fl.delete_settings(settings);
}
