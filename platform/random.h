#pragma once

#include <cstdint>
#include <random>

namespace platform {

// The game's one pseudo-random generator: unbiased draws below a bound.
class RandomGenerator {
public:
    // Seeds from the time of day at the clock's full resolution.
    void Randomize();
    // A fixed seed, so that a test can replay a run.
    void Seed(std::uint64_t seed) { engine_.seed(seed); }
    // A whole number drawn uniformly from 0 .. bound - 1 (bound > 0).
    int Random(int bound);

private:
    std::mt19937_64 engine_{0};
};

// The generator shared by the whole run.
RandomGenerator& GameRandom();

} // namespace platform
