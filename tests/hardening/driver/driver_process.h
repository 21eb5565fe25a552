#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#ifndef STORE_DRIVER
#error "STORE_DRIVER must name the store driver program"
#endif

namespace hardening {

// A copy of the game in a process of its own, driven line by line.
class Driver {
public:
    explicit Driver(const QString& store)
    {
        process_.setProgram(QStringLiteral(STORE_DRIVER));
        process_.setArguments({store});
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.start();
        EXPECT_TRUE(process_.waitForStarted(10000));
    }
    ~Driver()
    {
        if (process_.state() == QProcess::NotRunning) return;
        process_.closeWriteChannel();
        if (!process_.waitForFinished(30000)) process_.kill();
        process_.waitForFinished(5000);
    }
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    void Send(const QString& command) { process_.write((command + u'\n').toUtf8()); }
    // The next line of output ("" when the driver ended first).
    QString Line(int timeoutMs = 60000)
    {
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(timeoutMs)) return {};
        return QString::fromUtf8(process_.readLine()).trimmed();
    }
    // The command's answer: "ok" or "error ..."; other lines are skipped.
    QString Run(const QString& command)
    {
        Send(command);
        return Answer();
    }
    QString Answer()
    {
        for (QString line = Line(); !line.isNull(); line = Line())
            if (line == QLatin1String("ok") || line.startsWith(QLatin1String("error"))) return line;
        return QStringLiteral("(ended)");
    }
    // Sends the commands and "quit", and waits for the end: the exit status.
    int Finish(const QStringList& commands)
    {
        for (const QString& command : commands)
            Send(command);
        Send(QStringLiteral("quit"));
        process_.closeWriteChannel();
        EXPECT_TRUE(process_.waitForFinished(60000));
        output_ = QString::fromUtf8(process_.readAllStandardOutput());
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }
    QString Output() const { return output_; }
    // Ends the copy at once, as a kill does.
    void Kill()
    {
        process_.kill();
        process_.waitForFinished(30000);
    }

private:
    QProcess process_;
    QString output_;
};

} // namespace hardening
