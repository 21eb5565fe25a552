#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace platform {

struct WavSound;

// The sample types an audio device may take.
enum class PcmSampleType { UInt8, Int16, Int32, Float };

// The PCM stream a device is fed: interleaved, native (little-endian) order.
struct PcmLayout {
    int sampleRate = 44100;
    int channels = 2;
    PcmSampleType type = PcmSampleType::Int16;
};

int BytesPerSample(PcmSampleType type);
// The byte pattern of silence (unsigned 8-bit silence is 0x80, not 0).
std::uint8_t SilenceByte(PcmSampleType type);

// Linear interpolation between neighbouring frames. Good enough for short
// game sounds; the audio server usually resamples instead, as the player
// asks for the file's own rate first.
std::vector<float> Resample(std::span<const float> interleaved, int channels, int fromRate, int toRate);

// Mono goes to every output channel; many channels go to mono as their
// average; otherwise the first channels are kept and extra ones stay silent.
std::vector<float> RemixChannels(std::span<const float> interleaved, int fromChannels, int toChannels);

// Encodes samples in [-1, 1] as the given sample type.
std::vector<std::uint8_t> EncodePcm(std::span<const float> samples, PcmSampleType type);

// The sound resampled, remixed and encoded for the layout.
std::vector<std::uint8_t> ConvertToPcm(const WavSound& sound, const PcmLayout& layout);

} // namespace platform
