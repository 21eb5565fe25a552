// A sound file on a folder that reads slowly (every read waits, as on a hung
// network file system; the shim linked into this program): the game's
// thread never waits for it, the sound that cannot start in time is dropped
// (not replaced by the built-in sound), and sounds from elsewhere play on
// meanwhile.
#include "platform/sound/sound_player.h"
#include "tests/sound/sound_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>

using namespace soundtest;

namespace {

// Far below the reads' own time, far above what a loaded machine adds.
constexpr qint64 kAtOnceMs = 200;

TEST(SlowSoundFileTest, aSoundReadTooSlowlyIsDroppedAndTheCallerNeverWaits)
{
    QTemporaryDir slow, fast;
    ASSERT_TRUE(slow.isValid() && fast.isValid());
    ASSERT_TRUE(WriteToneWav(slow.filePath(QStringLiteral("slow.wav")), {{440, 0.5}}));
    ASSERT_TRUE(WriteToneWav(fast.filePath(QStringLiteral("fast.wav")), {{880, 0.3}}));
    // Each read waits past half the bound a sound has to start in.
    qputenv("PELLOWAY_SLOW_READ_DIR", QFile::encodeName(slow.path()));
    qputenv("PELLOWAY_SLOW_READ_MS", QByteArray::number(platform::WavSoundPlayer::kStaleMs * 3 / 4));

    std::mutex mutex;
    QStringList started;
    platform::WavSoundPlayer player({.start =
                                         [&](const QString& source, std::shared_ptr<const platform::DecodedSound>) {
                                             const std::lock_guard lock(mutex);
                                             started << QFileInfo(source).fileName();
                                         },
                                     .stop = [] {}},
                                    QStringList{slow.path(), fast.path()});
    const auto startedNow = [&] {
        const std::lock_guard lock(mutex);
        return started;
    };

    QElapsedTimer call;
    call.start();
    player.PlayAsync(QStringLiteral("slow.wav"));
    const qint64 callMs = call.elapsed();
    EXPECT_LT(callMs, kAtOnceMs) << "the caller waited for the file";
    QTest::qWait(platform::WavSoundPlayer::kStaleMs + 1000);
    EXPECT_TRUE(startedNow().isEmpty()) << "a sound too late, or the built-in one in its place, was started";

    // While the slow file still holds a file thread, a sound found elsewhere
    // plays.
    player.PlayAsync(QStringLiteral("fast.wav"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !startedNow().isEmpty(); }, 10000));
    qunsetenv("PELLOWAY_SLOW_READ_DIR");

    std::printf("PlayAsync of the slow file returned after %lld ms\n", callMs);
    EXPECT_EQ(startedNow(), QStringList{QStringLiteral("fast.wav")});
}

} // namespace
