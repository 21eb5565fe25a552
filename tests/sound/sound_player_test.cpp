#include "platform/sound/sound_player.h"
#include "platform/sound/wav_file.h"
#include "tests/sound/wav_builder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iterator>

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
    void StartPlayback(const QString& source, const platform::WavSound& sound) override
    {
        log.push_back("start");
        started.push_back({source, sound.format.sampleRate, sound.format.channels, sound.Frames()});
    }
    void StopPlayback() override { log.push_back("stop"); }
};

void WriteFile(const QString& path, const Bytes& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
}

// A tiny valid sound whose length tells the copies apart.
Bytes SoundOfFrames(int frames)
{
    return Wav(FmtLayout{}, Int16Samples(std::vector<int>(std::size_t(frames), 1000)));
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
    WriteFile(Path(firstDir_, "win1.wav"), SoundOfFrames(10));
    WriteFile(Path(secondDir_, "win1.wav"), SoundOfFrames(20));
    WriteFile(Path(secondDir_, "win2.wav"), SoundOfFrames(30));
    LoggingPlayer player({firstDir_, secondDir_});

    player.PlayAsync(QStringLiteral("win1.wav"));
    player.PlayAsync(QStringLiteral("win2.wav"));

    ASSERT_EQ(player.started.size(), 2u);
    EXPECT_EQ(player.started[0].source, Path(firstDir_, "win1.wav"));
    EXPECT_EQ(player.started[0].frames, 10u);
    EXPECT_EQ(player.started[1].source, Path(secondDir_, "win2.wav"));
    EXPECT_EQ(player.started[1].frames, 30u);
}

// The game's own player: the current directory, then the executable's (the
// build tree), then the folder where the sounds are installed, named by its
// path from the executable's.
TEST_F(SoundPlayerTest, CurrentDirectoryThenExecutableDirectoryThenSoundFolder)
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

    WriteFile(inSoundFolder, SoundOfFrames(30));
    player.PlayAsync(name);
    WriteFile(besideExe, SoundOfFrames(40));
    player.PlayAsync(name);
    WriteFile(inCurrent, SoundOfFrames(50));
    player.PlayAsync(name);

    const struct {
        QString path;
        std::size_t frames;
    } expected[] = {{inSoundFolder, 30}, {besideExe, 40}, {inCurrent, 50}};
    ASSERT_EQ(player.started.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(QFileInfo(player.started[i].source).absoluteFilePath(),
                  QFileInfo(expected[i].path).absoluteFilePath());
        EXPECT_EQ(player.started[i].frames, expected[i].frames);
    }
}

TEST_F(SoundPlayerTest, NamesWithDirectoriesAreMissing)
{
    // Files exist at every place the names could reach.
    ASSERT_TRUE(QDir(firstDir_).mkdir(QStringLiteral("sub")));
    WriteFile(Path(firstDir_, "sub/x.wav"), SoundOfFrames(10));
    WriteFile(Path(firstDir_, "x.wav"), SoundOfFrames(10));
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
    const Bytes good = SoundOfFrames(100);
    FmtLayout adpcm;
    adpcm.tag = 2;
    adpcm.bits = 4;
    FmtLayout slow; // over five minutes in a small file
    slow.rate = 1000;
    slow.bits = 8;
    const std::vector<std::pair<const char*, Bytes>> broken = {
        {"empty.wav", {}},
        {"text.wav", {'h', 'e', 'l', 'l', 'o'}},
        {"truncated.wav", Bytes(good.begin(), good.begin() + 60)},
        {"adpcm.wav", Wav(adpcm, {1, 2, 3, 4})},
        {"endless.wav", Wav(slow, Bytes(301000, 0x80))},
    };
    for (const auto& [name, bytes] : broken)
        WriteFile(Path(firstDir_, name), bytes);
    LoggingPlayer player({firstDir_});

    for (const char* name : {"missing.wav", "empty.wav", "text.wav", "truncated.wav", "adpcm.wav", "endless.wav"}) {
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
    WriteFile(Path(firstDir_, "a.wav"), SoundOfFrames(10));
    LoggingPlayer player({firstDir_});

    player.PlayAsync(QStringLiteral("a.wav"));
    player.PlayAsync(QStringLiteral("missing.wav"));
    player.PlayAsync(QStringLiteral("a.wav"));

    EXPECT_EQ(player.log, (std::vector<std::string>{"stop", "start", "stop", "start", "stop", "start"}));
}

} // namespace
