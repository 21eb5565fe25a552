#pragma once

#include "platform/sound/sound.h"

#include <QPointer>
#include <QStringList>

#include <memory>

namespace platform {

struct WavSound;
class SoundPlayback;

// Plays WAV files through the system's audio output (a QAudioSink fed by the
// program's own decoder, so every sound is heard to its last sample).
class WavSoundPlayer : public SoundOutput {
public:
    // The sound built into the program, played for missing or broken files.
    static constexpr const char* kDefaultSound = ":/sounds/default.wav";
    // Larger or longer files count as unplayable; the game's sounds last a
    // few seconds, and a conversion must not run out of memory.
    static constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;
    static constexpr double kMaxSeconds = 300;

    // Looks sounds up in the current directory, then beside the executable,
    // then in the folder where they are installed.
    WavSoundPlayer();
    // Looks sounds up in these directories, in this order.
    explicit WavSoundPlayer(QStringList searchDirs);
    ~WavSoundPlayer() override;
    WavSoundPlayer(const WavSoundPlayer&) = delete;
    WavSoundPlayer& operator=(const WavSoundPlayer&) = delete;

    void PlayAsync(const QString& fileName) override;
    bool HasAudioOutput() const override;

    // The path a sound name stands for; empty when the file is missing or
    // the name is not a plain file name.
    QString FindFile(const QString& fileName) const;

protected:
    // The audio end of the player, a seam for tests. StartPlayback gets the
    // decoded sound and where it came from (a path or kDefaultSound);
    // StopPlayback silences the sound still playing, if any.
    virtual void StartPlayback(const QString& source, const WavSound& sound);
    virtual void StopPlayback();

private:
    QStringList SearchDirs() const;
    const WavSound* DefaultSound();

    QStringList searchDirs_;
    bool fixedDirs_ = false;
    std::unique_ptr<WavSound> defaultSound_;
    // Parented to the application so it is gone before Qt's audio engine
    // shuts down, even when this player is a static.
    QPointer<SoundPlayback> playback_;
};

} // namespace platform
