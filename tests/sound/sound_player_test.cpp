/*
 * Checks which file WavSoundPlayer picks for a name, and what it plays when no file will do,
 * without touching an audio device. LoggingPlayer overrides the two playback hooks, so PlayAsync
 * does its real lookup and decoding and the outcome lands in `log` and `started`. The fixture
 * gives each test two empty temporary directories. The tests fill them with tiny sounds whose
 * frame counts differ where copies must be told apart, call PlayAsync, and read the records
 * straight afterwards, which relies on the hooks having run before PlayAsync returns.
 */
#include "platform/sound/sound_file.h"
#include "platform/sound/sound_player.h"
#include "tests/sound/sound_files.h"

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

    // What one StartPlayback call was handed. Only the figures are kept, not the samples, as the
    // frame count is enough to tell the test sounds apart.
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
    // win1.wav is in both directories and win2.wav only in the second. 10 frames prove the first
    // copy was taken (20 would mean the second), and 30 that the search goes on past a directory
    // without the file.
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

// The game's own player: the current directory, then the executable's (the
// build tree), then the folder where the sounds are installed, named by its
// path from the executable's.
TEST_F(SoundPlayerTest, currentDirectoryThenExecutableDirectoryThenSoundFolder)
{
    // The executable's directory and the sound folder are shared with other runs, unlike the
    // temporary ones; the process id keeps runs at the same time from using each other's files.
    const QString name = QStringLiteral("lookup-%1.wav").arg(QCoreApplication::applicationPid());
    const QDir program(QCoreApplication::applicationDirPath());
    const QString soundFolder = QDir::cleanPath(program.filePath(QStringLiteral(PELLOWAY_SOUND_FOLDER)));
    const QString inSoundFolder = QDir(soundFolder).filePath(name);
    const QString besideExe = program.filePath(name);
    const QString inCurrent = QDir(firstDir_).filePath(name);
    // Puts things back even when an assertion ends the test early.
    struct Restore {
        // Read when the object is made, so `restore` must be set up before the setCurrent call
        // below.
        QString dir = QDir::currentPath();
        QStringList files;
        QString madeFolder;
        // The files go before the folder, because rmpath removes only empty directories. A file
        // the test never got to write is no problem: its remove simply fails. madeFolder is empty
        // when the folder was there beforehand, and then the folder stays. The copy in the current
        // directory goes with its temporary directory.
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

    // The files appear from the last place searched to the first, so each new one has to win over
    // those already there: 30 frames, then 40, then 50. This also shows that the lookup is done
    // anew for each play; a remembered answer would give 30 again.
    WriteFile(inSoundFolder, 30);
    player.PlayAsync(name);
    WriteFile(besideExe, 40);
    player.PlayAsync(name);
    WriteFile(inCurrent, 50);
    player.PlayAsync(name);

    const struct {
        QString path;
        std::size_t frames;
    } expected[] = {{inSoundFolder, 30}, {besideExe, 40}, {inCurrent, 50}};
    ASSERT_EQ(player.started.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        // Both sides are made absolute, so a source given relative to the current directory
        // compares equal too. This has to happen while that directory is still set.
        EXPECT_EQ(QFileInfo(player.started[i].source).absoluteFilePath(),
                  QFileInfo(expected[i].path).absoluteFilePath());
        EXPECT_EQ(player.started[i].frames, expected[i].frames);
    }
}

TEST_F(SoundPlayerTest, namesWithDirectoriesAreMissing)
{
    // Files exist at every place the names could reach.
    ASSERT_TRUE(QDir(firstDir_).mkdir(QStringLiteral("sub")));
    WriteFile(Path(firstDir_, "sub/x.wav"), 10);
    WriteFile(Path(firstDir_, "x.wav"), 10);
    const QString sub = QDir(firstDir_).filePath(QStringLiteral("sub"));
    LoggingPlayer player({sub});
    // The plain name is found, so the misses below come from the form of the names and not from a
    // wrong directory.
    ASSERT_FALSE(player.FindFile(QStringLiteral("x.wav")).isEmpty());

    for (const QString& name : {QStringLiteral("../x.wav"), QStringLiteral("sub/x.wav"), QStringLiteral("sub\\x.wav"),
                                Path(firstDir_, "x.wav"), QStringLiteral(".."), QStringLiteral("")}) {
        player.PlayAsync(name);
        EXPECT_TRUE(player.FindFile(name).isEmpty()) << name.toStdString();
        EXPECT_EQ(player.started.back().source, QString::fromLatin1(WavSoundPlayer::kDefaultSound))
            << name.toStdString();
    }
}

// Each file fails in its own way: no file, no bytes, plain text, a header cut off within its fmt
// chunk (30 bytes), no frames, and too long. endless.wav has 301000 frames at 1000 Hz, that is 301
// s, one second over five minutes, yet takes only one byte per frame.
TEST_F(SoundPlayerTest, unplayableFilesPlayTheBuiltInSound)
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
        // Between 0.2 s and 0.5 s whatever the sample rate; at 44100 Hz that would be 8820 to
        // 22050 frames.
        EXPECT_GT(s.frames, std::size_t(s.sampleRate) / 5) << name;
        EXPECT_LT(s.frames, std::size_t(s.sampleRate) / 2) << name;
    }
}

TEST_F(SoundPlayerTest, eachSoundStopsTheOneBefore)
{
    WriteFile(Path(firstDir_, "a.wav"), 10);
    LoggingPlayer player({firstDir_});

    player.PlayAsync(QStringLiteral("a.wav"));
    player.PlayAsync(QStringLiteral("missing.wav"));
    player.PlayAsync(QStringLiteral("a.wav"));

    // Comparing the whole log fixes the order and the number of calls. The first "stop" comes with
    // nothing playing, so StopPlayback has to bear that, and the built-in sound played for
    // missing.wav stops its predecessor like a file does.
    EXPECT_EQ(player.log, (std::vector<std::string>{"stop", "start", "stop", "start", "stop", "start"}));
}

} // namespace
