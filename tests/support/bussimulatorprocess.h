#pragma once

// The bus simulator as a process of its own on a free loopback port, for the tests that run the
// panel against it (with the fault and load options a test chooses: --flood, --noise, ...), and a
// second client of it (a switch somewhere else in the house). Being a process, its work does not
// run on the panel's user-interface thread.
#include "bus/telegram.h"

#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTcpSocket>
#include <QTest>

namespace BusSimulatorProcess {

using namespace Qt::StringLiterals;

struct LogLine
{
    bool in; // from a client to the bus
    int client;
    Telegram telegram;
};

// The simulator, started as a process of its own on a free loopback port.
class Simulator
{
public:
    Simulator(const QString &project, const QString &logFile, const QStringList &options = {})
        : m_logFile(logFile)
    {
        m_process.setProgram(QStringLiteral(HALVANE_BUILD_DIR "/bin/halvane-bus-sim"));
        m_process.setArguments(QStringList{u"--port"_s, u"0"_s, u"--project"_s, project, u"--max-seconds"_s,
                                           u"120"_s, u"--log"_s, logFile} +
                               options);
        m_process.start();
        if (!m_process.waitForStarted(10000))
            return;
        if (!QTest::qWaitFor([this] { return m_process.canReadLine(); }, 10000))
            return;
        m_port = m_process.readLine().trimmed().toInt();
    }
    ~Simulator()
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
            u"^\\S+ (in |out) client (\\d+): .*\\[([0-9a-f]{2}) ([0-9a-f]{2})\\]$"_s);
        QFile f(m_logFile);
        QList<LogLine> lines;
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return lines;
        while (!f.atEnd()) {
            const auto m = re.match(QString::fromUtf8(f.readLine()).trimmed());
            if (m.hasMatch())
                lines.append({m.captured(1) == u"in "_s, m.captured(2).toInt(),
                              Telegram{quint8(m.captured(3).toUInt(nullptr, 16)),
                                       quint8(m.captured(4).toUInt(nullptr, 16))}});
        }
        return lines;
    }

    // The Status telegrams the clients sent, in order.
    QList<Telegram> statusAsked() const
    {
        QList<Telegram> asked;
        for (const LogLine &l : log())
            if (l.in && (l.telegram.byte1 & 0xF0) == 0x50)
                asked.append(l.telegram);
        return asked;
    }

private:
    QProcess m_process;
    QString m_logFile;
    int m_port = 0;
};

// A second client of the simulator: a switch somewhere else in the house.
class OtherClient
{
public:
    explicit OtherClient(int port) { m_socket.connectToHost(QHostAddress::LocalHost, quint16(port)); }
    bool connected() { return m_socket.waitForConnected(5000); }
    // Sends a telegram and waits for the bus's report back.
    bool send(Telegram t)
    {
        const qint64 before = m_received.size();
        const char b[2] = {char(t.byte0), char(t.byte1)};
        m_socket.write(b, 2);
        return QTest::qWaitFor(
            [&] {
                m_received += m_socket.readAll();
                return m_received.size() >= before + 2;
            },
            5000);
    }

private:
    QTcpSocket m_socket;
    QByteArray m_received;
};

} // namespace BusSimulatorProcess
