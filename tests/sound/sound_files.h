#pragma once

// Test sounds: tones written by libsndfile in any format it writes, and
// files read back through the game's decoder.

#include "platform/sound/sound_file.h"

#include <QFile>
#include <QString>

#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace soundtest {

// One tone segment of a test signal.
struct Segment {
    double hz = 440;
    double seconds = 1;
};

// Tones one after another with continuous phase, amplitude `level`, 3 ms
// fades at both ends, the same signal on every channel (interleaved).
inline std::vector<float> Tone(const std::vector<Segment>& segments, int rate, int channels = 1, double level = 0.5)
{
    std::vector<float> mono;
    double phase = 0;
    for (const Segment& s : segments) {
        const long n = std::lround(s.seconds * rate);
        for (long i = 0; i < n; ++i) {
            mono.push_back(float(level * std::sin(phase)));
            phase += 2 * M_PI * s.hz / rate;
        }
    }
    const std::size_t fade = std::size_t(rate) * 3 / 1000;
    for (std::size_t i = 0; i < fade && i < mono.size(); ++i) {
        const float ramp = float(i) / float(fade);
        mono[i] *= ramp;
        mono[mono.size() - 1 - i] *= ramp;
    }
    std::vector<float> out;
    out.reserve(mono.size() * std::size_t(channels));
    for (float v : mono)
        out.insert(out.end(), std::size_t(channels), v);
    return out;
}

// Writes interleaved samples as a file of libsndfile's `format`
// (SF_FORMAT_WAV | SF_FORMAT_PCM_16 ...). False when libsndfile refuses.
inline bool WriteSound(const QString& path, int format, int rate, int channels, const std::vector<float>& samples)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file) return false;
    const auto frames = sf_count_t(samples.size() / std::size_t(channels));
    const bool written = sf_writef_float(file, samples.data(), frames) == frames;
    return sf_close(file) == 0 && written;
}

// A 16-bit mono WAV file of tones at `rate`.
inline bool WriteToneWav(const QString& path, const std::vector<Segment>& segments, int rate = 44100)
{
    return WriteSound(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, rate, 1, Tone(segments, rate));
}

// The file at `path` decoded whole, every channel at its own rate, at most
// `maxSeconds` long.
inline platform::SoundDecodeResult DecodeFile(const QString& path, double maxSeconds = 300)
{
    return platform::DecodeSoundFile(QFile::encodeName(path).toStdString(), {.maxSeconds = maxSeconds});
}

} // namespace soundtest
