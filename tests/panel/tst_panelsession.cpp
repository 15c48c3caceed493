/*
 * Tests PanelSession over a loopback gateway. It covers the inactivity timeout's status text,
 * screen signals and link state in normal and dump mode, sending while the link is dumped, the
 * Receiving guard against nested telegram handling, which signal each telegram raises, and when a
 * telegram redraws the faces. Each test builds a Session fixture, adjusts its SettingsRecord or
 * exchange fields, then mostly drives the link's timer ticks or ProcessTelegram by direct calls.
 * The fixture's record() and takeCalls() capture the screen signals in emission order so a test
 * can compare them as one list.
 */
#include "bus/gatewaylink.h"
#include "data/datamodulekvx.h"
#include "panel/panelsession.h"
#include "panel/redrawcoalescer.h"
#include "panel/settingsrecord.h"
#include "support/fakeplatform.h"
#include "support/loopbackgateway.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A session on a panel without a project (every table closed), connected to a loopback gateway.
struct Session
{
    // Points the settings at the gateway's local port; gateway is declared before settings and
    // session, so its port is already known here and the later SetConnection reaches the loopback
    // gateway.
    Session()
    {
        settings.LanHost = u"127.0.0.1"_s;
        settings.LanPort = gateway.port();
    }

    // Starts the connection and waits, up to QTest::qWaitFor's default timeout, until both ends
    // agree: the link reports Connected and the gateway sees a client. Returns false on timeout,
    // which the tests wrap in QVERIFY.
    bool connect()
    {
        session.SetConnection();
        return QTest::qWaitFor([this] {
            return session.link().state() == GatewayLink::State::Connected && gateway.connected();
        });
    }

    // The signals the inactivity timeout gives the screens, in the order given.
    QStringList record()
    {
        // The lambdas capture a pointer to m_calls and use the session as context, so they are
        // disconnected when the session is destroyed; each signal appends one entry in emission
        // order, with the flags formatted as 1 or 0, e.g. close(button=0, player=1).
        QStringList *calls = &m_calls;
        QObject::connect(&session, &BusPort::inactivityTimedOut, &session, [calls](bool button, bool player) {
            *calls << u"close(button=%1, player=%2)"_s.arg(button).arg(player);
        });
        QObject::connect(&session, &PanelSession::pictureRequested, &session,
                         [calls] { *calls << u"picture"_s; });
        QObject::connect(&session, &BusPort::autoNavRequested, &session, [calls] { *calls << u"autonav"_s; });
        return {};
    }
    // Hands back the calls recorded so far and empties the list, so each comparison sees only the
    // calls since the previous one.
    QStringList takeCalls() { return std::exchange(m_calls, {}); }

    QTemporaryDir program;
    LoopbackGateway gateway;
    SettingsRecord settings;
    TDataModuleKVX data{program.path()};
    FakePlatform platform;
    // Declared last because it is built from settings, data and platform.services(), and members
    // are constructed in declaration order.
    PanelSession session{settings, data, platform.services()};

private:
    QStringList m_calls;
};

} // namespace

class tst_PanelSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void inactivityTimeout_data();
    void inactivityTimeout();
    void dumpedLinkSendsNothingUntilReconnected();
    void receivingMarksTheHandlingAndLaterTelegramsWait();
    void handlingReachesTheScreensAsSignals_data();
    void handlingReachesTheScreensAsSignals();
    void facesFollowTheButtonScreenState_data();
    void facesFollowTheButtonScreenState();
};

void tst_PanelSession::inactivityTimeout_data()
{
    QTest::addColumn<bool>("dump");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<bool>("statusPoll");
    QTest::addColumn<bool>("autoCloseWeb");
    QTest::addColumn<QString>("touchMainNav");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<QStringList>("expectedCalls");
    QTest::addColumn<bool>("timerKeepsRunning");

    const QString closeAll = u"close(button=1, player=1)"_s;
    // In each row the timeout fires on the tick after the setting's count of seconds;
    // expectedCalls is the signal order captured by record(), and timerKeepsRunning is false only
    // in dump mode.
    QTest::newRow("normal mode shows the timeout")
        << false << 180 << false << false << QString() << u"Verbinding: 180Sec"_s
        << QStringList{closeAll, u"autonav"_s} << true;
    QTest::newRow("normal mode during a status poll")
        << false << 30 << true << false << QString() << u"Verbinding: Status opvragen"_s
        << QStringList{closeAll, u"autonav"_s} << true;
    // With AutoCloseWeb and a TouchMainNav screen set, the close leaves the button screen open
    // (button=0) and pictureRequested comes before the auto-navigation.
    QTest::newRow("normal mode, home screen set, web closes")
        << false << 5 << false << true << u"Woonkamer"_s << u"Verbinding: 5Sec"_s
        << QStringList{u"close(button=0, player=1)"_s, u"picture"_s, u"autonav"_s} << true;
    QTest::newRow("dump mode drops the link")
        << true << 180 << false << false << QString() << u"Verbinding gedumpt"_s
        << QStringList{closeAll, u"autonav"_s} << false;
    QTest::newRow("dump mode during a status poll")
        << true << 10 << true << false << QString() << u"Verbinding gedumpt"_s
        << QStringList{closeAll, u"autonav"_s} << false;
}

void tst_PanelSession::inactivityTimeout()
{
    QFETCH(bool, dump);
    QFETCH(int, seconds);
    QFETCH(bool, statusPoll);
    QFETCH(bool, autoCloseWeb);
    QFETCH(QString, touchMainNav);
    QFETCH(QString, expectedText);
    QFETCH(QStringList, expectedCalls);
    QFETCH(bool, timerKeepsRunning);

    Session s;
    // These settings are changed after the session is built; the tests rely on the session reading
    // the record when the timer ticks.
    s.settings.DumpConnection = dump;
    s.settings.DumpConnectionTimer = seconds;
    s.settings.AutoCloseWeb = autoCloseWeb;
    s.settings.TouchMainNav = touchMainNav;
    s.record();
    QVERIFY(s.connect());
    GatewayLink &link = s.session.link();
    // The poll is started only after ProgramStarted is set, and StatusScreen() confirms it is
    // running, so the timeout meets an active status poll and shows the poll text instead of the
    // seconds.
    if (statusPoll) {
        // A poll in its speed-button phase (no buttons: it stays there until its first tick).
        s.session.ProgramStarted = true;
        s.session.AskStatusScreen();
        QVERIFY(s.session.StatusScreen());
    }
    // Marks activity, which starts the inactivity count from zero before the ticks below.
    link.KeepConAlive();

    // Each call stands for one second of the count; e.g. with 180, calls 1 to 180 fire nothing and
    // the 181st fires.
    for (int tick = 0; tick < seconds; ++tick)
        link.DumpTimerTimer();
    QVERIFY(s.takeCalls().isEmpty()); // not greater than the setting yet
    QCOMPARE(link.statusText(), u"Verbinding ok."_s);

    link.DumpTimerTimer();
    QCOMPARE(link.statusText(), expectedText);
    QCOMPARE(s.takeCalls(), expectedCalls);
    // After the timeout the seconds count is back at zero in both modes.
    QCOMPARE(link.SSSec(), 0);
    QCOMPARE(link.isDumpTimerActive(), timerKeepsRunning);
    QCOMPARE(link.state(), dump ? GatewayLink::State::Dumped : GatewayLink::State::Connected);
    QCOMPARE(link.isOnline(), !dump);

    // In the normal mode the timeout comes again after the same time without activity.
    link.KeepConAlive();
    // The `<=` gives seconds + 1 ticks after KeepConAlive, the same count that fired the first
    // time, so exactly one more timeout is recorded; in dump mode too, because the ticks are
    // called directly even though the timer has stopped.
    for (int tick = 0; tick <= seconds; ++tick)
        link.DumpTimerTimer();
    QCOMPARE(s.takeCalls(), expectedCalls);
}

void tst_PanelSession::dumpedLinkSendsNothingUntilReconnected()
{
    Session s;
    s.settings.DumpConnection = true;
    // With a one-second setting the second tick after KeepConAlive exceeds it and dumps the link;
    // the gateway notices the disconnect asynchronously, hence QTRY_VERIFY.
    s.settings.DumpConnectionTimer = 1;
    QVERIFY(s.connect());
    GatewayLink &link = s.session.link();
    link.KeepConAlive();
    link.DumpTimerTimer();
    link.DumpTimerTimer();
    QCOMPARE(link.state(), GatewayLink::State::Dumped);
    QTRY_VERIFY(!s.gateway.connected());

    s.session.SendData(Telegram{12, 0x25}); // a press afterwards: nothing reaches the bus
    QVERIFY(link.isDumpTimerActive());      // the press restarts the count
    QCOMPARE(link.state(), GatewayLink::State::Dumped);

    // A lost link in the normal mode is connected again by the timeout.
    s.settings.DumpConnection = false;
    // With DumpConnection now false, two ticks again pass the one-second setting and this time the
    // normal-mode timeout connects the link again.
    link.DumpTimerTimer();
    link.DumpTimerTimer();
    QTRY_COMPARE(link.state(), GatewayLink::State::Connected);
    // The gateway received no telegram at all, so the press sent while dumped was dropped, not
    // held for the reconnect.
    QVERIFY(s.gateway.telegrams().isEmpty());
}

void tst_PanelSession::receivingMarksTheHandlingAndLaterTelegramsWait()
{
    // The thermostat screen's display routine lets pending events run while two more telegrams
    // arrive: Receiving stays set, and the two wait until the first is handled.
    Session s;
    s.session.ProgramStarted = true;
    QStringList events;
    bool first = true;
    // Only the first ShowTemp injects more telegrams; later calls just log, so the log shows
    // whether a handling started inside the first one.
    QObject::connect(&s.session, &BusPort::ShowTemp, &s.session, [&] {
        events << u"ShowTemp %1"_s.arg(s.session.Fields.TSMValAD);
        if (!first)
            return;
        first = false;
        s.gateway.send(Telegram::system(0, 0));
        s.gateway.send(Telegram::system(0, 0));
        // Waits until the link holds at least four unread bytes, which the test takes as both
        // extra telegrams having arrived, before letting events run.
        QVERIFY(QTest::qWaitFor([&] { return s.session.link().bytesWaiting() >= 4; }));
        // Runs pending events inside the handler; because Receiving is still set the two waiting
        // telegrams are not handled here, so end is logged before their ShowTemp entries.
        QCoreApplication::processEvents();
        QVERIFY(s.session.Receiving());
        events << u"end"_s;
    });
    QVERIFY(s.connect());
    QVERIFY(!s.session.Receiving());
    s.gateway.send(Telegram::system(0, 0));
    // Four entries: the first ShowTemp, its end, then one ShowTemp for each waiting telegram, with
    // TSMValAD 0 in all three.
    QTRY_COMPARE(events.size(), 4);
    QCOMPARE(events, (QStringList{u"ShowTemp 0"_s, u"end"_s, u"ShowTemp 0"_s, u"ShowTemp 0"_s}));
    // Once the waiting telegrams are handled the flag is cleared again.
    QVERIFY(!s.session.Receiving());
}

void tst_PanelSession::handlingReachesTheScreensAsSignals_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<Telegram>("telegram");
    QTest::addColumn<QString>("expected");

    QTest::newRow("System of the followed thermostat")
        << QString() << Telegram::system(0, 0) << u"ShowTemp"_s;
    QTest::newRow("heating-state answer") << u"TSMAskVW"_s << Telegram::system(1, 15) << u"ProcessAskVW"_s;
    QTest::newRow("RGB read-out ends") << u"AskDMX"_s << Telegram::system(9, 3) << u"SetResult"_s;
    QTest::newRow("clock read-out ends") << u"RTCReadOut"_s << Telegram{7, 0x90} << u"CheckReadOut"_s;
    QTest::newRow("other thermostat") << QString() << Telegram::system(9, 3) << QString();
}

void tst_PanelSession::handlingReachesTheScreensAsSignals()
{
    QFETCH(QString, flag);
    QFETCH(Telegram, telegram);
    QFETCH(QString, expected);

    Session s;
    s.session.ProgramStarted = true;
    ExchangeFields &f = s.session.Fields;
    // At most one flag is set per row; an empty flag clears all three, so only a System telegram
    // of the followed thermostat raises a signal.
    f.TSMAskVW = flag == u"TSMAskVW"_s;
    f.AskDMX = flag == u"AskDMX"_s;
    f.RTCReadOut = flag == u"RTCReadOut"_s;
    f.ReadData = 20;
    QStringList got;
    // All four handling signals are connected and log their names, so the comparison also proves
    // that no other one fired.
    for (auto [signal, name] : {std::pair{&BusPort::ShowTemp, u"ShowTemp"_s},
                                {&BusPort::ProcessAskVW, u"ProcessAskVW"_s},
                                {&BusPort::SetResult, u"SetResult"_s},
                                {&BusPort::CheckReadOut, u"CheckReadOut"_s}})
        QObject::connect(&s.session, signal, &s.session, [&got, name] { got << name; });
    s.session.ProcessTelegram(telegram);
    // An empty expected name means no signal at all, as for System(9, 3) with AskDMX clear.
    QCOMPARE(got, expected.isEmpty() ? QStringList() : QStringList{expected});
}

void tst_PanelSession::facesFollowTheButtonScreenState_data()
{
    QTest::addColumn<int>("buttonScreen");
    QTest::addColumn<bool>("speedPhase");
    QTest::addColumn<bool>("redrawn");

    using State = PanelSession::ButtonScreenState;
    // Faces are redrawn unless a speed-button poll is active while the button screen is absent or
    // polling; a shown (Idle) button screen redraws even during the poll.
    QTest::newRow("no button screen, no poll") << int(State::Absent) << false << true;
    QTest::newRow("no button screen, speed phase") << int(State::Absent) << true << false;
    QTest::newRow("button screen shown, speed phase") << int(State::Idle) << true << true;
    QTest::newRow("button screen polling, speed phase") << int(State::Polling) << true << false;
    QTest::newRow("button screen polling, no poll") << int(State::Polling) << false << true;
}

void tst_PanelSession::facesFollowTheButtonScreenState()
{
    QFETCH(int, buttonScreen);
    QFETCH(bool, speedPhase);
    QFETCH(bool, redrawn);

    Session s;
    s.session.ProgramStarted = true;
    // The state travels through the data table as an int and is cast back here.
    s.session.setButtonScreenState(PanelSession::ButtonScreenState(buttonScreen));
    if (speedPhase)
        s.session.AskStatusScreen();
    // The spy count is compared against its size before the telegram, so only emissions caused by
    // ProcessTelegram and the flush count.
    QSignalSpy faces(&s.session, &BusPort::facesChanged);
    const qsizetype before = faces.size();
    s.session.ProcessTelegram(Telegram::set(12, 5));
    // flush() makes any redraw the coalescer has pending happen now, before the check.
    s.session.redraw().flush();
    QCOMPARE(faces.size() > before, redrawn);
}

QTEST_GUILESS_MAIN(tst_PanelSession)
#include "tst_panelsession.moc"
