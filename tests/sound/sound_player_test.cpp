#include "platform/sound/sound_file.h"
#include "platform/sound/sound_player.h"
#include "tests/sound/sound_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::WavSoundPlayer;
using namespace soundtest;

namespace {

// The player with its audio end replaced by a log of what it was asked to do.
class LoggingPlayer : public WavSoundPlayer {
public:
    using WavSoundPlayer::WavSoundPlayer;

    struct Started {
        QString source;
        int sampleRate = 0;
        int channels = 0;
        std::size_t frames = 0;
    };
    std::vector<std::string> log; // "stop" and "start"
    std::vector<Started> started;

protected:
    void StartPlayback(const QString& source, const platform::DecodedSound& sound) override
    {
        log.push_back("start");
        started.push_back({source, sound.sampleRate, sound.channels, sound.Frames()});
    }
    void StopPlayback() override { log.push_back("stop"); }
};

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

TEST_F(SoundPlayerTest, EarlierDirectoryWins)
{
    WriteFile(Path(firstDir_, "win1.wav"), 10);
    WriteFile(Path(secondDir_, "win1.wav"), 20);
    WriteFile(Path(secondDir_, "win2.wav"), 30);
    LoggingPlayer player({firstDir_, secondDir_});

    player.PlayAsync(QStringLiteral("win1.wav"));
    player.PlayAsync(QStringLiteral("win2.wav"));

    ASSERT_EQ(player.started.size(), 2u);
    EXPECT_EQ(player.started[0].source, Path(firstDir_, "win1.wav"));
    EXPECT_EQ(player.started[0].frames, 10u);
    EXPECT_EQ(player.started[1].source, Path(secondDir_, "win2.wav"));
    EXPECT_EQ(player.started[1].frames, 30u);
}

// The game's own player: the current directory, then the executable's.
TEST_F(SoundPlayerTest, CurrentDirectoryBeforeExecutableDirectory)
{
    const QString name = QStringLiteral("lookup-%1.wav").arg(QCoreApplication::applicationPid());
    const QString besideExe = QDir(QCoreApplication::applicationDirPath()).filePath(name);
    // Puts things back even when an assertion ends the test early.
    struct Restore {
        QString dir = QDir::currentPath();
        QString file;
        ~Restore()
        {
            QDir::setCurrent(dir);
            QFile::remove(file);
        }
    } restore{QDir::currentPath(), besideExe};
    WriteFile(besideExe, 40);
    ASSERT_TRUE(QDir::setCurrent(firstDir_));
    LoggingPlayer player;

    player.PlayAsync(name);
    WriteFile(QDir(firstDir_).filePath(name), 50);
    player.PlayAsync(name);

    ASSERT_EQ(player.started.size(), 2u);
    EXPECT_EQ(QFileInfo(player.started[0].source).absoluteFilePath(), QFileInfo(besideExe).absoluteFilePath());
    EXPECT_EQ(player.started[0].frames, 40u);
    EXPECT_EQ(QFileInfo(player.started[1].source).absoluteFilePath(),
              QFileInfo(QDir(firstDir_).filePath(name)).absoluteFilePath());
    EXPECT_EQ(player.started[1].frames, 50u);
}

TEST_F(SoundPlayerTest, NamesWithDirectoriesAreMissing)
{
    // Files exist at every place the names could reach.
    ASSERT_TRUE(QDir(firstDir_).mkdir(QStringLiteral("sub")));
    WriteFile(Path(firstDir_, "sub/x.wav"), 10);
    WriteFile(Path(firstDir_, "x.wav"), 10);
    const QString sub = QDir(firstDir_).filePath(QStringLiteral("sub"));
    LoggingPlayer player({sub});
    ASSERT_FALSE(player.FindFile(QStringLiteral("x.wav")).isEmpty());

    for (const QString& name : {QStringLiteral("../x.wav"), QStringLiteral("sub/x.wav"), QStringLiteral("sub\\x.wav"),
                                Path(firstDir_, "x.wav"), QStringLiteral(".."), QStringLiteral("")}) {
        player.PlayAsync(name);
        EXPECT_TRUE(player.FindFile(name).isEmpty()) << name.toStdString();
        EXPECT_EQ(player.started.back().source, QString::fromLatin1(WavSoundPlayer::kDefaultSound))
            << name.toStdString();
    }
}

TEST_F(SoundPlayerTest, UnplayableFilesPlayTheBuiltInSound)
{
    WriteFile(Path(firstDir_, "good.wav"), 100);
    WriteFile(Path(firstDir_, "silent.wav"), 0);
    QFile good(Path(firstDir_, "good.wav"));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    WriteBytes(Path(firstDir_, "empty.wav"), {});
    WriteBytes(Path(firstDir_, "text.wav"), "hello, this is no sound at all\n");
    WriteBytes(Path(firstDir_, "header.wav"), good.read(30));
    // Over five minutes in a small file.
    ASSERT_TRUE(WriteSound(Path(firstDir_, "endless.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1000, 1,
                           std::vector<float>(301000, 0.1f)));
    LoggingPlayer player({firstDir_});

    for (const char* name : {"missing.wav", "empty.wav", "text.wav", "header.wav", "silent.wav", "endless.wav"}) {
        player.PlayAsync(QString::fromLatin1(name));
        ASSERT_FALSE(player.started.empty());
        const LoggingPlayer::Started& s = player.started.back();
        EXPECT_EQ(s.source, QString::fromLatin1(WavSoundPlayer::kDefaultSound)) << name;
        // The built-in sound itself: the generated mono ding of about 0.3 s.
        EXPECT_EQ(s.channels, 1) << name;
        EXPECT_GT(s.frames, std::size_t(s.sampleRate) / 5) << name;
        EXPECT_LT(s.frames, std::size_t(s.sampleRate) / 2) << name;
    }
}

TEST_F(SoundPlayerTest, EachSoundStopsTheOneBefore)
{
    WriteFile(Path(firstDir_, "a.wav"), 10);
    LoggingPlayer player({firstDir_});

    player.PlayAsync(QStringLiteral("a.wav"));
    player.PlayAsync(QStringLiteral("missing.wav"));
    player.PlayAsync(QStringLiteral("a.wav"));

    EXPECT_EQ(player.log, (std::vector<std::string>{"stop", "start", "stop", "start", "stop", "start"}));
}

} // namespace
