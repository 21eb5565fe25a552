/*
 * Turns decoded float samples into the bytes a device stream takes, in a fixed order: remix the
 * channels, resample, then clamp and encode. Remixing comes first, so the resampler and its buffer
 * sizes already count in the output's channels. The steps pass one vector along and keep nothing
 * between calls; failure reaches the caller as an empty result.
 */
#include "platform/sound/sound_convert.h"

#include "platform/sound/sound_file.h"

#include <samplerate.h>

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// Both channel counts must be at least 1, which ConvertToPcm checks before the call. The division
// drops an incomplete last frame.
std::vector<float> RemixChannels(const std::vector<float>& interleaved, int fromChannels, int toChannels)
{
    const auto from = std::size_t(fromChannels);
    const auto to = std::size_t(toChannels);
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
            // Six channels to two keeps the first two; two to four fills two and leaves the others
            // at the zeros `out` was made with.
            std::copy(in, in + std::min(from, to), o);
        }
    }
    return out;
}

// False when libsamplerate refuses the conversion.
bool Resample(std::vector<float>& samples, int channels, int fromRate, int toRate)
{
    if (fromRate == toRate || samples.empty()) return true;
    const double ratio = double(toRate) / fromRate;
    const auto inFrames = long(samples.size() / std::size_t(channels));
    // The 16 spare frames give room beyond the rounded-down estimate: 1000 frames from 44100 to
    // 48000 Hz make 1088, so 1104 are reserved.
    std::vector<float> out((std::size_t(double(inFrames) * ratio) + 16) * std::size_t(channels));
    SRC_DATA data{};
    data.data_in = samples.data();
    data.input_frames = inFrames;
    data.data_out = out.data();
    data.output_frames = long(out.size() / std::size_t(channels));
    data.src_ratio = ratio;
    if (src_simple(&data, SRC_SINC_MEDIUM_QUALITY, channels) != 0) return false;
    // Cut to the frames really produced, or the unused zeros would be encoded as part of the
    // sound.
    out.resize(std::size_t(data.output_frames_gen) * std::size_t(channels));
    samples = std::move(out);
    return true;
}

std::vector<std::uint8_t> Encode(std::vector<float>& samples, PcmSampleType type)
{
    // The resampler may ring a little past full scale.
    for (float& s : samples)
        s = std::clamp(s, -1.0f, 1.0f);
    const std::size_t count = samples.size();
    std::vector<std::uint8_t> out(count * std::size_t(BytesPerSample(type)));
    switch (type) {
    case PcmSampleType::Float:
        std::memcpy(out.data(), samples.data(), out.size());
        break;
    case PcmSampleType::Int32: {
        std::vector<int> ints(count);
        src_float_to_int_array(samples.data(), ints.data(), int(count));
        std::memcpy(out.data(), ints.data(), out.size());
        break;
    }
    case PcmSampleType::Int16:
    case PcmSampleType::UInt8: {
        std::vector<short> shorts(count);
        src_float_to_short_array(samples.data(), shorts.data(), int(count));
        if (type == PcmSampleType::Int16) {
            std::memcpy(out.data(), shorts.data(), out.size());
        } else {
            // The shift keeps the high byte, -128 to 127, and adding 128 moves it to 0 to 255:
            // -32768 becomes 0, 0 becomes 128 (the silence byte) and 32767 becomes 255.
            for (std::size_t i = 0; i < count; ++i)
                out[i] = std::uint8_t((shorts[i] >> 8) + 128);
        }
        break;
    }
    }
    return out;
}

} // namespace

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

std::uint8_t SilenceByte(PcmSampleType type)
{
    return type == PcmSampleType::UInt8 ? 0x80 : 0x00;
}

std::vector<std::uint8_t> ConvertToPcm(const DecodedSound& sound, const PcmLayout& layout)
{
    if (sound.channels < 1 || layout.channels < 1 || sound.sampleRate < 1 || layout.sampleRate < 1) return {};
    std::vector<float> samples = RemixChannels(sound.samples, sound.channels, layout.channels);
    // A sound of a few frames may leave the resampler with none.
    if (!Resample(samples, layout.channels, sound.sampleRate, layout.sampleRate) || samples.empty()) return {};
    return Encode(samples, layout.type);
}

} // namespace platform
