#pragma once

#include <cstdint>
#include <vector>

namespace platform {

struct DecodedSound;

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

// The sound remixed, resampled (libsamplerate) and encoded for the layout.
// Mono goes to every output channel, many channels go to mono as their
// average; otherwise the first channels are kept and extra ones stay silent.
// Empty when the layout is unusable, the resampler fails or leaves nothing.
std::vector<std::uint8_t> ConvertToPcm(const DecodedSound& sound, const PcmLayout& layout);

} // namespace platform
