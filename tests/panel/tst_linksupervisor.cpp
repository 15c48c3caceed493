/*
 * Checks LinkSupervisor over a real GatewayLink to a local TCP server that can be stopped and
 * restarted on the same port. The data test fixes the reconnect delay: it doubles from 1000 ms per
 * attempt, caps at 30000 ms, and is scaled by the jitter within ±10%. The other tests lose the
 * gateway, fire the supervisor's timers by hand instead of waiting for them, and check the retry
 * timer, the offline timer and flag, and the resync request after a reconnect.
 */
#include "bus/gatewaylink.h"
#include "panel/linksupervisor.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace Qt::StringLiterals;
using State = GatewayLink::State;

namespace {

// A gateway on 127.0.0.1 that can go away (refusing connects) and come back on the same port.
class Gateway
{
public:
    Gateway()
    {
        // Port 0 lets the system choose a free port. It is kept so start() can listen on the same
        // port again.
        if (!m_server.listen(QHostAddress::LocalHost, 0))
            qFatal("cannot listen on 127.0.0.1");
        m_port = m_server.serverPort();
        // Only the last accepted socket is kept, so stop() can abort it. QPointer becomes null if
        // that socket is deleted.
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection())
                m_client = s;
        });
    }
    quint16 port() const { return m_port; }
    // Stops: the link drops, and connects are refused until start().
    void stop()
    {
        // Closing the server only stops new connects. The open connection has to be aborted
        // separately for the link to drop.
        m_server.close();
        if (m_client)
            m_client->abort();
    }
    // Listening can fail if the port was taken in the meantime, so the tests verify the result.
    bool start() { return m_server.listen(QHostAddress::LocalHost, m_port); }

private:
    QTcpServer m_server;
    QPointer<QTcpSocket> m_client;
    quint16 m_port = 0;
};

struct Link
{
    Gateway gateway;
    LinkSettings settings;
    GatewayLink link{settings};
    LinkSupervisor supervisor{link};
    bool autoReconnect = true;

    Link()
    {
        settings.LanHost = u"127.0.0.1"_s;
        settings.LanPort = gateway.port();
        // The callback reads the member on each call, so a test can switch auto-reconnect off
        // after construction. A jitter of 0.5 gives the unscaled delays.
        supervisor.autoReconnect = [this] { return autoReconnect; };
        supervisor.jitter = [] { return 0.5; };
    }
    bool connectNow()
    {
        link.SetConnection();
        return QTest::qWaitFor([this] { return link.state() == State::Connected; }, 5000);
    }
    // The gateway goes; the watchdog notices at its next tick.
    void loseGateway()
    {
        gateway.stop();
        if (!QTest::qWaitFor([this] { return !link.isSocketConnected(); }, 5000))
            qWarning("the link did not notice the gateway going");
        // Runs the watchdog tick at once instead of waiting for its timer. This is what moves the
        // link to NotConnected.
        link.TcpTimerTimer();
    }
};

} // namespace

class TestLinkSupervisor : public QObject
{
    Q_OBJECT

private slots:
    void schedule_data();
    void schedule();
    void theLinkComesBackWithinTheSchedule();
    void withoutAutoReconnectNothingIsPlanned();
    void aDumpedLinkStaysDown();
    void offlineAfterFiveSecondsDown();
    void suspendedWhileTheSettingsHaveTheLinkDown();
    void aLinkNeverUpIsNotLost();
    void anyReconnectAsksForAResync();
};

void TestLinkSupervisor::schedule_data()
{
    QTest::addColumn<int>("attempt");
    QTest::addColumn<double>("jitter");
    QTest::addColumn<int>("ms");
    QTest::newRow("first") << 0 << 0.5 << 1000;
    QTest::newRow("second") << 1 << 0.5 << 2000;
    QTest::newRow("third") << 2 << 0.5 << 4000;
    QTest::newRow("fourth") << 3 << 0.5 << 8000;
    QTest::newRow("fifth") << 4 << 0.5 << 16000;
    QTest::newRow("sixth") << 5 << 0.5 << 30000;
    QTest::newRow("and on") << 40 << 0.5 << 30000;
    // Jitter 0.0 scales the delay by 0.9 and 1.0 scales it by 1.1. A jitter of 7.0 gives 1100 ms,
    // the same as 1.0.
    QTest::newRow("jitter low") << 0 << 0.0 << 900;
    QTest::newRow("jitter high") << 5 << 1.0 << 33000;
    QTest::newRow("jitter out of range") << 0 << 7.0 << 1100;
}

void TestLinkSupervisor::schedule()
{
    QFETCH(int, attempt);
    QFETCH(double, jitter);
    QFETCH(int, ms);
    QCOMPARE(LinkSupervisor::reconnectDelayMs(attempt, jitter), ms);
}

// The QTRY checks are needed because each attempt's connect result arrives through the event loop.
void TestLinkSupervisor::theLinkComesBackWithinTheSchedule()
{
    Link l;
    QVERIFY(l.connectNow());
    QSignalSpy planned(&l.supervisor, &LinkSupervisor::attemptPlanned);
    QSignalSpy resync(&l.supervisor, &LinkSupervisor::resyncRequested);

    l.loseGateway();
    QCOMPARE(l.link.state(), State::NotConnected);
    QVERIFY(l.supervisor.retryTimer().isActive());
    QCOMPARE(planned.last()[0].toInt(), 1000);

    // The first attempt finds the gateway still gone: the next waits twice as long.
    l.supervisor.retryTimerTimer();
    QTRY_COMPARE(planned.last()[0].toInt(), 2000);
    QCOMPARE(l.link.state(), State::NotConnected);
    l.supervisor.retryTimerTimer();
    QTRY_COMPARE(planned.last()[0].toInt(), 4000);
    QVERIFY(l.supervisor.msToNextAttempt() > 0);

    // Back: the next attempt connects, the schedule starts over and a resync follows.
    QVERIFY(l.gateway.start());
    l.supervisor.retryTimerTimer();
    QTRY_COMPARE(l.link.state(), State::Connected);
    QCOMPARE(resync.size(), 1);
    QVERIFY(!l.supervisor.retryTimer().isActive());
    // A successful attempt resets the attempt count to 0, and msToNextAttempt reports -1 when
    // nothing is planned.
    QCOMPARE(l.supervisor.attempt(), 0);
    QCOMPARE(l.supervisor.msToNextAttempt(), -1);
}

void TestLinkSupervisor::withoutAutoReconnectNothingIsPlanned()
{
    Link l;
    l.autoReconnect = false;
    QVERIFY(l.connectNow());
    l.loseGateway();
    QCOMPARE(l.link.state(), State::NotConnected);
    QVERIFY(!l.supervisor.retryTimer().isActive());
    // Being offline is said all the same.
    QVERIFY(l.supervisor.offlineTimer().isActive());
}

// The Dumped state is not treated as a loss: nothing is planned and the link does not go offline.
void TestLinkSupervisor::aDumpedLinkStaysDown()
{
    Link l;
    QVERIFY(l.connectNow());
    l.link.dumpConnection();
    QCOMPARE(l.link.state(), State::Dumped);
    QVERIFY(!l.supervisor.retryTimer().isActive());
    QVERIFY(!l.supervisor.offlineTimer().isActive());
    QVERIFY(!l.supervisor.isOffline());
}

// lostAt is set when the link is lost and cleared on reconnect. offlineChanged fires once when
// going offline and once when coming back.
void TestLinkSupervisor::offlineAfterFiveSecondsDown()
{
    Link l;
    QVERIFY(l.connectNow());
    QSignalSpy offline(&l.supervisor, &LinkSupervisor::offlineChanged);
    l.loseGateway();
    QVERIFY(l.supervisor.lostAt().isValid());
    QCOMPARE(l.supervisor.offlineTimer().interval(), LinkSupervisor::OfflineDelay);
    QVERIFY(!l.supervisor.isOffline());
    l.supervisor.offlineTimerTimer();
    QVERIFY(l.supervisor.isOffline());
    QCOMPARE(offline.size(), 1);

    QVERIFY(l.gateway.start());
    l.supervisor.reconnectNow(); // the banner tapped
    QTRY_COMPARE(l.link.state(), State::Connected);
    QVERIFY(!l.supervisor.isOffline());
    QCOMPARE(offline.size(), 2);
    QVERIFY(!l.supervisor.lostAt().isValid());
}

// While suspended, a reset of the link starts neither timer. After shutDown, a loss starts nothing
// either.
void TestLinkSupervisor::suspendedWhileTheSettingsHaveTheLinkDown()
{
    Link l;
    QVERIFY(l.connectNow());
    l.supervisor.setSuspended(true);
    l.link.ResetConnection();
    QVERIFY(!l.supervisor.retryTimer().isActive());
    QVERIFY(!l.supervisor.offlineTimer().isActive());
    // The settings close and connect again: that is a reconnect too.
    QSignalSpy resync(&l.supervisor, &LinkSupervisor::resyncRequested);
    l.supervisor.setSuspended(false);
    QVERIFY(l.connectNow());
    QCOMPARE(resync.size(), 1);
    // Closing ends all of it.
    l.supervisor.shutDown();
    l.loseGateway();
    QVERIFY(!l.supervisor.retryTimer().isActive());
    QVERIFY(!l.supervisor.offlineTimer().isActive());
}

// A link that never reached Connected has nothing to lose, so no timer starts.
void TestLinkSupervisor::aLinkNeverUpIsNotLost()
{
    Link l;
    l.gateway.stop();
    l.link.SetConnection();
    QTRY_COMPARE(l.link.state(), State::NotConnected);
    QVERIFY(!l.supervisor.retryTimer().isActive());
    QVERIFY(!l.supervisor.offlineTimer().isActive());
}

// The first connect asks for no resync. Every later connect asks for one, even without
// auto-reconnect.
void TestLinkSupervisor::anyReconnectAsksForAResync()
{
    Link l;
    l.autoReconnect = false;
    QSignalSpy resync(&l.supervisor, &LinkSupervisor::resyncRequested);
    QVERIFY(l.connectNow());
    QCOMPARE(resync.size(), 0); // the first connect is the start-up's
    // A logo tap or the inactivity timeout connecting again.
    QVERIFY(l.connectNow());
    QCOMPARE(resync.size(), 1);
}

QTEST_GUILESS_MAIN(TestLinkSupervisor)
#include "tst_linksupervisor.moc"
