#include "platform/sound/sound_player.h"

#include "platform/sound/audio_thread.h"
#include "platform/sound/output_watch.h"
#include "platform/sound/sound_file.h"
#include "platform/sound/sound_playback.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <atomic>
#include <cstdint>

namespace platform {
namespace {

// Reads and decodes a file; false when it cannot be played.
bool LoadSound(const QString& path, DecodedSound& sound)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > WavSoundPlayer::kMaxFileBytes) return false;
    const QByteArray bytes = file.readAll();
    SoundDecodeResult decoded =
        DecodeSound(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())),
                    WavSoundPlayer::kMaxSeconds);
    if (!decoded.Ok()) return false;
    sound = std::move(decoded.sound);
    return true;
}

} // namespace

struct WavSoundPlayer::Channel {
    // The number of the player's newest request; a request that is no longer
    // the newest when the audio thread comes to it is passed over.
    std::atomic<std::uint64_t> latest{0};
    // Used on the audio thread only; null once the thread has deleted it.
    QPointer<SoundPlayback> playback;

    void Stop()
    {
        AudioThread::Instance().Retire(playback);
        playback = nullptr;
    }
};

WavSoundPlayer::WavSoundPlayer() : channel_(std::make_shared<Channel>()) {}

WavSoundPlayer::WavSoundPlayer(QStringList searchDirs)
    : searchDirs_(std::move(searchDirs)), fixedDirs_(true), channel_(std::make_shared<Channel>())
{
}

WavSoundPlayer::~WavSoundPlayer()
{
    WavSoundPlayer::StopPlayback();
}

QStringList WavSoundPlayer::SearchDirs() const
{
    if (fixedDirs_) return searchDirs_;
    QStringList dirs{QDir::currentPath()};
    if (QCoreApplication::instance()) {
        // Beside the program in the build tree; installed, in the sound
        // folder that the build names by its path from the program's folder.
        const QDir program(QCoreApplication::applicationDirPath());
        dirs << program.path() << QDir::cleanPath(program.filePath(QStringLiteral(PELLOWAY_SOUND_FOLDER)));
    }
    return dirs;
}

QString WavSoundPlayer::FindFile(const QString& fileName) const
{
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')) ||
        fileName.contains(QLatin1String("..")))
        return {};
    for (const QString& dir : SearchDirs()) {
        const QFileInfo info(QDir(dir), fileName);
        if (info.isFile()) return info.filePath();
    }
    return {};
}

const DecodedSound* WavSoundPlayer::DefaultSound()
{
    if (!defaultSound_) {
        auto sound = std::make_unique<DecodedSound>();
        if (!LoadSound(QString::fromLatin1(kDefaultSound), *sound)) return nullptr;
        defaultSound_ = std::move(sound);
    }
    return defaultSound_.get();
}

void WavSoundPlayer::PlayAsync(const QString& fileName)
{
    DecodedSound fromFile;
    const QString path = FindFile(fileName);
    const bool loaded = !path.isEmpty() && LoadSound(path, fromFile);
    const DecodedSound* sound = loaded ? &fromFile : DefaultSound();

    StopPlayback();
    if (sound) StartPlayback(loaded ? path : QString::fromLatin1(kDefaultSound), *sound);
}

void WavSoundPlayer::WatchAudioOutput(QObject* context, std::function<void(bool hasOutput)> told)
{
    delete watch_;
    watch_ = new OutputWatch(context, std::move(told));
}

void WavSoundPlayer::RecheckAudioOutput()
{
    if (watch_) watch_->Ask();
}

bool WavSoundPlayer::Close(int waitMs)
{
    return AudioThread::Instance().Shutdown(waitMs);
}

void WavSoundPlayer::StartPlayback(const QString&, const DecodedSound& sound)
{
    const std::uint64_t number = ++channel_->latest;
    // The deadline starts now, when the game asks for the sound.
    const QDeadlineTimer stale(kStaleMs);
    const auto shared = std::make_shared<const DecodedSound>(sound);
    AudioThread::Instance().Post([channel = channel_, number, stale, shared] {
        const auto overtaken = [&] { return channel->latest != number || stale.hasExpired(); };
        if (overtaken()) return;
        channel->Stop();
        AudioThread& audio = AudioThread::Instance();
        SoundPlayback* playback = audio.NewPlayback();
        // Starting waits for the server; it may have answered too late.
        if (!playback->Start(*shared) || overtaken()) {
            audio.Retire(playback);
            return;
        }
        channel->playback = playback;
    });
}

void WavSoundPlayer::StopPlayback()
{
    // Nothing to stop before the first sound; the audio thread is not
    // started for it.
    if (channel_->latest == 0) return;
    ++channel_->latest;
    AudioThread::Instance().Post([channel = channel_] { channel->Stop(); });
}

} // namespace platform
