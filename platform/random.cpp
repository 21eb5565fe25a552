/*
 * Seeds and draws from a 64-bit Mersenne Twister; GameRandom makes the shared one at its first
 * call.
 */
#include "platform/random.h"

#include <chrono>

namespace platform {

void RandomGenerator::Randomize()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    engine_.seed(static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
}

int RandomGenerator::Random(int bound)
{
    // Both ends are inclusive: a bound of 6 draws 0 to 5.
    std::uniform_int_distribution<int> draw(0, bound - 1);
    return draw(engine_);
}

RandomGenerator& GameRandom()
{
    static RandomGenerator generator;
    return generator;
}

} // namespace platform
