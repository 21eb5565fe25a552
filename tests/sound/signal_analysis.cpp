/*
 * Turns recorded samples into figures a test can compare: where the sound is loud, for how long,
 * and how strong a given tone is. Positions are sample indices, and the search for a dominant tone
 * measures two frequencies over the same sliding window.
 */
#include "tests/sound/signal_analysis.h"

#include <algorithm>
#include <cmath>

namespace soundtest {

std::vector<Span> AudibleSpans(const Recording& r, float threshold, std::size_t bridge)
{
    std::vector<Span> spans;
    for (std::size_t i = 0; i < r.samples.size(); ++i) {
        if (std::abs(r.samples[i]) <= threshold) continue;
        // `end` is one past the last loud sample, so the difference is the number of quiet samples
        // between. With end 10 and bridge 5, sample 15 extends the span and sample 16 starts a new
        // one.
        if (!spans.empty() && i - spans.back().end <= bridge)
            spans.back().end = i + 1;
        else
            spans.push_back({i, i + 1});
    }
    return spans;
}

std::size_t TotalLength(const std::vector<Span>& spans)
{
    std::size_t total = 0;
    for (const Span& s : spans)
        total += s.Length();
    return total;
}

double ToneAmplitude(const Recording& r, std::size_t begin, std::size_t length, double hz)
{
    const std::size_t end = std::min(r.samples.size(), begin + length);
    if (begin >= end) return 0;
    // A Hann window keeps a strong neighbouring tone from leaking in.
    const double n = double(end - begin);
    const double w = 2 * M_PI * hz / r.rate;
    const double coeff = 2 * std::cos(w);
    double s1 = 0;
    double s2 = 0;
    double weight = 0;
    for (std::size_t i = begin; i < end; ++i) {
        // The half-sample offset keeps every weight above zero, so `weight` can be divided by even
        // for a single sample.
        const double hann = 0.5 - 0.5 * std::cos(2 * M_PI * (double(i - begin) + 0.5) / n);
        weight += hann;
        const double s0 = hann * r.samples[i] + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    // A sine of amplitude A gives a magnitude near A * weight / 2, which this scales back to A.
    // Rounding can push `power` slightly below zero, hence the max.
    return 2 * std::sqrt(std::max(power, 0.0)) / weight;
}

std::size_t FirstDominant(const Recording& r, std::size_t from, std::size_t window, double hz, double other,
                          double ratio)
{
    for (std::size_t i = from; i + window <= r.samples.size(); ++i) {
        const double a = ToneAmplitude(r, i, window, hz);
        // The floor of 0.01 keeps near-silence from matching on the ratio alone.
        if (a > 0.01 && a > ratio * ToneAmplitude(r, i, window, other)) return i;
    }
    return r.samples.size();
}

float Peak(const Recording& r)
{
    float peak = 0;
    for (float s : r.samples)
        peak = std::max(peak, std::abs(s));
    return peak;
}

} // namespace soundtest
