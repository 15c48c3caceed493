/*
 * Tests GatewayLink against a QTcpServer in the same process. init opens the server on a free
 * loopback port for each test, and cleanup deletes it. connectLink starts a connection, waits for
 * the link to report Connected and returns the server's socket. Tests write to that socket as the
 * gateway and read from it with readAtPeer. The cases cover the connection states and their Dutch
 * status texts, and the pairing of incoming bytes into two-byte telegrams across segments. They
 * also cover the watchdog tick (TcpTimerTimer), the inactivity tick (DumpTimerTimer), sending in
 * each state, and how the telegram handler is called: one telegram at a time, in order, and in
 * slices that give the event loop turns.
 */
#include "bus/busmonitorlog.h"
#include "bus/gatewaylink.h"
#include "panel/settingsrecord.h"

#include <QElapsedTimer>
#include <QMap>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

using Telegrams = QList<Telegram>;

} // namespace

class tst_GatewayLink : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A new server and fresh settings for each test, so a setting changed by one test, such as an
    // emptied host, does not carry over.
    void init();
    void cleanup();

    void connectsAndShowsOk();
    void emptyHostMakesNoAttempt();
    void refusedConnectShowsCannotConnect();
    void receivesTelegramsInOrder_data();
    void receivesTelegramsInOrder();
    void lostServerNoticedByWatchdog();
    void lostServerNoticedByRunningWatchdog();
    void resetForgetsWaitingByte();
    void sendDataReachesGateway();
    void sendWhileDisconnectedIsLostSilently();
    void sendWhileConnectingIsDeliveredOnceConnected();
    void sendDSClearsMonitorAndSendsDataSelect();
    void inactivityCountReportsTheTimeout();
    void dumpConnectionDropsTheLinkUntilActivity();
    void telegramDuringHandlingWaitsItsTurn();
    void handlerMayResetTheLink();
    void longBurstLetsTheEventLoopTurn();

private:
    // Connects the link to the in-process gateway and returns the gateway's side of the link.
    QTcpSocket *connectLink(GatewayLink &link);
    // Collects bytes from peer until at least count have arrived or qWaitFor's default timeout
    // passes. On timeout the result is shorter, and the caller's comparison shows it.
    QByteArray readAtPeer(QTcpSocket *peer, qsizetype count);

    // Held by unique_ptr so that cleanup can destroy it, which closes the port between tests.
    std::unique_ptr<QTcpServer> m_server;
    SettingsRecord m_settings;
};

void tst_GatewayLink::init()
{
    m_server = std::make_unique<QTcpServer>();
    QVERIFY(m_server->listen(QHostAddress::LocalHost, 0));
    m_settings = SettingsRecord();
    m_settings.LanHost = u"127.0.0.1"_s;
    m_settings.LanPort = m_server->serverPort();
}

void tst_GatewayLink::cleanup()
{
    m_server.reset();
}

QTcpSocket *tst_GatewayLink::connectLink(GatewayLink &link)
{
    link.SetConnection();
    // Waits for up to qWaitFor's default timeout. Returning nullptr lets the caller fail with
    // QVERIFY.
    if (!QTest::qWaitFor([&] { return link.state() == GatewayLink::State::Connected; }))
        return nullptr;
    // The link can already report Connected while the server has not yet queued the socket, so the
    // code waits when nothing is pending.
    if (!m_server->hasPendingConnections() && !m_server->waitForNewConnection(5000))
        return nullptr;
    QTcpSocket *peer = m_server->nextPendingConnection();
    // Turns off Nagle's algorithm on the gateway side, so the tests' two-byte writes are sent at
    // once instead of being held back.
    peer->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    return peer;
}

QByteArray tst_GatewayLink::readAtPeer(QTcpSocket *peer, qsizetype count)
{
    QByteArray got;
    (void)QTest::qWaitFor([&] {
        got += peer->readAll();
        return got.size() >= count;
    });
    return got;
}

void tst_GatewayLink::connectsAndShowsOk()
{
    GatewayLink link(m_settings);
    QSignalSpy online(&link, &GatewayLink::onlineChanged);
    QTcpSocket *peer = connectLink(link);
    QVERIFY(peer);
    QCOMPARE(link.statusText(), u"Verbinding ok."_s);
    QVERIFY(link.isOnline());
    // onlineChanged is emitted exactly once on the way from NotConnected to Connected.
    QCOMPARE(online.count(), 1);
    // The watchdog timer runs while connected, and the checks after ResetConnection show that it
    // stops.
    QVERIFY(link.isTcpTimerActive());

    // The online logo's tap drops the link; the offline logo's tap connects again.
    link.ResetConnection();
    QCOMPARE(link.statusText(), u"Kan niet verbinden."_s);
    QVERIFY(!link.isOnline());
    QVERIFY(!link.isTcpTimerActive());
    QVERIFY(connectLink(link));
    QCOMPARE(link.statusText(), u"Verbinding ok."_s);
}

void tst_GatewayLink::emptyHostMakesNoAttempt()
{
    m_settings.LanHost.clear();
    GatewayLink link(m_settings);
    link.SetConnection();
    QCOMPARE(link.state(), GatewayLink::State::NotConnected);
    // With an empty host, SetConnection stays NotConnected and the server sees no connection
    // attempt within 100 ms.
    QVERIFY(!m_server->waitForNewConnection(100));
}

void tst_GatewayLink::refusedConnectShowsCannotConnect()
{
    m_server->close(); // the port is free now: connecting is refused
    GatewayLink link(m_settings);
    link.SetConnection();
    // SetConnection switches to Connecting before it returns. The refusal arrives later through
    // the event loop, hence the QTRY below.
    QCOMPARE(link.state(), GatewayLink::State::Connecting);
    QTRY_COMPARE(link.state(), GatewayLink::State::NotConnected);
    QCOMPARE(link.statusText(), u"Kan niet verbinden."_s);
    QVERIFY(!link.isOnline());
}

void tst_GatewayLink::receivesTelegramsInOrder_data()
{
    QTest::addColumn<QList<QByteArray>>("segments");
    QTest::addColumn<Telegrams>("expected");
    // Whether an odd trailing byte is still held, waiting for its partner, when all segments have
    // been handled.
    QTest::addColumn<bool>("byteWaits");

    QTest::newRow("split over two segments")
        << QList<QByteArray>{QByteArray("\x0c", 1), QByteArray("\x35", 1)} << Telegrams{{12, 0x35}} << false;
    QTest::newRow("three bytes: one telegram and a waiting byte")
        << QList<QByteArray>{QByteArray("\x0c\x35\x0c", 3)} << Telegrams{{12, 0x35}} << true;
    // The trailing 0x0c waits after the first segment and pairs with the 0x15 of the next segment
    // into {12, 0x15}.
    QTest::newRow("waiting byte completed by the next segment")
        << QList<QByteArray>{QByteArray("\x0c\x35\x0c", 3), QByteArray("\x15", 1)}
        << Telegrams{{12, 0x35}, {12, 0x15}} << false;
    QTest::newRow("many telegrams in one segment")
        << QList<QByteArray>{QByteArray("\x01\x31\x02\x32\x03\x33\x04\x34", 8)}
        << Telegrams{{1, 0x31}, {2, 0x32}, {3, 0x33}, {4, 0x34}} << false;
}

void tst_GatewayLink::receivesTelegramsInOrder()
{
    QFETCH(QList<QByteArray>, segments);
    QFETCH(Telegrams, expected);
    QFETCH(bool, byteWaits);

    GatewayLink link(m_settings);
    Telegrams got;
    link.setTelegramHandler([&](Telegram t) {
        // The handler must only ever be called while the link reports that it is handling
        // telegrams.
        QVERIFY(link.isHandlingTelegrams());
        got.append(t);
    });
    QTcpSocket *peer = connectLink(link);
    QVERIFY(peer);

    qsizetype written = 0;
    for (const QByteArray &segment : segments) {
        peer->write(segment);
        peer->flush();
        written += segment.size();
        // Each segment has arrived before the next is written.
        QTRY_COMPARE(2 * got.size() + link.bytesWaiting(), written);
    }
    QCOMPARE(got, expected);
    QCOMPARE(link.hasWaitingByte(), byteWaits);
    // The handling flag is cleared once the delivered telegrams have been handled.
    QVERIFY(!link.isHandlingTelegrams());
}

void tst_GatewayLink::lostServerNoticedByWatchdog()
{
    GatewayLink link(m_settings);
    // A one-hour watchdog interval keeps the timer from firing by itself, so the test calls
    // TcpTimerTimer directly. The dump interval keeps its default.
    link.setTimerIntervals(3600 * 1000, GatewayLink::DumpTimerInterval); // ticks driven by hand
    QTcpSocket *peer = connectLink(link);
    QVERIFY(peer);

    peer->close();
    m_server->close();
    QTRY_VERIFY(!link.isSocketConnected());
    QCOMPARE(link.statusText(), u"Verbinding ok."_s); // not noticed before the watchdog's tick

    // One manual tick finds the socket gone. It moves the link to NotConnected, changes the status
    // text and stops the watchdog.
    link.TcpTimerTimer();
    QCOMPARE(link.state(), GatewayLink::State::NotConnected);
    QCOMPARE(link.statusText(), u"Kan niet verbinden."_s);
    QVERIFY(!link.isOnline());
    QVERIFY(!link.isTcpTimerActive());
}

void tst_GatewayLink::lostServerNoticedByRunningWatchdog()
{
    GatewayLink link(m_settings);
    QTcpSocket *peer = connectLink(link);
    QVERIFY(peer);
    peer->close();
    // The watchdog ticks every 200 ms by itself.
    QTRY_COMPARE(link.statusText(), u"Kan niet verbinden."_s);
}

void tst_GatewayLink::resetForgetsWaitingByte()
{
    GatewayLink link(m_settings);
    Telegrams got;
    link.setTelegramHandler([&](Telegram t) { got.append(t); });
    QTcpSocket *peer = connectLink(link);
    QVERIFY(peer);
    peer->write(QByteArray("\x0c", 1));
    peer->flush();
    // The single byte 0x0c is held as the first half of a telegram.
    QTRY_VERIFY(link.hasWaitingByte());

    link.ResetConnection();
    // If the held 0x0c survived the reset, the bytes 07 52 would pair as {12, 7} and leave 0x52
    // waiting.
    QVERIFY(!link.hasWaitingByte());
    peer = connectLink(link);
    QVERIFY(peer);
    peer->write(QByteArray("\x07\x52", 2));
    QTRY_COMPARE(got, (Telegrams{{7, 0x52}})); // pairing starts afresh
}

void tst_GatewayLink::sendDataReachesGateway()
{
    GatewayLink link(m_settings);
    QTcpSocket *peer = connectLink(link);
    QVERIFY(peer);
    link.SendData(7, 0x52);
    link.SendData(Telegram::make(12, FunctionCode::Set, 5));
    // Telegram::make(12, Set, 5) goes out as 0c 35, right after the raw pair 07 52, in the order
    // the two calls were made.
    QCOMPARE(readAtPeer(peer, 4), QByteArray("\x07\x52\x0c\x35", 4));
    // SSSec is the inactivity count, and it is zero right after a send.
    QCOMPARE(link.SSSec(), 0);
    QVERIFY(link.isDumpTimerActive()); // SendData keeps the connection alive
}

void tst_GatewayLink::sendWhileDisconnectedIsLostSilently()
{
    GatewayLink link(m_settings);
    QTest::failOnWarning(QRegularExpression(u".*"_s)); // no "device not open" or the like
    link.SendData(7, 0x52);
    // A send while disconnected does not start a connection. It still counts as activity and
    // starts the dump timer.
    QCOMPARE(link.state(), GatewayLink::State::NotConnected);
    QVERIFY(link.isDumpTimerActive());

    // A connect that fails loses what was sent while it was under way.
    m_server->close();
    link.SetConnection();
    link.SendData(7, 0x52);
    QTRY_COMPARE(link.state(), GatewayLink::State::NotConnected);
    QCOMPARE(link.bytesWaiting(), 0);
}

void tst_GatewayLink::sendWhileConnectingIsDeliveredOnceConnected()
{
    GatewayLink link(m_settings);
    link.SetConnection();
    QCOMPARE(link.state(), GatewayLink::State::Connecting);
    // Telegrams sent while the link is still Connecting are held back and written in order once
    // the connection is up.
    link.SendData(1, 0x31);
    link.SendData(2, 0x32);
    QVERIFY(m_server->waitForNewConnection(5000));
    QTcpSocket *peer = m_server->nextPendingConnection();
    QTRY_COMPARE(link.state(), GatewayLink::State::Connected);
    QCOMPARE(readAtPeer(peer, 4), QByteArray("\x01\x31\x02\x32", 4));
}

void tst_GatewayLink::sendDSClearsMonitorAndSendsDataSelect()
{
    GatewayLink link(m_settings);
    QTcpSocket *peer = connectLink(link);
    QVERIFY(peer);
    // The monitor is given a line first so that SendDS visibly clears it.
    link.busMonitor().append(u"Set 5 12 -  (12:00:00)"_s);
    // SendDS(20, 40, 2) writes data 20 (14 e0) and then select 40, group 2 (28 d2), the same bytes
    // Telegram::data and Telegram::select produce.
    link.SendDS(20, 40, 2);
    QCOMPARE(link.busMonitor().count(), 0);
    QCOMPARE(readAtPeer(peer, 4), QByteArray("\x14\xe0\x28\xd2", 4));
}

void tst_GatewayLink::inactivityCountReportsTheTimeout()
{
    // The link only counts; what the timeout does is the session's (tst_panelsession).
    m_settings.DumpConnectionTimer = 5;
    GatewayLink link(m_settings);
    QSignalSpy timedOut(&link, &GatewayLink::inactivityTimedOut);
    QVERIFY(connectLink(link));
    // KeepConAlive starts the count at zero. The ticks after it are driven by hand.
    link.KeepConAlive();
    for (int tick = 0; tick < 5; ++tick)
        link.DumpTimerTimer();
    QCOMPARE(timedOut.size(), 0); // not greater than the setting yet
    QCOMPARE(link.SSSec(), 5);
    // On the sixth tick the count of 6 exceeds the setting of 5. inactivityTimedOut is emitted
    // once and the count starts again at 0.
    link.DumpTimerTimer();
    QCOMPARE(timedOut.size(), 1);
    QCOMPARE(link.SSSec(), 0);
    QVERIFY(link.isDumpTimerActive());
    QCOMPARE(link.statusText(), u"Verbinding ok."_s);
    QCOMPARE(link.state(), GatewayLink::State::Connected);
}

void tst_GatewayLink::dumpConnectionDropsTheLinkUntilActivity()
{
    GatewayLink link(m_settings);
    QTcpSocket *peer = connectLink(link);
    QVERIFY(peer);
    link.KeepConAlive();
    // dumpConnection puts the link into Dumped with its own status text, stops the dump timer and
    // closes the socket, as the gateway side sees next.
    link.dumpConnection();
    QCOMPARE(link.state(), GatewayLink::State::Dumped);
    QCOMPARE(link.statusText(), u"Verbinding gedumpt"_s);
    QVERIFY(!link.isOnline());
    QVERIFY(!link.isDumpTimerActive());
    QTRY_COMPARE(peer->state(), QAbstractSocket::UnconnectedState);
    // New activity starts the dump timer again, even though the link is in Dumped.
    link.KeepConAlive();
    QVERIFY(link.isDumpTimerActive());
}

void tst_GatewayLink::telegramDuringHandlingWaitsItsTurn()
{
    GatewayLink link(m_settings);
    QStringList events;
    QTcpSocket *peer = nullptr;
    link.setTelegramHandler([&](Telegram t) {
        // Records the start and end of each call by address, so any nesting of calls would show up
        // in the order of events.
        events << u"begin %1"_s.arg(t.byte0);
        if (t.byte0 == 1) {
            // The handling lets pending events run while two more telegrams arrive.
            peer->write(QByteArray("\x02\x32\x03\x33", 4));
            peer->flush();
            // Waits until both new telegrams (4 bytes) are buffered, then runs pending events
            // inside the handler. The link must not call the handler again here, which puts begin
            // 2 after end 1.
            QVERIFY(QTest::qWaitFor([&] { return link.bytesWaiting() >= 4; }));
            QCoreApplication::processEvents();
            QVERIFY(link.isHandlingTelegrams());
        }
        events << u"end %1"_s.arg(t.byte0);
    });
    peer = connectLink(link);
    QVERIFY(peer);
    peer->write(QByteArray("\x01\x31", 2));
    // Six events means a begin and an end for each of the three telegrams.
    QTRY_COMPARE(events.size(), 6);
    QCOMPARE(events,
             (QStringList{u"begin 1"_s, u"end 1"_s, u"begin 2"_s, u"end 2"_s, u"begin 3"_s, u"end 3"_s}));
    QVERIFY(!link.isHandlingTelegrams());
}

void tst_GatewayLink::handlerMayResetTheLink()
{
    GatewayLink link(m_settings);
    Telegrams got;
    link.setTelegramHandler([&](Telegram t) {
        got.append(t);
        // Resetting from inside the handler of the first telegram throws away the second telegram,
        // although it arrived in the same segment.
        if (t.byte0 == 1)
            link.ResetConnection();
    });
    QTcpSocket *peer = connectLink(link);
    QVERIFY(peer);
    peer->write(QByteArray("\x01\x31\x02\x32", 4));
    QTRY_COMPARE(link.state(), GatewayLink::State::NotConnected);
    QCOMPARE(got, (Telegrams{{1, 0x31}})); // the rest went with the connection
}

void tst_GatewayLink::longBurstLetsTheEventLoopTurn()
{
    // Each telegram takes 1 ms to handle: a reading pass stops after a few milliseconds and the rest
    // follows on later turns of the event loop, in the same order, with nothing lost.
    GatewayLink link(m_settings);
    // turns counts the timeouts of a zero-interval timer, and each timeout means the event loop
    // got a turn. The handler tags every telegram with the current count.
    int turns = 0;
    QTimer turn;
    turn.setInterval(0);
    connect(&turn, &QTimer::timeout, [&] { ++turns; });
    turn.start();
    QList<int> turnOf;
    Telegrams got;
    link.setTelegramHandler([&](Telegram t) {
        QElapsedTimer spin;
        spin.start();
        // Busy-waits 1 ms without returning to the event loop, so handling time adds up to 60 ms
        // over the burst.
        while (spin.nsecsElapsed() < 1'000'000) {
        }
        got.append(t);
        turnOf.append(turns);
    });
    QTcpSocket *peer = connectLink(link);
    QVERIFY(peer);
    constexpr int Count = 60;
    QByteArray burst;
    Telegrams sent;
    for (int n = 0; n < Count; ++n) {
        // Address n with 0x80 + n as byte1 makes all 60 telegrams distinct, so lost or reordered
        // telegrams show in the comparison.
        sent.append({quint8(n), quint8(0x80 + n)});
        burst.append(char(n)).append(char(0x80 + n));
    }
    peer->write(burst);
    QTRY_COMPARE(got.size(), Count);
    QCOMPARE(got, sent);
    QMap<int, int> handledInTurn;
    // Telegrams that share a turn value were handled without the timer firing between them, so
    // each count is the size of one reading pass.
    for (int t : std::as_const(turnOf))
        ++handledInTurn[t];
    // 60 ms of handling is spread over turns of at most some 20 ms each.
    for (int count : std::as_const(handledInTurn))
        QVERIFY2(count <= 20, qPrintable(u"%1 telegrams handled in one turn"_s.arg(count)));
}

QTEST_GUILESS_MAIN(tst_GatewayLink)
#include "tst_gatewaylink.moc"
