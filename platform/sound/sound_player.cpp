#include "platform/sound/sound_player.h"

#include "platform/sound/audio_thread.h"
#include "platform/sound/output_watch.h"
#include "platform/sound/sound_playback.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>

#include <atomic>
#include <cstdint>
#include <mutex>

namespace platform {
namespace {

// The threads that look sound files up and read and decode them: two, so
// that a file on a hung file system holds one of them and sounds from
// elsewhere still play. Never destroyed: such a read may still be running
// when the process ends.
QThreadPool& FileThreads()
{
    static QThreadPool* const pool = [] {
        auto* threads = new QThreadPool;
        threads->setMaxThreadCount(2);
        return threads;
    }();
    return *pool;
}

QString FindIn(const QStringList& dirs, const QString& fileName)
{
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')) ||
        fileName.contains(QLatin1String("..")))
        return {};
    for (const QString& dir : dirs) {
        const QFileInfo info(QDir(dir), fileName);
        if (info.isFile()) return info.filePath();
    }
    return {};
}

// The built-in sound, decoded once.
std::shared_ptr<const DecodedSound> DefaultSound()
{
    static std::mutex mutex;
    static std::shared_ptr<const DecodedSound> decoded;
    const std::lock_guard lock(mutex);
    if (!decoded) {
        QFile file(QString::fromLatin1(WavSoundPlayer::kDefaultSound));
        if (!file.open(QIODevice::ReadOnly)) return nullptr;
        const QByteArray bytes = file.readAll();
        SoundDecodeResult result =
            DecodeSound(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())),
                        WavSoundPlayer::kLimits);
        if (!result.Ok()) return nullptr;
        decoded = std::make_shared<const DecodedSound>(std::move(result.sound));
    }
    return decoded;
}

} // namespace

struct WavSoundPlayer::Channel {
    // The number of the player's newest request; a request that is no longer
    // the newest when a thread comes to it is passed over.
    std::atomic<std::uint64_t> latest{0};
    PlaybackEnd end;
    // Used on the audio thread only; null once the thread has deleted it.
    QPointer<SoundPlayback> playback;

    void Stop()
    {
        AudioThread::Instance().Retire(playback);
        playback = nullptr;
    }

    // The end that plays through the audio thread.
    static void StartOnAudioThread(const std::shared_ptr<Channel>& channel, std::uint64_t number, QDeadlineTimer stale,
                                   std::shared_ptr<const DecodedSound> sound)
    {
        AudioThread::Instance().Post([channel, number, stale, sound] {
            const auto overtaken = [&] { return channel->latest != number || stale.hasExpired(); };
            if (overtaken()) return;
            channel->Stop();
            AudioThread& audio = AudioThread::Instance();
            SoundPlayback* started = audio.NewPlayback();
            // Starting waits for the server; it may have answered too late.
            if (!started->Start(*sound) || overtaken()) {
                audio.Retire(started);
                return;
            }
            channel->playback = started;
        });
    }

    // Silences the sound playing, at once.
    void StopFromCaller(const std::shared_ptr<Channel>& self)
    {
        if (end.stop)
            end.stop();
        else
            AudioThread::Instance().Post([self] { self->Stop(); });
    }
};

WavSoundPlayer::WavSoundPlayer() : WavSoundPlayer(PlaybackEnd{}, std::nullopt) {}

WavSoundPlayer::WavSoundPlayer(QStringList searchDirs) : WavSoundPlayer(PlaybackEnd{}, std::move(searchDirs)) {}

WavSoundPlayer::WavSoundPlayer(PlaybackEnd end, std::optional<QStringList> searchDirs)
    : searchDirs_(std::move(searchDirs)), channel_(std::make_shared<Channel>())
{
    channel_->end = std::move(end);
}

WavSoundPlayer::~WavSoundPlayer()
{
    // Nothing to stop before the first sound; the audio thread is not
    // started for it. Otherwise whatever is still on its way is passed
    // over, and the sound playing stops.
    if (channel_->latest == 0) return;
    ++channel_->latest;
    channel_->StopFromCaller(channel_);
}

QStringList WavSoundPlayer::SearchDirs() const
{
    if (searchDirs_) return *searchDirs_;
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
    return FindIn(SearchDirs(), fileName);
}

void WavSoundPlayer::PlayAsync(const QString& fileName)
{
    const std::uint64_t number = ++channel_->latest;
    // The deadline starts now, when the game asks for the sound.
    const QDeadlineTimer stale(kStaleMs);
    // The sound playing stops at once, whatever the new one takes to read.
    channel_->StopFromCaller(channel_);

    FileThreads().start([channel = channel_, number, stale, dirs = SearchDirs(), fileName] {
        const auto overtaken = [&] { return channel->latest != number || stale.hasExpired(); };
        if (overtaken()) return;
        const QString path = FindIn(dirs, fileName);
        std::shared_ptr<const DecodedSound> sound;
        if (!path.isEmpty()) {
            SoundDecodeResult decoded = DecodeSoundFile(QFile::encodeName(path).toStdString(), kLimits, overtaken);
            if (decoded.Ok()) sound = std::make_shared<const DecodedSound>(std::move(decoded.sound));
        }
        // A file too slow to read is not replaced by the built-in sound: it
        // is too late for any sound.
        if (overtaken()) return;
        const QString source = sound ? path : QString::fromLatin1(kDefaultSound);
        if (!sound) sound = DefaultSound();
        if (!sound) return;
        if (channel->end.start)
            channel->end.start(source, std::move(sound));
        else
            Channel::StartOnAudioThread(channel, number, stale, std::move(sound));
    });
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

} // namespace platform
