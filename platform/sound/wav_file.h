#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

enum class WavEncoding { PcmInteger, IeeeFloat };

// The layout of the samples as stored in the file.
struct WavFormat {
    WavEncoding encoding = WavEncoding::PcmInteger;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0; // container size: 8, 16, 24, 32 (or 64 for float)
    int validBits = 0;     // significant bits; extensible files may use fewer
    bool extensible = false;
};

// A decoded sound: interleaved frames, every sample scaled to [-1, 1].
struct WavSound {
    WavFormat format;
    std::vector<float> samples;

    std::size_t Frames() const { return format.channels > 0 ? samples.size() / std::size_t(format.channels) : 0; }
    double Seconds() const { return format.sampleRate > 0 ? double(Frames()) / format.sampleRate : 0.0; }
};

struct WavDecodeResult {
    WavSound sound;
    std::string error; // empty when the file decoded

    bool Ok() const { return error.empty(); }
};

// Accepted sample rates; outside this range a file is treated as damaged.
constexpr int kMinWavSampleRate = 1000;
constexpr int kMaxWavSampleRate = 768000;
constexpr int kMaxWavChannels = 64;

// Parses a RIFF/WAVE file held in memory: PCM 8/16/24/32-bit integer, 32/64-bit
// float, plain or WAVE_FORMAT_EXTENSIBLE, any channel count up to
// kMaxWavChannels. Unknown chunks are skipped. Pure (no I/O, no state), so it
// can be fed arbitrary bytes.
WavDecodeResult DecodeWav(std::span<const std::uint8_t> bytes);

} // namespace platform
