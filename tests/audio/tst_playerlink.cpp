/*
 * Tests PlayerLink's command connection, reply decoding, player search and picture fetching, and
 * TDataModNP's table files. Before each test, init makes fresh program and project folders, a data
 * module whose tables are opened, a PlayerCommandLink listening locally, and a link pointed at its
 * port. cleanup tears these down, link first. Replies are pushed through the server's send and
 * checked through spies on the link's signals and the record counts of the tables. Searches go to
 * a SearchResponder on a UDP loopback port, and name pages and pictures come from an
 * UpdateServerStub.
 */
#include "audio/datamodnp.h"
#include "audio/playerlink.h"
#include "audio/playerrequests.h"
#include "data/dataerror.h"
#include "data/datamodulekvx.h"
#include "data/datatable.h"
#include "data/tablefiles.h"
#include "support/playercommandlink.h"
#include "support/updateserverstub.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

using namespace Qt::StringLiterals;

namespace {

// Answers every search datagram on 127.0.0.1 with `replies` player replies.
class SearchResponder
{
public:
    // Binds an ephemeral loopback port and stops the whole run if that fails, since no search test
    // can proceed without it. Each datagram is kept in searches and answered with m_replies
    // replies, sent back to the sender's own address and port.
    explicit SearchResponder(int replies, quint16 namePort) : m_replies(replies), m_namePort(namePort)
    {
        if (!m_socket.bind(QHostAddress::LocalHost, 0))
            qFatal("cannot bind 127.0.0.1");
        QObject::connect(&m_socket, &QUdpSocket::readyRead, &m_socket, [this] {
            while (m_socket.hasPendingDatagrams()) {
                // The buffer is sized to the pending datagram; Qt::Uninitialized skips
                // zero-filling because readDatagram overwrites it.
                QByteArray datagram(int(m_socket.pendingDatagramSize()), Qt::Uninitialized);
                QHostAddress from;
                quint16 port = 0;
                m_socket.readDatagram(datagram.data(), datagram.size(), &from, &port);
                searches.append(datagram);
                for (int i = 0; i < m_replies; ++i) {
                    // Each reply gets a distinct USN. For i = 0 this is "0025" + "100000000" =
                    // "0025100000000", 13 characters, of which the discovery test expects the link
                    // to keep the first 12.
                    const QByteArray mac = "0025" + QByteArray::number(100000000 + i);
                    // LOCATION points at the name page's port, so the link asks that server for
                    // the player's name. The USN carries the mac.
                    m_socket.writeDatagram(
                        "HTTP/1.1 200 OK\r\nLOCATION: http://127.0.0.1:" + QByteArray::number(m_namePort) +
                            "/d.xml\r\nST: urn:schemas-nuvotechnologies-com:device:Player:1\r\n"
                            "USN: uuid:nuvo-" +
                            mac + "::urn:x\r\n\r\n",
                        from, port);
                }
            }
        });
    }
    // The port the tests give the link as its discoveryPort.
    quint16 port() const { return m_socket.localPort(); }
    // The raw search datagrams received, in order, for comparison with
    // PlayerRequests::searchDatagram().
    QList<QByteArray> searches;

private:
    QUdpSocket m_socket;
    int m_replies;
    quint16 m_namePort;
};

// A top-level reply on channel ch5 with two items. The replies test expects two rows in
// cdsTopLevel and a channelClose for "5".
const QByteArray kTopLevel =
    R"({"id":"req-TopLevel","channel":"ch5","result":{"item":{"title":"Music","url":"/stable/music/"},"count":2,"items":[{"title":"Library","icon":"skin:iconLibrary","url":"/stable/library/","type":"container"},{"title":"TuneIn","icon":"skin:iconTuneIn","url":"/stable/tunein/","type":"container"}]}})";
// A browse reply on ch6 with three items, one of them a header. All three land in cdsNiv1, and a
// channelClose for "6" follows.
const QByteArray kBrowse =
    R"({"id":"req-Library","channel":"ch6","result":{"item":{"title":"Album","url":"/a/"},"count":3,"items":[{"title":"Album","type":"header"},{"title":"One","subtitle":"Band","url":"/a/1","type":"audio","av":true},{"title":"Two","url":"/a/2","type":"audio","av":true}]}})";

} // namespace

class TestPlayerLink : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sendConnectsAndLogs();
    void replies_data();
    void replies();
    void aPartlyReceivedLineWaits();
    void anOverlongLineIsDroppedAndPausesThePoll();
    void theLineLimitCountsCharacters();
    void aFailedSendSearchesAgain();
    void aLostConnectionOnlyShowsAsDisconnected();
    void discovery_data();
    void discovery();
    void pictures_data();
    void pictures();
    void theCoverWatchdogGivesUp();
    void theSameCoverIsFetchedOnce();

    void openDataSetsCreatesEmptyTables();
    void leftoverLevelFilesStartEmpty();
    void closeTempDataSetsDeletesTheFiles();
    void aMissingProjectFolderFails();

private:
    // The temporary folders are replaced, not reset, by the next init. The other members are reset
    // in cleanup in reverse order, because the link holds *m_data.
    std::unique_ptr<QTemporaryDir> m_program;
    std::unique_ptr<QTemporaryDir> m_project;
    std::unique_ptr<TDataModuleKVX> m_kvx;
    std::unique_ptr<TDataModNP> m_data;
    std::unique_ptr<PlayerCommandLink> m_server;
    std::unique_ptr<PlayerLink> m_link;

    // With default addresses the link searches on loopback port 9 (see makeLink), so no test sends
    // multicast.
    std::unique_ptr<PlayerLink> makeLink(PlayerAddresses addresses = {});
    // Sends a line to the player and handles what it answers.
    void answer(const QByteArray &line);
};

void TestPlayerLink::init()
{
    m_program = std::make_unique<QTemporaryDir>();
    m_project = std::make_unique<QTemporaryDir>();
    m_kvx = std::make_unique<TDataModuleKVX>(m_program->path());
    m_kvx->setProjDir(m_project->path());
    m_data = std::make_unique<TDataModNP>(*m_kvx);
    // Creates the empty level and player tables on disk; openDataSetsCreatesEmptyTables checks
    // what this left.
    m_data->OpenDataSets();
    m_server = std::make_unique<PlayerCommandLink>();
    PlayerAddresses a;
    a.commandPort = m_server->port();
    a.iconServer = u"http://icons.test/"_s;
    m_link = makeLink(a);
    m_link->SelZoneIP = u"127.0.0.1"_s;
    // Browse replies are written into whatever table this returns. Pointing it at cdsNiv1 is why
    // the replies test counts levelRows there.
    m_link->setLevelTableProvider([this] { return &m_data->cdsNiv1; });
}

// The link goes first because it refers to m_data; the data module goes before m_kvx, from which
// it was built.
void TestPlayerLink::cleanup()
{
    m_link.reset();
    m_server.reset();
    m_data.reset();
    m_kvx.reset();
}

std::unique_ptr<PlayerLink> TestPlayerLink::makeLink(PlayerAddresses addresses)
{
    // A search that a failed send starts goes to loopback (port 9 discards), never by multicast.
    if (addresses.discoveryAddress == PlayerAddresses{}.discoveryAddress) {
        addresses.discoveryAddress = u"127.0.0.1"_s;
        addresses.discoveryPort = 9;
    }
    auto link = std::make_unique<PlayerLink>(*m_data, std::move(addresses));
    // Lines are handled as they arrive; the fallback tick stays out of the way of the tests.
    link->setPollInterval(60000);
    return link;
}

void TestPlayerLink::answer(const QByteArray &line)
{
    // The link handles only complete lines, so every reply gets a CRLF ending;
    // aPartlyReceivedLineWaits sends parts without it.
    QVERIFY(m_server->send(line + "\r\n"));
}

// Two requests share one connection: one connectedChanged(true), one server connection, and the
// log entry for each sent line starts with ">".
void TestPlayerLink::sendConnectsAndLogs()
{
    QSignalSpy connected(m_link.get(), &PlayerLink::connectedChanged);
    QSignalSpy logged(m_link.get(), &PlayerLink::logged);
    m_link->SendCommand(PlayerRequests::topLevel());
    m_link->AskVolume();
    QTRY_COMPARE(m_server->lines, (QStringList{PlayerRequests::topLevel(), PlayerRequests::volume()}));
    QCOMPARE(connected.size(), 1);
    QCOMPARE(connected[0][0].toBool(), true);
    QCOMPARE(logged[0][0].toString(), u">"_s + PlayerRequests::topLevel());
    QVERIFY(m_link->isPolling());
    QCOMPARE(m_server->connections, 1); // the link stays open between requests
}

// One reply line per row. The row gives the lines the panel sends back, whether polling continues,
// the rows each table gets, and the decoder signals joined by commas.
void TestPlayerLink::replies_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QStringList>("sentAfter"); // what the panel sends in answer
    QTest::addColumn<bool>("polling");
    QTest::addColumn<int>("topLevelRows");
    QTest::addColumn<int>("levelRows");
    QTest::addColumn<QString>("shown"); // what the decoders reported

    QTest::newRow("top level") << kTopLevel << QStringList{PlayerRequests::channelClose(u"5"_s)} << true << 2
                               << 0 << u"top"_s;
    QTest::newRow("browse") << kBrowse << QStringList{PlayerRequests::channelClose(u"6"_s)} << true << 0 << 3
                            << u"browse"_s;
    // An error result decodes nothing, closes no channel and pauses the poll.
    QTest::newRow("top level with error")
        << QByteArray(R"({"id":"req-TopLevel","channel":"ch5","error":{"code":1}})") << QStringList{} << false
        << 0 << 0 << u""_s;
    QTest::newRow("now playing")
        << QByteArray(
               R"({"id":"info","channel":"ch1","result":{"value":{"title":"Song","description":"Album","creator":"X"}}})")
        << QStringList{} << true << 0 << 0 << u"playing Song - Album"_s;
    QTest::newRow("volume muted")
        << QByteArray(R"({"id":"volume","channel":"ch2","result":{"value":{"level":37}},"mute":true})")
        << QStringList{} << true << 0 << 0 << u"volume 37 muted"_s;
    // A bare x where a number belongs makes the line unreadable JSON; this pauses polling, unlike
    // the garbage row below.
    QTest::newRow("volume level not a number")
        << QByteArray(R"({"id":"volume","channel":"ch2","result":{"value":{"level":x}},"mute":true})")
        << QStringList{} << false << 0 << 0 << u""_s;
    QTest::newRow("played") << QByteArray(R"({"id":"req-LibPlay","result":{"ok":true}})")
                            << QStringList{PlayerRequests::nowPlaying()} << true << 0 << 0 << u""_s;
    // Bytes that are not JSON at all are logged and ignored, and polling carries on.
    QTest::newRow("garbage") << QByteArray("\x01\x02garbage\xff") << QStringList{} << true << 0 << 0 << u""_s;
}

// A request goes out first so that a connection is open for the reply. logged[0] is that request
// and logged[1] must be the reply line exactly as received.
void TestPlayerLink::replies()
{
    QFETCH(QByteArray, line);
    QFETCH(QStringList, sentAfter);
    QFETCH(bool, polling);
    QFETCH(int, topLevelRows);
    QFETCH(int, levelRows);
    QFETCH(QString, shown);

    QStringList reported;
    connect(m_link.get(), &PlayerLink::topLevelDecoded, this, [&] { reported << u"top"_s; });
    connect(m_link.get(), &PlayerLink::browseLevelDecoded, this, [&] { reported << u"browse"_s; });
    connect(m_link.get(), &PlayerLink::nowPlayingShown, this,
            [&](const PlayerReplies::NowPlaying &np) { reported << u"playing "_s + np.title; });
    connect(m_link.get(), &PlayerLink::volumeShown, this, [&](int level, bool muted) {
        reported << u"volume %1%2"_s.arg(level).arg(muted ? u" muted"_s : u""_s);
    });
    QSignalSpy logged(m_link.get(), &PlayerLink::logged);

    m_link->SendCommand(PlayerRequests::topLevel());
    QTRY_COMPARE(m_server->lines.size(), 1);
    answer(line);
    QTRY_VERIFY(logged.size() >= 2); // the request, then the reply line
    QCOMPARE(logged[1][0].toString(), QString::fromUtf8(line));
    QTRY_COMPARE(m_server->lines.mid(1), sentAfter);
    QCOMPARE(reported.join(u','), shown);
    QCOMPARE(m_link->isPolling(), polling);
    QCOMPARE(m_data->cdsTopLevel.recordCount(), topLevelRows);
    QCOMPARE(m_data->cdsNiv1.recordCount(), levelRows);
    // Every channel the reply asked to close has been closed, so no close is left pending.
    QVERIFY(m_link->ClosingChannels.isEmpty());

    // A paused poll takes the next line once something is sent again.
    if (!polling) {
        answer(kTopLevel);
        QTest::qWait(50);
        QCOMPARE(m_data->cdsTopLevel.recordCount(), 0);
        m_link->AskNowPlaying();
        QTRY_COMPARE(m_data->cdsTopLevel.recordCount(), 2);
    }
}

void TestPlayerLink::aPartlyReceivedLineWaits()
{
    m_link->SendCommand(PlayerRequests::topLevel());
    QTRY_COMPARE(m_server->lines.size(), 1);
    QVERIFY(m_server->send(kTopLevel.left(100)));
    QTest::qWait(50);
    // Called by hand to show that a tick over an incomplete line neither decodes it nor pauses the
    // poll.
    m_link->pollTick(); // nothing complete: nothing happens, nothing waits
    QCOMPARE(m_data->cdsTopLevel.recordCount(), 0);
    QVERIFY(m_server->send(kTopLevel.mid(100) + "\r\n"));
    QTRY_COMPARE(m_data->cdsTopLevel.recordCount(), 2);
    // Top-level replies add up.
    answer(kTopLevel);
    QTRY_COMPARE(m_data->cdsTopLevel.recordCount(), 4);
}

void TestPlayerLink::anOverlongLineIsDroppedAndPausesThePoll()
{
    m_link->SendCommand(PlayerRequests::topLevel());
    QTRY_COMPARE(m_server->lines.size(), 1);
    // More bytes than MaxLineLength allows, with no line end.
    QVERIFY(m_server->send(QByteArray(PlayerLink::MaxLineLength + 10, 'x')));
    // Without a line end nothing comes before the poll's tick.
    QTRY_VERIFY((m_link->pollTick(), !m_link->isPolling()));
    // Its end and the next reply: the rest of the long line is thrown away, the reply is taken.
    QVERIFY(m_server->send("xxxx\r\n" + kTopLevel + "\r\n"));
    m_link->AskNowPlaying();
    QTRY_COMPARE(m_data->cdsTopLevel.recordCount(), 2);
}

void TestPlayerLink::theLineLimitCountsCharacters()
{
    // 60,000 characters of two bytes each: more bytes than the limit has characters, but a line.
    QSignalSpy shown(m_link.get(), &PlayerLink::nowPlayingShown);
    m_link->SendCommand(PlayerRequests::nowPlaying());
    QTRY_COMPARE(m_server->lines.size(), 1);
    // Each U+00E9 is two bytes in UTF-8, so the title is 120,000 bytes. The line is still accepted
    // and polling continues, so the limit counts characters, not bytes.
    const QString title(60000, QChar(0xE9));
    answer(uR"({"id":"info","result":{"value":{"title":")"_s.toUtf8() + title.toUtf8() +
           R"(","creator":""}}})");
    QTRY_COMPARE(shown.size(), 1);
    QCOMPARE(shown[0][0].value<PlayerReplies::NowPlaying>().title, title);
    QVERIFY(m_link->isPolling());
}

// A send that cannot connect starts a new search. Port 9 on loopback discards that search.
void TestPlayerLink::aFailedSendSearchesAgain()
{
    PlayerAddresses a;
    a.commandPort = 1; // nothing listens there
    a.discoveryAddress = u"127.0.0.1"_s;
    a.discoveryPort = 9; // discard
    auto link = makeLink(a);
    link->SelZoneIP = u"127.0.0.1"_s;
    QSignalSpy searched(link.get(), &PlayerLink::searchStarted);
    link->SendCommand(PlayerRequests::play());
    QTRY_COMPARE(searched.size(), 1);
    QVERIFY(!link->isConnected());
}

// Unlike a failed send, a connection closed by the server only emits connectedChanged(false) and
// starts no search within 20 ms.
void TestPlayerLink::aLostConnectionOnlyShowsAsDisconnected()
{
    QSignalSpy searched(m_link.get(), &PlayerLink::searchStarted);
    QSignalSpy connected(m_link.get(), &PlayerLink::connectedChanged);
    m_link->SendCommand(PlayerRequests::play());
    QTRY_COMPARE(connected.size(), 1);
    m_server->close();
    QTRY_COMPARE(connected.size(), 2);
    QCOMPARE(connected[1][0].toBool(), false);
    QTest::qWait(20);
    QCOMPARE(searched.size(), 0);
    // The next send opens the link again.
    m_link->SendCommand(PlayerRequests::play());
    // The second connection on the server shows that the link reconnected instead of reusing the
    // closed socket.
    QTRY_COMPARE(m_server->connections, 2);
}

void TestPlayerLink::discovery_data()
{
    QTest::addColumn<int>("replies");
    QTest::addColumn<bool>("nameAnswers");
    QTest::addColumn<int>("listed");
    QTest::addColumn<QString>("firstName");

    QTest::newRow("one player") << 1 << true << 1 << u"Keuken"_s;
    // Every reply is an entry: one player answering three times is listed three times.
    QTest::newRow("three replies") << 3 << true << 3 << u"Keuken"_s;
    // The link keeps at most 32 entries; the other eight replies are dropped.
    QTest::newRow("40 replies, 32 entries") << 40 << true << 32 << u"Keuken"_s;
    // The name page is held, so after namePageTimeoutMs (300 ms) the player is named by its IP
    // address.
    QTest::newRow("name page never answers") << 1 << false << 1 << u"127.0.0.1"_s;
    QTest::newRow("name page without a name") << 1 << true << 1 << u"127.0.0.1"_s;
}

void TestPlayerLink::discovery()
{
    QFETCH(int, replies);
    QFETCH(bool, nameAnswers);
    QFETCH(int, listed);
    QFETCH(QString, firstName);

    // Only the Keuken rows get a page with a Friendly Name cell. The other rows get HTML without
    // one, and the link falls back to the address.
    UpdateServerStub namePage;
    namePage.answer(firstName == u"Keuken" ? "<tr><td>Friendly Name</td><td>Keuken</td></tr>"
                                           : "<html>no name here</html>");
    if (!nameAnswers)
        namePage.hold();
    // The name page's port is taken from the stub's address and passed both to the responder's
    // LOCATION and to the link as namePagePort.
    const quint16 namePort = quint16(QUrl(namePage.address()).port());
    SearchResponder responder(replies, namePort);
    PlayerAddresses a;
    a.discoveryAddress = u"127.0.0.1"_s;
    a.discoveryPort = responder.port();
    a.namePagePort = namePort;
    a.namePageTimeoutMs = 300;
    auto link = makeLink(a);
    QSignalSpy found(link.get(), &PlayerLink::playerFound);
    QSignalSpy named(link.get(), &PlayerLink::playerNamed);

    link->SearchPlayers();
    QTRY_COMPARE(found.size(), listed);
    QCOMPARE(responder.searches.size(), 1);
    QCOMPARE(responder.searches[0], PlayerRequests::searchDatagram());
    QTRY_COMPARE(named.size(), listed);
    // Gives any replies past the 32nd time to arrive, so the counts below show that they were
    // ignored.
    QTest::qWait(50); // replies beyond the 32nd come to nothing
    QCOMPARE(found.size(), listed);
    QCOMPARE(link->PlayersFound, listed);
    QCOMPARE(link->IPList.size(), listed);
    QCOMPARE(link->MacList.size(), listed);
    QCOMPARE(link->IPList[0], u"127.0.0.1"_s);
    // The first reply's USN mac, trimmed to 12 characters.
    QCOMPARE(link->MacList[0], u"0025100000000"_s.left(12));
    QCOMPARE(named[0][1].toString(), firstName);
    // playerFound carries the entry's index, so the last signal holds listed - 1.
    QCOMPARE(found[listed - 1][0].toInt(), listed - 1);
    QVERIFY(link->isSearching());

    // A new search starts from nothing.
    link->SearchPlayers();
    QCOMPARE(link->PlayersFound, 0);
    QTRY_COMPARE(link->PlayersFound, listed);
}

void TestPlayerLink::pictures_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    // -1 marks rows where the callback should get no picture.
    QTest::addColumn<int>("format"); // -1: none

    QTest::newRow("png") << QByteArray("\x89PNG\r\n\x1a\n....") << 200
                         << int(PlayerReplies::PictureFormat::Png);
    QTest::newRow("jpeg") << QByteArray("\xFF\xD8\xFF\xE0....") << 200
                          << int(PlayerReplies::PictureFormat::Jpeg);
    QTest::newRow("not a picture") << QByteArray("<html>no</html>") << 200 << -1;
    // A PNG signature in the body does not count when the status is 404.
    QTest::newRow("http error") << QByteArray("\x89PNG....") << 404 << -1;
}

void TestPlayerLink::pictures()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(int, format);
    UpdateServerStub server;
    server.answer(body, status);
    // The outer optional records that the callback ran; the inner one is what it got, which may be
    // no picture.
    std::optional<std::optional<PlayerLink::Picture>> result;
    m_link->LoadPictureFromUrl(server.address() + u"/p.png"_s, 2000,
                               [&](std::optional<PlayerLink::Picture> picture) { result = picture; });
    QTRY_VERIFY(result.has_value());
    QCOMPARE(result->has_value() ? int((*result)->format) : -1, format);
    if (result->has_value())
        QCOMPARE((*result)->bytes, body);
    QCOMPARE(server.requests.size(), 1);
    // Every picture request carries this User-Agent header.
    QVERIFY(server.requests[0].contains("User-Agent: HalvanePanel"));
}

// The server holds the request, so after coverTimeoutMs (100 ms) the fetch ends once through
// coverFetchFinished without a coverLoaded.
void TestPlayerLink::theCoverWatchdogGivesUp()
{
    UpdateServerStub server;
    server.hold();
    PlayerAddresses a;
    a.coverTimeoutMs = 100;
    auto link = makeLink(a);
    QSignalSpy loaded(link.get(), &PlayerLink::coverLoaded);
    QSignalSpy finished(link.get(), &PlayerLink::coverFetchFinished);
    // NowPlOriginal is set directly to a now-playing line; ShowNowPlaying takes the cover URL from
    // its icon field.
    link->NowPlOriginal = uR"({"id":"info","result":{"value":{"title":"A","creator":"","icon":")"_s +
                          server.address() + u"/c.jpg\"}}}"_s;
    link->ShowNowPlaying();
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(loaded.size(), 0);
}

void TestPlayerLink::theSameCoverIsFetchedOnce()
{
    UpdateServerStub server;
    server.answer("\xFF\xD8\xFF\xE0 cover");
    QSignalSpy loaded(m_link.get(), &PlayerLink::coverLoaded);
    const QString line = uR"({"id":"info","result":{"value":{"title":"A","creator":"","icon":")"_s +
                         server.address() + u"/c.jpg\"}}}"_s;
    m_link->NowPlOriginal = line;
    m_link->ShowNowPlaying();
    QTRY_COMPARE(loaded.size(), 1);
    // The same icon URL a second time sends no new request, which the server's request count
    // confirms.
    m_link->ShowNowPlaying();
    QTest::qWait(50);
    QCOMPARE(server.requests.size(), 1);
}

void TestPlayerLink::openDataSetsCreatesEmptyTables()
{
    // init() opened them in an empty program folder and project folder.
    QDir program(m_program->path());
    // Every level from 0 to LevelCount - 1 has a file and an open, empty table.
    for (int level = 0; level < TDataModNP::LevelCount; ++level) {
        QVERIFY2(QFile::exists(m_data->levelFile(level)), qPrintable(m_data->levelFile(level)));
        QVERIFY(m_data->levelTable(level)->isActive());
        QCOMPARE(m_data->levelTable(level)->recordCount(), 0);
    }
    QVERIFY(QFile::exists(program.filePath(u"TopLevel.xml"_s)));
    QVERIFY(QFile::exists(program.filePath(u"Niv10.xml"_s)));
    // Levels outside that range, such as 11 or -1, have no table.
    QVERIFY(!m_data->levelTable(11));
    QVERIFY(!m_data->levelTable(-1));
    // The player table lives in the project folder, and its columns come in this fixed order.
    QVERIFY(QFile::exists(QDir(m_project->path()).filePath(u"NuVoPlayers.xml"_s)));
    QStringList columns;
    for (const DataColumn &c : m_data->cdsNuvoPlayers.table()->columns())
        columns << c.name;
    QCOMPARE(columns, (QStringList{u"Mac"_s, u"IP"_s, u"NuvoName"_s, u"Address"_s, u"Group"_s, u"Name"_s,
                                   u"MemberID"_s}));
}

void TestPlayerLink::leftoverLevelFilesStartEmpty()
{
    // A run that ended abnormally left filled levels behind.
    m_link.reset();
    // The link is reset before the data module because it refers to it. Then the level file is
    // written while no data module is open.
    m_data.reset();
    const QString niv3 = QDir(m_program->path()).filePath(u"Niv3.xml"_s);
    TableFiles::write(niv3, TableDeclarations::playerLevel(u"cdsNiv3"_s, u"Niv3.xml"_s),
                      {{{u"Title"_s, u"Left"_s}, {u"Counter"_s, 1}}});
    QVERIFY(QFile::exists(niv3));
    TDataModNP data(*m_kvx);
    // Reopening leaves Niv3.xml on disk but starts its table empty, so rows from the last run are
    // not reused.
    data.OpenDataSets();
    QVERIFY(data.cdsNiv3.isActive());
    QCOMPARE(data.cdsNiv3.recordCount(), 0);
    QVERIFY(QFile::exists(niv3));
}

void TestPlayerLink::closeTempDataSetsDeletesTheFiles()
{
    // Removes each level file and closes its table, but leaves NuVoPlayers.xml in the project
    // folder.
    m_data->CloseTempDataSets();
    for (int level = 0; level < TDataModNP::LevelCount; ++level) {
        QVERIFY(!QFile::exists(m_data->levelFile(level)));
        QVERIFY(!m_data->levelTable(level)->isActive());
    }
    // The project's player table stays.
    QVERIFY(QFile::exists(QDir(m_project->path()).filePath(u"NuVoPlayers.xml"_s)));
    // Deleting what is not there is no error.
    m_data->CloseTempDataSets();
}

void TestPlayerLink::aMissingProjectFolderFails()
{
    // The project folder does not exist, so opening the player table throws DataError and leaves
    // cdsNuvoPlayers closed.
    m_kvx->setProjDir(m_project->path() + u"/nowhere"_s);
    TDataModNP data(*m_kvx);
    QVERIFY_THROWS_EXCEPTION(DataError, data.OpenDataSets());
    QVERIFY(!data.cdsNuvoPlayers.isActive());
}

// QTEST_GUILESS_MAIN runs these tests without a GUI application.
QTEST_GUILESS_MAIN(TestPlayerLink)
#include "tst_playerlink.moc"
