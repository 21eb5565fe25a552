// Placeholder sounds: short sine tones, 16-bit PCM mono at 22050 Hz.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {
void Put(std::ofstream& f, std::uint32_t v, int bytes) { for (int i = 0; i < bytes; ++i) f.put(char((v >> (8 * i)) & 0xFF)); }

bool WriteWav(const std::string& path, const std::vector<std::int16_t>& s)
{
    std::ofstream f(path, std::ios::binary);
    const std::uint32_t data = std::uint32_t(s.size() * 2);
    f.write("RIFF", 4); Put(f, 36 + data, 4); f.write("WAVEfmt ", 8); Put(f, 16, 4); Put(f, 1, 2); Put(f, 1, 2);
    Put(f, 22050, 4); Put(f, 44100, 4); Put(f, 2, 2); Put(f, 16, 2); f.write("data", 4); Put(f, data, 4);
    for (std::int16_t v : s) Put(f, std::uint16_t(v), 2);
    return bool(f);
}

std::vector<std::int16_t> Tone(double hz, double seconds)
{
    std::vector<std::int16_t> s(std::size_t(seconds * 22050));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = std::int16_t(8000 * std::sin(2 * M_PI * hz * double(i) / 22050) * (1.0 - double(i) / double(s.size())));
    return s;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) { std::fprintf(stderr, "usage: pelloway-make-sounds OUTDIR\n"); return 2; }
    const std::string out = argv[1];
    bool ok = WriteWav(out + "/shuffle.wav", Tone(300, 0.5)) && WriteWav(out + "/default.wav", Tone(880, 0.3));
    for (int i = 1; i <= 6; ++i) ok = ok && WriteWav(out + "/win" + std::to_string(i) + ".wav", Tone(400 + 100 * i, 0.4));
    return ok ? 0 : 1;
}
