#pragma once

#include "sound.h"

namespace platform {

// Plays WAV files through the system's audio output.
class WavSoundPlayer : public SoundOutput {
public:
    void PlayAsync(const QString& fileName) override;
    bool HasAudioOutput() const override;
};

} // namespace platform
