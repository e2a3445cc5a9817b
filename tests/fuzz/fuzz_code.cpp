// Code texts are typed by game makers: any bytes must run or fail cleanly, never read what is
// not there, and leave every variable inside the range an assignment allows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/code/code_sandbox.h"
#include "engine/code/run_code.h"

namespace {

bool InRange(int32_t value) {
    return value >= -999999 && value <= 999999;
}

}  // namespace

// The first byte chooses the world: bit 0 the old reduction, bit 1 the old unlimited lives,
// bit 2 unlimited lives, bit 3 the targets, bit 4 no hero. The rest is the text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t flags = data[0];
    CodeSandbox world;
    world.bLegacyCode = (flags & 1) != 0;
    world.bUnlimitedLivesRule = (flags & 2) != 0;
    if (flags & 4) world.nLives = 999999;
    if (flags & 8) {
        world.targets[0].emplace();
        world.targets[2].emplace();
    }
    if (flags & 16) world.hero.reset();

    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const CodeResult result = RunCode(text, world);

    if (world.errors.size() > 1) std::abort();  // an error abandons the text
    if (result.bOk && (!world.errors.empty() || !result.error.empty())) std::abort();
    if (!result.bOk && result.nValue != 0) std::abort();
    for (int32_t value : world.commonVars)
        if (!InRange(value)) std::abort();
    for (int32_t value : world.stageVars)
        if (!InRange(value)) std::abort();
    if (world.self.nHp < 0 || world.self.nZ > 7 || world.self.nBodyImpact < -20 ||
        world.self.nBodyImpact > 20)
        std::abort();
    if ((flags & 4) && world.nLives != 999999) std::abort();
    return 0;
}
