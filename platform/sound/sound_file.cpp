#include "platform/sound/sound_file.h"

#include <samplerate.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace platform {
namespace {

// The bytes libsndfile reads through its virtual I/O.
struct MemoryFile {
    // Not owned: the caller's bytes must stay in place until decoding ends.
    std::span<const std::uint8_t> bytes;
    sf_count_t position = 0;

    sf_count_t Size() const { return sf_count_t(bytes.size()); }
};

MemoryFile& Of(void* file)
{
    return *static_cast<MemoryFile*>(file);
}

sf_count_t Length(void* file)
{
    return Of(file).Size();
}

// Positions come from the file's own headers: a seek before the start or
// one that overflows fails rather than moving anywhere.
sf_count_t Seek(sf_count_t offset, int whence, void* file)
{
    MemoryFile& f = Of(file);
    sf_count_t base = 0;
    switch (whence) {
    case SEEK_SET:
        break;
    case SEEK_CUR:
        base = f.position;
        break;
    case SEEK_END:
        base = f.Size();
        break;
    default:
        return -1;
    }
    sf_count_t target = 0;
    // A target past the end is accepted; with 100 bytes, seeking to 150 succeeds and the next Read
    // returns 0.
    if (__builtin_add_overflow(base, offset, &target) || target < 0) return -1;
    f.position = target;
    return target;
}

sf_count_t Read(void* destination, sf_count_t count, void* file)
{
    MemoryFile& f = Of(file);
    // The position may lie past the end after a Seek; without this test `done` would be negative
    // and move it backwards.
    if (count <= 0 || f.position >= f.Size()) return 0;
    const sf_count_t done = std::min(count, f.Size() - f.position);
    std::copy_n(f.bytes.data() + f.position, done, static_cast<std::uint8_t*>(destination));
    f.position += done;
    return done;
}

sf_count_t Write(const void*, sf_count_t, void*)
{
    return 0;
}

sf_count_t Tell(void* file)
{
    return Of(file).position;
}

SoundDecodeResult Fail(std::string message)
{
    SoundDecodeResult result;
    result.error = std::move(message);
    return result;
}

struct CloseFile {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

struct DeleteResampler {
    void operator()(SRC_STATE* state) const { src_delete(state); }
};

// Frames read from the file at a time.
constexpr std::size_t kBlockFrames = 4096;

// Decoded frames gathered within the limits: the kept channels, resampled
// to the kept rate when the file's is higher.
class Gatherer {
public:
    Gatherer(int channels, double ratio, std::size_t maxFrames, std::vector<float>& out)
        : channels_(std::size_t(channels)), ratio_(ratio), maxFrames_(maxFrames), out_(out)
    {
        if (ratio_ != 1.0) {
            int error = 0;
            resampler_.reset(src_new(SRC_SINC_MEDIUM_QUALITY, channels, &error));
            failed_ = !resampler_;
        }
    }

    bool Full() const { return out_.size() >= maxFrames_ * channels_; }
    bool Failed() const { return failed_; }

    // Takes `frames` interleaved frames of the kept channels; with `last`,
    // drains the resampler.
    void Add(const float* frames, std::size_t count, bool last)
    {
        if (!resampler_) {
            Append(frames, count);
            return;
        }
        SRC_DATA data{};
        data.data_in = frames;
        data.input_frames = long(count);
        data.src_ratio = ratio_;
        data.end_of_input = last ? 1 : 0;
        for (;;) {
            data.data_out = resampled_.data();
            data.output_frames = long(resampled_.size() / channels_);
            if (src_process(resampler_.get(), &data) != 0) {
                failed_ = true;
                return;
            }
            Append(resampled_.data(), std::size_t(data.output_frames_gen));
            data.data_in += data.input_frames_used * long(channels_);
            data.input_frames -= data.input_frames_used;
            // Done when full, when all is taken (and, at the end, drained),
            // or when the resampler makes no more progress.
            if (Full() || (data.input_frames_used == 0 && data.output_frames_gen == 0)) return;
            if (!last && data.input_frames == 0) return;
        }
    }

private:
    void Append(const float* frames, std::size_t count)
    {
        const std::size_t room = maxFrames_ - std::min(maxFrames_, out_.size() / channels_);
        const std::size_t kept = std::min(count, room) * channels_;
        // The resampler may ring a little past full scale.
        for (std::size_t i = 0; i < kept; ++i)
            out_.push_back(std::clamp(frames[i], -1.0f, 1.0f));
    }

    std::size_t channels_;
    double ratio_;
    std::size_t maxFrames_;
    std::vector<float>& out_;
    std::unique_ptr<SRC_STATE, DeleteResampler> resampler_;
    std::vector<float> resampled_ = std::vector<float>(kBlockFrames * 2 * std::size_t(channels_));
    bool failed_ = false;
};

SoundDecodeResult Decode(SNDFILE* file, const SF_INFO& info, const SoundLimits& limits,
                         const std::function<bool()>& giveUp)
{
    if (info.channels < 1 || info.channels > kMaxSoundChannels) return Fail("unsupported channel count");
    if (info.samplerate < kMinSoundSampleRate || info.samplerate > kMaxSoundSampleRate)
        return Fail("unsupported sample rate");
    const int channels = std::clamp(limits.maxChannels, 1, info.channels);
    const int rate = std::clamp(limits.maxRate, kMinSoundSampleRate, info.samplerate);
    const auto maxFrames =
        std::min(std::size_t(std::max(0.0, limits.maxSeconds) * rate), kMaxSoundSamples / std::size_t(channels));

    SoundDecodeResult result;
    Gatherer gathered(channels, double(rate) / info.samplerate, maxFrames, result.sound.samples);
    const auto inChannels = std::size_t(info.channels);
    std::vector<float> block(kBlockFrames * inChannels);
    std::vector<float> kept(kBlockFrames * std::size_t(channels));
    // Read in blocks rather than sized by the header's frame count, which a
    // damaged or streamed file may get wrong.
    while (!gathered.Full() && !gathered.Failed()) {
        if (giveUp && giveUp()) return Fail("given up");
        const sf_count_t read = sf_readf_float(file, block.data(), sf_count_t(kBlockFrames));
        const std::size_t frames = std::size_t(std::max<sf_count_t>(read, 0));
        for (std::size_t f = 0; f < frames; ++f) {
            for (std::size_t c = 0; c < std::size_t(channels); ++c) {
                // Float files may hold anything, infinities and NaN included.
                const float v = block[f * inChannels + c];
                kept[f * std::size_t(channels) + c] = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
            }
        }
        gathered.Add(kept.data(), frames, frames == 0);
        if (frames == 0) break;
    }
    if (gathered.Failed()) return Fail("cannot resample");
    if (sf_error(file) != SF_ERR_NO_ERROR) return Fail(sf_strerror(file));
    if (result.sound.samples.empty()) return Fail("no samples");
    result.sound.sampleRate = rate;
    result.sound.channels = channels;
    return result;
}

} // namespace

SoundDecodeResult DecodeSound(std::span<const std::uint8_t> bytes, const SoundLimits& limits,
                              const std::function<bool()>& giveUp)
{
    SF_VIRTUAL_IO io{Length, Seek, Read, Write, Tell};
    MemoryFile memory{bytes};
    SF_INFO info{};
    const std::unique_ptr<SNDFILE, CloseFile> file(sf_open_virtual(&io, SFM_READ, &info, &memory));
    if (!file) return Fail(sf_strerror(nullptr));
    return Decode(file.get(), info, limits, giveUp);
}

SoundDecodeResult DecodeSoundFile(const std::string& path, const SoundLimits& limits,
                                  const std::function<bool()>& giveUp)
{
    SF_INFO info{};
    const std::unique_ptr<SNDFILE, CloseFile> file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file) return Fail(sf_strerror(nullptr));
    return Decode(file.get(), info, limits, giveUp);
}

} // namespace platform
