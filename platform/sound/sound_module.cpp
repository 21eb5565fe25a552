// The entry point of pelloway-sound.so, the module that holds the sound
// output and, through it, Qt Multimedia and the audio libraries.
#include "platform/sound/sound_module.h"

#include "platform/sound/sound_player.h"

extern "C" platform::SoundOutput* pelloway_create_sound_output()
{
    return new platform::WavSoundPlayer;
}
