#include "sound.h"

#include "sound_player.h"

namespace platform {
namespace {
SoundOutput* installed = nullptr;
}

SoundOutput& Sound()
{
    if (installed) return *installed;
    static WavSoundPlayer player;
    return player;
}

void SetSoundOutput(SoundOutput* output)
{
    installed = output;
}

} // namespace platform
