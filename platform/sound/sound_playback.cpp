#include "platform/sound/sound_playback.h"

#include "platform/sound/sound_convert.h"
#include "platform/sound/sound_file.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>

#include <algorithm>
#include <cstring>
#include <optional>

namespace platform {
namespace {

// What the sink is asked to buffer. The server sizes the device's latency
// to it, so it stays small; large enough to ride out a busy machine (the
// sink refills from a timer on the audio thread).
constexpr int kBufferMs = 150;
// Silence fed after the sound and time waited after the last byte is
// written, beyond the buffer: covers the server's own output latency.
constexpr int kMarginMs = 250;

std::optional<PcmSampleType> ToSampleType(QAudioFormat::SampleFormat format)
{
    switch (format) {
    case QAudioFormat::UInt8:
        return PcmSampleType::UInt8;
    case QAudioFormat::Int16:
        return PcmSampleType::Int16;
    case QAudioFormat::Int32:
        return PcmSampleType::Int32;
    case QAudioFormat::Float:
        return PcmSampleType::Float;
    default:
        return std::nullopt;
    }
}

// The file's own rate and (up to stereo) channels when the device takes them,
// so the server does any resampling; otherwise what the device prefers.
QAudioFormat ChooseFormat(const QAudioDevice& device, const DecodedSound& sound)
{
    for (QAudioFormat::SampleFormat type :
         {QAudioFormat::Int16, QAudioFormat::Float, QAudioFormat::Int32, QAudioFormat::UInt8}) {
        QAudioFormat format;
        format.setSampleRate(sound.sampleRate);
        format.setChannelCount(std::min(sound.channels, 2));
        format.setSampleFormat(type);
        if (device.isFormatSupported(format)) return format;
    }
    return device.preferredFormat();
}

} // namespace

// The converted sound followed by silence, read by the sink in pull mode.
class PcmSource final : public QIODevice {
public:
    PcmSource(std::vector<std::uint8_t> pcm, std::uint8_t silence, int frameBytes, QObject* parent)
        : QIODevice(parent), pcm_(std::move(pcm)), silence_(silence), frameBytes_(std::max(frameBytes, 1))
    {
    }

    // Grows the trailing silence to at least this many bytes (whole frames).
    void AddPaddingUpTo(qint64 bytes)
    {
        const qint64 frames = (bytes + frameBytes_ - 1) / frameBytes_;
        padding_ = std::max(padding_, frames * frameBytes_);
    }

    bool isSequential() const override { return false; }
    qint64 size() const override { return qint64(pcm_.size()) + padding_; }
    bool atEnd() const override { return offset_ >= size(); }
    qint64 bytesAvailable() const override { return size() - offset_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 count = std::min(maxSize, size() - offset_);
        if (count <= 0) return 0;
        qint64 done = 0;
        if (offset_ < qint64(pcm_.size())) {
            done = std::min(count, qint64(pcm_.size()) - offset_);
            std::memcpy(data, pcm_.data() + offset_, std::size_t(done));
        }
        std::memset(data + done, silence_, std::size_t(count - done));
        offset_ += count;
        return count;
    }

    qint64 writeData(const char*, qint64) override { return -1; }

private:
    std::vector<std::uint8_t> pcm_;
    std::uint8_t silence_ = 0;
    int frameBytes_ = 1;
    qint64 padding_ = 0;
    qint64 offset_ = 0;
};

SoundPlayback::SoundPlayback(QObject* parent) : QObject(parent)
{
    tail_.setSingleShot(true);
    connect(&tail_, &QTimer::timeout, this, &SoundPlayback::OnTailPlayed);
}

SoundPlayback::~SoundPlayback()
{
    Stop();
}

bool SoundPlayback::Start(const DecodedSound& sound)
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() || sound.samples.empty()) return false;
    const QAudioFormat format = ChooseFormat(device, sound);
    const std::optional<PcmSampleType> type = ToSampleType(format.sampleFormat());
    if (!format.isValid() || !type) return false;

    std::vector<std::uint8_t> pcm = ConvertToPcm(sound, {format.sampleRate(), format.channelCount(), *type});
    if (pcm.empty()) return false;
    sink_ = new QAudioSink(device, format, this);
    sink_->setBufferSize(format.bytesForDuration(qint64(kBufferMs) * 1000));
    source_ = new PcmSource(std::move(pcm), SilenceByte(*type), format.bytesPerFrame(), this);
    source_->AddPaddingUpTo(format.bytesForDuration(qint64(kBufferMs + kMarginMs) * 1000));
    source_->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    connect(sink_, &QAudioSink::stateChanged, this, &SoundPlayback::OnStateChanged);
    sink_->start(source_);
    if (sink_->state() == QAudio::StoppedState || sink_->error() == QAudio::OpenError ||
        sink_->error() == QAudio::FatalError) {
        Stop();
        return false;
    }
    // The server may grant a larger buffer than asked for: the silence after
    // the sound must outlast all of it.
    const qint64 granted = std::max<qint64>(sink_->bufferSize(), format.bytesForDuration(qint64(kBufferMs) * 1000));
    source_->AddPaddingUpTo(granted + format.bytesForDuration(qint64(kMarginMs) * 1000));
    tailMs_ = int(format.durationForBytes(qint32(std::min<qint64>(granted, 1 << 30))) / 1000) + kMarginMs;
    return true;
}

void SoundPlayback::Stop()
{
    tail_.stop();
    if (sink_) {
        disconnect(sink_, nullptr, this, nullptr);
        sink_->stop();
    }
}

void SoundPlayback::OnStateChanged(QAudio::State state)
{
    if (!sink_) return;
    if (state == QAudio::IdleState && source_->atEnd() && !tail_.isActive()) {
        // Everything is written; what the server still holds is silence and
        // the sound's last moments. Give it time to play them.
        tail_.start(tailMs_);
    } else if (state == QAudio::StoppedState && sink_->error() != QAudio::NoError) {
        Stop();
        Q_EMIT Finished();
    }
}

void SoundPlayback::OnTailPlayed()
{
    Stop();
    Q_EMIT Finished();
}

} // namespace platform
