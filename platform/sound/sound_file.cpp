/*
 * Decodes a sound file in memory by giving libsndfile a set of callbacks that act on a byte span
 * and a read position. DecodeSound opens the file through them, checks the header's channels and
 * rate, then pulls float frames block by block until a read gives none. Length limits are tested
 * on what has really been decoded, and the samples are made finite and clamped last.
 */
#include "platform/sound/sound_file.h"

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

} // namespace

SoundDecodeResult DecodeSound(std::span<const std::uint8_t> bytes, double maxSeconds)
{
    SF_VIRTUAL_IO io{Length, Seek, Read, Write, Tell};
    MemoryFile memory{bytes};
    SF_INFO info{};
    // The handle keeps a pointer to `memory`, so it is declared after it and closed before it
    // goes, on every return.
    const std::unique_ptr<SNDFILE, CloseFile> file(sf_open_virtual(&io, SFM_READ, &info, &memory));
    if (!file) return Fail(sf_strerror(nullptr));
    if (info.channels < 1 || info.channels > kMaxSoundChannels) return Fail("unsupported channel count");
    if (info.samplerate < kMinSoundSampleRate || info.samplerate > kMaxSoundSampleRate)
        return Fail("unsupported sample rate");

    // Read in blocks rather than sized by the header's frame count, which a
    // damaged or streamed file may get wrong.
    const auto maxFrames = std::size_t(std::max(0.0, maxSeconds) * info.samplerate);
    const auto channels = std::size_t(info.channels);
    constexpr std::size_t kBlockFrames = 4096;
    SoundDecodeResult result;
    std::vector<float>& samples = result.sound.samples;
    for (;;) {
        const std::size_t frames = samples.size() / channels;
        // Tested again after each block that brought frames, so a sound over the limit cannot slip
        // through: 10 s at 44100 Hz allows 441000 frames, and one more is refused on the next
        // pass.
        if (frames > maxFrames || samples.size() > kMaxSoundSamples) return Fail("too long");
        samples.resize((frames + kBlockFrames) * channels);
        const sf_count_t read = sf_readf_float(file.get(), samples.data() + frames * channels, kBlockFrames);
        samples.resize((frames + std::size_t(std::max<sf_count_t>(read, 0))) * channels);
        // Zero at the end and a failed read both leave the loop here; sf_error below tells them
        // apart.
        if (read <= 0) break;
    }
    if (sf_error(file.get()) != SF_ERR_NO_ERROR) return Fail(sf_strerror(file.get()));
    if (samples.empty()) return Fail("no samples");
    // Float files may hold anything, infinities and NaN included.
    for (float& s : samples)
        s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    result.sound.sampleRate = info.samplerate;
    result.sound.channels = info.channels;
    return result;
}

} // namespace platform
