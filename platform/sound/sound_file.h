#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

// A decoded sound: interleaved frames, every sample a finite value in [-1, 1].
struct DecodedSound {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;

    std::size_t Frames() const { return channels > 0 ? samples.size() / std::size_t(channels) : 0; }
    double Seconds() const { return sampleRate > 0 ? double(Frames()) / sampleRate : 0.0; }
};

struct SoundDecodeResult {
    DecodedSound sound;
    std::string error; // empty when the file decoded

    bool Ok() const { return error.empty(); }
};

// Outside these a file is treated as damaged.
constexpr int kMinSoundSampleRate = 1000;
constexpr int kMaxSoundSampleRate = 768000;
constexpr int kMaxSoundChannels = 64;
// A compressed file may unpack to far more than its size: past this many
// samples (256 MiB as floats) it counts as too long, whatever its length.
constexpr std::size_t kMaxSoundSamples = std::size_t(1) << 26;

// Decodes a sound file held in memory with libsndfile: every WAV layout a
// player may put there (8 to 32-bit integer, float, extensible, ADPCM, ...)
// and the other formats libsndfile reads, told apart by their content. A
// sound longer than `maxSeconds` or kMaxSoundSamples is refused without
// being read whole.
SoundDecodeResult DecodeSound(std::span<const std::uint8_t> bytes, double maxSeconds);

} // namespace platform
