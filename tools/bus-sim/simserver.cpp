/*
 * Serves a simulated bus to TCP clients on the loopback address. Each accepted socket becomes a
 * Client in a map keyed by an id that counts up from 1. Its incoming bytes are joined into
 * telegrams by its TelegramPairing; every telegram is broadcast to the other clients and handed to
 * the BusSimulator, and the bus's answers go to all clients. Outgoing telegrams pass through send,
 * which applies the stray-byte and close-after faults, then write, which writes at once or queues
 * timed chunks when splitting or latency is on. A single-shot timer runs pump at the earliest due
 * time that schedulePump finds, and a second timer drives the flood once the first client
 * connects.
 */
#include "simserver.h"

#include "bussimulator.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

// Checked against the socket's own write buffer when writing directly, and against queuedBytes
// when queuing; only bounded writes are dropped.
constexpr qint64 MaxQueuedBytes = 1024 * 1024; // per client; a client that stops reading loses telegrams
// flood runs about 100 times a second.
constexpr int FloodTick = 10;                  // ms
// At 10 ms a tick this matches the top flood rate main accepts: 1,000,000 a second owes 10,000 per
// tick.
constexpr qint64 MaxFloodBurst = 10000;        // reports in one tick at most

} // namespace

// The pump timer is single-shot because schedulePump restarts it for each next due time. A log
// file that cannot be opened leaves m_error set, which makes listen fail with that message.
SimServer::SimServer(BusSimulator &bus, const Options &options, QObject *parent)
    : QObject(parent), m_bus(bus), m_options(options), m_server(new QTcpServer(this))
{
    m_clock.start();
    m_pumpTimer.setSingleShot(true);
    connect(&m_pumpTimer, &QTimer::timeout, this, &SimServer::pump);
    connect(m_server, &QTcpServer::newConnection, this, &SimServer::acceptClients);
    if (!m_options.logFile.isEmpty()) {
        m_log.setFileName(m_options.logFile);
        if (!m_log.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            m_error = u"cannot write the log file %1: %2"_s.arg(m_options.logFile, m_log.errorString());
    }
    m_floodTimer.setInterval(FloodTick);
    connect(&m_floodTimer, &QTimer::timeout, this, &SimServer::flood);
}

SimServer::~SimServer() = default;

bool SimServer::listen(quint16 port)
{
    if (!m_error.isEmpty())
        return false;
    if (!m_server->listen(QHostAddress::LocalHost, port)) {
        m_error = m_server->errorString();
        return false;
    }
    return true;
}

quint16 SimServer::port() const
{
    return m_server->serverPort();
}

void SimServer::acceptClients()
{
    // One newConnection signal can stand for several waiting sockets, so all of them are taken
    // here.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        auto client = std::make_unique<Client>();
        // Ids are never reused and start at 1, so the id 0 that broadcast is given for bus traffic
        // excludes nobody.
        client->id = m_nextId++;
        client->socket = socket;
        // The socket is now a child of the server, which deletes it with itself if it was never
        // dropped.
        socket->setParent(this);
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        const int id = client->id;
        // The lambdas capture the id, not the Client, and each handler looks the id up again, so a
        // client removed in between is simply ignored.
        connect(socket, &QTcpSocket::readyRead, this, [this, id] { readClient(id); });
        // Queued: a write to one client can find it gone while the clients are being walked.
        connect(
            socket, &QTcpSocket::disconnected, this, [this, id] { dropClient(id); }, Qt::QueuedConnection);
        Client &added = *m_clients.emplace(id, std::move(client)).first->second;
        // Silent mode also suppresses the noise and the immediate stray byte. Noise is written
        // unbounded, so a large --noise is not cut down by MaxQueuedBytes. A stray-byte count of 0
        // puts the byte out before any telegram.
        if (!m_options.silent) {
            if (m_options.noiseBytes > 0)
                write(added, noise(std::min(m_options.noiseBytes, MaxNoiseBytes), m_options.seed), false);
            if (m_options.strayByteAfter == 0)
                write(added, QByteArray(1, StrayByte));
        }
        // A flood needs somebody to flood: it begins with the first client.
        if (m_options.floodRate > 0 && m_floodStart < 0) {
            // Set only once, so clients that come later join a flood already running; the value is
            // milliseconds on m_clock.
            m_floodStart = m_clock.elapsed();
            m_floodTimer.start();
        }
        if (m_log.isOpen()) {
            m_log.write(
                u"%1 client %2 connected\n"_s.arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs))
                    .arg(id)
                    .toUtf8());
            m_log.flush();
        }
    }
}

void SimServer::readClient(int id)
{
    auto it = m_clients.find(id);
    if (it == m_clients.end())
        return;
    Client &client = *it->second;
    // Each read takes at most the room left in the pairing buffer, 4096 bytes at a time; a read
    // that returns nothing ends the loop.
    while (client.socket->bytesAvailable() > 0) {
        char chunk[4096];
        const qint64 got =
            client.socket->read(chunk, std::min<qint64>(qint64(sizeof chunk), client.input.room()));
        if (got <= 0)
            break;
        client.input.append(QByteArrayView(chunk, got));
        // Each telegram is taken out as soon as it is whole. A chunk holding several telegrams
        // yields them all in order, and a partial one waits in input for the next read.
        while (const auto telegram = client.input.takeNext()) {
            log("in ", id, *telegram);
            broadcast(*telegram, id); // the other clients see it on the bus
            // Answers go out after the echo, to every client including the sender.
            const QList<Telegram> answers = m_bus.receive(id, *telegram);
            for (const Telegram &answer : answers)
                broadcast(answer, 0);
        }
    }
}

// Runs queued, after the disconnected signal has returned. Erasing the map entry destroys the
// Client along with its pairing buffer and queue. The socket is deleted later because it may still
// be inside its own signal, and the bus is told to forget the id.
void SimServer::dropClient(int id)
{
    auto it = m_clients.find(id);
    if (it == m_clients.end())
        return;
    it->second->socket->deleteLater();
    m_clients.erase(it);
    m_bus.forgetClient(id);
    if (m_log.isOpen()) {
        m_log.write(
            u"%1 client %2 disconnected\n"_s.arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs))
                .arg(id)
                .toUtf8());
        m_log.flush();
    }
}

void SimServer::broadcast(Telegram telegram, int exceptClient)
{
    for (auto &[id, client] : m_clients) {
        if (id != exceptClient)
            send(*client, telegram);
    }
}

// Counts every telegram meant for this client, even ones never written in full. With closeAfter 2,
// the first two go out whole, the third gives one byte and then the close, and every later call
// returns at the closing check. With strayByteAfter 3, the byte follows only the third telegram,
// since the test is equality.
void SimServer::send(Client &client, Telegram telegram)
{
    if (m_options.silent || client.closing)
        return;
    // Logged before the fault handling, so a cut-off telegram still appears in the log.
    log("out", client.id, telegram);
    QByteArray bytes = TelegramPairing::encode(telegram);
    ++client.telegramsOut;
    if (m_options.closeAfter >= 0 && client.telegramsOut > m_options.closeAfter) {
        write(client, bytes.left(1));
        closeClient(client);
        return;
    }
    if (client.telegramsOut == m_options.strayByteAfter)
        bytes += StrayByte;
    write(client, bytes);
}

void SimServer::write(Client &client, const QByteArray &bytes, bool bounded)
{
    if (client.closing)
        return;
    // The direct path is taken only with no splitting, no latency and an empty queue. Otherwise
    // the bytes queue behind what is waiting, so order is kept.
    if (!m_options.split && m_options.latencyMs <= 0 && client.output.empty()) {
        if (bounded && client.socket->bytesToWrite() > MaxQueuedBytes)
            return;
        client.socket->write(bytes);
        client.socket->flush();
        return;
    }
    if (bounded && client.queuedBytes > MaxQueuedBytes)
        return;
    // Example: latency 50 at clock 1000 gives due 1050. With splitting, the first byte is due at
    // 1050 and the rest at 1052.
    const qint64 due = m_clock.elapsed() + std::max(0, m_options.latencyMs);
    if (m_options.split && bytes.size() > 1) {
        client.output.emplace_back(due, bytes.left(1));
        client.output.emplace_back(due + 2, bytes.mid(1)); // a later write: its own segment
    } else {
        client.output.emplace_back(due, bytes);
    }
    // queuedBytes counts the whole write, both halves of a split included, and pump subtracts each
    // chunk's size as it goes out.
    client.queuedBytes += bytes.size();
    schedulePump();
}

void SimServer::closeClient(Client &client)
{
    // A second call does nothing, so the close marker is queued at most once.
    if (client.closing)
        return;
    if (client.output.empty()) {
        client.socket->disconnectFromHost(); // what is written still goes first
    } else {
        // Behind what is queued: the empty chunk closes.
        client.output.emplace_back(client.output.back().first, QByteArray());
        schedulePump();
    }
    // From now on, write and send ignore this client until its disconnect is handled.
    client.closing = true;
}

void SimServer::sendRaw(const QByteArray &bytes)
{
    // Unbounded, and placed behind whatever is already queued for each client.
    for (auto &[id, client] : m_clients)
        write(*client, bytes, false);
}

void SimServer::closeClients(bool midTelegram)
{
    for (auto &[id, client] : m_clients) {
        if (midTelegram)
            write(*client, QByteArray(1, char(0x0c))); // the address byte of a telegram, no more
        // The close follows the write, so in queued mode the close marker lands behind the lone
        // byte.
        closeClient(*client);
    }
}

void SimServer::stopListening()
{
    m_server->close();
}

QByteArray SimServer::noise(qint64 count, quint32 seed)
{
    // Example: count 10 takes three generated values, and the last one fills only bytes 8 and 9. A
    // fixed seed gives the same sequence on every run.
    QByteArray bytes(count, Qt::Uninitialized);
    QRandomGenerator random(seed);
    for (qint64 i = 0; i < count; i += 4) {
        const quint32 value = random.generate();
        std::memcpy(bytes.data() + i, &value, std::size_t(std::min<qint64>(4, count - i)));
    }
    return bytes;
}

void SimServer::pump()
{
    // One clock reading for the whole pass, so all clients are compared against the same now.
    const qint64 now = m_clock.elapsed();
    for (auto &[id, client] : m_clients) {
        bool wrote = false;
        // Strictly in order: a chunk that is not due holds back the ones behind it.
        while (!client->output.empty() && client->output.front().first <= now) {
            const QByteArray bytes = client->output.front().second;
            client->output.pop_front();
            // An empty chunk is the close marker: anything still behind it is discarded and
            // queuedBytes is reset before the disconnect.
            if (bytes.isEmpty()) {
                client->output.clear();
                client->queuedBytes = 0;
                client->socket->disconnectFromHost();
                break;
            }
            client->socket->write(bytes);
            client->queuedBytes -= bytes.size();
            wrote = true;
            if (m_options.split)
                break; // at most one write per client and pass, so the halves go apart
        }
        if (wrote)
            client->socket->flush();
    }
    // Re-arms for whatever is still queued, including the second half of a split that this pass
    // left behind.
    schedulePump();
}

void SimServer::schedulePump()
{
    qint64 next = -1;
    // Only each queue's front is looked at, since pump never writes past a chunk that is not yet
    // due.
    for (const auto &[id, client] : m_clients) {
        if (!client->output.empty())
            next = next < 0 ? client->output.front().first : std::min(next, client->output.front().first);
    }
    if (next < 0)
        return;
    const qint64 wait = std::max<qint64>(0, next - m_clock.elapsed());
    // Restarted only when idle or when it would fire later than the new wait. For example, with 30
    // ms left and a chunk due in 5 ms, it restarts at 5.
    if (!m_pumpTimer.isActive() || m_pumpTimer.remainingTime() > wait)
        m_pumpTimer.start(int(wait));
}

void SimServer::flood()
{
    // As many reports as the rate owes since the flood began, bounded per tick.
    const double elapsed = double(m_clock.elapsed() - m_floodStart) / 1000.0;
    // Example: rate 250 and 1.004 s since the first client gives 251 owed; with 248 already sent,
    // the batch is 3. Once floodSeconds has passed, seconds stays at that limit so owed stops
    // growing, and the timer stops when the last owed report has gone out.
    const bool over = m_options.floodSeconds > 0 && elapsed >= m_options.floodSeconds;
    const double seconds = over ? m_options.floodSeconds : elapsed;
    const qint64 owed = qint64(seconds * m_options.floodRate);
    const qint64 batch = std::clamp<qint64>(owed - m_floodSent, 0, MaxFloodBurst);
    for (qint64 i = 0; i < batch; ++i)
        broadcast(m_bus.floodStep(), 0);
    m_floodSent += batch;
    if (owed - m_floodSent > MaxFloodBurst) // a backlog the clients cannot take is dropped
        m_floodSent = owed - MaxFloodBurst;
    if (over && m_floodSent >= owed)
        m_floodTimer.stop();
}

void SimServer::log(const char *direction, int client, Telegram telegram)
{
    if (!m_log.isOpen())
        return;
    // Writes each data byte as two lower-case hex digits, such as 0a.
    const auto hex = [](quint8 byte) { return QString::number(byte, 16).rightJustified(2, u'0'); };
    const QString line = QDateTime::currentDateTime().toString(Qt::ISODateWithMs) + u' ' +
                         QLatin1StringView(direction) + u" client "_s + QString::number(client) + u": "_s +
                         m_functions.name(telegram.code()) + u' ' + QString::number(telegram.group()) + u' ' +
                         QString::number(telegram.address()) + u" ["_s + hex(telegram.byte0) + u' ' +
                         hex(telegram.byte1) + u"]\n"_s;
    // Flushed per line, so the file stays complete when the process is stopped.
    m_log.write(line.toUtf8());
    m_log.flush();
}
