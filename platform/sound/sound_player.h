#pragma once

#include "platform/sound/sound.h"
#include "platform/sound/sound_file.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace platform {

class OutputWatch;

// Plays sound files through the system's audio output: each play looks the
// file up and reads and decodes it again (a file changed between plays is
// heard changed) on one of the player's file threads, and plays it through a
// QAudioSink on the audio thread (AudioThread), so that every sound is heard
// to its last sample and the caller never waits for the disk or the sound
// server.
class WavSoundPlayer : public SoundOutput {
public:
    // The sound built into the program, played for missing or broken files.
    static constexpr const char* kDefaultSound = ":/sounds/default.wav";
    // What one sound may cost: the game's sounds last a few seconds; of a
    // longer file the first five play. Decoded, a sound holds at most
    // 5 s x 48 kHz x 2 channels as floats (1.9 MB).
    static constexpr SoundLimits kLimits{.maxSeconds = 5, .maxChannels = 2, .maxRate = 48000};
    // A sound that has not started this long after it was asked for (a file
    // read slowly, a server that keeps it waiting) is dropped: it would no
    // longer fit the moment of the game it was played for.
    static constexpr int kStaleMs = 1000;

    // Where the decoded sounds go; by default the audio thread. A seam for
    // tests.
    struct PlaybackEnd {
        // On a file thread: start `sound`, read from `source` (a path, or
        // kDefaultSound).
        std::function<void(const QString& source, std::shared_ptr<const DecodedSound> sound)> start;
        // On the caller's thread: silence the sound still playing, if any.
        std::function<void()> stop;
    };

    // Looks sounds up in the current directory, then beside the executable,
    // then in the folder where they are installed.
    WavSoundPlayer();
    // Looks sounds up in these directories, in this order.
    explicit WavSoundPlayer(QStringList searchDirs);
    // Gives the sounds to `end`; looks them up in `searchDirs`, or as the
    // player without directories does.
    WavSoundPlayer(PlaybackEnd end, std::optional<QStringList> searchDirs);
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
    // the name is not a plain file name. Looks at the disk.
    QString FindFile(const QString& fileName) const;

private:
    struct Channel;

    QStringList SearchDirs() const;

    std::optional<QStringList> searchDirs_;
    // What this player plays; shared with the work on the file and audio
    // threads, which may outlive the player.
    std::shared_ptr<Channel> channel_;
    QPointer<OutputWatch> watch_;
};

} // namespace platform
