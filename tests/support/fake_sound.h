#pragma once

#include "platform/sound/sound.h"

#include <QStringList>

namespace testing_support {

// Records the sounds the game starts instead of playing them.
class RecordingSound : public platform::SoundOutput {
public:
    explicit RecordingSound(bool hasOutput = true) : hasOutput_(hasOutput) { platform::SetSoundOutput(this); }
    ~RecordingSound() override { platform::SetSoundOutput(nullptr); }
    void PlayAsync(const QString& fileName) override { played.append(fileName); }
    bool HasAudioOutput() const override
    {
        ++probes;
        return hasOutput_;
    }
    QStringList played;
    // How often the game asked whether an audio output exists.
    mutable int probes = 0;

private:
    bool hasOutput_;
};

} // namespace testing_support
