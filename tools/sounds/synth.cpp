/*
 * Mixes notes, clicks and noise into one buffer of wide samples and turns that into 16-bit audio,
 * using fixed-point integers throughout. AddNote, AddClick and AddNoise each carry phase, envelope
 * or filter state from sample to sample and hand their results to Add, which sums them. Layers can
 * therefore go in any order, as long as draws from a shared Rng keep theirs. The oscillators read
 * one sine table, built on first use. Render comes last and scales to the loudest sample, so gains
 * matter only relative to each other.
 */
#include "tools/sounds/synth.h"

#include <algorithm>
#include <array>

namespace sounds {
namespace {

constexpr int kTableBits = 12;
constexpr int kTableSize = 1 << kTableBits;
constexpr std::int64_t kOne = std::int64_t(1) << 30;
// Partials above this are left out: they would fold back as noise.
constexpr std::int64_t kHighestPartialMilliHz = 18000000;

// sin(pi/2 * j/quarter) by its Taylor series in Q30; seven terms are far
// below 16-bit resolution at pi/2.
std::int64_t QuarterSine(std::int64_t j, std::int64_t quarter)
{
    constexpr std::int64_t kHalfPi = 1686629713; // pi/2 * 2^30
    const std::int64_t x = kHalfPi * j / quarter;
    const std::int64_t x2 = (x * x) >> 30;
    std::int64_t term = x;
    std::int64_t sum = x;
    for (std::int64_t n = 1; n <= 7; ++n) {
        // Each term is the previous one times -x^2 / (2n(2n+1)), so no large power or factorial is
        // ever formed.
        term = -((term * x2) >> 30) / ((2 * n) * (2 * n + 1));
        sum += term;
    }
    // Truncation in the terms could leave the sum slightly past 1.0 near the peak.
    return std::clamp<std::int64_t>(sum, -kOne, kOne);
}

// The extra last entry holds the value for a full turn, so Sine can read index + 1 from entry 4095
// without wrapping.
const std::array<std::int32_t, kTableSize + 1>& SineTable()
{
    static const auto table = [] {
        std::array<std::int32_t, kTableSize + 1> t{};
        constexpr int quarter = kTableSize / 4;
        for (int i = 0; i <= kTableSize; ++i) {
            const int q = (i / quarter) % 4;
            const int j = i % quarter;
            // Odd quarters run backwards and the last two are negated: entry 1024 is
            // QuarterSine(1024, 1024), the positive peak, and entry 3072 is its negative.
            const std::int64_t s = (q % 2 == 0) ? QuarterSine(j, quarter) : QuarterSine(quarter - j, quarter);
            t[std::size_t(i)] = std::int32_t(q < 2 ? s : -s);
        }
        return t;
    }();
    return table;
}

// Phase advance per sample, where 2^32 is a full turn, so unsigned overflow wraps the oscillator
// correctly. 440000 mHz gives 42852281, a cycle of about 100 samples.
std::uint32_t PhaseStep(std::int64_t milliHz)
{
    return std::uint32_t((std::uint64_t(milliHz) << 32) / (std::uint64_t(kSampleRate) * 1000u));
}

// Per-sample factor (Q31) of an exponential decay with this time constant:
// 1 - 1/tau, close enough to exp(-1/tau) for tau of many samples.
std::int64_t DecayFactor(std::int64_t tauSamples)
{
    // The minimum of 1 prevents a division by zero and yields a factor of 0. A tau of 50 samples
    // keeps 98 percent per sample.
    return (std::int64_t(1) << 31) - (std::int64_t(1) << 31) / std::max<std::int64_t>(tauSamples, 1);
}

// One-pole smoothing coefficient (Q16) for a corner frequency: w/(1+w) with
// w = 2*pi*f/rate.
std::int64_t PoleCoefficient(int cornerHz)
{
    const std::int64_t w = std::int64_t(411775) * cornerHz; // 2*pi*2^16*f, to divide by the rate
    // Numerator and denominator are both multiplied by the rate to stay in integers. The result
    // stays below kUnity, so a filter step never overshoots its input; 1000 Hz gives 8172, about
    // an eighth of the gap per sample.
    return (kUnity * w) / (kUnity * kSampleRate + w);
}

// One sine of a voice, at the note's pitch times numerator / denominator. The fraction allows
// inharmonic ratios, such as 69/25 = 2.76.
struct Partial {
    int numerator = 1;
    int denominator = 1;
    int weightPercent = 100;
    int decayDivisor = 1; // higher partials die away faster
};

// tauMs is the decay time for a decayDivisor of 1. The attack and release are linear ramps
// multiplied onto that decay.
struct Voice {
    int attackMs = 0;
    int tauMs = 0;
    int releaseMs = 0;
    std::vector<Partial> partials;
};

const Voice& VoiceOf(Timbre timbre)
{
    static const Voice chime{3, 260, 40, {{1, 1, 100, 1}, {2, 1, 30, 2}, {3, 1, 12, 3}, {21, 5, 6, 5}}};
    static const Voice brass{
        22, 1800, 70, {{1, 1, 100, 1}, {2, 1, 70, 1}, {3, 1, 50, 2}, {4, 1, 34, 2}, {5, 1, 22, 3}, {6, 1, 13, 3}}};
    static const Voice ping{1, 45, 20, {{1, 1, 100, 1}, {69, 25, 35, 2}, {27, 5, 15, 3}}};
    static const Voice ding{2, 110, 50, {{1, 1, 100, 1}, {2, 1, 25, 2}, {3, 1, 10, 3}, {27, 5, 5, 5}}};
    switch (timbre) {
    case Timbre::Chime:
        return chime;
    case Timbre::Brass:
        return brass;
    case Timbre::Ping:
        return ping;
    case Timbre::Ding:
        break;
    }
    return ding;
}

} // namespace

std::int32_t Sine(std::uint32_t phase)
{
    const auto& table = SineTable();
    const std::size_t index = phase >> (32 - kTableBits);
    // The top 12 bits chose the entry; the next 16 are the position between it and its neighbour,
    // and the lowest 4 are ignored.
    const std::int64_t frac = (phase >> (16 - kTableBits)) & 0xFFFF;
    const std::int64_t a = table[index];
    const std::int64_t b = table[index + 1];
    return std::int32_t(a + (((b - a) * frac) >> 16));
}

// The state must never be zero, because these shifts would then return zero forever; the
// constructor replaces a zero seed with 1.
std::uint32_t Rng::Next()
{
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

// Uses one draw per call and needs hi >= lo; hi == lo - 1 would divide by zero.
int Rng::Between(int lo, int hi)
{
    return lo + int(Next() % std::uint32_t(hi - lo + 1));
}

// Octaves are exact doublings or halvings of the table: Pitch(9, 2) is 440000 >> 2 = 110000. The
// semitone wraps without changing the octave, so 12 gives the same pitch as 0.
std::int64_t Pitch(int semitone, int octave)
{
    static constexpr std::array<std::int64_t, 12> kOctave4 = {261626, 277183, 293665, 311127, 329628, 349228,
                                                              369994, 391995, 415305, 440000, 466164, 493883};
    const std::int64_t base = kOctave4[std::size_t(semitone % 12)];
    return octave >= 4 ? base << (octave - 4) : base >> (4 - octave);
}

// Samples outside the mix are dropped, so a layer may overrun either end without its caller
// checking.
void Mix::Add(std::int64_t index, std::int64_t value)
{
    if (index >= 0 && index < std::int64_t(samples_.size())) samples_[std::size_t(index)] += value;
}

void Mix::AddNote(const Note& note)
{
    const Voice& voice = VoiceOf(note.timbre);
    const std::int64_t start = Samples(note.startMs);
    const std::int64_t length = Samples(note.lengthMs);
    const std::int64_t attack = std::max<std::int64_t>(1, Samples(voice.attackMs));
    // Release is capped at the note's length, which must be at least one sample. In a 90 ms brass
    // note (3969 samples) the release starts at 882, before the 970-sample attack ends, and the
    // two ramps multiply.
    const std::int64_t release = std::clamp<std::int64_t>(Samples(voice.releaseMs), 1, length);
    for (const Partial& partial : voice.partials) {
        const std::int64_t pitch = note.pitchMilliHz * partial.numerator / partial.denominator;
        // The 27/5 partial of an A7 ping would lie at 19008000 mHz, so it is skipped while the
        // others still sound.
        if (pitch > kHighestPartialMilliHz) continue;
        const std::uint32_t step = PhaseStep(pitch);
        const std::int64_t decay = DecayFactor(Samples(voice.tauMs) / partial.decayDivisor);
        const std::int64_t gain = (note.gain * Percent(partial.weightPercent)) >> kGainBits;
        std::uint32_t phase = 0;
        std::int64_t envelope = kOne;
        for (std::int64_t i = 0; i < length; ++i, phase += step) {
            std::int64_t v = (std::int64_t(Sine(phase)) * envelope) >> 30;
            if (i < attack) v = v * i / attack;
            if (i >= length - release) v = v * (length - i) / release;
            Add(start + i, (v * gain) >> kGainBits);
            // Q30 times Q31 stays within 2^61, so the product fits in 64 bits.
            envelope = (envelope * decay) >> 31;
        }
    }
}

void Mix::AddClick(std::int64_t startSample, std::int64_t gain, Rng& rng)
{
    constexpr std::int64_t kLength = 176; // 4 ms
    constexpr std::int64_t kAttack = 6;
    static const std::int64_t lowCut = PoleCoefficient(1000);
    static const std::int64_t highCut = PoleCoefficient(7000);
    const std::int64_t noiseDecay = DecayFactor(30);
    const std::int64_t tickDecay = DecayFactor(50);
    // The tick pitch is drawn first, then the phase, then one noise value per sample. Reordering
    // these changes this click and everything drawn later from the same rng.
    const std::uint32_t tickStep = PhaseStep(std::int64_t(rng.Between(2200, 3800)) * 1000);

    std::int64_t low = 0;
    std::int64_t smooth = 0;
    std::int64_t noiseEnvelope = kOne;
    std::int64_t tickEnvelope = kOne;
    // A random starting phase keeps the decaying ticks from adding up to an offset.
    std::uint32_t phase = rng.Next();
    for (std::int64_t i = 0; i < kLength; ++i, phase += tickStep) {
        const std::int64_t x = rng.Noise();
        // low follows the content below about 1 kHz; subtracting it and then smoothing at 7 kHz
        // leaves a band between the two.
        low += ((x - low) * lowCut) >> kGainBits;
        smooth += (((x - low) - smooth) * highCut) >> kGainBits;
        std::int64_t v = (smooth * noiseEnvelope) >> 30;
        v += (((std::int64_t(Sine(phase)) * tickEnvelope) >> 30) * 2) / 5;
        if (i < kAttack) v = v * i / kAttack;
        // The tick still has about 5 percent of its level here, so this ramp avoids an audible cut
        // at the end.
        if (i >= kLength - 30) v = v * (kLength - i) / 30;
        Add(startSample + i, (v * gain) >> kGainBits);
        noiseEnvelope = (noiseEnvelope * noiseDecay) >> 31;
        tickEnvelope = (tickEnvelope * tickDecay) >> 31;
    }
}

void Mix::AddNoise(int startMs, int riseMs, int fallMs, int lowCutHz, int highCutHz, std::int64_t gain, Rng& rng)
{
    const std::int64_t start = Samples(startMs);
    const std::int64_t rise = std::max<std::int64_t>(1, Samples(riseMs));
    const std::int64_t fall = std::max<std::int64_t>(1, Samples(fallMs));
    const std::int64_t lowCut = PoleCoefficient(lowCutHz);
    const std::int64_t highCut = PoleCoefficient(highCutHz);
    std::int64_t low = 0;
    std::int64_t smooth1 = 0;
    std::int64_t smooth2 = 0;
    for (std::int64_t i = 0; i < rise + fall; ++i) {
        const std::int64_t x = rng.Noise();
        low += ((x - low) * lowCut) >> kGainBits;
        smooth1 += (((x - low) - smooth1) * highCut) >> kGainBits;
        // A second identical pole makes the upper cutoff steeper than in AddClick.
        smooth2 += ((smooth1 - smooth2) * highCut) >> kGainBits;
        // Rise linearly, fall along a square curve (quick at first, soft at the end).
        const std::int64_t rest = rise + fall - i;
        // At i == rise, rest equals fall, so the curve continues from full level; halfway down it
        // is a quarter. Dividing between the multiplications keeps the product small.
        const std::int64_t shape = i < rise ? (kOne * i) / rise : (kOne * rest / fall) * rest / fall;
        // The doubling comes on top of gain, so Percent(10) scales the filtered noise by 20
        // percent.
        Add(start + i, ((((smooth2 * shape) >> 30) * gain) >> kGainBits) * 2);
    }
}

std::vector<std::int16_t> Mix::Render(std::int16_t peak, int fadeOutMs) const
{
    std::vector<std::int16_t> out(samples_.size(), 0);
    const std::int64_t count = std::int64_t(out.size());
    if (count == 0) return out;
    // Decaying partials that start at phase zero leave a slight offset; take it out.
    std::int64_t sum = 0;
    for (std::int64_t s : samples_)
        sum += s;
    const std::int64_t offset = sum / count;
    std::int64_t loudest = 0;
    for (std::int64_t s : samples_)
        loudest = std::max(loudest, s - offset < 0 ? offset - s : s - offset);
    // A silent or constant mix returns zeros here, which also keeps the scaling below from
    // dividing by zero.
    if (loudest == 0) return out;
    // Removing the offset can move a silent first sample away from zero, so a 2 ms fade-in starts
    // the output at exactly 0.
    const std::int64_t fadeIn = std::min(count, Samples(2));
    const std::int64_t fadeOut = std::min(count, Samples(fadeOutMs));
    for (std::int64_t i = 0; i < count; ++i) {
        const std::int64_t s = (samples_[std::size_t(i)] - offset) * peak;
        // Adding half the divisor with the sign of s rounds to nearest on both sides: with loudest
        // 10, 27 gives 3 and -27 gives -3. The magnitude can't exceed peak, so the cast below
        // fits.
        std::int64_t v = (s + (s < 0 ? -loudest / 2 : loudest / 2)) / loudest;
        if (i < fadeIn) v = v * i / fadeIn;
        // Using count - 1 - i makes the last sample exactly 0. With a fadeOut of 0 the condition
        // is never true, so nothing is divided by it.
        if (i >= count - fadeOut) v = v * (count - 1 - i) / fadeOut;
        out[std::size_t(i)] = std::int16_t(v);
    }
    return out;
}

} // namespace sounds
