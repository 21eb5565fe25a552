/*
 * Turns decoded float samples into the bytes an audio device takes. ConvertToPcm runs three stages
 * in order: RemixChannels brings the frames to the layout's channel count, Resample changes the
 * rate of those remixed frames, and EncodePcm writes each sample in the device's type. The stages
 * share no state.
 */
#include "platform/sound/wav_convert.h"

#include "platform/sound/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

int BytesPerSample(PcmSampleType type)
{
    switch (type) {
    case PcmSampleType::UInt8:
        return 1;
    case PcmSampleType::Int16:
        return 2;
    case PcmSampleType::Int32:
    case PcmSampleType::Float:
        break;
    }
    return 4;
}

// One byte is enough to fill a whole buffer with silence, because zero is all zero bytes in the
// other types.
std::uint8_t SilenceByte(PcmSampleType type)
{
    return type == PcmSampleType::UInt8 ? 0x80 : 0x00;
}

std::vector<float> Resample(std::span<const float> interleaved, int channels, int fromRate, int toRate)
{
    if (channels < 1 || fromRate < 1 || toRate < 1) return {};
    const std::size_t ch = std::size_t(channels);
    const std::uint64_t inFrames = interleaved.size() / ch;
    // Copies whole frames only. Returning here on no frames also keeps inFrames - 1 below from
    // wrapping around.
    if (fromRate == toRate || inFrames == 0)
        return std::vector<float>(interleaved.begin(), interleaved.begin() + std::ptrdiff_t(inFrames * ch));

    const std::uint64_t from = std::uint64_t(fromRate);
    const std::uint64_t to = std::uint64_t(toRate);
    // Rounds down but gives at least one frame: 3 frames from 44100 to 8000 would come to 0.
    const std::uint64_t outFrames = std::max<std::uint64_t>(1, inFrames * to / from);
    std::vector<float> out(outFrames * ch);
    for (std::uint64_t i = 0; i < outFrames; ++i) {
        // Source position i * from / to, kept exact in integers.
        const std::uint64_t num = i * from;
        const std::uint64_t index = std::min(num / to, inFrames - 1);
        // The last frame is its own neighbour, so nothing is read past the end. From 22050 to
        // 44100, output frame 3 has num 66150: index 1, frac 0.5, halfway between frames 1 and 2.
        const std::uint64_t nextIndex = std::min(index + 1, inFrames - 1);
        const float frac = float(double(num % to) / double(to));
        for (std::size_t c = 0; c < ch; ++c) {
            const float a = interleaved[index * ch + c];
            const float b = interleaved[nextIndex * ch + c];
            out[i * ch + c] = a + (b - a) * frac;
        }
    }
    return out;
}

std::vector<float> RemixChannels(std::span<const float> interleaved, int fromChannels, int toChannels)
{
    if (fromChannels < 1 || toChannels < 1) return {};
    const std::size_t from = std::size_t(fromChannels);
    const std::size_t to = std::size_t(toChannels);
    const std::size_t frames = interleaved.size() / from;
    std::vector<float> out(frames * to, 0.0f);
    for (std::size_t f = 0; f < frames; ++f) {
        const float* in = interleaved.data() + f * from;
        float* o = out.data() + f * to;
        if (from == 1) {
            std::fill(o, o + to, in[0]);
        } else if (to == 1) {
            float sum = 0.0f;
            for (std::size_t c = 0; c < from; ++c)
                sum += in[c];
            o[0] = sum / float(from);
        } else {
            // Six channels to two keep the first two; two to four leave the last two at the 0.0
            // set above.
            std::copy(in, in + std::min(from, to), o);
        }
    }
    return out;
}

std::vector<std::uint8_t> EncodePcm(std::span<const float> samples, PcmSampleType type)
{
    const std::size_t size = std::size_t(BytesPerSample(type));
    std::vector<std::uint8_t> out(samples.size() * size);
    std::uint8_t* p = out.data();
    for (float s : samples) {
        // The clamp keeps the integer casts below in range; NaN would pass through it, so
        // non-finite samples become silence first.
        const double v = std::isfinite(s) ? std::clamp(double(s), -1.0, 1.0) : 0.0;
        switch (type) {
        // Centred on 128 to match SilenceByte: -1.0 gives 1, 0.0 gives 128 and 1.0 gives 255.
        case PcmSampleType::UInt8:
            *p = std::uint8_t(std::lround(v * 127.0) + 128);
            break;
        case PcmSampleType::Int16: {
            const auto i = std::int16_t(std::lround(v * 32767.0));
            std::memcpy(p, &i, sizeof i);
            break;
        }
        case PcmSampleType::Int32: {
            const auto i = std::int32_t(std::llround(v * 2147483647.0));
            std::memcpy(p, &i, sizeof i);
            break;
        }
        case PcmSampleType::Float: {
            const auto f = float(v);
            std::memcpy(p, &f, sizeof f);
            break;
        }
        }
        p += size;
    }
    return out;
}

std::vector<std::uint8_t> ConvertToPcm(const WavSound& sound, const PcmLayout& layout)
{
    std::vector<float> samples = RemixChannels(sound.samples, sound.format.channels, layout.channels);
    samples = Resample(samples, layout.channels, sound.format.sampleRate, layout.sampleRate);
    return EncodePcm(samples, layout.type);
}

} // namespace platform
