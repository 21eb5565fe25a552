#pragma once

#include <QAudio>
#include <QObject>
#include <QTimer>

class QAudioSink;

namespace platform {

struct DecodedSound;
class PcmSource;

// One sound on its way through a QAudioSink, made, used and deleted on the
// audio thread (AudioThread). The sink is kept open, fed with
// silence, until the server has had time to play the last sample: stopping
// it once all data is written would drop what is still queued (the last
// 100-200 ms). Nothing runs once the sound has finished. Deleted with
// Dispose, never directly: the sink's destructor runs the event loop, which
// would deliver a deleteLater already pending in mid-destruction.
class SoundPlayback : public QObject {
    Q_OBJECT
public:
    explicit SoundPlayback(QObject* parent = nullptr);
    ~SoundPlayback() override;

    // Starts the sound on the default output device. False when there is no
    // device or it refuses the stream.
    bool Start(const DecodedSound& sound);
    // Silences the sound at once.
    void Stop();
    // Silences the sound and deletes the playback later; a second call does
    // nothing, so a finished playback is not deleted twice.
    void Dispose();

Q_SIGNALS:
    // The sound has been played whole, or the device went away.
    void Finished();

private:
    void OnStateChanged(QAudio::State state);
    void OnTailPlayed();

    QAudioSink* sink_ = nullptr;
    PcmSource* source_ = nullptr;
    QTimer tail_;
    int tailMs_ = 0;
    bool disposed_ = false;
};

} // namespace platform
