// What the game's sound files cost the table: the game started in a folder
// that holds the seven sounds, its real sound output on the sound server of
// the environment, and hands dealt. Prints, as one line of key=value, the
// longest and the median time a Deal click held the game's thread (the
// shuffle sound is looked up, read and decoded for it), the longest the
// thread went without answering a timer over the whole run (the win sounds
// at the settlements too), and the peak resident memory (VmHWM).
//
//   pelloway-bench-sound-files --make KIND DIR   writes the seven sounds
//                                  (KIND: flac384k, ogg8ch, wav299s)
//   pelloway-bench-sound-files --play DIR [--hands N]
//
// A folder read slowly: the slow-disk shim (pelloway-bench-slow-disk.so) with
// LD_PRELOAD and PELLOWAY_SLOW_READ_DIR.
#include "game/main_form.h"
#include "game/program.h"
#include "platform/sound/sound.h"
#include "platform/widgets/look.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char* const kNames[] = {"shuffle.wav", "win1.wav", "win2.wav", "win3.wav", "win4.wav", "win5.wav", "win6.wav"};

// A tone of `seconds` in libsndfile's `format`, written a block at a time.
bool WriteTone(const QString& path, int format, int rate, int channels, double seconds)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file) return false;
    const long total = std::lround(seconds * rate);
    std::vector<float> block(std::size_t(4096 * channels));
    bool written = true;
    for (long done = 0; done < total && written; done += 4096) {
        const long frames = std::min(4096L, total - done);
        for (long f = 0; f < frames; ++f)
            for (int c = 0; c < channels; ++c)
                block[std::size_t(f * channels + c)] =
                    float(0.3 * std::sin(2 * M_PI * (300 + 50 * c) * (done + f) / rate));
        written = sf_writef_float(file, block.data(), frames) == frames;
    }
    return sf_close(file) == 0 && written;
}

int Make(const std::string& kind, const QString& dir)
{
    struct Kind {
        const char* name;
        int format;
        int rate;
        int channels;
        double seconds;
    };
    const Kind kinds[] = {{"flac384k", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 384000, 2, 87},
                          {"ogg8ch", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 8, 170},
                          {"wav299s", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 299}};
    for (const Kind& k : kinds) {
        if (kind != k.name) continue;
        QDir().mkpath(dir);
        const QString first = QDir(dir).filePath(QString::fromLatin1(kNames[0]));
        if (!WriteTone(first, k.format, k.rate, k.channels, k.seconds)) return EXIT_FAILURE;
        // The other six names are the same file.
        for (const char* name : kNames)
            if (QString::fromLatin1(name) != QFileInfo(first).fileName())
                QFile::link(QString::fromLatin1(kNames[0]), QDir(dir).filePath(QString::fromLatin1(name)));
        return EXIT_SUCCESS;
    }
    std::fprintf(stderr, "pelloway-bench-sound-files: unknown kind %s\n", kind.c_str());
    return 2;
}

void Settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double PeakMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

int Play(QApplication& app, const QString& dir, int hands)
{
    if (!QDir::setCurrent(dir)) return EXIT_FAILURE;
    platform::ApplyClassicLook(app);
    QTemporaryDir store;
    CreateForms(store.filePath(QStringLiteral("registry.db")));
    FormMain->show();
    Settle(500);
    // The longest the game's thread went without getting back to a timer:
    // the longest the table was frozen.
    QTimer beat;
    QElapsedTimer sinceBeat;
    qint64 longestGapNs = 0;
    QObject::connect(&beat, &QTimer::timeout, &beat, [&] {
        longestGapNs = std::max(longestGapNs, sinceBeat.nsecsElapsed());
        sinceBeat.restart();
    });
    beat.start(5);
    sinceBeat.start();
    std::vector<double> deals;
    for (int hand = 0; hand < hands; ++hand) {
        // Deal (the shuffle sound), keep both bets, settle (a win sound,
        // and the dance, which lets the loop run), and the next hand.
        for (int click = 0; click < 4; ++click) {
            QElapsedTimer held;
            held.start();
            FormMain->Deal->click();
            if (click == 0) deals.push_back(double(held.nsecsElapsed()) / 1e6);
            Settle(50);
        }
        Settle(1500);
    }
    std::sort(deals.begin(), deals.end());
    std::printf("longest_deal_ms=%.1f median_deal_ms=%.1f longest_gap_ms=%.1f peak_mib=%.1f sounds_on=%d\n",
                deals.back(), deals[deals.size() / 2], double(longestGapNs) / 1e6, PeakMiB(),
                int(FormMain->mnuSounds->isChecked()));
    std::fflush(stdout);
    DestroyForms();
    return EXIT_SUCCESS;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "--make") return Make(args[1], QString::fromStdString(args[2]));
    if ((args.size() == 2 || args.size() == 4) && args[0] == "--play") {
        const int hands = args.size() == 4 && args[2] == "--hands" ? std::atoi(args[3].c_str()) : 5;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        const int result = Play(app, QString::fromStdString(args[1]), hands);
        platform::EndSound(result);
        return result;
    }
    std::fprintf(stderr, "usage: pelloway-bench-sound-files --make KIND DIR | --play DIR [--hands N]\n");
    return 2;
}
