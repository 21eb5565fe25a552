// libFuzzer target: any bytes go through libsndfile by way of the player's
// in-memory virtual I/O and decode or are refused with a reason, never a
// crash; a decoded sound keeps its stated limits and goes through the
// conversion for the audio device.
#include "platform/sound/sound_convert.h"
#include "platform/sound/sound_file.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Short sounds only: a long one would spend the run decoding. Every
    // other input within the player's limits, resampled and cut to stereo.
    platform::SoundLimits limits{.maxSeconds = 2.0};
    if (size % 2) limits = {.maxSeconds = 2.0, .maxChannels = 2, .maxRate = 48000};
    const platform::SoundDecodeResult result = platform::DecodeSound({data, size}, limits);
    if (!result.Ok()) return 0;
    const platform::DecodedSound& sound = result.sound;
    if (sound.channels < 1 || sound.channels > platform::kMaxSoundChannels) std::abort();
    if (sound.sampleRate < platform::kMinSoundSampleRate || sound.sampleRate > platform::kMaxSoundSampleRate)
        std::abort();
    if (sound.samples.empty() || sound.samples.size() % std::size_t(sound.channels) != 0) std::abort();
    for (const float sample : sound.samples)
        if (!(sample >= -1.0f && sample <= 1.0f)) std::abort();
    if (sound.samples.size() > 1 << 16) return 0;
    const platform::PcmLayout layouts[] = {
        {44100, 2, platform::PcmSampleType::Int16},
        {22050, 1, platform::PcmSampleType::UInt8},
        {48000, 6, platform::PcmSampleType::Float},
    };
    const platform::PcmLayout& layout = layouts[size % 3];
    const std::vector<std::uint8_t> pcm = platform::ConvertToPcm(sound, layout);
    if (pcm.size() % std::size_t(layout.channels * platform::BytesPerSample(layout.type)) != 0) std::abort();
    return 0;
}
