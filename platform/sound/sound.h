#pragma once

#include <QString>

namespace platform {

// Where the game's sounds go. The real output plays WAV files; a test puts
// a recording fake in its place.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Starts the named WAV file (a name without directory) and returns at
    // once, whatever the sound server does. A missing or unplayable file plays the built-in default sound;
    // a sound still playing is replaced.
    virtual void PlayAsync(const QString& fileName) = 0;
    // Whether any audio output device exists. Returns within a fraction of a
    // second: a sound server that does not answer counts as no device.
    virtual bool HasAudioOutput() const = 0;
};

// The output in use: the real one unless a test has installed another.
SoundOutput& Sound();
// Installs an output (not owned); nullptr restores the real one.
void SetSoundOutput(SoundOutput* output);

} // namespace platform
