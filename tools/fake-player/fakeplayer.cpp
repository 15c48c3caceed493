/*
 * Runs a fake player on three sockets bound to one address. A UDP socket answers discovery
 * searches, a TCP command server passes its clients' lines to PlayerCommands, and a TCP HTTP
 * server serves the name page and generated pictures. start() validates the options and binds;
 * stop() closes everything and may be followed by another start(). Each accepted socket gets an
 * integer id and an entry in a map, and its signals carry only that id, so handlers look the entry
 * up again and return quietly once it is gone. Limits on line length, buffers, unsent output and
 * the picture cache bound the memory one peer can take.
 */
#include "fakeplayer.h"

#include "fakepictures.h"
#include "playercommands.h"

#include <QLoggingCategory>
#include <QNetworkDatagram>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcFakePlayer, "halvane.fakeplayer", QtInfoMsg)

namespace {

constexpr qsizetype MaxLine = 100000;           // longer command lines are dropped
constexpr qint64 MaxReadBuffer = 1024 * 1024;   // per connection, before the player reads it
constexpr qint64 MaxUnsent = 4 * 1024 * 1024;   // a client that stops reading is dropped
constexpr qsizetype MaxCommandLines = 10000;    // kept for commandLines()
constexpr qsizetype MaxRequestHead = 16 * 1024; // HTTP request line and headers
constexpr qsizetype MaxPictures = 256;          // encoded pictures kept
constexpr int MaxDatagramsPerRead = 64;         // the rest waits for the next round of the loop
constexpr qint64 MaxDatagram = 8192;

} // namespace

// State of one command connection; the socket's QObject parent is the player, not this struct.
struct FakePlayer::CommandClient
{
    QTcpSocket *socket = nullptr;
    QByteArray input;      // the start of a line not complete yet
    bool skipping = false; // inside a line that grew too long: dropped up to its end
    // Per-connection channel state, handed to PlayerCommands::handle with every line.
    PlayerCommands::Channels channels;
};

struct FakePlayer::HttpClient
{
    QTcpSocket *socket = nullptr;
    QByteArray head;
    // Set once a full request head has been seen or the connection was aborted; any later bytes
    // are read and thrown away.
    bool answered = false; // or left unanswered on purpose
};

FakePlayer::FakePlayer(const Options &options, QObject *parent)
    : QObject(parent), m_options(options),
      m_commands(std::make_unique<PlayerCommands>(options.albums, options.tracksPerAlbum)),
      m_discovery(new QUdpSocket(this)), m_commandServer(new QTcpServer(this)),
      m_httpServer(new QTcpServer(this))
{
    connect(m_discovery, &QUdpSocket::readyRead, this, &FakePlayer::answerSearches);
    connect(m_commandServer, &QTcpServer::newConnection, this, &FakePlayer::acceptCommandClients);
    connect(m_httpServer, &QTcpServer::newConnection, this, &FakePlayer::acceptHttpClients);
}

FakePlayer::~FakePlayer()
{
    // Disconnects and aborts every client socket while the player's members still exist.
    stop();
}

QString FakePlayer::validate() const
{
    // Anchored at both ends, so it matches exactly 12 hex digits whose first four are 0025.
    static const QRegularExpression macPattern(u"^0025[0-9A-Fa-f]{8}$"_s);
    QHostAddress address;
    // setAddress fails for text that is no address at all; IPv6 text parses but is refused here.
    if (!address.setAddress(m_options.address) || address.protocol() != QAbstractSocket::IPv4Protocol)
        return u"the address must be an IPv4 address, not \"%1\""_s.arg(m_options.address);
    if (!macPattern.match(m_options.mac).hasMatch())
        return u"the hardware address must be 12 hex digits beginning with 0025, not \"%1\""_s.arg(
            m_options.mac);
    if (m_options.name.trimmed().isEmpty())
        return u"the name must not be empty"_s;
    if (m_options.discoveryReplies < 0 || m_options.discoveryReplies > 100)
        return u"the discovery replies must be 0..100"_s;
    if (m_options.albums < 0 || m_options.albums > 500)
        return u"the albums must be 0..500"_s;
    if (m_options.tracksPerAlbum < 0 || m_options.tracksPerAlbum > 500)
        return u"the tracks per album must be 0..500"_s;
    // start() reads an empty string as "valid".
    return {};
}

bool FakePlayer::start(QString *error)
{
    // A restart drops old sockets and connections first, so the binds below start from nothing.
    stop();
    // Every failure path goes through stop(), so a socket that bound before the failing one is
    // released again.
    auto fail = [this, error](const QString &reason) {
        stop();
        if (error)
            *error = reason;
        return false;
    };
    if (const QString problem = validate(); !problem.isEmpty())
        return fail(problem);
    m_address = QHostAddress(m_options.address);
    if (!m_discovery->bind(m_address, m_options.discoveryPort))
        return fail(u"discovery on %1:%2: %3"_s.arg(m_options.address)
                        .arg(m_options.discoveryPort)
                        .arg(m_discovery->errorString()));
    if (!m_commandServer->listen(m_address, m_options.commandPort))
        return fail(u"command link on %1:%2: %3"_s.arg(m_options.address)
                        .arg(m_options.commandPort)
                        .arg(m_commandServer->errorString()));
    if (!m_httpServer->listen(m_address, m_options.httpPort))
        return fail(u"HTTP on %1:%2: %3"_s.arg(m_options.address)
                        .arg(m_options.httpPort)
                        .arg(m_httpServer->errorString()));
    // Set only after listening, so that with httpPort 0 the art urls carry the port the system
    // actually chose.
    m_commands->library().setArtBase(u"http://%1:%2/art/"_s.arg(m_options.address).arg(httpPort()));
    qCDebug(lcFakePlayer) << "listening on" << m_options.address << "discovery" << discoveryPort()
                          << "command" << commandPort() << "http" << httpPort();
    return true;
}

void FakePlayer::stop()
{
    m_discovery->close();
    m_commandServer->close();
    m_httpServer->close();
    // Taken out first: aborting a socket can run code that looks at the lists.
    auto commandClients = std::exchange(m_commandClients, {});
    auto httpClients = std::exchange(m_httpClients, {});
    // Disconnecting from this first keeps abort() from reaching dropCommandClient or
    // dropHttpClient, whose entries are already gone. deleteLater defers deletion in case the
    // socket is still inside one of its own signals.
    auto drop = [this](QTcpSocket *socket) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    };
    for (auto &[id, client] : commandClients)
        drop(client->socket);
    for (auto &[id, client] : httpClients)
        drop(client->socket);
}

// Checking the command server alone is enough, because start() leaves either all three sockets
// bound or none.
bool FakePlayer::isListening() const
{
    return m_commandServer->isListening();
}

quint16 FakePlayer::discoveryPort() const
{
    // An unbound socket reports 0, the same as serverPort() does for a server that is not
    // listening.
    return m_discovery->state() == QAbstractSocket::BoundState ? m_discovery->localPort() : 0;
}

quint16 FakePlayer::commandPort() const
{
    return m_commandServer->serverPort();
}

quint16 FakePlayer::httpPort() const
{
    return m_httpServer->serverPort();
}

int FakePlayer::volume() const
{
    return m_commands->volume();
}

bool FakePlayer::muted() const
{
    return m_commands->muted();
}

PlayState FakePlayer::playState() const
{
    return m_commands->playState();
}

QString FakePlayer::nowPlayingTitle() const
{
    return m_commands->nowPlayingTitle();
}

// Discovery --------------------------------------------------------------------------------------

QByteArray FakePlayer::discoveryReply() const
{
    // LOCATION points at the HTTP server's real port, and USN carries the hardware address, so a
    // searcher can tie the reply to this player.
    return u"HTTP/1.1 200 OK\r\n"
           "CACHE-CONTROL: max-age=1800\r\n"
           "EXT:\r\n"
           "LOCATION: http://%1:%2/description.xml\r\n"
           "SERVER: Linux/5.10 UPnP/1.0 HalvaneFakePlayer/1.0\r\n"
           "ST: urn:schemas-nuvotechnologies-com:device:Player:1\r\n"
           "USN: uuid:nuvo-%3::urn:schemas-nuvotechnologies-com:device:Player:1\r\n"
           "\r\n"_s.arg(m_options.address)
               .arg(httpPort())
               .arg(m_options.mac)
               .toUtf8();
}

void FakePlayer::answerSearches()
{
    // Handles at most MaxDatagramsPerRead datagrams per call, so a flood cannot hold the event
    // loop here.
    for (int i = 0; i < MaxDatagramsPerRead && m_discovery->hasPendingDatagrams(); ++i) {
        const QNetworkDatagram search = m_discovery->receiveDatagram(MaxDatagram);
        // An invalid datagram means none could be read, so this round ends.
        if (!search.isValid())
            break;
        // Only datagrams starting with M-SEARCH get an answer; a sender port of 0 cannot be
        // replied to.
        if (!search.data().startsWith("M-SEARCH") || search.senderPort() <= 0)
            continue;
        qCDebug(lcFakePlayer) << "search from" << search.senderAddress() << search.senderPort();
        const QByteArray reply = discoveryReply();
        // With discoveryReplies 3 the same reply goes out three times; with 0, searches are read
        // but never answered.
        for (int n = 0; n < m_options.discoveryReplies; ++n)
            m_discovery->writeDatagram(reply, search.senderAddress(), quint16(search.senderPort()));
    }
}

// Command link -----------------------------------------------------------------------------------

void FakePlayer::acceptCommandClients()
{
    while (QTcpSocket *socket = m_commandServer->nextPendingConnection()) {
        // Both kinds of client share one counter, so an id is unique across them.
        const int id = m_nextClientId++;
        auto client = std::make_unique<CommandClient>();
        client->socket = socket;
        // Parented to the player, so the socket is deleted with it even if it is never dropped.
        socket->setParent(this);
        // Caps what Qt buffers for this socket; once the cap is reached, reading pauses until
        // readAll() makes room.
        socket->setReadBufferSize(MaxReadBuffer);
        // Capturing the id rather than a client pointer makes a signal that arrives after the
        // client is gone harmless.
        connect(socket, &QTcpSocket::readyRead, this, [this, id] { readCommandClient(id); });
        // Queued: the socket may go while its lines are being answered.
        connect(
            socket, &QTcpSocket::disconnected, this, [this, id] { dropCommandClient(id); },
            Qt::QueuedConnection);
        m_commandClients.emplace(id, std::move(client));
        // Bytes that came with the connection do not always announce themselves again.
        if (socket->bytesAvailable() > 0)
            readCommandClient(id);
    }
}

void FakePlayer::readCommandClient(int id)
{
    auto it = m_commandClients.find(id);
    if (it == m_commandClients.end())
        return;
    // Joins the partial line carried over with the new bytes. For example, a carried "ab" plus new
    // "c\nde" yields the line "abc" and leaves "de" as the new partial.
    const QByteArray data = std::exchange(it->second->input, {}) + it->second->socket->readAll();
    // A working copy of the flag: when set from the last read, the first newline ends a line that
    // was already dropped.
    bool skipping = it->second->skipping;
    qsizetype from = 0;
    for (qsizetype end = data.indexOf('\n'); end >= 0; end = data.indexOf('\n', from)) {
        QByteArray line = data.sliced(from, end - from);
        from = end + 1;
        // Only the first line end after an overlong line is skipped; the flag clears for every
        // line after it.
        if (std::exchange(skipping, false))
            continue; // the end of a line that was too long
        if (line.endsWith('\r'))
            line.chop(1);
        // A line that arrived whole within one read is size-checked here; a partial line is
        // checked below.
        if (line.size() > MaxLine)
            continue;
        // False means the client was dropped or aborted, so the rest of its data is left
        // unprocessed.
        if (!handleCommandLine(id, line))
            return;
    }
    // Looked up again, because handling lines emits signals whose receivers may have stopped the
    // player and freed this entry.
    it = m_commandClients.find(id);
    if (it == m_commandClients.end())
        return;
    it->second->input = data.sliced(from);
    // A partial line over MaxLine is thrown away now instead of growing further, and the skipping
    // flag makes the next newline end it.
    if (it->second->input.size() > MaxLine) {
        qCDebug(lcFakePlayer) << "command client" << id << "sent a line that is too long; dropped";
        it->second->input.clear();
        skipping = true;
    }
    it->second->skipping = skipping;
}

bool FakePlayer::handleCommandLine(int id, const QByteArray &line)
{
    const QString text = QString::fromUtf8(line);
    if (text.trimmed().isEmpty())
        return true;
    // Recorded before it is answered; only the newest MaxCommandLines lines are kept.
    m_commandLines.append(text);
    if (m_commandLines.size() > MaxCommandLines)
        m_commandLines.removeFirst();
    emit commandReceived(text);

    // A receiver of the signal may have stopped the player.
    const auto it = m_commandClients.find(id);
    if (it == m_commandClients.end())
        return false;
    CommandClient &client = *it->second;
    // The line is handled even when the socket has since disconnected, so the player's state
    // matches what a client that was still listening would have caused.
    const QList<QByteArray> replies = m_commands->handle(text, client.channels);
    if (client.socket->state() != QAbstractSocket::ConnectedState)
        return true; // answered all the same, so the state stays as if it had listened
    // bytesToWrite counts what the client has not taken yet. Above MaxUnsent the client is
    // aborted, and its disconnected signal removes the entry later through the queued connection.
    if (client.socket->bytesToWrite() > MaxUnsent) {
        qCWarning(lcFakePlayer) << "command client" << id << "does not read its replies; dropped";
        client.socket->abort();
        return false;
    }
    // Each reply is written as one line ending in CRLF.
    for (const QByteArray &reply : replies)
        client.socket->write(reply + "\r\n");
    return true;
}

void FakePlayer::dropCommandClient(int id)
{
    const auto it = m_commandClients.find(id);
    if (it == m_commandClients.end())
        return;
    // The struct does not own the socket, so the socket is deleted here, deferred through
    // deleteLater.
    it->second->socket->deleteLater();
    m_commandClients.erase(it);
}

// HTTP -------------------------------------------------------------------------------------------

void FakePlayer::acceptHttpClients()
{
    while (QTcpSocket *socket = m_httpServer->nextPendingConnection()) {
        const int id = m_nextClientId++;
        auto client = std::make_unique<HttpClient>();
        client->socket = socket;
        socket->setParent(this);
        // Twice the head limit, so a head just over MaxRequestHead still arrives in full and is
        // caught by the size check below.
        socket->setReadBufferSize(MaxRequestHead * 2);
        connect(socket, &QTcpSocket::readyRead, this, [this, id] { readHttpClient(id); });
        connect(
            socket, &QTcpSocket::disconnected, this, [this, id] { dropHttpClient(id); },
            Qt::QueuedConnection);
        m_httpClients.emplace(id, std::move(client));
        if (socket->bytesAvailable() > 0)
            readHttpClient(id);
    }
}

void FakePlayer::readHttpClient(int id)
{
    const auto it = m_httpClients.find(id);
    if (it == m_httpClients.end())
        return;
    HttpClient &client = *it->second;
    if (client.answered) {
        client.socket->readAll(); // a body or a second request: not listened to
        return;
    }
    client.head += client.socket->readAll();
    // Requests whose lines end in a bare LF are accepted too.
    qsizetype end = client.head.indexOf("\r\n\r\n");
    if (end < 0)
        end = client.head.indexOf("\n\n");
    if (end < 0) {
        // When no end of head has appeared within MaxRequestHead bytes, the connection is aborted
        // with no reply.
        if (client.head.size() > MaxRequestHead) {
            client.answered = true;
            client.socket->abort();
        }
        return;
    }
    client.answered = true;
    // Splits the first line at spaces: "GET /art/album3.jpg?size=2 HTTP/1.1" gives method GET and
    // target /art/album3.jpg?size=2. value() returns empty for any missing part.
    const QList<QByteArray> request = client.head.left(client.head.indexOf('\n')).trimmed().split(' ');
    const QByteArray method = request.value(0);
    const QByteArray target = request.value(1);
    const qsizetype query = target.indexOf('?');
    // The query is cut off, leaving the path /art/album3.jpg.
    const QByteArray path = query < 0 ? target : target.left(query);
    qCDebug(lcFakePlayer) << "HTTP" << method << path;
    // answered is already set, so later bytes are thrown away and no reply is ever written.
    if (path == "/home.fcgi" && m_options.silentNamePage)
        return; // the connection stays open and hears nothing
    answerHttp(client.socket, method, path);
}

void FakePlayer::answerHttp(QTcpSocket *socket, const QByteArray &method, const QByteArray &path)
{
    QByteArray status = "200 OK";
    QByteArray type;
    QByteArray body;
    if (method == "GET" && path == "/home.fcgi") {
        type = "text/html; charset=utf-8";
        body = namePage();
    } else if (method == "GET" && !(body = picture(path)).isEmpty()) {
        // Only album covers end in .jpg; icons and station pictures are PNG.
        type = path.endsWith(".jpg") ? "image/jpeg" : "image/png";
    } else {
        status = "404 Not Found";
        type = "text/plain";
        body = "not found\n";
    }
    // Connection: close fits the one-request-per-connection rule that the answered flag keeps.
    socket->write("HTTP/1.1 " + status + "\r\nContent-Type: " + type + "\r\nContent-Length: " +
                  QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    socket->disconnectFromHost(); // after the bytes are written
}

QByteArray FakePlayer::namePage() const
{
    // Escaped because the name is placed inside HTML.
    const QString name = m_options.name.toHtmlEscaped();
    QString mac;
    // Splits the digits into pairs, upper-cases them and joins them with colons: 002504a1b2c3
    // becomes 00:25:04:A1:B2:C3.
    for (qsizetype i = 0; i < m_options.mac.size(); i += 2)
        mac += (i > 0 ? u":"_s : QString()) + m_options.mac.mid(i, 2).toUpper();
    return u"<!DOCTYPE html>\n<html><head><title>%1</title></head><body>\n<table>\n"
           "<tr><td>Model</td><td>Halvane Fake Player</td></tr>\n"
           "<tr><td>Friendly Name</td><td>%1</td></tr>\n"
           "<tr><td>Firmware</td><td>1.0.0</td></tr>\n"
           "<tr><td>MAC Address</td><td>%2</td></tr>\n"
           "<tr><td>IP Address</td><td>%3</td></tr>\n"
           "</table>\n</body></html>\n"_s.arg(name, mac, m_options.address)
               .toUtf8();
}

QByteArray FakePlayer::picture(const QByteArray &path)
{
    static const QRegularExpression iconPath(u"^/icons/png/light/([^/]+)\\.png$"_s);
    static const QRegularExpression albumPath(u"^/art/album(\\d{1,4})\\.jpg$"_s);
    static const QRegularExpression stationPath(u"^/art/station(\\d{1,2})\\.png$"_s);

    // Cached by the raw path bytes, with the query already removed.
    if (const auto cached = m_pictures.constFind(path); cached != m_pictures.cend())
        return *cached;
    const QString text = QString::fromUtf8(path);
    QByteArray bytes;
    if (const QRegularExpressionMatch icon = iconPath.match(text); icon.hasMatch()) {
        // The name is percent-decoded, so /icons/png/light/my%20icon.png draws the icon for "my
        // icon".
        bytes =
            FakePictures::icon(QString::fromUtf8(QByteArray::fromPercentEncoding(icon.captured(1).toUtf8())));
    } else if (const QRegularExpressionMatch album = albumPath.match(text); album.hasMatch()) {
        const int k = album.capturedView(1).toInt();
        // Numbers outside 1..albumCount, album0.jpg included, give no picture and so a 404.
        if (k >= 1 && k <= m_commands->library().albumCount())
            bytes = FakePictures::albumCover(k);
    } else if (const QRegularExpressionMatch station = stationPath.match(text); station.hasMatch()) {
        const int k = station.capturedView(1).toInt();
        if (k >= 1 && k <= FakeLibrary::stationCount())
            bytes = FakePictures::stationPicture(k);
    }
    // Only pictures that were found are cached, so unknown paths cannot fill the cache. Once
    // MaxPictures is reached, the cache is emptied whole rather than trimmed.
    if (!bytes.isEmpty()) {
        if (m_pictures.size() >= MaxPictures)
            m_pictures.clear();
        m_pictures.insert(path, bytes);
    }
    return bytes;
}

void FakePlayer::dropHttpClient(int id)
{
    const auto it = m_httpClients.find(id);
    if (it == m_httpClients.end())
        return;
    it->second->socket->deleteLater();
    m_httpClients.erase(it);
}
