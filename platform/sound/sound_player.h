#pragma once

#include "platform/sound/sound.h"

#include <QPointer>
#include <QStringList>

#include <memory>

namespace platform {

struct DecodedSound;
class OutputWatch;

// Plays sound files through the system's audio output: read by libsndfile on
// the caller's thread, played by a QAudioSink on the audio thread
// (AudioThread), so every sound is heard to its last sample and no call
// waits for the sound server.
class WavSoundPlayer : public SoundOutput {
public:
    // The sound built into the program, played for missing or broken files.
    static constexpr const char* kDefaultSound = ":/sounds/default.wav";
    // Larger or longer files count as unplayable; the game's sounds last a
    // few seconds, and a conversion must not run out of memory.
    static constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;
    static constexpr double kMaxSeconds = 300;
    // A sound the server kept waiting longer than this is not started late:
    // it would no longer fit the moment of the game it was played for.
    static constexpr int kStaleMs = 1000;

    // Looks sounds up in the current directory, then beside the executable,
    // then in the folder where they are installed.
    WavSoundPlayer();
    // Looks sounds up in these directories, in this order.
    explicit WavSoundPlayer(QStringList searchDirs);
    ~WavSoundPlayer() override;
    WavSoundPlayer(const WavSoundPlayer&) = delete;
    WavSoundPlayer& operator=(const WavSoundPlayer&) = delete;

    void PlayAsync(const QString& fileName) override;
    // Through an OutputWatch, a child of `context`.
    void WatchAudioOutput(QObject* context, std::function<void(bool hasOutput)> told) override;
    void RecheckAudioOutput() override;
    // Ends the audio thread (AudioThread::Shutdown): every player's sounds
    // stop, and none plays from then on.
    bool Close(int waitMs) override;

    // The path a sound name stands for; empty when the file is missing or
    // the name is not a plain file name.
    QString FindFile(const QString& fileName) const;

protected:
    // The audio end of the player, a seam for tests. StartPlayback gets the
    // decoded sound and where it came from (a path or kDefaultSound);
    // StopPlayback silences the sound still playing, if any. Both return at
    // once and leave the work to the audio thread.
    virtual void StartPlayback(const QString& source, const DecodedSound& sound);
    virtual void StopPlayback();

private:
    struct Channel;

    QStringList SearchDirs() const;
    const DecodedSound* DefaultSound();

    QStringList searchDirs_;
    bool fixedDirs_ = false;
    std::unique_ptr<DecodedSound> defaultSound_;
    // What this player plays on the audio thread; shared with the work
    // posted there, which may outlive the player.
    std::shared_ptr<Channel> channel_;
    QPointer<OutputWatch> watch_;
};

} // namespace platform
