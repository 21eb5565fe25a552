// libFuzzer target: any bytes decode as a WAV file or are refused with a
// reason, never a crash; a decoded sound keeps its stated limits and goes
// through the conversion for the audio device.
#include "platform/sound/wav_convert.h"
#include "platform/sound/wav_file.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const platform::WavDecodeResult result = platform::DecodeWav({data, size});
    if (!result.Ok()) return 0;
    const platform::WavSound& sound = result.sound;
    const platform::WavFormat& format = sound.format;
    if (format.channels < 1 || format.channels > platform::kMaxWavChannels) std::abort();
    if (format.sampleRate < platform::kMinWavSampleRate || format.sampleRate > platform::kMaxWavSampleRate)
        std::abort();
    if (sound.samples.size() % std::size_t(format.channels) != 0) std::abort();
    for (const float sample : sound.samples)
        if (!(sample >= -1.0f && sample <= 1.0f)) std::abort();
    // Short sounds only: a long one would spend the run converting.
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
