#pragma once

#include <QAudio>
#include <QObject>
#include <QTimer>

class QAudioSink;

namespace platform {

struct DecodedSound;
class PcmSource;

// One sound on its way through a QAudioSink, made, used and deleted on the
// audio thread (AudioThread, which owns it). The sink is kept open, fed with
// silence, until the server has had time to play the last sample: stopping
// it once all data is written would drop what is still queued (the last
// 100-200 ms). Nothing runs once the sound has finished. The sink's
// destructor runs the thread's pending events, so a playback is deleted
// only where nothing else is in the middle of using it (AudioThread::Retire).
class SoundPlayback : public QObject {
    Q_OBJECT
public:
    explicit SoundPlayback(QObject* parent = nullptr);
    ~SoundPlayback() override;

    // Starts the sound on the default output device. False when there is no
    // device or it refuses the stream.
    bool Start(const DecodedSound& sound);
    // Silences the sound at once; nothing of it runs afterwards.
    void Stop();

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
};

} // namespace platform
