/*
 * Runs discovery over UDP, the command link over TCP and the HTTP downloads, all driven by signals
 * and timers on one thread. Search replies fill IPList and MacList and start one name-page fetch
 * per player; each fetch is stamped with m_searchGeneration, so names from an older search are
 * dropped. SendCommand connects on demand and holds lines in m_pending while connecting. Received
 * bytes collect in m_buffer through readLink, which is capped at one longest line. pollTick takes
 * one line per turn, stops the poll and passes the line to handleLine, which restarts the poll
 * only when the line was handled. The decoders fill TDataModNP's level tables and send channel
 * closes; a failed send starts a new search.
 */
#include "audio/playerlink.h"

#include "audio/datamodnp.h"
#include "audio/playerrequests.h"
#include "data/dataerror.h"
#include "data/datatable.h"
#include "data/dataview.h"
#include "platform/logging.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpSocket>
#include <QUdpSocket>

#include <algorithm>

using namespace Qt::StringLiterals;
using PlayerReplies::LevelKind;

namespace {

// Characters of UTF-8 text: every byte that does not continue a character starts one.
qsizetype characters(QByteArrayView utf8)
{
    return std::count_if(utf8.begin(), utf8.end(), [](char c) { return (uchar(c) & 0xC0) != 0x80; });
}

} // namespace

PlayerLink::PlayerLink(TDataModNP &data, PlayerAddresses addresses, QObject *parent)
    : QObject(parent), m_data(data), m_addresses(std::move(addresses)), m_search(new QUdpSocket(this)),
      m_link(new QTcpSocket(this)), m_http(new QNetworkAccessManager(this))
{
    // m_poll is the 200 ms fallback. m_prompt is a zero-interval single shot that handles the next
    // complete line on the next turn of the event loop. m_watchdog guards the cover download.
    m_poll.setInterval(PollInterval);
    connect(&m_poll, &QTimer::timeout, this, &PlayerLink::pollTick);
    m_prompt.setSingleShot(true);
    m_prompt.setInterval(0);
    connect(&m_prompt, &QTimer::timeout, this, [this] {
        // The prompt checks the poll again when it fires, so a poll stopped after it was scheduled
        // (by an error line or a failure) stays paused.
        if (m_poll.isActive())
            pollTick();
    });
    m_watchdog.setSingleShot(true);
    // The watchdog runs for coverTimeoutMs, while the reply's own deadline in FetchCover is twice
    // that, so the watchdog's abort normally ends the download first.
    connect(&m_watchdog, &QTimer::timeout, this, [this] {
        // The download gives up; the previous picture stays.
        if (m_cover)
            m_cover->abort();
    });

    connect(m_search, &QUdpSocket::readyRead, this, &PlayerLink::readDatagrams);
    // What the poll has not taken stays in the socket, and a paused poll holds the player back
    // instead of filling the memory.
    m_link->setReadBufferSize(MaxLineBytes + 2);
    connect(m_link, &QTcpSocket::readyRead, this, &PlayerLink::readLink);
    connect(m_link, &QTcpSocket::connected, this, [this] {
        Q_EMIT connectedChanged(true);
        // What was sent while connecting goes now.
        if (!m_pending.isEmpty())
            m_link->write(std::exchange(m_pending, {}));
    });
    connect(m_link, &QTcpSocket::disconnected, this, [this] { Q_EMIT connectedChanged(false); });
    // The failure is queued, so sendFailed, which aborts this socket and starts a new search, runs
    // after the socket's own error handling has returned.
    connect(m_link, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        qCDebug(lcAudio) << "player link:" << error << m_link->errorString();
        // A connect that fails, or a write that cannot be delivered, is a failed send. The
        // player closing a link with nothing left to send is only a lost connection.
        if (error != QAbstractSocket::RemoteHostClosedError || m_link->bytesToWrite() > 0 ||
            !m_pending.isEmpty())
            QMetaObject::invokeMethod(this, &PlayerLink::sendFailed, Qt::QueuedConnection);
    });
    // The poll runs from the start.
    m_poll.start();
}

PlayerLink::~PlayerLink()
{
    // What the last aborts report reaches nobody: the screen is going too.
    blockSignals(true);
    // Closing the search socket and aborting the cover happen while signals are blocked, so
    // neither reaches the screen.
    stopSearch();
    if (m_cover)
        m_cover->abort();
}

void PlayerLink::setTimeouts(int namePageMs, int iconMs, int coverMs)
{
    m_addresses.namePageTimeoutMs = namePageMs;
    m_addresses.iconTimeoutMs = iconMs;
    m_addresses.coverTimeoutMs = coverMs;
}

// ---- discovery ---------------------------------------------------------------------------------

void PlayerLink::SearchPlayers()
{
    Q_EMIT searchStarted();
    // The counter and both lists restart together, so the index of a found player is its position
    // in IPList and MacList.
    PlayersFound = 0;
    IPList.clear();
    MacList.clear();
    ++m_searchGeneration; // names of the search before arrive for nobody
    // The old socket is closed before binding a new one on a free port (port 0). If the bind
    // fails, the search is not running and isSearching() is false.
    stopSearch();
    if (!m_search->bind(QHostAddress::AnyIPv4, 0)) {
        qCWarning(lcAudio) << "player search: cannot open a socket:" << m_search->errorString();
        return;
    }
    const QHostAddress group(m_addresses.discoveryAddress);
    if (m_search->writeDatagram(PlayerRequests::searchDatagram(), group, m_addresses.discoveryPort) < 0)
        qCWarning(lcAudio) << "player search: cannot send:" << m_search->errorString();
}

void PlayerLink::stopSearch()
{
    if (m_search->state() != QAbstractSocket::UnconnectedState)
        m_search->close();
}

bool PlayerLink::isSearching() const
{
    return m_search->state() == QAbstractSocket::BoundState;
}

void PlayerLink::readDatagrams()
{
    while (m_search->hasPendingDatagrams()) {
        // pendingDatagramSize() is -1 when there is no datagram; it is clamped to 0, and the
        // buffer is cut to the size that was actually read.
        QByteArray datagram(int(qMax<qint64>(m_search->pendingDatagramSize(), 0)), Qt::Uninitialized);
        const qint64 size = m_search->readDatagram(datagram.data(), datagram.size());
        if (size < 0)
            continue;
        datagram.truncate(int(size));
        const auto player = PlayerReplies::parseSearchReply(QString::fromUtf8(datagram));
        if (!player)
            continue;
        // For example, the 33rd reply of one search is logged and dropped, so no index reaches
        // MaxPlayers.
        if (PlayersFound >= MaxPlayers) {
            qCDebug(lcAudio) << "player search: more than" << MaxPlayers << "replies, ignored";
            continue;
        }
        // The index is fixed before the asynchronous name lookup and captured with the search
        // generation it belongs to.
        const int index = PlayersFound++;
        IPList.append(player->address);
        MacList.append(player->mac);
        Q_EMIT playerFound(index, player->address, player->mac);
        GetFriendlyName(player->address, [this, index, generation = m_searchGeneration](const QString &name) {
            if (generation == m_searchGeneration)
                Q_EMIT playerNamed(index, name);
        });
    }
}

// ---- HTTP ----------------------------------------------------------------------------------------

QNetworkReply *PlayerLink::get(const QString &url, int timeoutMs, qint64 maxBytes)
{
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::UserAgentHeader, u"HalvanePanel"_s);
    // Redirects are followed unless they lead from HTTPS to plain HTTP.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = m_http->get(request);
    // A whole deadline, not only one for silence: a page that never ends ends here.
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    deadline->start(timeoutMs);
    // And a size: nothing the panel fetches is that large.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, maxBytes](qint64 received, qint64 total) {
        if (received > maxBytes || total > maxBytes)
            reply->abort();
    });
    return reply;
}

void PlayerLink::GetFriendlyName(const QString &address, std::function<void(const QString &)> done)
{
    const QString url = u"http://%1:%2/home.fcgi"_s.arg(address, QString::number(m_addresses.namePagePort));
    QNetworkReply *reply = get(url, m_addresses.namePageTimeoutMs, MaxPageBytes);
    connect(reply, &QNetworkReply::finished, this, [reply, address, done = std::move(done)] {
        // deleteLater keeps the reply alive while this handler still reads it.
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError) {
            qCDebug(lcAudio) << "name page of" << address << "failed:" << reply->errorString();
            // A failed page gives the address as the name, so the entry always gets a caption.
            done(address);
            return;
        }
        // A page without a name lists the player under its address too: an entry needs a caption.
        const QString name = PlayerReplies::friendlyName(QString::fromUtf8(reply->readAll()));
        done(name.trimmed().isEmpty() ? address : name);
    });
}

QNetworkReply *PlayerLink::LoadPictureFromUrl(const QString &url, int timeoutMs,
                                              std::function<void(std::optional<Picture>)> done)
{
    QNetworkReply *reply = get(url, timeoutMs, MaxPictureBytes);
    connect(reply, &QNetworkReply::finished, this, [reply, done = std::move(done)] {
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError) {
            qCDebug(lcAudio) << "picture" << reply->url().toString() << "failed:" << reply->errorString();
            done(std::nullopt);
            return;
        }
        QByteArray bytes = reply->readAll();
        // The format is taken from the leading bytes, not from any HTTP header.
        const auto format = PlayerReplies::sniffPicture(bytes);
        if (!format) {
            qCDebug(lcAudio) << "picture" << reply->url().toString() << "Unrecognized file format!";
            done(std::nullopt);
            return;
        }
        done(Picture{std::move(bytes), *format});
    });
    return reply;
}

void PlayerLink::FetchCover()
{
    // Only the newest cover download is kept in m_cover; the QPointer becomes null once a reply is
    // deleted.
    if (m_cover)
        m_cover->abort(); // the newer cover wins
    // With the default of 2000 ms, the watchdog fires at 2000 ms and the reply's own deadline at
    // 4000 ms.
    m_watchdog.start(m_addresses.coverTimeoutMs);
    m_cover =
        LoadPictureFromUrl(ImgUrl, m_addresses.coverTimeoutMs * 2, [this](std::optional<Picture> picture) {
            if (picture)
                Q_EMIT coverLoaded(picture->bytes, picture->format);
            m_watchdog.stop();
            Q_EMIT coverFetchFinished();
        });
}

// ---- the command link ------------------------------------------------------------------------------

bool PlayerLink::isConnected() const
{
    return m_link->state() == QAbstractSocket::ConnectedState;
}

void PlayerLink::closeLink()
{
    // abort() drops unsent data. The pending lines and the receive buffer are cleared too, so
    // nothing from this link carries over to the next one.
    if (m_link->state() != QAbstractSocket::UnconnectedState)
        m_link->abort();
    m_pending.clear();
    resetBuffer();
}

void PlayerLink::resetBuffer()
{
    m_buffer.clear();
    m_readPos = 0;
    m_scanned = 0;
    m_discarding = false;
}

void PlayerLink::SendCommand(const QString &text)
{
    // Each request goes out as one line ending in CR LF.
    const QByteArray line = text.toUtf8() + "\r\n";
    if (m_link->state() == QAbstractSocket::UnconnectedState) {
        // A partial line left from an earlier connection is discarded before connecting, so it
        // cannot be joined to the new replies.
        resetBuffer();
        m_link->connectToHost(SelZoneIP, m_addresses.commandPort);
    }
    // Three cases after a possible connect: connected (write now), still unconnected (the connect
    // failed immediately) or connecting (queue the line).
    if (isConnected()) {
        if (m_link->write(line) < 0) {
            sendFailed();
            startPoll();
            return;
        }
    } else if (m_link->state() == QAbstractSocket::UnconnectedState) {
        // The connect failed at once (no such host).
        sendFailed();
        startPoll();
        return;
    } else {
        // Connecting: the line goes once connected, and is lost with a failed connect.
        m_pending += line;
    }
    // The line is logged only when it was written or queued.
    Q_EMIT logged(u">"_s + text);
    // Every send restarts the poll, which resumes handling after an error line or a failure
    // stopped it.
    startPoll();
}

void PlayerLink::startPoll()
{
    m_poll.start();
    // What came in while the poll was paused is taken now.
    readLink();
    if (hasLine())
        schedulePrompt();
}

void PlayerLink::sendFailed()
{
    qCDebug(lcAudio) << "player link: send failed, searching again";
    closeLink();
    SearchPlayers();
}

void PlayerLink::readLink()
{
    // A paused poll reads nothing: the socket keeps it, up to its bound.
    if (!m_poll.isActive())
        return;
    // At most one longest line waits here; the rest waits in the socket.
    const qint64 room = MaxLineBytes + 2 - (m_buffer.size() - m_readPos);
    if (m_link->bytesAvailable() > 0 && room > 0) {
        // The buffer is compacted only once the read position passes half of it. m_scanned moves
        // back by the same amount so it stays a valid offset.
        if (m_readPos > 0 && m_readPos >= m_buffer.size() / 2) {
            m_buffer.remove(0, m_readPos); // taken lines go in one move, not one move per line
            m_scanned -= m_readPos;
            m_readPos = 0;
        }
        m_buffer.append(m_link->read(room));
    }
    if (hasLine())
        schedulePrompt();
}

void PlayerLink::schedulePrompt()
{
    if (m_poll.isActive() && !m_prompt.isActive())
        m_prompt.start();
}

bool PlayerLink::hasLine() const
{
    // The search starts at m_scanned, so bytes already searched for a line end are not searched
    // again.
    return m_buffer.indexOf('\n', m_scanned) >= 0;
}

std::optional<QByteArray> PlayerLink::takeLine()
{
    for (;;) {
        const qsizetype end = m_buffer.indexOf('\n', m_scanned);
        if (end < 0) {
            // The whole buffer has now been searched; the next search starts at the bytes appended
            // after this point.
            m_scanned = m_buffer.size();
            // The limit counts characters, not bytes, and allows one more for a trailing '\r'. An
            // unfinished line of 100001 characters keeps waiting; one of 100002 is dropped.
            // m_discarding then makes the loop throw away its tail up to the next line end.
            if (characters(QByteArrayView(m_buffer).sliced(m_readPos)) > MaxLineLength + 1) {
                // Too long to be a reply: thrown away up to its end, and the poll pauses.
                m_discarding = true;
                m_buffer.clear();
                m_readPos = 0;
                m_scanned = 0;
                throw std::length_error("reply line too long");
            }
            return std::nullopt;
        }
        QByteArray line = m_buffer.mid(m_readPos, end - m_readPos);
        m_readPos = end + 1;
        m_scanned = m_readPos;
        // The first line completed after an overflow is the end of the overlong line, so it is
        // skipped.
        if (m_discarding) {
            m_discarding = false;
            continue;
        }
        if (line.endsWith('\r'))
            line.chop(1);
        return line;
    }
}

void PlayerLink::pollTick()
{
    if (!isConnected())
        return; // closed, or still connecting
    try {
        const std::optional<QByteArray> raw = takeLine();
        if (!raw)
            return;
        // The poll stops before the line is handled, so no other tick runs meanwhile. handleLine
        // starts it again only when the line was handled.
        m_poll.stop();
        const QString line = QString::fromUtf8(*raw);
        // A complete line in the buffer can still exceed MaxLineLength in characters, because
        // takeLine checks the length only of unfinished lines. It is measured again here after
        // decoding.
        if (line.size() > MaxLineLength)
            throw std::length_error("reply line too long");
        Q_EMIT logged(line);
        handleLine(line);
    } catch (const std::exception &e) {
        qCDebug(lcAudio) << "player reply not handled:" << e.what();
        m_poll.stop();
        return;
    }
    // Further lines follow on the next turns.
    readLink();
}

void PlayerLink::handleLine(const QString &line)
{
    // The flags are independent, so one line can set several of them and trigger several handlers
    // below, in this order.
    const PlayerReplies::ReplyClass reply = PlayerReplies::classify(line);
    // ChannelNr keeps the last channel seen. A top-level or browse reply adds that channel to the
    // list that CloseChannels closes.
    if (reply.channel)
        ChannelNr = *reply.channel;
    if (reply.error)
        return; // the poll stays stopped until the next send
    if (reply.nowPlaying) {
        NowPlOriginal = line;
        ShowNowPlaying();
    }
    if (reply.volume) {
        VolumeOriginal = line;
        // A volume that is not a number throws, and pollTick then leaves the poll stopped.
        if (!ShowVolume())
            throw std::invalid_argument("volume level is not a number");
    }
    if (reply.topLevel) {
        ClosingChannels.append(ChannelNr);
        TopLevelString = line;
        ParseTopLevel();
    }
    if (reply.browse) {
        ClosingChannels.append(ChannelNr);
        TopLevelString = line;
        ParseBrowseLevel();
    }
    if (reply.played)
        AskNowPlaying();
    m_poll.start();
}

// ---- decoders ------------------------------------------------------------------------------------

void PlayerLink::writeLevel(DataView &view, const PlayerReplies::LevelReply &reply, bool browse)
{
    DataTable &t = *view.table();
    if (!t.isOpen())
        throw DatasetError(u"%1: the table is closed"_s.arg(t.name()));
    // A column that the table lacks has no valid index, and put skips it, so that field is simply
    // left out.
    const int title = t.columnIndex(u"Title"), icon = t.columnIndex(u"Icon"), var = t.columnIndex(u"Var"),
              counter = t.columnIndex(u"Counter"), parent = t.columnIndex(u"Parent"),
              subtitle = t.columnIndex(u"SubTitle"), url = t.columnIndex(u"URL"),
              invoke = t.columnIndex(u"Invoke"), headerFooter = t.columnIndex(u"HeaderFooter");
    auto put = [](DataPacket::Row &row, int column, QVariant value) {
        if (column >= 0)
            row[column] = std::move(value);
    };
    int number = 0;
    for (const PlayerReplies::LevelItem &item : reply.items) {
        DataPacket::Row row(t.columnCount());
        put(row, parent, reply.parent);
        put(row, title, item.title);
        put(row, icon, item.icon);
        put(row, url, item.url);
        put(row, var, item.var);
        // Counter numbers the items from 1 in the order of the reply.
        put(row, counter, ++number);
        if (browse) {
            put(row, subtitle, item.subtitle);
            put(row, invoke, item.invoke);
            put(row, headerFooter, item.headerFooter);
        }
        t.storeRow(t.appendRow(), std::move(row));
    }
}

void PlayerLink::ParseTopLevel()
{
    const PlayerReplies::LevelReply reply =
        PlayerReplies::decodeLevel(TopLevelString, LevelKind::TopLevel, m_addresses.iconServer);
    TopLevelParent = reply.parent;
    TopLevelCount = reply.count;
    // Top-level replies add up: the table is not emptied first.
    writeLevel(m_data.cdsTopLevel, reply, false);
    // CloseChannels sends, and a failed send runs SearchPlayers, which raises the generation. A
    // changed generation therefore means the screen is back at the player list.
    const int search = m_searchGeneration;
    CloseChannels();
    // A close that failed started a new search: the screen is back at the player list.
    if (search == m_searchGeneration)
        Q_EMIT topLevelDecoded();
}

void PlayerLink::ParseBrowseLevel()
{
    // The target is requested only when the reply arrives, so it is always the screen's current
    // level.
    DataView *target = m_levelTableProvider ? m_levelTableProvider() : nullptr;
    if (!target)
        throw DatasetError(u"no level table for the browse reply"_s);
    const PlayerReplies::LevelReply reply =
        PlayerReplies::decodeLevel(TopLevelString, LevelKind::Browse, m_addresses.iconServer);
    TopLevelParent = reply.parent;
    TopLevelCount = reply.count;
    // A browse reply replaces the level's rows, unlike a top-level reply, which adds to them.
    target->table()->emptyTable();
    writeLevel(*target, reply, true);
    const int search = m_searchGeneration;
    CloseChannels();
    if (search == m_searchGeneration)
        Q_EMIT browseLevelDecoded();
}

void PlayerLink::ShowNowPlaying()
{
    const PlayerReplies::NowPlaying nowPlaying =
        PlayerReplies::decodeNowPlaying(NowPlOriginal, m_addresses.iconServer);
    ImgUrl = nowPlaying.coverUrl;
    Q_EMIT nowPlayingShown(nowPlaying);
    // A repeated cover URL is not fetched again. An empty URL keeps the last picture.
    if (!ImgUrl.isEmpty() && ImgUrl != LastImgUrl) {
        LastImgUrl = ImgUrl;
        FetchCover();
    }
}

bool PlayerLink::ShowVolume()
{
    const auto volume = PlayerReplies::decodeVolume(VolumeOriginal);
    if (!volume)
        return false;
    Q_EMIT volumeShown(volume->level, volume->muted);
    return true;
}

void PlayerLink::CloseChannels()
{
    // The list is emptied before sending, so each channel is closed once and closes added during
    // the sends are left for the next call.
    const QStringList channels = std::exchange(ClosingChannels, {});
    for (const QString &channel : channels)
        SendCommand(PlayerRequests::channelClose(channel));
    // The poll restarts even when there was nothing to close.
    startPoll();
}

void PlayerLink::AskNowPlaying()
{
    SendCommand(PlayerRequests::nowPlaying());
}

void PlayerLink::AskVolume()
{
    SendCommand(PlayerRequests::volume());
}
