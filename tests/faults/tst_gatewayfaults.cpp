// The panel on the demo house against a gateway that misbehaves: telegrams in two writes, a stray
// byte, a connection closed in the middle of a telegram, a refused connect, a gateway that never
// sends and a megabyte of noise. After each the link is in the state its rules give, later
// telegrams are handled as they should be, a tap still works, and the user-interface thread never
// hung.
#include "support/faultyhouse.h"
#include "support/stallprobe.h"

#include "bus/busmonitorlog.h"
#include "screens/clockscreen.h"
#include "settings/settingsscreen.h"
#include "touch/childbyname.h"
#include "touch/touchbutton.h"
#include "touch/touchlistbox.h"

#include <QElapsedTimer>
#include <QSignalSpy>

#include <optional>

using namespace Qt::StringLiterals;
using FaultyHouse::House;

namespace {

// SpdKeuken toggles member M05 (address 10, group 4); the member reports its new state.
constexpr int KeukenAddress = 10;
constexpr int KeukenGroup = 4;
const QString Keuken = u"SpdKeuken"_s;

Telegram keukenReport(bool on)
{
    return Telegram::make(KeukenAddress, on ? FunctionCode::Set : FunctionCode::Reset, KeukenGroup);
}

// A tap on SpdKeuken reaches the bus, and the member's report turns the button's state and face.
bool tapTogglesKeuken(House &h)
{
    const std::optional<bool> before = h.bus.output(KeukenAddress, KeukenGroup);
    QTest::mouseClick(h.panel.speedButton(Keuken), Qt::LeftButton);
    const bool after = !before.value_or(false);
    return QTest::qWaitFor(
        [&] {
            return h.bus.output(KeukenAddress, KeukenGroup) == after &&
                   h.speedButtonActive(Keuken) == after && h.speedButtonShowsOn(Keuken) == after;
        },
        5000);
}

// A megabyte of noise in which Keuken is never reported on: the report that it is, sent behind
// the noise, shows that the panel has handled all of it.
QByteArray noiseWithoutKeukenOn()
{
    QByteArray noise = SimServer::noise(1 << 20, 7);
    const QByteArray on = TelegramPairing::encode(keukenReport(true));
    const QByteArray off = TelegramPairing::encode(keukenReport(false));
    for (qsizetype i = 0; i + 1 < noise.size(); i += 2) {
        if (noise.mid(i, 2) == on)
            noise.replace(i, 2, off);
    }
    return noise;
}

} // namespace

class tst_GatewayFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void telegramsInTwoWritesAreOneTelegram();
    void aStrayByteShiftsThePairingUntilTheLinkIsReset();
    void theGatewayClosesMidTelegramAndComesBack_data();
    void theGatewayClosesMidTelegramAndComesBack();
    void aRefusedConnect();
    void aGatewayThatNeverSends();
    void aMegabyteOfNoise_data();
    void aMegabyteOfNoise();
};

void tst_GatewayFaults::telegramsInTwoWritesAreOneTelegram()
{
    SimServer::Options split;
    split.split = true;
    House h(split);
    QVERIFY(h.start());
    StallProbe probe;

    for (int tap = 0; tap < 4; ++tap)
        QVERIFY2(tapTogglesKeuken(h), qPrintable(u"tap %1"_s.arg(tap + 1)));
    QVERIFY(!h.link().hasWaitingByte());
    VERIFY_NO_HANG(probe);
}

void tst_GatewayFaults::aStrayByteShiftsThePairingUntilTheLinkIsReset()
{
    House h;
    QVERIFY(h.start());
    StallProbe probe;

    h.server.sendRaw(QByteArray(1, SimServer::StrayByte));
    QTRY_VERIFY(h.link().hasWaitingByte());

    // The member's report is read one byte off: the stray byte and its address byte make one
    // telegram, its function byte waits for the next telegram's address byte. Nothing is on.
    h.server.sendRaw(TelegramPairing::encode(keukenReport(true)));
    h.server.sendRaw(TelegramPairing::encode(keukenReport(true)));
    QTRY_COMPARE(h.link().bytesWaiting(), 1);
    QVERIFY(h.link().hasWaitingByte());
    QVERIFY(!h.speedButtonActive(Keuken));
    QCOMPARE(h.link().state(), GatewayLink::State::Connected);

    // The online logo drops the link, the offline logo connects it again: the pairing starts
    // afresh and the next report is read as sent.
    QTest::mouseClick(h.logo(true), Qt::LeftButton);
    QVERIFY(h.showsDisconnected());
    QVERIFY(!h.link().hasWaitingByte());
    QTest::mouseClick(h.logo(false), Qt::LeftButton);
    QTRY_VERIFY(h.showsConnected());
    QTRY_COMPARE(h.server.clientCount(), 1);
    QVERIFY(h.finishStatusPoll()); // if the link's return asked for the states afresh
    h.server.sendRaw(TelegramPairing::encode(keukenReport(true)));
    QTRY_VERIFY(h.speedButtonActive(Keuken));
    QVERIFY(!h.link().hasWaitingByte());
    QTRY_VERIFY(h.speedButtonShowsOn(Keuken));
    VERIFY_NO_HANG(probe);
}

enum class Reconnect
{
    OfflineLogo,
    RefreshIcon,
    InactivityTimeout,
    SettingsClosed,
    SetConnection
};
Q_DECLARE_METATYPE(Reconnect)

void tst_GatewayFaults::theGatewayClosesMidTelegramAndComesBack_data()
{
    QTest::addColumn<Reconnect>("way");
    QTest::newRow("offline logo tapped") << Reconnect::OfflineLogo;
    QTest::newRow("refresh icon tapped") << Reconnect::RefreshIcon;
    QTest::newRow("inactivity timeout") << Reconnect::InactivityTimeout;
    QTest::newRow("settings screen closed") << Reconnect::SettingsClosed;
    QTest::newRow("SetConnection") << Reconnect::SetConnection;
}

void tst_GatewayFaults::theGatewayClosesMidTelegramAndComesBack()
{
    QFETCH(Reconnect, way);
    House h;
    QVERIFY(h.start());
    QVERIFY(tapTogglesKeuken(h));
    StallProbe probe;

    // Half a telegram, then the gateway is gone; it takes no new connection for now.
    h.server.stopListening();
    QElapsedTimer noticed;
    noticed.start();
    h.server.closeClients(true);
    QTRY_VERIFY(h.showsDisconnected());
    qInfo("the disconnected state showed %lld ms after the close", noticed.elapsed());
    QCOMPARE(h.link().state(), GatewayLink::State::NotConnected);
    QVERIFY(!h.link().hasWaitingByte()); // the half telegram went with the connection
    QVERIFY(!h.link().isTcpTimerActive());

    // Sending while it is down neither blocks nor shows anything.
    QTest::mouseClick(h.panel.speedButton(Keuken), Qt::LeftButton);
    QVERIFY(h.showsDisconnected());

    QVERIFY(h.server.listen(h.port));
    switch (way) {
    case Reconnect::OfflineLogo:
        QTest::mouseClick(h.logo(false), Qt::LeftButton);
        break;
    case Reconnect::RefreshIcon: // which asks for the states as well
        QTest::mouseClick(h.panel.screen->dockIcon(u"imgRefresh"_s), Qt::LeftButton);
        break;
    case Reconnect::InactivityTimeout: {
        // The inactivity count's ticks, run by hand until it passes the setting.
        QSignalSpy timedOut(&h.link(), &GatewayLink::inactivityTimedOut);
        for (int tick = 0; tick < 100000 && timedOut.isEmpty(); ++tick)
            h.link().DumpTimerTimer();
        QCOMPARE(timedOut.size(), 1);
        break;
    }
    case Reconnect::SettingsClosed: {
        QTest::mouseClick(h.panel.screen->dockIcon(u"imgSettings"_s), Qt::LeftButton);
        auto *settings = qobject_cast<TSettings *>(h.panel.window->currentPage());
        QVERIFY(settings);
        QTest::mouseClick(settings->button(u"Afsluiten"_s), Qt::LeftButton);
        break;
    }
    case Reconnect::SetConnection:
        h.panel.session->SetConnection();
        break;
    }
    QTRY_COMPARE(h.link().state(), GatewayLink::State::Connected);
    QTRY_COMPARE(h.server.clientCount(), 1);
    QVERIFY(h.showsConnected());
    QVERIFY(h.finishStatusPoll()); // if the link's return asked for the states afresh
    QVERIFY(tapTogglesKeuken(h));
    VERIFY_NO_HANG(probe);
}

void tst_GatewayFaults::aRefusedConnect()
{
    House h;
    QVERIFY(h.start());
    StallProbe probe;

    h.server.closeClients(false);
    h.server.stopListening();
    QTRY_VERIFY(h.showsDisconnected());
    QTest::mouseClick(h.logo(false), Qt::LeftButton);
    QTRY_COMPARE(h.link().state(), GatewayLink::State::NotConnected);
    QVERIFY(h.showsDisconnected());
    QTest::mouseClick(h.panel.speedButton(Keuken), Qt::LeftButton); // lost, silently
    QVERIFY(h.showsDisconnected());

    QVERIFY(h.server.listen(h.port));
    QTest::mouseClick(h.logo(false), Qt::LeftButton);
    QTRY_VERIFY(h.showsConnected());
    QTRY_COMPARE(h.server.clientCount(), 1);
    QVERIFY(h.finishStatusPoll());
    QVERIFY(tapTogglesKeuken(h));
    VERIFY_NO_HANG(probe);
}

void tst_GatewayFaults::aGatewayThatNeverSends()
{
    SimServer::Options silent;
    silent.silent = true;
    House h(silent);
    QVERIFY(h.start());
    StallProbe probe;
    QVERIFY(h.showsConnected());

    // The tap reaches the bus, no report comes back: the button stays as it was, the link up.
    QTest::mouseClick(h.panel.speedButton(Keuken), Qt::LeftButton);
    QTRY_COMPARE(h.bus.output(KeukenAddress, KeukenGroup), std::optional<bool>(true));
    for (int tick = 0; tick < 5; ++tick) {
        QTest::qWait(StallProbe::TickMs);
        h.link().TcpTimerTimer();
    }
    QVERIFY(!h.speedButtonActive(Keuken));
    QVERIFY(h.showsConnected());

    // Once the gateway talks, the next answer is handled: the member reports that it is on.
    h.server.setSilent(false);
    h.panel.screen->SendData(Telegram::status(KeukenAddress, KeukenGroup));
    QTRY_VERIFY(h.speedButtonActive(Keuken));
    QVERIFY(tapTogglesKeuken(h));
    VERIFY_NO_HANG(probe);
}

void tst_GatewayFaults::aMegabyteOfNoise_data()
{
    QTest::addColumn<bool>("busMonitor");
    QTest::addColumn<QString>("waiting"); // the dock icon of the screen waiting for its module

    QTest::newRow("main screen") << false << QString();
    QTest::newRow("bus monitor shown") << true << QString();
    QTest::newRow("thermostat screen waiting for its answer") << false << u"imgThermo"_s;
    QTest::newRow("RGB screen waiting for its colour") << false << u"imgRGB"_s;
    QTest::newRow("clock module screen reading a switch") << false << u"imgClock"_s;
}

void tst_GatewayFaults::aMegabyteOfNoise()
{
    QFETCH(bool, busMonitor);
    QFETCH(QString, waiting);
    House h({}, {{u"MTCom"_s, u"BusMon"_s, busMonitor ? u"1"_s : u"0"_s}});
    QVERIFY(h.start());
    if (!waiting.isEmpty()) {
        // The screen asks its module, which keeps quiet: the noise comes while it waits.
        for (SimMember::Kind kind :
             {SimMember::Kind::Thermostat, SimMember::Kind::Rgb, SimMember::Kind::Clock})
            h.bus.setModuleFault(kind, BusSimulator::ModuleFault::Silent);
        QTest::mouseClick(h.panel.screen->dockIcon(waiting), Qt::LeftButton);
        if (auto *rtc = qobject_cast<TRTC *>(h.panel.window->currentPage())) {
            QVERIFY(FaultyHouse::pressItem(rtc->moduleList(), u"Klok woning"_s));
            QVERIFY(FaultyHouse::pressItem(rtc->switchList(), u"1 - "_s));
            QVERIFY(rtc->logic().isReading());
        }
        QVERIFY(h.sync());
    }
    // An even number of bytes: the pairing comes out of it intact.
    const QByteArray noise = noiseWithoutKeukenOn();
    h.server.sendRaw(TelegramPairing::encode(keukenReport(false)));
    QTRY_VERIFY(!h.speedButtonActive(Keuken));
    StallProbe probe;

    h.server.sendRaw(noise + TelegramPairing::encode(keukenReport(true)));
    QTRY_VERIFY_WITH_TIMEOUT(h.speedButtonActive(Keuken), 30000);
    qInfo("the noise was handled %lld ms after it was sent", probe.elapsedMs());
    QCOMPARE(h.link().state(), GatewayLink::State::Connected);
    QVERIFY(!h.link().hasWaitingByte());
    if (busMonitor)
        QCOMPARE(h.link().busMonitor().count(), BusMonitorLog::MaxLines);

    // Back on the main screen, the panel still answers a tap, and a report after the noise is read
    // as sent. The noise may have left Keuken's button unlike the member, so the member first
    // reports its own state.
    if (!waiting.isEmpty()) {
        QWidget *page = h.panel.window->currentPage();
        QTest::mouseClick(childByAccessibleName<TouchButton>(page, u"Home"_s), Qt::LeftButton);
    }
    QCOMPARE(h.panel.window->currentPage(), h.panel.screen);
    QVERIFY(h.showsConnected());
    const bool memberOn = h.bus.output(KeukenAddress, KeukenGroup).value_or(false);
    h.server.sendRaw(TelegramPairing::encode(keukenReport(memberOn)));
    QTRY_COMPARE(h.speedButtonActive(Keuken), memberOn);
    QVERIFY(tapTogglesKeuken(h));
    VERIFY_NO_HANG(probe);
}

QTEST_MAIN(tst_GatewayFaults)
#include "tst_gatewayfaults.moc"
