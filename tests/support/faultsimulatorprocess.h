#pragma once

// The bus simulator as a process of its own, on a free loopback port, started with the fault and
// load options a test chooses (--flood, --noise, --silent, ...), and its telegram log read back.
// Being a process, its work does not run on the panel's user-interface thread.
#include "bus/telegram.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

class FaultSimulatorProcess final
{
    Q_DISABLE_COPY_MOVE(FaultSimulatorProcess)

public:
    struct LogLine
    {
        bool in; // from a client to the bus
        int client;
        Telegram telegram;
    };

    FaultSimulatorProcess(const QString &project, const QString &logFile, const QStringList &options)
        : m_logFile(logFile)
    {
        m_process.setProgram(QStringLiteral(HALVANE_BUILD_DIR "/bin/halvane-bus-sim"));
        m_process.setArguments(QStringList{QStringLiteral("--port"), QStringLiteral("0"),
                                           QStringLiteral("--project"), project,
                                           QStringLiteral("--max-seconds"), QStringLiteral("60"),
                                           QStringLiteral("--log"), logFile} +
                               options);
        m_process.start();
        if (!m_process.waitForStarted(10000))
            return;
        if (!QTest::qWaitFor([this] { return m_process.canReadLine(); }, 10000))
            return;
        m_port = m_process.readLine().trimmed().toInt();
    }

    ~FaultSimulatorProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill(); // our own child, by its handle
            m_process.waitForFinished(5000);
        }
    }

    int port() const { return m_port; }

    // Every telegram in and out so far, in order.
    QList<LogLine> log() const
    {
        static const QRegularExpression re(
            QStringLiteral("^\\S+ (in |out) client (\\d+): .*\\[([0-9a-f]{2}) ([0-9a-f]{2})\\]$"));
        QList<LogLine> lines;
        QFile f(m_logFile);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return lines;
        while (!f.atEnd()) {
            const auto m = re.match(QString::fromUtf8(f.readLine()).trimmed());
            if (m.hasMatch())
                lines.append({m.captured(1) == QStringLiteral("in "), m.captured(2).toInt(),
                              Telegram{quint8(m.captured(3).toUInt(nullptr, 16)),
                                       quint8(m.captured(4).toUInt(nullptr, 16))}});
        }
        return lines;
    }

private:
    QProcess m_process;
    QString m_logFile;
    int m_port = 0;
};
