#pragma once

// Measurements on recorded sound: where it is audible and which tone it is.

#include <cstddef>
#include <vector>

namespace soundtest {

struct Recording {
    std::vector<float> samples; // mono
    int rate = 0;

    double Ms(std::size_t samplesCount) const { return 1000.0 * double(samplesCount) / rate; }
};

// A stretch [begin, end) of samples.
struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;

    std::size_t Length() const { return end - begin; }
};

// Stretches where the magnitude exceeds `threshold`; dips shorter than
// `bridge` samples (zero crossings) do not split a stretch.
std::vector<Span> AudibleSpans(const Recording& r, float threshold, std::size_t bridge);

// Sum of the lengths, in samples.
std::size_t TotalLength(const std::vector<Span>& spans);

// Amplitude of one frequency in samples [begin, begin + length) (Goertzel).
double ToneAmplitude(const Recording& r, std::size_t begin, std::size_t length, double hz);

// The first position from `from` on where a window of `window` samples holds
// `hz` at least `ratio` times stronger than `other`; r.samples.size() if none.
std::size_t FirstDominant(const Recording& r, std::size_t from, std::size_t window, double hz, double other,
                          double ratio);

// Largest magnitude.
float Peak(const Recording& r);

} // namespace soundtest
