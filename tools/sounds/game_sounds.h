#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sounds {

struct GameSound {
    std::string fileName;
    std::vector<std::int16_t> samples; // mono at kSampleRate
};

// The card riffle, the six win sounds from two pair up to a royal flush,
// and the neutral default sound built into the program.
std::vector<GameSound> MakeGameSounds();

} // namespace sounds
