#include "tools/sounds/game_sounds.h"

#include "tools/sounds/synth.h"

namespace sounds {
namespace {

// Pitch classes.
constexpr int C = 0, D = 2, E = 4, G = 7, A = 9;

// Peaks in dBFS: -1.5, -2, -3, -4, -5, -6 (no sound reaches full scale).
constexpr std::int16_t kPeak1_5dB = 27570;
constexpr std::int16_t kPeak2dB = 26028;
constexpr std::int16_t kPeak3dB = 23197;
constexpr std::int16_t kPeak4dB = 20675;
constexpr std::int16_t kPeak5dB = 18427;
constexpr std::int16_t kPeak6dB = 16423;
constexpr int kFadeOutMs = 15;

Note Chime(int startMs, int lengthMs, int pitch, int octave, int percent = 100)
{
    return {startMs, lengthMs, Pitch(pitch, octave), Percent(percent), Timbre::Chime};
}

Note Brass(int startMs, int lengthMs, int pitch, int octave, int percent = 100)
{
    return {startMs, lengthMs, Pitch(pitch, octave), Percent(percent), Timbre::Brass};
}

std::vector<std::int16_t> Play(int lengthMs, const std::vector<Note>& notes, std::int16_t peak)
{
    Mix mix(lengthMs);
    for (const Note& note : notes)
        mix.AddNote(note);
    return mix.Render(peak, kFadeOutMs);
}

// About fifty cards snapping past the thumb, quick in the middle and slower
// at both ends, then the air of the cards falling together and a soft thud.
std::vector<std::int16_t> Shuffle()
{
    constexpr int kLengthMs = 1050;
    constexpr int kCards = 52;
    Mix mix(kLengthMs);
    Rng rng(0x5EED0001u);
    std::int64_t at = Samples(20);
    for (int card = 0; card < kCards; ++card) {
        const int left = kCards - 1 - card;
        int intervalMs = card < 13 ? 24 - card : 11;
        if (left < 6) intervalMs = 12 + (6 - left) * 3;
        // Louder in the middle of the riffle, every card a little different.
        const int swell = card < kCards / 2 ? card : kCards - card;
        const int percent = 45 + swell + rng.Between(0, 25);
        mix.AddClick(at, Percent(percent), rng);
        at += Samples(intervalMs) + rng.Between(-100, 100);
    }
    mix.AddNoise(30, 300, 450, 300, 3000, Percent(10), rng);
    mix.AddNoise(760, 60, 230, 200, 2500, Percent(30), rng);
    mix.AddNote({930, 110, Pitch(A, 2), Percent(25), Timbre::Ping});
    return mix.Render(kPeak3dB, kFadeOutMs);
}

// Two pair: a rising two-note chime.
std::vector<std::int16_t> Win1()
{
    return Play(420, {Chime(0, 300, G, 5), Chime(130, 290, C, 6)}, kPeak6dB);
}

// A three-note arpeggio.
std::vector<std::int16_t> Win2()
{
    return Play(650, {Chime(0, 400, C, 5), Chime(90, 400, E, 5), Chime(180, 470, G, 5)}, kPeak5dB);
}

// Five notes climbing past the octave, the top ones ringing on.
std::vector<std::int16_t> Win3()
{
    return Play(850,
                {Chime(0, 420, C, 5), Chime(80, 420, E, 5), Chime(160, 440, G, 5), Chime(240, 610, C, 6, 90),
                 Chime(320, 530, E, 6, 60)},
                kPeak4dB);
}

// A short brass call ending on a held major chord.
std::vector<std::int16_t> Win4()
{
    return Play(1150,
                {Brass(0, 140, G, 4, 80), Brass(150, 140, C, 5, 80), Brass(300, 140, E, 5, 80),
                 Brass(450, 700, C, 5, 70), Brass(450, 700, E, 5, 60), Brass(450, 700, G, 5, 60),
                 Chime(450, 500, G, 6, 35)},
                kPeak3dB);
}

// A triplet pickup, a harmonised climb and a wide chord with a bright top.
std::vector<std::int16_t> Win5()
{
    return Play(1500,
                {Brass(0, 90, G, 4, 75), Brass(100, 90, G, 4, 75), Brass(200, 90, G, 4, 75), Brass(300, 250, C, 5, 85),
                 Brass(300, 250, E, 4, 55), Brass(560, 120, E, 5, 80), Brass(560, 120, C, 5, 50),
                 Brass(690, 810, G, 5, 70), Brass(690, 810, E, 5, 55), Brass(690, 810, C, 5, 55),
                 Brass(690, 810, C, 4, 45), Chime(690, 700, C, 7, 30), Chime(820, 600, G, 6, 25)},
                kPeak2dB);
}

// A fast run, a fanfare hit and a big chord under a shower of coins.
std::vector<std::int16_t> Win6()
{
    constexpr int kLengthMs = 2100;
    Mix mix(kLengthMs);
    const std::vector<Note> fanfare = {
        Brass(0, 90, C, 5, 70),     Brass(70, 90, E, 5, 70),    Brass(140, 90, G, 5, 70),   Brass(210, 90, C, 6, 70),
        Brass(300, 130, G, 5, 85),  Brass(300, 130, D, 5, 55),  Brass(450, 1650, C, 4, 50), Brass(450, 1650, G, 4, 50),
        Brass(450, 1650, C, 5, 60), Brass(450, 1650, E, 5, 55), Brass(450, 1650, G, 5, 55), Brass(450, 1650, C, 6, 45),
        Chime(450, 900, E, 6, 40),  Chime(450, 900, G, 6, 35),  Chime(600, 900, C, 7, 30),
    };
    for (const Note& note : fanfare)
        mix.AddNote(note);
    // Coins: short metallic pings from a bright pentatonic set at random times.
    constexpr int kCoinPitches[] = {C, D, E, G, A};
    Rng rng(0xC01A5u);
    for (int coin = 0; coin < 44; ++coin) {
        const int startMs = rng.Between(600, 1880);
        const int pitch = kCoinPitches[rng.Between(0, 4)];
        const int octave = 7;
        mix.AddNote({startMs, 160, Pitch(pitch, octave), Percent(rng.Between(35, 70)), Timbre::Ping});
    }
    return mix.Render(kPeak1_5dB, 40);
}

// A single neutral bell.
std::vector<std::int16_t> Default()
{
    Mix mix(300);
    mix.AddNote({0, 300, Pitch(A, 5), kUnity, Timbre::Ding});
    return mix.Render(kPeak4dB, kFadeOutMs);
}

} // namespace

std::vector<GameSound> MakeGameSounds()
{
    return {{"shuffle.wav", Shuffle()}, {"win1.wav", Win1()}, {"win2.wav", Win2()}, {"win3.wav", Win3()},
            {"win4.wav", Win4()},       {"win5.wav", Win5()}, {"win6.wav", Win6()}, {"default.wav", Default()}};
}

} // namespace sounds
