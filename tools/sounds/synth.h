#pragma once

// A small synthesizer that uses integer arithmetic only, so the generated
// files are byte-identical on every machine and compiler (no libm, no
// floating-point contraction differences).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sounds {

constexpr int kSampleRate = 44100;
// Gains are fixed-point with this many fraction bits (kUnity is 1.0).
constexpr int kGainBits = 16;
constexpr std::int64_t kUnity = std::int64_t(1) << kGainBits;

constexpr std::int64_t Samples(int ms)
{
    return std::int64_t(ms) * kSampleRate / 1000;
}

// Percent to fixed-point gain, for readable tables.
constexpr std::int64_t Percent(int percent)
{
    return kUnity * percent / 100;
}

// sin(2*pi*phase/2^32) scaled to +-2^30.
std::int32_t Sine(std::uint32_t phase);

// xorshift32: a fixed seed gives the same noise everywhere.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    std::uint32_t Next();
    // Uniform in [lo, hi].
    int Between(int lo, int hi);
    // White noise in [-2^30, 2^30).
    std::int32_t Noise() { return std::int32_t(Next() >> 1) - (std::int32_t(1) << 30); }

private:
    std::uint32_t state_;
};

// A note pitch in millihertz, equal temperament: Pitch(0, 4) is C4,
// Pitch(9, 4) is A4 = 440 Hz.
std::int64_t Pitch(int semitone, int octave);

enum class Timbre {
    Chime, // struck, ringing, a few harmonics fading faster than the fundamental
    Brass, // slower swell, rich in harmonics, held until its release
    Ping,  // tiny metallic strike with inharmonic partials (coins)
    Ding,  // the neutral bell of the default sound
};

struct Note {
    int startMs = 0;
    int lengthMs = 0;
    std::int64_t pitchMilliHz = 0;
    std::int64_t gain = kUnity;
    Timbre timbre = Timbre::Chime;
};

// The sum of all voices, kept wide until the end.
class Mix {
public:
    explicit Mix(int lengthMs) : samples_(std::size_t(Samples(lengthMs)), 0) {}

    void AddNote(const Note& note);
    // One card snapping past the thumb: a few milliseconds of filtered noise
    // with a small resonant tick.
    void AddClick(std::int64_t startSample, std::int64_t gain, Rng& rng);
    // Band-limited noise shaped by a rise and a fall: air moving, cards
    // settling. lowCutHz and highCutHz bound the band.
    void AddNoise(int startMs, int riseMs, int fallMs, int lowCutHz, int highCutHz, std::int64_t gain, Rng& rng);

    // Scales the mix so its largest sample is `peak`, fades the last
    // fadeOutMs to silence and returns 16-bit samples.
    std::vector<std::int16_t> Render(std::int16_t peak, int fadeOutMs) const;

private:
    void Add(std::int64_t index, std::int64_t value);

    std::vector<std::int64_t> samples_;
};

} // namespace sounds
