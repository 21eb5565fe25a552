#include "platform/sound/sound_file.h"
#include "platform/sound/sound_player.h"
#include "tests/sound/sound_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <mutex>
#include <optional>

using platform::WavSoundPlayer;
using namespace soundtest;

namespace {

// The player with its audio end replaced by a log of what it was asked to
// do. The sounds come from the player's file thread; Wait waits for them.
class LoggingPlayer {
public:
    struct Start {
        QString source;
        int sampleRate = 0;
        int channels = 0;
        std::size_t frames = 0;
    };

    explicit LoggingPlayer(std::optional<QStringList> dirs = std::nullopt)
        : log_(std::make_shared<Log>()), player_(EndInto(log_), std::move(dirs))
    {
    }

    // Plays `name` and waits until its sound has been started.
    void Play(const QString& name)
    {
        const std::size_t before = Starts().size();
        player_.PlayAsync(name);
        EXPECT_TRUE(QTest::qWaitFor([&] { return Starts().size() > before; }, 10000)) << name.toStdString();
    }
    platform::WavSoundPlayer& Player() { return player_; }

    std::vector<Start> Starts() const
    {
        const std::lock_guard lock(log_->mutex);
        return log_->started;
    }
    // "stop" and "start", in order.
    std::vector<std::string> Steps() const
    {
        const std::lock_guard lock(log_->mutex);
        return log_->steps;
    }

private:
    struct Log {
        mutable std::mutex mutex;
        std::vector<Start> started;
        std::vector<std::string> steps;
    };

    static WavSoundPlayer::PlaybackEnd EndInto(const std::shared_ptr<Log>& log)
    {
        return {.start =
                    [log](const QString& source, std::shared_ptr<const platform::DecodedSound> sound) {
                        const std::lock_guard lock(log->mutex);
                        log->steps.push_back("start");
                        log->started.push_back({source, sound->sampleRate, sound->channels, sound->Frames()});
                    },
                .stop =
                    [log] {
                        const std::lock_guard lock(log->mutex);
                        log->steps.push_back("stop");
                    }};
    }

    std::shared_ptr<Log> log_;
    WavSoundPlayer player_;
};

// ASSERT_TRUE needs a function returning void and leaves only that function: after a failure here
// the test is marked failed, but its body goes on.
void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

// A tiny valid sound whose length tells the copies apart.
void WriteFile(const QString& path, int frames)
{
    ASSERT_TRUE(
        WriteSound(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, std::vector<float>(std::size_t(frames), 0.1f)))
        << path.toStdString();
}

class SoundPlayerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works with
        // directories that were not created.
        ASSERT_TRUE(first_.isValid() && second_.isValid());
        firstDir_ = first_.path();
        secondDir_ = second_.path();
    }

    QString Path(const QString& dir, const char* name) const { return QDir(dir).filePath(QString::fromLatin1(name)); }

    QTemporaryDir first_;
    QTemporaryDir second_;
    QString firstDir_;
    QString secondDir_;
};

TEST_F(SoundPlayerTest, earlierDirectoryWins)
{
    WriteFile(Path(firstDir_, "win1.wav"), 10);
    WriteFile(Path(secondDir_, "win1.wav"), 20);
    WriteFile(Path(secondDir_, "win2.wav"), 30);
    LoggingPlayer player(QStringList{firstDir_, secondDir_});

    player.Play(QStringLiteral("win1.wav"));
    player.Play(QStringLiteral("win2.wav"));

    const auto started = player.Starts();
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0].source, Path(firstDir_, "win1.wav"));
    EXPECT_EQ(started[0].frames, 10u);
    EXPECT_EQ(started[1].source, Path(secondDir_, "win2.wav"));
    EXPECT_EQ(started[1].frames, 30u);
}

// The game's own player: the current directory, then the executable's (the
// build tree), then the folder where the sounds are installed, named by its
// path from the executable's.
TEST_F(SoundPlayerTest, currentDirectoryThenExecutableDirectoryThenSoundFolder)
{
    const QString name = QStringLiteral("lookup-%1.wav").arg(QCoreApplication::applicationPid());
    const QDir program(QCoreApplication::applicationDirPath());
    const QString soundFolder = QDir::cleanPath(program.filePath(QStringLiteral(PELLOWAY_SOUND_FOLDER)));
    const QString inSoundFolder = QDir(soundFolder).filePath(name);
    const QString besideExe = program.filePath(name);
    const QString inCurrent = QDir(firstDir_).filePath(name);
    // Puts things back even when an assertion ends the test early.
    struct Restore {
        QString dir = QDir::currentPath();
        QStringList files;
        QString madeFolder;
        ~Restore()
        {
            QDir::setCurrent(dir);
            for (const QString& file : files)
                QFile::remove(file);
            if (!madeFolder.isEmpty()) QDir().rmpath(madeFolder);
        }
    } restore{QDir::currentPath(), {inSoundFolder, besideExe}, QDir(soundFolder).exists() ? QString() : soundFolder};
    ASSERT_TRUE(QDir().mkpath(soundFolder));
    ASSERT_TRUE(QDir::setCurrent(firstDir_));
    LoggingPlayer player;

    WriteFile(inSoundFolder, 30);
    player.Play(name);
    WriteFile(besideExe, 40);
    player.Play(name);
    WriteFile(inCurrent, 50);
    player.Play(name);

    const struct {
        QString path;
        std::size_t frames;
    } expected[] = {{inSoundFolder, 30}, {besideExe, 40}, {inCurrent, 50}};
    const auto started = player.Starts();
    ASSERT_EQ(started.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(QFileInfo(started[i].source).absoluteFilePath(), QFileInfo(expected[i].path).absoluteFilePath());
        EXPECT_EQ(started[i].frames, expected[i].frames);
    }
}

TEST_F(SoundPlayerTest, namesWithDirectoriesAreMissing)
{
    // Files exist at every place the names could reach.
    ASSERT_TRUE(QDir(firstDir_).mkdir(QStringLiteral("sub")));
    WriteFile(Path(firstDir_, "sub/x.wav"), 10);
    WriteFile(Path(firstDir_, "x.wav"), 10);
    const QString sub = QDir(firstDir_).filePath(QStringLiteral("sub"));
    LoggingPlayer player(QStringList{sub});
    ASSERT_FALSE(player.Player().FindFile(QStringLiteral("x.wav")).isEmpty());

    for (const QString& name : {QStringLiteral("../x.wav"), QStringLiteral("sub/x.wav"), QStringLiteral("sub\\x.wav"),
                                Path(firstDir_, "x.wav"), QStringLiteral(".."), QStringLiteral("")}) {
        player.Play(name);
        EXPECT_TRUE(player.Player().FindFile(name).isEmpty()) << name.toStdString();
        EXPECT_EQ(player.Starts().back().source, QString::fromLatin1(WavSoundPlayer::kDefaultSound))
            << name.toStdString();
    }
}

TEST_F(SoundPlayerTest, unplayableFilesPlayTheBuiltInSound)
{
    WriteFile(Path(firstDir_, "good.wav"), 100);
    WriteFile(Path(firstDir_, "silent.wav"), 0);
    QFile good(Path(firstDir_, "good.wav"));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    WriteBytes(Path(firstDir_, "empty.wav"), {});
    WriteBytes(Path(firstDir_, "text.wav"), "hello, this is no sound at all\n");
    WriteBytes(Path(firstDir_, "header.wav"), good.read(30));
    LoggingPlayer player(QStringList{firstDir_});

    for (const char* name : {"missing.wav", "empty.wav", "text.wav", "header.wav", "silent.wav"}) {
        player.Play(QString::fromLatin1(name));
        const auto started = player.Starts();
        ASSERT_FALSE(started.empty());
        const LoggingPlayer::Start& s = started.back();
        EXPECT_EQ(s.source, QString::fromLatin1(WavSoundPlayer::kDefaultSound)) << name;
        // The built-in sound itself: the generated mono ding of about 0.3 s.
        EXPECT_EQ(s.channels, 1) << name;
        EXPECT_GT(s.frames, std::size_t(s.sampleRate) / 5) << name;
        EXPECT_LT(s.frames, std::size_t(s.sampleRate) / 2) << name;
    }
}

// Of a long file the first five seconds play, at most in stereo and at
// 48 kHz, whatever the file holds.
TEST_F(SoundPlayerTest, aLongSoundPlaysItsFirstSecondsWithinTheLimits)
{
    struct Long {
        const char* name;
        int format;
        int channels;
        int rate;
        double seconds;
        int playedChannels;
        int playedRate;
    };
    const Long files[] = {
        {"five-minutes.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, 1000, 301, 1, 1000},
        {"eight-channels-192k.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 8, 192000, 7, 2, 48000},
        {"eight-channels.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 8, 44100, 7, 2, 44100},
    };
    for (const Long& f : files)
        ASSERT_TRUE(WriteSound(Path(firstDir_, f.name), f.format, f.rate, f.channels,
                               Tone({{440, f.seconds}}, f.rate, f.channels, 0.3)))
            << f.name;
    LoggingPlayer player(QStringList{firstDir_});

    for (const Long& f : files) {
        SCOPED_TRACE(f.name);
        player.Play(QString::fromLatin1(f.name));
        const LoggingPlayer::Start s = player.Starts().back();
        EXPECT_EQ(s.source, Path(firstDir_, f.name));
        EXPECT_EQ(s.channels, f.playedChannels);
        EXPECT_EQ(s.sampleRate, f.playedRate);
        EXPECT_EQ(s.frames, std::size_t(WavSoundPlayer::kLimits.maxSeconds * f.playedRate));
    }
}

// The file is looked up and read again at each play: a file changed between
// two plays is heard changed.
TEST_F(SoundPlayerTest, eachPlayReadsTheFileAsItIsThen)
{
    LoggingPlayer player(QStringList{firstDir_});
    for (const int frames : {10, 20}) {
        WriteFile(Path(firstDir_, "a.wav"), frames);
        player.Play(QStringLiteral("a.wav"));
        EXPECT_EQ(player.Starts().back().frames, std::size_t(frames));
    }
}

TEST_F(SoundPlayerTest, eachSoundStopsTheOneBefore)
{
    WriteFile(Path(firstDir_, "a.wav"), 10);
    LoggingPlayer player(QStringList{firstDir_});

    player.Play(QStringLiteral("a.wav"));
    player.Play(QStringLiteral("missing.wav"));
    player.Play(QStringLiteral("a.wav"));

    EXPECT_EQ(player.Steps(), (std::vector<std::string>{"stop", "start", "stop", "start", "stop", "start"}));
}

} // namespace
