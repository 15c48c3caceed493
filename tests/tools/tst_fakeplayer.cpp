/*
 * Drives the fake audio player through its real sockets on a second loopback address and checks
 * the bytes the panel depends on: discovery datagrams, HTTP pages and pictures, and the line-based
 * JSON command link. The helpers in the anonymous namespace build requests, read one reply line at
 * a time and cut level replies into items the way the panel does, so a reply shaped differently
 * from what the panel parses fails here. Each case starts its own player through startPlayer and
 * opens its own connections, so cases share no state. Channel numbers in the replies count from
 * ch1 on each new connection.
 */
#include "fakeplayer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkDatagram>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QUdpSocket>

#include <map>
#include <memory>
#include <set>

using namespace Qt::StringLiterals;

namespace {

// initTestCase probes whether this address can be bound; on a machine where it cannot, every case
// is skipped instead of failing.
const QString Address = u"127.0.0.2"_s;
constexpr int Wait = 3000; // ms; loopback answers come at once, this only ends a failing wait

// The exact line the player sends back for the top-level browse, compared byte for byte in
// commandReplies; it lists the four sources, each a container.
const QByteArray TopLevelReply =
    R"({"id":"req-TopLevel","channel":"ch1","result":{"item":{"title":"Music","url":"/stable/music/","type":"container"},"count":4,"items":[{"title":"Library","icon":"skin:iconLibrary","url":"/stable/library/","type":"container"},{"title":"TuneIn","icon":"skin:iconTuneIn","url":"/stable/tunein/","type":"container"},{"title":"Bluetooth","icon":"skin:iconBluetooth","url":"/stable/bluetooth/","type":"container"},{"title":"Line In","icon":"skin:iconLineIn","url":"/stable/linein/","type":"container"}]}})";

QByteArray browseRequest(const QByteArray &url)
{
    // The url goes in verbatim, so callers pass it already in the form it must have inside the
    // JSON string; the request ends in CR LF like a panel line.
    return R"({"id":"req-Library","url":")" + url + R"(","method":"browse"})" + "\r\n";
}

// An item play as the panel sends it: the item and its parent as they came in the browse reply.
QByteArray playRequest(const QByteArray &item, int index, const QByteArray &parent)
{
    // The item and its parent are spliced in as raw JSON text, so they must be whole objects such
    // as those returned by cutItems and containerOf; the avUrl is the same for every play.
    return R"({"id":"req-LibPlay","url":"/stable/contextAv/load","method":"invoke","params":{"context":{"item":)" +
           item + R"(,"index":)" + QByteArray::number(index) + R"(,"parent":)" + parent +
           R"(,"avUrl":"nuvoremote:memberId-002504A1B2C3//stable/av/"}}})" + "\r\n";
}

// One connection to the command link, read line by line.
class CommandLink
{
public:
    bool open(quint16 port)
    {
        m_socket.connectToHost(QHostAddress(Address), port);
        // connectToHost only starts connecting; the connected signal is delivered from the event
        // loop, so a spy made after the call still sees it, and the state check covers a
        // connection that is already up.
        QSignalSpy connected(&m_socket, &QTcpSocket::connected);
        return m_socket.state() == QAbstractSocket::ConnectedState || connected.wait(Wait);
    }
    void send(const QByteArray &bytes)
    {
        m_socket.write(bytes);
        m_socket.flush();
    }
    // The next line without its CR LF; a line that ends otherwise comes back as it is, and a
    // line that does not come is empty.
    QByteArray next()
    {
        // A reply may arrive in several chunks, so this waits again until a whole line is
        // buffered, each wait up to Wait ms. An empty result makes the caller's comparison fail
        // instead of blocking the test.
        while (!m_socket.canReadLine()) {
            QSignalSpy readyRead(&m_socket, &QTcpSocket::readyRead);
            if (!readyRead.wait(Wait))
                return {};
        }
        const QByteArray line = m_socket.readLine();
        return line.endsWith("\r\n") ? line.chopped(2) : line;
    }
    // Reads exactly one line; a notification the player sends after its reply stays buffered for
    // the next call to next().
    QByteArray ask(const QByteArray &request)
    {
        send(request);
        return next();
    }
    QTcpSocket &socket() { return m_socket; }

private:
    QTcpSocket m_socket;
};

// When no blank line ending the head arrives, status stays 0 and head and body stay empty; closed
// tells whether the server ended the connection within Wait.
struct HttpAnswer
{
    int status = 0;
    QByteArray head;
    QByteArray body;
    bool closed = false;
};

// Sends one HTTP/1.0 GET and collects everything until the server disconnects; it relies on the
// player closing after each answer.
HttpAnswer httpGet(quint16 port, const QByteArray &path)
{
    QTcpSocket socket;
    QByteArray bytes;
    QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [&] { bytes += socket.readAll(); });
    socket.connectToHost(QHostAddress(Address), port);
    // Written while still connecting; the socket holds the bytes and sends them once the
    // connection is up.
    socket.write("GET " + path + " HTTP/1.0\r\nHost: " + Address.toLatin1() + "\r\n\r\n");
    QSignalSpy disconnected(&socket, &QTcpSocket::disconnected);
    HttpAnswer answer;
    // Waiting for disconnected runs the event loop, so the readyRead lambda fills bytes meanwhile;
    // a socket already unconnected counts as closed at once.
    answer.closed = socket.state() == QAbstractSocket::UnconnectedState || disconnected.wait(Wait);
    // Picks up bytes that arrived without a handled readyRead before the connection ended.
    bytes += socket.readAll();
    const qsizetype end = bytes.indexOf("\r\n\r\n");
    if (end < 0)
        return answer;
    // The head keeps the status line and every header with its CR LF, the last one included, so
    // header() can split it on LF. For "HTTP/1.0 200 OK\r\nA: b\r\n\r\nxy" the head ends after "A:
    // b\r\n" and the body is "xy".
    answer.head = bytes.left(end + 2);
    answer.body = bytes.mid(end + 4);
    // Takes the second space-separated word of the status line, so "HTTP/1.1 404 Not Found" gives
    // 404; a word that is not a number gives 0.
    answer.status = bytes.split(' ').value(1).toInt();
    return answer;
}

// Matches the header name without regard to case, but only when the colon follows it directly;
// trimming the value also drops the CR that splitting on LF leaves. An absent header gives an
// empty value.
QByteArray header(const QByteArray &head, const QByteArray &name)
{
    for (const QByteArray &line : head.split('\n')) {
        if (line.toLower().startsWith(name.toLower() + ':'))
            return line.mid(name.size() + 1).trimmed();
    }
    return {};
}

// The items of a level reply cut the way the panel cuts them: after "items":[ at every },{ up to
// the closing }]}} that ends the line.
QList<QByteArray> cutItems(const QByteArray &reply)
{
    const QByteArray open = "\"items\":[{";
    const qsizetype start = reply.indexOf(open);
    // An empty items array has no "{" after "[", and an error reply does not end in }]}}; both
    // give no items, which is why verifyLevel treats "items":[]}} on its own.
    if (start < 0 || !reply.endsWith("}]}}"))
        return {};
    // The slice starts at the first item's "{" and leaves off the closing "]}}". For a reply
    // ending "items":[{"a":1},{"b":2}]}} the inside is {"a":1},{"b":2}.
    const QByteArray inside =
        reply.sliced(start + open.size() - 1, reply.size() - 3 - (start + open.size() - 1));
    QList<QByteArray> items;
    qsizetype from = 0;
    // Each "},{" ends one item after its "}" and starts the next at its "{". In the example, "},{"
    // is found at 6, giving {"a":1} as the slice 0..6, and from moves to 8, where {"b":2} begins
    // and is taken by the append after the loop.
    for (qsizetype at = inside.indexOf("},{"); at >= 0; at = inside.indexOf("},{", from)) {
        items.append(inside.sliced(from, at + 1 - from));
        from = at + 2;
    }
    items.append(inside.sliced(from));
    return items;
}

// The container item of a level reply, as the panel sends it back as the parent of a play.
QByteArray containerOf(const QByteArray &reply)
{
    // 17 is the length of "result":{"item":, so the slice starts at the container object's "{" and
    // ends just before ",\"count\":"; for TopLevelReply it is
    // {"title":"Music","url":"/stable/music/","type":"container"}. Either marker missing gives an
    // empty array.
    const qsizetype start = reply.indexOf("\"result\":{\"item\":");
    const qsizetype end = reply.indexOf(",\"count\":");
    return start < 0 || end < 0 ? QByteArray() : reply.sliced(start + 17, end - start - 17);
}

// The panel depends on this shape: valid JSON, count equal to the items, flat items with their
// fields in a fixed order.
void verifyLevel(const QByteArray &reply)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(reply, &error);
    // A failed QVERIFY here returns only from this helper, so callers check
    // QTest::currentTestFailed() before going on.
    QVERIFY2(error.error == QJsonParseError::NoError,
             qPrintable(error.errorString() + u": "_s + QString::fromUtf8(reply)));
    const QJsonObject result = document.object().value(u"result"_s).toObject();
    // A missing count reads as -1, so it cannot pass by matching an empty items array.
    const int count = result.value(u"count"_s).toInt(-1);
    QCOMPARE(result.value(u"items"_s).toArray().size(), count);
    // A reply containing the empty-array ending must have count 0; any other reply must cut into
    // exactly count items, so the panel's cut and the JSON parse agree.
    QCOMPARE(reply.count("\"items\":[]}}") ? 0 : cutItems(reply).size(), count);

    static const QRegularExpression keyPattern(u"\"(\\w+)\":"_s);
    const QStringList order{u"title"_s, u"subtitle"_s, u"icon"_s, u"url"_s, u"type"_s, u"av"_s};
    for (const QByteArray &item : cutItems(reply)) {
        QVERIFY2(item.startsWith("{\"title\":\"") && item.endsWith('}'), item.constData());
        // Exactly one pair of braces and no bracket means an item holds no nested object or list.
        QVERIFY2(item.count('{') == 1 && item.count('}') == 1 && !item.contains('['), item.constData());
        qsizetype last = -1;
        QStringList keys;
        for (const auto &match : keyPattern.globalMatch(QString::fromUtf8(item))) {
            // A key outside the list gives -1, which is never above last, so unknown keys fail as
            // well as keys out of order or repeated; only type is required beyond the leading
            // title.
            const qsizetype at = order.indexOf(match.captured(1));
            QVERIFY2(at > last, item.constData());
            last = at;
            keys.append(match.captured(1));
        }
        QVERIFY2(keys.contains(u"type"_s), item.constData());
    }
}

} // namespace

// The fake audio player over its real sockets, as the panel and the demo meet it.
class tst_FakePlayer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void invalidOptions_data();
    void invalidOptions();
    void discovery_data();
    void discovery();
    void httpPages_data();
    void httpPages();
    void picturesDiffer();
    void silentNamePage();
    void commandReplies_data();
    void commandReplies();
    void levels_data();
    void levels();
    void everyLevelWellFormedAndPlayable();
    void playPauseStop();
    void volume_data();
    void volume();
    void linesSplitAndJoined();
    void overlongLineDropped();
    void clientLeavingEarly();

private:
    // Prints the player's start error and returns null, so the caller's QVERIFY(player) fails with
    // the reason in the log.
    std::unique_ptr<FakePlayer> startPlayer(const FakePlayer::Options &options = {});

    // Set at most once, in initTestCase, and read by init before every case.
    QString m_skipReason;
};

std::unique_ptr<FakePlayer> tst_FakePlayer::startPlayer(const FakePlayer::Options &options)
{
    auto player = std::make_unique<FakePlayer>(options);
    QString error;
    if (!player->start(&error)) {
        qWarning("%s", qPrintable(error));
        return nullptr;
    }
    return player;
}

void tst_FakePlayer::initTestCase()
{
    QUdpSocket probe;
    if (!probe.bind(QHostAddress(Address), 0))
        m_skipReason = u"this machine cannot bind %1 (%2)"_s.arg(Address, probe.errorString());
}

void tst_FakePlayer::init()
{
    // init runs before each test function, so each one is skipped with the same reason.
    if (!m_skipReason.isEmpty())
        QSKIP(qPrintable(m_skipReason));
}

void tst_FakePlayer::invalidOptions_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("mac");
    QTest::addColumn<int>("replies");
    QTest::addColumn<int>("albums");
    QTest::addColumn<QString>("reason");

    // Each row breaks one option and names a word the start error must contain: the address must
    // be a literal IPv4 address, and a hardware address that does not start with 0025 or is too
    // short is refused.
    QTest::newRow("host name") << u"localhost"_s << u"002504A1B2C3"_s << 1 << 8 << u"IPv4"_s;
    QTest::newRow("IPv6 address") << u"::1"_s << u"002504A1B2C3"_s << 1 << 8 << u"IPv4"_s;
    QTest::newRow("foreign hardware address") << Address << u"001122334455"_s << 1 << 8 << u"0025"_s;
    QTest::newRow("short hardware address") << Address << u"0025"_s << 1 << 8 << u"0025"_s;
    // 1 and 3 replies are accepted elsewhere; 101 is beyond what the player takes.
    QTest::newRow("too many replies") << Address << u"002504A1B2C3"_s << 101 << 8 << u"replies"_s;
    QTest::newRow("negative albums") << Address << u"002504A1B2C3"_s << 1 << -1 << u"albums"_s;
}

void tst_FakePlayer::invalidOptions()
{
    QFETCH(QString, address);
    QFETCH(QString, mac);
    QFETCH(int, replies);
    QFETCH(int, albums);
    QFETCH(QString, reason);

    FakePlayer::Options options;
    options.address = address;
    options.mac = mac;
    options.discoveryReplies = replies;
    options.albums = albums;
    FakePlayer player(options);
    QString error;
    QVERIFY(!player.start(&error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    // A refused start leaves no socket listening.
    QVERIFY(!player.isListening());
}

void tst_FakePlayer::discovery_data()
{
    QTest::addColumn<int>("replies");
    QTest::newRow("one reply") << 1;
    QTest::newRow("three replies") << 3;
}

void tst_FakePlayer::discovery()
{
    QFETCH(int, replies);
    FakePlayer::Options options;
    options.discoveryReplies = replies;
    const auto player = startPlayer(options);
    QVERIFY(player);

    // The bystander sends a NOTIFY, not a search; the check at the end shows the player answers
    // only the M-SEARCH.
    QUdpSocket bystander;
    QUdpSocket searcher;
    QVERIFY(bystander.bind(QHostAddress::LocalHost, 0));
    QVERIFY(searcher.bind(QHostAddress::LocalHost, 0));
    // Sent first, so an answer to it would be there before the searcher's answers.
    bystander.writeDatagram("NOTIFY * HTTP/1.1\r\nHOST: 239.255.255.250:1900\r\n\r\n", QHostAddress(Address),
                            player->discoveryPort());
    searcher.writeDatagram("M-SEARCH * HTTP/1.1\r\nHOST: 239.255.255.250:1900\r\nMAN: \"ssdp:discover\"\r\n"
                           "MX: 1\r\nST: urn:schemas-nuvotechnologies-com:device:Player:1\r\n\r\n",
                           QHostAddress(Address), player->discoveryPort());

    QList<QByteArray> received;
    // Drains every datagram that has arrived and returns the running total, so QTRY can poll it
    // while the event loop runs.
    auto receive = [&] {
        while (searcher.hasPendingDatagrams())
            received.append(searcher.receiveDatagram().data());
        return received.size();
    };
    QTRY_COMPARE_WITH_TIMEOUT(receive(), replies, Wait);
    // Built with the default options: LOCATION points at the player's HTTP port on Address, and
    // the USN carries the default hardware address 002504A1B2C3. The HTTP server itself answers
    // /description.xml with 404, as the last httpPages row shows.
    const QByteArray expected =
        "HTTP/1.1 200 OK\r\n"
        "CACHE-CONTROL: max-age=1800\r\n"
        "EXT:\r\n"
        "LOCATION: http://127.0.0.2:" +
        QByteArray::number(player->httpPort()) +
        "/description.xml\r\n"
        "SERVER: Linux/5.10 UPnP/1.0 HalvaneFakePlayer/1.0\r\n"
        "ST: urn:schemas-nuvotechnologies-com:device:Player:1\r\n"
        "USN: uuid:nuvo-002504A1B2C3::urn:schemas-nuvotechnologies-com:device:Player:1\r\n"
        "\r\n";
    // Every one of the replies must be the same message byte for byte.
    for (const QByteArray &reply : std::as_const(received))
        QCOMPARE(reply, expected);
    QVERIFY(!bystander.hasPendingDatagrams());
}

void tst_FakePlayer::httpPages_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("contains");
    QTest::addColumn<QByteArray>("begins");
    QTest::addColumn<QByteArray>("ends");

    // The picture rows check that the body starts and ends with the fixed bytes a file of that
    // format starts and ends with; an empty contains, begins or ends value checks nothing, since
    // any body contains and starts with an empty array.
    const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8);
    const QByteArray pngEnd = QByteArray("IEND\xae\x42\x60\x82", 8);
    QTest::newRow("name page") << "/home.fcgi"_ba << 200 << "text/html"_ba
                               << "<tr><td>Friendly Name</td><td>Woonkamer</td></tr>"_ba << QByteArray()
                               << QByteArray();
    QTest::newRow("name page with a query") << "/home.fcgi?lang=nl"_ba << 200 << "text/html"_ba
                                            << "<td>Woonkamer</td>"_ba << QByteArray() << QByteArray();
    QTest::newRow("source icon") << "/icons/png/light/iconLibrary.png"_ba << 200 << "image/png"_ba
                                 << QByteArray() << png << pngEnd;
    QTest::newRow("album cover") << "/art/album3.jpg"_ba << 200 << "image/jpeg"_ba << QByteArray()
                                 << "\xff\xd8\xff"_ba
                                 << "\xff\xd9"_ba;
    QTest::newRow("station picture") << "/art/station6.png"_ba << 200 << "image/png"_ba << QByteArray() << png
                                     << pngEnd;
    // With the default 8 albums album8 exists and album9 does not; likewise station6 exists and
    // station7 does not, as the radio level lists 6 stations.
    QTest::newRow("cover beyond the library")
        << "/art/album9.jpg"_ba << 404 << "text/plain"_ba << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("station beyond the list")
        << "/art/station7.png"_ba << 404 << "text/plain"_ba << QByteArray() << QByteArray() << QByteArray();
    // Icons are served only from the light folder.
    QTest::newRow("icon in another folder") << "/icons/png/dark/iconLibrary.png"_ba << 404 << "text/plain"_ba
                                            << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("description") << "/description.xml"_ba << 404 << "text/plain"_ba << QByteArray()
                                 << QByteArray() << QByteArray();
}

void tst_FakePlayer::httpPages()
{
    QFETCH(QByteArray, path);
    QFETCH(int, status);
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, contains);
    QFETCH(QByteArray, begins);
    QFETCH(QByteArray, ends);
    const auto player = startPlayer();
    QVERIFY(player);

    const HttpAnswer answer = httpGet(player->httpPort(), path);
    // Every answer, a 404 included, must close the connection, carry a Content-Length equal to the
    // body and have a body at all.
    QVERIFY2(answer.closed, "the player keeps the connection open");
    QCOMPARE(answer.status, status);
    QVERIFY2(header(answer.head, "Content-Type").startsWith(type), answer.head.constData());
    QCOMPARE(header(answer.head, "Content-Length").toLongLong(), answer.body.size());
    QCOMPARE(header(answer.head, "Connection"), "close"_ba);
    QVERIFY(!answer.body.isEmpty());
    QVERIFY(answer.body.contains(contains));
    QVERIFY(answer.body.startsWith(begins));
    QVERIFY(answer.body.endsWith(ends));
}

void tst_FakePlayer::picturesDiffer()
{
    const auto player = startPlayer();
    QVERIFY(player);
    const quint16 port = player->httpPort();
    // Each icon, cover and station picture must differ from its neighbour, so a panel showing the
    // wrong picture would be noticed.
    QCOMPARE_NE(httpGet(port, "/icons/png/light/iconLibrary.png").body,
                httpGet(port, "/icons/png/light/iconTuneIn.png").body);
    QCOMPARE_NE(httpGet(port, "/art/album1.jpg").body, httpGet(port, "/art/album2.jpg").body);
    QCOMPARE_NE(httpGet(port, "/art/station1.png").body, httpGet(port, "/art/station2.png").body);
}

void tst_FakePlayer::silentNamePage()
{
    FakePlayer::Options options;
    options.silentNamePage = true;
    const auto player = startPlayer(options);
    QVERIFY(player);

    QTcpSocket asking;
    asking.connectToHost(QHostAddress(Address), player->httpPort());
    asking.write("GET /home.fcgi HTTP/1.0\r\n\r\n");
    // The spy is made before the event loop runs, so it cannot miss an answer to the request
    // written above.
    QSignalSpy answered(&asking, &QTcpSocket::readyRead);
    // The player goes on serving everything else meanwhile.
    QCOMPARE(httpGet(player->httpPort(), "/icons/png/light/iconLineIn.png").status, 200);
    QVERIFY(!answered.wait(200));
    QCOMPARE(asking.state(), QAbstractSocket::ConnectedState);
    // Silence means the connection stays open with nothing sent, not that it is closed.
    QCOMPARE(asking.bytesAvailable(), 0);
}

void tst_FakePlayer::commandReplies_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply");

    // The player must tolerate spaces around the JSON separators.
    QTest::newRow("top level, spaces around the separators")
        << R"({"id": "req-TopLevel" ,"url":"/stable/music/", "method" : "browse"})"
           "\r\n"_ba
        << TopLevelReply;
    QTest::newRow("Bluetooth")
        << browseRequest("/stable/bluetooth/")
        << R"({"id":"req-Library","channel":"ch1","result":{"item":{"title":"Bluetooth","url":"/stable/bluetooth/","type":"container"},"count":1,"items":[{"title":"Bluetooth-apparaat","url":"/stable/bluetooth/play","type":"audio","av":true}]}})"_ba;
    // The line ends in a bare LF and carries a context; the reply is the level as it is without
    // one.
    QTest::newRow("Line In with a context, bare LF")
        << R"({"id" : "req-Library", "url" : "/stable/linein/", "method":"browse", "params":{"context":{"item":{"title":"Line In","url":"/stable/linein/","type":"container"}}}})"
           "\n"_ba
        << R"({"id":"req-Library","channel":"ch1","result":{"item":{"title":"Line In","url":"/stable/linein/","type":"container"},"count":1,"items":[{"title":"Line In","url":"/stable/linein/play","type":"audio","av":true}]}})"_ba;
    // An unknown url gets an error with the request's id but no channel.
    QTest::newRow("unknown url") << browseRequest("/stable/library/albums/99/")
                                 << R"({"id":"req-Library","error":{"code":404,"message":"not found"}})"_ba;
    // The defaults: volume 25 and not muted, with mute outside the result object.
    QTest::newRow("volume")
        << R"({"id":"volume","url":"/stable/av/volume","method":"browse"})"
           "\r\n"_ba
        << R"({"id":"volume","channel":"ch1","result":{"value":{"level":25}},"mute":false})"_ba;
    QTest::newRow("now playing before anything was chosen")
        << R"({"id":"info","url":"/stable/av/info","method":"browse"})"
           "\r\n"_ba
        << R"({"id":"info","channel":"ch1","result":{"value":{"title":"Niets aan het spelen","creator":"","state":"stopped"}}})"_ba;
    // The reply id is derived from the closed channel, ch7 giving req-close7.
    QTest::newRow("close a channel") << R"({"method" : "close", "channel" : "ch7"})"
                                        "\r\n"_ba
                                     << R"({"id":"req-close7","result":{"ok":true}})"_ba;
    // Refusals carry neither id nor channel, only ok false.
    QTest::newRow("unknown command") << R"({"id":"x","url":"/stable/av/shuffle","method":"invoke"})"
                                        "\r\n"_ba
                                     << R"({"result":{"ok":false}})"_ba;
    QTest::newRow("play a header")
        << playRequest(R"({"title":"Zomer aan Zee","type":"header"})", 0,
                       R"({"title":"Zomer aan Zee","url":"/stable/library/albums/1/","type":"container"})")
        << R"({"result":{"ok":false}})"_ba;
    // Album 1 has 12 tracks, so the thirteenth, at index 12, cannot be played.
    QTest::newRow("play a track beyond the album")
        << playRequest(
               R"({"title":"13. Verder","url":"/stable/library/albums/1/13","type":"audio","av":true})", 12,
               R"({"title":"Zomer aan Zee","url":"/stable/library/albums/1/","type":"container"})")
        << R"({"result":{"ok":false}})"_ba;
}

void tst_FakePlayer::commandReplies()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, reply);
    const auto player = startPlayer();
    QVERIFY(player);
    CommandLink link;
    QVERIFY(link.open(player->commandPort()));
    QCOMPARE(link.ask(request), reply);
}

void tst_FakePlayer::levels_data()
{
    QTest::addColumn<QByteArray>("url");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("first");

    QTest::newRow("library") << "/stable/library/"_ba << u"Library"_s << 4 << u"Artists"_s;
    QTest::newRow("albums") << "/stable/library/albums/"_ba << u"Albums"_s << 8 << u"Zomer aan Zee"_s;
    // An album level holds a header, its 12 tracks and a footer: 1 + 12 + 1 = 14 items.
    QTest::newRow("an album: header, tracks, footer")
        << "/stable/library/albums/3/"_ba << u"Koperen Regen"_s << 14 << u"Koperen Regen"_s;
    QTest::newRow("artists") << "/stable/library/artists/"_ba << u"Artists"_s << 9 << u"Artiesten"_s;
    QTest::newRow("an artist") << "/stable/library/artists/2/"_ba << u"Mira Veldhoven"_s << 1
                               << u"Nachtelijke Wegen"_s;
    QTest::newRow("genres") << "/stable/library/genres/"_ba << u"Genres"_s << 4 << u"Pop"_s;
    QTest::newRow("a genre") << "/stable/library/genres/2/"_ba << u"Jazz"_s << 2 << u"Nachtelijke Wegen"_s;
    QTest::newRow("playlists") << "/stable/library/playlists/"_ba << u"Playlists"_s << 2 << u"Favorieten"_s;
    QTest::newRow("a playlist") << "/stable/library/playlists/2/"_ba << u"Zondagochtend"_s << 10
                                << u"Zondagochtend"_s;
    QTest::newRow("radio") << "/stable/tunein/"_ba << u"TuneIn"_s << 6 << u"Kustradio FM"_s;
}

void tst_FakePlayer::levels()
{
    QFETCH(QByteArray, url);
    QFETCH(QString, title);
    QFETCH(int, count);
    QFETCH(QString, first);
    const auto player = startPlayer();
    QVERIFY(player);
    CommandLink link;
    QVERIFY(link.open(player->commandPort()));

    const QByteArray reply = link.ask(browseRequest(url));
    QVERIFY(reply.startsWith(R"({"id":"req-Library","channel":"ch1","result":{"item":{"title":")"));
    verifyLevel(reply);
    // verifyLevel cannot end this function itself, so a failure there stops the case here before
    // the JSON is read again.
    if (QTest::currentTestFailed())
        return;
    const QJsonObject result = QJsonDocument::fromJson(reply).object().value(u"result"_s).toObject();
    QCOMPARE(result.value(u"item"_s).toObject().value(u"title"_s).toString(), title);
    QCOMPARE(result.value(u"item"_s).toObject().value(u"url"_s).toString(), QString::fromUtf8(url));
    QCOMPARE(result.value(u"count"_s).toInt(), count);
    QCOMPARE(result.value(u"items"_s).toArray().first().toObject().value(u"title"_s).toString(), first);
}

void tst_FakePlayer::everyLevelWellFormedAndPlayable()
{
    const auto player = startPlayer();
    QVERIFY(player);
    CommandLink link;
    QVERIFY(link.open(player->commandPort()));

    // Walks every container from the top, then plays every audio item as the panel would.
    QList<QByteArray> toBrowse{"/stable/music/"};
    // Containers are browsed only once, so levels reached along several paths do not loop, and the
    // walk stops after 200 browses in any case.
    std::set<QByteArray> seen{toBrowse.first()};
    std::map<QByteArray, std::pair<QByteArray, QByteArray>> playable; // url → item, parent
    static const QRegularExpression urlPattern(u"\"url\":\"([^\"]+)\""_s);
    for (qsizetype i = 0; i < toBrowse.size() && i < 200; ++i) {
        const QByteArray reply = link.ask(browseRequest(toBrowse[i]));
        verifyLevel(reply);
        if (QTest::currentTestFailed())
            return;
        for (const QByteArray &item : cutItems(reply)) {
            const QByteArray url = urlPattern.match(QString::fromUtf8(item)).captured(1).toUtf8();
            if (item.contains("\"type\":\"container\"") && seen.insert(url).second)
                toBrowse.append(url);
            else if (item.contains("\"type\":\"audio\""))
                playable.emplace(url, std::pair{item, containerOf(reply)});
        }
    }
    QVERIFY(seen.contains("/stable/library/playlists/1/"));
    // 8 albums of 12 tracks, 6 stations and the single Bluetooth and Line In items: 96 + 6 + 2 =
    // 104 playable urls.
    QCOMPARE(playable.size(), size_t(8 * 12 + 6 + 2));

    for (const auto &[url, found] : playable) {
        // Each play is sent with index 0 and the parent it was found in; after the ok reply the
        // player sends a now-playing notification, read next.
        QCOMPARE(link.ask(playRequest(found.first, 0, found.second)),
                 R"({"id":"req-LibPlay","result":{"ok":true}})"_ba);
        const QByteArray info = link.next();
        QVERIFY2(info.startsWith(R"({"id":"info","channel":"ch)") && info.contains(R"("description":")") &&
                     info.endsWith(R"("state":"playing"}}})"),
                 info.constData());
        QVERIFY(!QJsonDocument::fromJson(info).isNull());
    }
}

void tst_FakePlayer::playPauseStop()
{
    const auto player = startPlayer();
    QVERIFY(player);
    CommandLink link;
    QVERIFY(link.open(player->commandPort()));
    const QByteArray infoStart = R"({"id":"info","channel":"ch1","result":{"value":{)";
    QVERIFY(link.ask(R"({"id":"info","url":"/stable/av/info","method":"browse"})"
                     "\r\n")
                .startsWith(infoStart));

    const QByteArray album = link.ask(browseRequest("/stable/library/albums/3/"));
    const QList<QByteArray> items = cutItems(album);
    QCOMPARE(items.size(), 14);
    // items[0] is the album header, so items[5] is the fifth track and its index among the tracks
    // is 4.
    QCOMPARE(link.ask(playRequest(items[5], 4, containerOf(album))),
             R"({"id":"req-LibPlay","result":{"ok":true}})"_ba);
    // While playing or paused, the notification carries the album as description, the artist as
    // creator and subtitle, and the cover on the player's HTTP port as icon.
    const QByteArray playing =
        R"("title":"Licht in de Verte","description":"Koperen Regen","creator":"Het Blauwe Uur","subtitle":"Het Blauwe Uur","icon":"http://127.0.0.2:)" +
        QByteArray::number(player->httpPort()) + R"(/art/album3.jpg","state":)";
    QCOMPARE(link.next(), infoStart + playing + R"("playing"}}})");
    QCOMPARE(player->playState(), PlayState::Playing);
    QCOMPARE(player->nowPlayingTitle(), u"Licht in de Verte"_s);

    QCOMPARE(link.ask(R"({"url":"/stable/av/pause","method":"invoke"})"
                      "\r\n"),
             R"({"result":{"ok":true}})"_ba);
    QCOMPARE(link.next(), infoStart + playing + R"("paused"}}})");
    QCOMPARE(link.ask(R"({"url":"/stable/av/play","method":"invoke"})"
                      "\r\n"),
             R"({"result":{"ok":true}})"_ba);
    QCOMPARE(link.next(), infoStart + playing + R"("playing"}}})");
    QCOMPARE(link.ask(R"({"url":"/stable/av/stop","method":"invoke"})"
                      "\r\n"),
             R"({"result":{"ok":true}})"_ba);
    // Stopping keeps only the title, empties the creator and drops the description, subtitle and
    // icon.
    QCOMPARE(link.next(), infoStart + R"("title":"Licht in de Verte","creator":"","state":"stopped"}}})");
    QCOMPARE(player->playState(), PlayState::Stopped);

    // Once its channel is closed, the next notification opens a new one.
    QCOMPARE(link.ask(R"({"method":"close","channel":"ch1"})"
                      "\r\n"),
             R"({"id":"req-close1","result":{"ok":true}})"_ba);
    QCOMPARE(link.ask(R"({"url":"/stable/av/play","method":"invoke"})"
                      "\r\n"),
             R"({"result":{"ok":true}})"_ba);
    QVERIFY(link.next().startsWith(R"({"id":"info","channel":"ch3",)"));
}

void tst_FakePlayer::volume_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QByteArray>("notification");
    QTest::addColumn<int>("volume");
    QTest::addColumn<bool>("muted");

    QTest::newRow("set")
        << R"({"id":"req-Vol","url":"nuvoApi:av/volume","method":"updateValue","params":{"value" : {"int" : 37}}})"
           "\r\n"_ba
        << R"({"id":"req-Vol","result":{"ok":true}})"_ba
        << R"({"id":"volume","channel":"ch1","result":{"value":{"level":37}},"mute":false})"_ba << 37
        << false;
    // Levels above the top are clamped to 100 and, in the next row, levels below zero to 0.
    QTest::newRow("above the top")
        << R"({"id":"req-Vol","url":"nuvoApi:av/volume","method":"updateValue","params":{"value":{"int":250}}})"
           "\r\n"_ba
        << R"({"id":"req-Vol","result":{"ok":true}})"_ba
        << R"({"id":"volume","channel":"ch1","result":{"value":{"level":100}},"mute":false})"_ba << 100
        << false;
    QTest::newRow("below zero")
        << R"({"id":"req-Vol","url":"nuvoApi:av/volume","method":"updateValue","params":{"value":{"int":-4}}})"
           "\r\n"_ba
        << R"({"id":"req-Vol","result":{"ok":true}})"_ba
        << R"({"id":"volume","channel":"ch1","result":{"value":{"level":0}},"mute":false})"_ba << 0 << false;
    // Muting leaves the level at 25; the reply has no id because the request had none.
    QTest::newRow("mute")
        << R"({"url":"/stable/av/volume","method":"updateValue","params":{"value":{"bool" :true}}})"
           "\r\n"_ba
        << R"({"result":{"ok":true}})"_ba
        << R"({"id":"volume","channel":"ch1","result":{"value":{"level":25}},"mute":true})"_ba << 25 << true;
}

void tst_FakePlayer::volume()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, reply);
    QFETCH(QByteArray, notification);
    QFETCH(int, volume);
    QFETCH(bool, muted);
    const auto player = startPlayer();
    QVERIFY(player);
    CommandLink link;
    QVERIFY(link.open(player->commandPort()));

    // Every row starts from the default level 25.
    QVERIFY(link.ask(R"({"id":"volume","url":"/stable/av/volume","method":"browse"})"
                     "\r\n")
                .contains(R"("level":25}},")"));
    QCOMPARE(link.ask(request), reply);
    QCOMPARE(link.next(), notification);
    QCOMPARE(player->volume(), volume);
    QCOMPARE(player->muted(), muted);
}

void tst_FakePlayer::linesSplitAndJoined()
{
    const auto player = startPlayer();
    QVERIFY(player);
    CommandLink link;
    QVERIFY(link.open(player->commandPort()));
    QSignalSpy received(player.get(), &FakePlayer::commandReceived);

    const QByteArray first = R"({"id":"info","url":"/stable/av/info","method":"browse"})";
    const QByteArray second = R"({"id":"volume","url":"/stable/av/volume","method":"browse"})";
    // The first 20 bytes carry no line end, so the player must keep them and raise no
    // commandReceived within 50 ms.
    link.send(first.left(20));
    QVERIFY(!received.wait(50)); // half a line is no request
    // The rest of the first line and the whole second arrive in one write; each gets its own
    // reply, the second on the next channel.
    link.send(first.mid(20) + "\r\n" + second + "\r\n");
    QVERIFY(link.next().startsWith(R"({"id":"info","channel":"ch1",)"));
    QVERIFY(link.next().startsWith(R"({"id":"volume","channel":"ch2",)"));
    // commandLines records each complete line without its line end, in the order received.
    QCOMPARE(player->commandLines(), (QStringList{QString::fromUtf8(first), QString::fromUtf8(second)}));
    QCOMPARE(received.size(), 2);
}

void tst_FakePlayer::overlongLineDropped()
{
    const auto player = startPlayer();
    QVERIFY(player);
    CommandLink link;
    QVERIFY(link.open(player->commandPort()));

    const QByteArray huge =
        R"({"id":"x","url":")" + QByteArray(150000, 'a') + R"(","method":"browse"})" + "\r\n";
    // The overlong line and a normal request arrive in one write; the overlong one is dropped
    // without a reply or a channel, so the normal request is answered on ch1 and is the only
    // recorded line.
    link.send(huge + browseRequest("/stable/bluetooth/"));
    QVERIFY(link.next().startsWith(
        R"({"id":"req-Library","channel":"ch1","result":{"item":{"title":"Bluetooth",)"));
    QCOMPARE(player->commandLines().size(), 1);
}

void tst_FakePlayer::clientLeavingEarly()
{
    const auto player = startPlayer();
    QVERIFY(player);
    {
        CommandLink leaving;
        QVERIFY(leaving.open(player->commandPort()));
        leaving.send(browseRequest("/stable/library/albums/"));
        // Aborting right after sending leaves the request's reply with nowhere to go; the player
        // must keep serving a new client afterwards.
        leaving.socket().abort();
    }
    CommandLink staying;
    QVERIFY(staying.open(player->commandPort()));
    // A new connection starts again at ch1.
    QVERIFY(
        staying.ask(browseRequest("/stable/music/")).startsWith(R"({"id":"req-Library","channel":"ch1",)"));
}

// The test class is declared in this .cpp file with Q_OBJECT, so its moc output is included below,
// and the main needs no GUI.
QTEST_GUILESS_MAIN(tst_FakePlayer)
#include "tst_fakeplayer.moc"
