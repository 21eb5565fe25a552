#include "platform/sound/sound_player.h"

#include "platform/sound/sound_playback.h"
#include "platform/sound/wav_file.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>

namespace platform {
namespace {

// Reads and decodes a file; false when it cannot be played.
bool LoadWav(const QString& path, WavSound& sound)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > WavSoundPlayer::kMaxFileBytes) return false;
    const QByteArray bytes = file.readAll();
    WavDecodeResult decoded =
        DecodeWav(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())));
    if (!decoded.Ok() || decoded.sound.Seconds() > WavSoundPlayer::kMaxSeconds) return false;
    sound = std::move(decoded.sound);
    return true;
}

} // namespace

WavSoundPlayer::WavSoundPlayer() = default;

WavSoundPlayer::WavSoundPlayer(QStringList searchDirs) : searchDirs_(std::move(searchDirs)), fixedDirs_(true) {}

WavSoundPlayer::~WavSoundPlayer()
{
    // Silenced now and deleted later, like any replaced sound: deleting it
    // here would run the event loop in the sink's destructor, and a playback
    // that has just finished, its deleteLater still pending, would be deleted
    // there a second time.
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

const WavSound* WavSoundPlayer::DefaultSound()
{
    if (!defaultSound_) {
        auto sound = std::make_unique<WavSound>();
        if (!LoadWav(QString::fromLatin1(kDefaultSound), *sound)) return nullptr;
        defaultSound_ = std::move(sound);
    }
    return defaultSound_.get();
}

void WavSoundPlayer::PlayAsync(const QString& fileName)
{
    WavSound fromFile;
    const QString path = FindFile(fileName);
    const bool loaded = !path.isEmpty() && LoadWav(path, fromFile);
    const WavSound* sound = loaded ? &fromFile : DefaultSound();

    StopPlayback();
    if (sound) StartPlayback(loaded ? path : QString::fromLatin1(kDefaultSound), *sound);
}

bool WavSoundPlayer::HasAudioOutput() const
{
    return !QMediaDevices::audioOutputs().isEmpty();
}

void WavSoundPlayer::StartPlayback(const QString&, const WavSound& sound)
{
    auto* playback = new SoundPlayback(QCoreApplication::instance());
    QObject::connect(playback, &SoundPlayback::Finished, playback, &QObject::deleteLater);
    if (!playback->Start(sound)) {
        // Not deleted here: a sink's destructor runs the event loop.
        playback->deleteLater();
        return;
    }
    playback_ = playback;
}

void WavSoundPlayer::StopPlayback()
{
    if (!playback_) return;
    playback_->Stop();
    playback_->deleteLater();
    playback_ = nullptr;
}

} // namespace platform
