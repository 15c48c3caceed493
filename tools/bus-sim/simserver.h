#pragma once

#include "bus/functionlist.h"
#include "bus/telegram.h"
#include "bus/telegrampairing.h"

#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QTimer>

#include <deque>
#include <map>
#include <memory>

class BusSimulator;
class QTcpServer;
class QTcpSocket;

// The simulated gateway: a TCP server on 127.0.0.1 whose clients share one bus. A telegram from
// one client is seen by every other client, then the members' answers go to all clients.
//
// It can also misbehave, for the panel's fault tests: a stray byte in the stream, a connection
// closed in the middle of a telegram, a gateway that takes connections and never sends, noise
// instead of telegrams, and a bounded flood of reports. The options set that up for a simulator
// process; a test that runs the server in its own process instead can cause the faults at the moment
// it chooses (sendRaw, closeClients, stopListening, setSilent).
class SimServer final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SimServer)

public:
    struct Options
    {
        bool split = false;      // each telegram in two writes
        int latencyMs = 0;       // delay before anything is written
        QString logFile;         // every telegram in and out, time-stamped
        double floodRate = 0;    // spontaneous Set/Reset reports per second, from the first client on
        double floodSeconds = 0; // the flood ends after this long (0: it goes on)

        // Faults. Counts are per client and per connection.
        int strayByteAfter = -1; // one byte more after this many telegrams (-1: never)
        int closeAfter = -1;     // after this many telegrams: one byte of the next, then closed (-1: never)
        bool silent = false;     // takes connections and telegrams, never sends anything
        qint64 noiseBytes = 0;   // this many random bytes to each client once it connects
        quint32 seed = 1;        // of the noise
    };

    static constexpr char StrayByte = 0x5a;
    static constexpr qint64 MaxNoiseBytes = 64 * 1024 * 1024;

    SimServer(BusSimulator &bus, const Options &options, QObject *parent = nullptr);
    ~SimServer() override;

    // Listens on 127.0.0.1 (port 0: any free port). False with errorString() on failure.
    bool listen(quint16 port);
    quint16 port() const;
    QString errorString() const { return m_error; }
    int clientCount() const { return int(m_clients.size()); }
    bool isFlooding() const { return m_floodTimer.isActive(); }
    qint64 floodSent() const { return m_floodSent; }

    // ---- faults caused by a test in the same process ----------------------------------------------
    // Writes the bytes as they are to every client, behind what is queued for it.
    void sendRaw(const QByteArray &bytes);
    // Closes every client's connection; with midTelegram, right after the first byte of a telegram.
    void closeClients(bool midTelegram);
    // No new connections until listen() again (connecting is refused); clients stay.
    void stopListening();
    void setSilent(bool silent) { m_options.silent = silent; }
    // Random bytes, the same for the same seed.
    static QByteArray noise(qint64 count, quint32 seed);

private:
    struct Client
    {
        int id = 0;
        QTcpSocket *socket = nullptr;
        TelegramPairing input;
        std::deque<std::pair<qint64, QByteArray>> output; // due time (ms), bytes; empty bytes: close
        qint64 queuedBytes = 0;
        int telegramsOut = 0;
        bool closing = false;
    };

    void acceptClients();
    void readClient(int id);
    void dropClient(int id);
    void broadcast(Telegram telegram, int exceptClient);
    void send(Client &client, Telegram telegram);
    // Writes at once or queues (split, latency); bounded: dropped when the client is far behind.
    void write(Client &client, const QByteArray &bytes, bool bounded = true);
    void closeClient(Client &client);
    void pump();
    void schedulePump();
    void flood();
    void log(const char *direction, int client, Telegram telegram);

    BusSimulator &m_bus;
    Options m_options;
    QTcpServer *m_server;
    std::map<int, std::unique_ptr<Client>> m_clients;
    int m_nextId = 1;
    FunctionList m_functions;
    QFile m_log;
    QElapsedTimer m_clock;
    QTimer m_pumpTimer;
    QTimer m_floodTimer;
    qint64 m_floodStart = -1; // when the first client came
    qint64 m_floodSent = 0;
    QString m_error;
};
