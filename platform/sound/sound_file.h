#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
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
// Past this many samples (256 MiB as floats) a sound is cut off, whatever
// the limits say.
constexpr std::size_t kMaxSoundSamples = std::size_t(1) << 26;

// What a decoded sound may hold: its first `maxSeconds`, its first
// `maxChannels` channels, and at most `maxRate` frames a second (a file at a
// higher rate is resampled down while it is decoded). Only what is kept is
// ever held in memory, beside a block of the file.
struct SoundLimits {
    double maxSeconds = 300;
    int maxChannels = kMaxSoundChannels;
    int maxRate = kMaxSoundSampleRate;
};

// Decodes a sound with libsndfile: every WAV layout a player may put there
// (8 to 32-bit integer, float, extensible, ADPCM, ...) and the other formats
// libsndfile reads (FLAC, Ogg Vorbis ...), told apart by their content,
// within `limits`. `giveUp`, asked between blocks, ends the decoding as
// failed. From bytes in memory, or from the file at `path` (in the file
// system's encoding), which is read as it is decoded and no further than
// the limits need.
SoundDecodeResult DecodeSound(std::span<const std::uint8_t> bytes, const SoundLimits& limits,
                              const std::function<bool()>& giveUp = {});
SoundDecodeResult DecodeSoundFile(const std::string& path, const SoundLimits& limits,
                                  const std::function<bool()>& giveUp = {});

} // namespace platform
