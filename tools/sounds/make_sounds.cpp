// Writes the game's sounds as 16-bit PCM mono WAV files:
//   pelloway-make-sounds OUTDIR
// The synthesis uses integer arithmetic only, so the files are the same
// bytes on every machine.
#include "tools/sounds/game_sounds.h"
#include "tools/sounds/synth.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Emits the low `bytes` bytes of value, lowest first. Shifting makes this independent of the
// host's byte order: 44100 (0xAC44) in four bytes becomes 44 AC 00 00.
void PutLe(std::vector<char>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(char((value >> (8 * i)) & 0xFF));
}

// Copies exactly four characters and no terminator, so tag must hold at least four.
void PutTag(std::vector<char>& out, const char* tag)
{
    out.insert(out.end(), tag, tag + 4);
}

bool WriteWav(const std::string& path, const std::vector<std::int16_t>& samples)
{
    constexpr std::uint32_t kChannels = 1;
    constexpr std::uint32_t kBytesPerSample = 2;
    const std::uint32_t dataBytes = std::uint32_t(samples.size()) * kBytesPerSample;
    std::vector<char> out;
    PutTag(out, "RIFF");
    // The RIFF size excludes its own tag and size field: 44 header bytes minus 8, plus the
    // samples. The 300 ms default sound has 13230 samples, so 26460 data bytes and 26496 here.
    PutLe(out, 36 + dataBytes, 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutLe(out, 16, 4);
    PutLe(out, 1, 2); // PCM
    PutLe(out, kChannels, 2);
    PutLe(out, sounds::kSampleRate, 4);
    PutLe(out, sounds::kSampleRate * kChannels * kBytesPerSample, 4);
    PutLe(out, kChannels * kBytesPerSample, 2);
    PutLe(out, 8 * kBytesPerSample, 2);
    PutTag(out, "data");
    PutLe(out, dataBytes, 4);
    for (std::int16_t s : samples)
        PutLe(out, std::uint16_t(s), 2);

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // If the open failed, the stream is already in a failed state, so this writes nothing and the
    // function returns false.
    file.write(out.data(), std::streamsize(out.size()));
    return bool(file);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: pelloway-make-sounds OUTDIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    // Every sound is synthesized before the first file is opened. The first failure ends the run
    // and leaves earlier files in place.
    for (const sounds::GameSound& sound : sounds::MakeGameSounds()) {
        const std::string path = dir + "/" + sound.fileName;
        if (!WriteWav(path, sound.samples)) {
            std::fprintf(stderr, "pelloway-make-sounds: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
