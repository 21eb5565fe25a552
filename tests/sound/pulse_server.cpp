#include "tests/sound/pulse_server.h"

#include "platform/sound/output_watch.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <sys/prctl.h>
#include <unistd.h>

namespace soundtest {
namespace {

// Generous: a loaded machine may take long to start a process.
constexpr int kStartTimeoutMs = 30000;
// Bounds a single pactl call. A server halted by Pause() accepts the connection but sends no
// reply, so an unbounded wait would hang the test.
constexpr int kCommandTimeoutMs = 10000;

// True only if pactl exits normally with code 0. `output` is filled even when the exit code is not
// 0, but left untouched on a timeout.
bool RunPactl(const QString& address, const QStringList& args, QByteArray* output = nullptr)
{
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), QStringList{QStringLiteral("--server=") + address} + args);
    if (!pactl.waitForFinished(kCommandTimeoutMs)) {
        pactl.kill();
        pactl.waitForFinished();
        return false;
    }
    if (output) *output = pactl.readAllStandardOutput();
    return pactl.exitStatus() == QProcess::NormalExit && pactl.exitCode() == 0;
}

// The helper programs die with the test: a test that crashes must not leave
// a server behind.
void DieWithParent(QProcess& process)
{
    // The modifier runs in the child between fork and exec, so it must be set before start().
    // Linux sends the signal when the thread that started the child ends, not just the process, so
    // start helpers from a thread that lives as long as they should.
    process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

// Asks with SIGTERM first, so that the program can clean up, and uses SIGKILL only after five
// seconds. The last wait collects the killed child.
void EndProcess(QProcess& process)
{
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

} // namespace

PulseServer::PulseServer() = default;

PulseServer::~PulseServer()
{
    // A stopped server is killed as it is: resuming it would let what still
    // waits on it go on, and hide how the caller ends with a hung server.
    if (paused_) server_.kill();
    EndProcess(server_);
}

bool PulseServer::Pause()
{
    // The state check must come first: processId() is 0 when nothing runs, and kill() with pid 0
    // would stop the test's own process group.
    if (server_.state() != QProcess::Running || ::kill(pid_t(server_.processId()), SIGSTOP) != 0) return false;
    paused_ = true;
    return true;
}

bool PulseServer::Resume()
{
    if (!paused_ || server_.state() != QProcess::Running) return false;
    paused_ = false;
    return ::kill(pid_t(server_.processId()), SIGCONT) == 0;
}

void PulseServer::Discard()
{
    server_.kill();
    server_.waitForFinished(5000);
    dir_.remove();
}

void EndAtOnce(PulseServer& pulse, int status)
{
    pulse.Discard();
    std::fflush(nullptr);
    _exit(status);
}

QString PulseServer::Address() const
{
    // Must name the same socket file as the socket= argument in Start().
    return QStringLiteral("unix:") + QDir(dir_.path()).filePath(QStringLiteral("native"));
}

QString PulseServer::LogPath() const
{
    return QDir(dir_.path()).filePath(QStringLiteral("pulse.log"));
}

int PulseServer::PlaybackStreams() const
{
    QByteArray list;
    if (!RunPactl(Address(), {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")}, &list))
        return -1;
    // pactl prints one line per stream. Two streams trim to "a\nb": one newline plus 1 gives 2.
    // Empty output needs its own case, or it would count as 1.
    return int(list.trimmed().isEmpty() ? 0 : list.trimmed().count('\n') + 1);
}

bool PulseServer::Pactl(const QStringList& args) const
{
    return RunPactl(Address(), args);
}

bool PulseServer::Answers()
{
    return RunPactl(Address(), {QStringLiteral("info")});
}

bool PulseServer::Start()
{
    for (const char* program : {"pulseaudio", "pactl", "parecord"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty()) {
            problem_ = QStringLiteral("%1 is not installed (packages pulseaudio, pulseaudio-utils)")
                           .arg(QString::fromLatin1(program));
            return false;
        }
    }
    if (!dir_.isValid()) {
        problem_ = QStringLiteral("no temporary directory for the server");
        return false;
    }
    // The server keeps its runtime files, cookie and state in the private
    // directory (QTemporaryDir makes it 0700), never in the user's.
    const QString dir = dir_.path();
    // A copy for the child only; the test's own environment stays as it is, which is why pactl and
    // parecord are given --server explicitly.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir);
    env.insert(QStringLiteral("HOME"), dir);
    env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), dir + QStringLiteral("/runtime"));
    env.insert(QStringLiteral("PULSE_STATE_PATH"), dir + QStringLiteral("/state"));
    env.remove(QStringLiteral("PULSE_SERVER"));
    server_.setProcessEnvironment(env);
    DieWithParent(server_);
    server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // With -n no default script is loaded, so the -L modules are all there is; the sink must
    // precede the remap source that names its monitor. --daemonize=no keeps the server as the very
    // process QProcess tracks, so that signals reach it, and --exit-idle-time=-1 keeps it up
    // without clients.
    server_.start(
        QStringLiteral("pulseaudio"),
        {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--system=no"),
         QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"), QStringLiteral("--realtime=no"),
         QStringLiteral("--high-priority=no"), QStringLiteral("--log-target=file:") + LogPath(), QStringLiteral("-L"),
         QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") +
             QDir(dir).filePath(QStringLiteral("native")),
         // Without norewinds the sink rewrites audio its monitor has already
         // passed on whenever a stream starts, and the recording would miss
         // the first milliseconds of each sound (a real device plays them).
         QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=nullsink rate=44100 channels=2 norewinds=1"),
         // Qt lists no monitor sources; this plain source carries the monitor.
         QStringLiteral("-L"), QStringLiteral("module-remap-source source_name=capture master=nullsink.monitor")});
    // This only shows that the program was launched; the socket appears later, hence the polling
    // below.
    if (!server_.waitForStarted(kStartTimeoutMs)) {
        problem_ = QStringLiteral("pulseaudio did not start: ") + server_.errorString();
        return false;
    }
    const QDeadlineTimer deadline(kStartTimeoutMs);
    while (!deadline.hasExpired()) {
        // A server that has already exited will not answer, so its log is reported at once instead
        // of after the full timeout.
        if (server_.state() == QProcess::NotRunning) break;
        if (Answers()) return true;
        QThread::msleep(100);
    }
    QFile log(LogPath());
    const QString tail = log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll().right(600)) : QString();
    problem_ = QStringLiteral("the private pulseaudio server did not come up; its log ends: ") + tail;
    EndProcess(server_);
    return false;
}

MonitorRecorder::MonitorRecorder(const PulseServer& server, QString path) : server_(server), path_(std::move(path)) {}

MonitorRecorder::~MonitorRecorder()
{
    EndProcess(process_);
}

bool MonitorRecorder::Start()
{
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    DieWithParent(process_);
    process_.start(QStringLiteral("parecord"),
                   {QStringLiteral("--server=") + server_.Address(), QStringLiteral("--device=nullsink.monitor"),
                    QStringLiteral("--file-format=wav"), QStringLiteral("--format=s16le"),
                    QStringLiteral("--rate=44100"), QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=20"),
                    path_});
    if (!process_.waitForStarted(kStartTimeoutMs)) return false;
    // Recording has begun once the server lists the capture stream.
    const QDeadlineTimer deadline(kStartTimeoutMs);
    // The wait also ends as soon as parecord exits by itself.
    while (!deadline.hasExpired() && process_.state() == QProcess::Running) {
        QByteArray outputs;
        if (RunPactl(server_.Address(),
                     {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("source-outputs")}, &outputs) &&
            !outputs.trimmed().isEmpty())
            return true;
        QThread::msleep(50);
    }
    return false;
}

bool MonitorRecorder::WaitUntilRecorded(int ms)
{
    // 16-bit mono at 44.1 kHz after the WAV header; parecord writes as the
    // samples come.
    constexpr qint64 kHeaderBytes = 44;
    const qint64 wanted = kHeaderBytes + qint64(ms) * 44100 * 2 / 1000;
    const QDeadlineTimer deadline(kStartTimeoutMs);
    while (!deadline.hasExpired() && process_.state() == QProcess::Running) {
        if (QFileInfo(path_).size() >= wanted) return true;
        QThread::msleep(10);
    }
    return false;
}

bool MonitorRecorder::Stop()
{
    // False too if parecord ended early or Stop() was already called.
    if (process_.state() != QProcess::Running) return false;
    // parecord closes the file properly on SIGTERM.
    process_.terminate();
    // A killed parecord may leave an incomplete file, so that path reports failure.
    if (!process_.waitForFinished(kStartTimeoutMs)) {
        process_.kill();
        process_.waitForFinished(5000);
        return false;
    }
    return true;
}

bool ServerListsAnOutput()
{
    QObject context;
    platform::OutputWatch watch(&context, [](bool) {});
    const QDeadlineTimer deadline(platform::OutputWatch::kAnswerWaitMs + 100);
    while (watch.Asking() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
    return watch.HasOutput();
}

// `server` is written only on success, so the caller must pass it in as null.
void StartForQtAudio(PulseServer& pulse, PulseServer*& server, QString& problem)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!pulse.Start()) {
        problem = pulse.Problem();
        return;
    }
    server = &pulse;
    qputenv("PULSE_SERVER", pulse.Address().toLocal8Bit());
    // Start() gives the server this directory as HOME, so its cookie lies below it.
    qputenv("PULSE_COOKIE", QDir(pulse.Dir()).filePath(QStringLiteral(".config/pulse/cookie")).toLocal8Bit());
}

} // namespace soundtest
