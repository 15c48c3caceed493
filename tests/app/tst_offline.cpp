// The panel when the gateway goes away: automatic reconnect with a status poll after it, and the
// offline banner across the top of every page.
#include "app/offlinebanner.h"
#include "bus/gatewaylink.h"
#include "data/datamodulekvx.h"
#include "panel/buttonscreenlogic.h"
#include "panel/linksupervisor.h"
#include "screens/buttonscreen.h"
#include "support/mainscreenfixture.h"
#include "touch/touchbutton.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace MainScreenFixture;
using State = GatewayLink::State;

namespace {

// The gateway drops the panel; the link's watchdog notices at its next tick.
bool dropPanel(Panel &p)
{
    // disconnectPeer closes the connection from the gateway side; the link only learns of it once
    // its socket reports disconnected, so that is awaited first, for up to 5000 ms, and a timeout
    // makes the helper return false.
    p.gateway.disconnectPeer();
    if (!QTest::qWaitFor([&p] { return !p.session->link().isSocketConnected(); }, 5000))
        return false;
    // TcpTimerTimer is called directly instead of waiting for the link's timer. The helper is true
    // only if this one tick moves the state to NotConnected.
    p.session->link().TcpTimerTimer();
    return p.session->link().state() == State::NotConnected;
}

// True when any telegram the fake gateway received since its last clear() has 0x50 in the high
// four bits of byte1. The mask keeps those bits, so 0x55 and 0x5F match and 0x35 does not.
bool polledStatus(const Panel &p)
{
    const QList<Telegram> sent = p.gateway.telegrams();
    return std::any_of(sent.begin(), sent.end(), [](Telegram t) { return (t.byte1 & 0xF0) == 0x50; });
}

} // namespace

class TestOffline : public QObject
{
    Q_OBJECT

private slots:
    void autoReconnectComesBackAndPolls();
    void unconfirmedFacesAreDimmedUntilAnswered();
    void theOpenButtonScreenAsksItsButtonsToo();
    void withoutAutoReconnectTheBannerReconnectsOnATap();
    void theBannerCanBeSwitchedOff();
    void aDumpedLinkShowsNoBanner();
};

void TestOffline::autoReconnectComesBackAndPolls()
{
    Panel p;
    QVERIFY(p.startQuiet());
    // AutoReconnect is set after startQuiet on the live settings record, so this test relies on
    // the supervisor reading it when the link drops.
    p.settings->record().AutoReconnect = true;
    LinkSupervisor &supervisor = p.session->linkSupervisor();
    OfflineBanner *banner = p.window->offlineBanner();

    QVERIFY(dropPanel(p));
    QVERIFY(supervisor.retryTimer().isActive());
    QVERIFY(!banner->isVisible()); // not before five seconds down
    // Calling offlineTimerTimer directly skips the wait; the banner may only show from this point.
    supervisor.offlineTimerTimer();
    QVERIFY(banner->isVisible());
    QVERIFY(banner->text().startsWith(u"Geen verbinding met de installatie sinds "_s));
    QVERIFY2(banner->text().contains(u"nieuwe poging over "_s), qPrintable(banner->text()));
    // The banner button's accessible name carries the whole banner text.
    QCOMPARE(banner->button()->accessibleName(), banner->text());
    // The banner starts at the window's top edge and spans its full width.
    QCOMPARE(banner->geometry().top(), 0);
    QCOMPARE(banner->width(), p.window->width());

    // The attempt finds the gateway: the banner goes and the buttons are asked afresh.
    p.gateway.clear();
    // One reconnect attempt runs at once instead of after the retry interval.
    supervisor.retryTimerTimer();
    QTRY_COMPARE(p.session->link().state(), State::Connected);
    QVERIFY(!banner->isVisible());
    QTRY_VERIFY(polledStatus(p));
    // The reconnect started a status poll; it is stopped here once the poll has been seen.
    p.session->statusPoller().stop();
}

void TestOffline::unconfirmedFacesAreDimmedUntilAnswered()
{
    Panel p;
    QVERIFY(p.startQuiet());
    p.settings->record().AutoReconnect = true;
    // Two speed buttons on different bus points.
    struct Point
    {
        TouchButton *button;
        int address, group;
    };
    QList<Point> points;
    DataView &speed = p.data->cdsMTSpeedButFont;
    speed.clearFilter();
    // Walks the speed button state view until two buttons are found whose Address and Group pair
    // differs from the first one's, so an answer for one point cannot undim the other. Rows with
    // no button of that Name in the speed area are skipped.
    for (speed.first(); !speed.eof() && points.size() < 2; speed.next()) {
        auto *b = p.screen->speedButtonArea()->findChild<TouchButton *>(speed.fieldText(u"Name"));
        const int address = speed.fieldInt(u"Address"), group = speed.fieldInt(u"Group");
        if (b && (points.isEmpty() || points[0].address != address || points[0].group != group))
            points.append({b, address, group});
    }
    QCOMPARE(points.size(), 2);
    QVERIFY(!points[0].button->isDimmed());

    QVERIFY(dropPanel(p));
    // Dimming follows the drop asynchronously, hence the QTRY for the first button.
    QTRY_VERIFY(points[0].button->isDimmed());
    QVERIFY(points[1].button->isDimmed());
    p.session->linkSupervisor().retryTimerTimer();
    QTRY_COMPARE(p.session->link().state(), State::Connected);
    // The reconnect starts a poll; it is stopped so the checks below see only the telegrams the
    // test sends.
    p.session->statusPoller().stop();
    // The gateway answers for the first point only.
    p.gateway.send(Telegram::set(points[0].address, points[0].group));
    QTRY_VERIFY(!points[0].button->isDimmed());
    QVERIFY(points[1].button->isDimmed());
    // A reset telegram is an answer too: the face is undimmed whether the point reports on or off.
    p.gateway.send(Telegram::reset(points[1].address, points[1].group));
    QTRY_VERIFY(!points[1].button->isDimmed());
}

void TestOffline::theOpenButtonScreenAsksItsButtonsToo()
{
    Panel p;
    QVERIFY(p.startQuiet());
    p.settings->record().AutoReconnect = true;
    auto *screen = qobject_cast<TButtonScreen *>(p.window->showPage(u"TButtonScreen"_s));
    QVERIFY(screen);
    // StatusScreen() must turn false before the spy is made, so pollStarted counts only what
    // follows the reconnect.
    QTRY_VERIFY(!screen->logic().StatusScreen());
    QSignalSpy polled(&screen->logic(), &ButtonScreenLogic::pollStarted);
    QVERIFY(dropPanel(p));
    p.session->linkSupervisor().retryTimerTimer();
    QTRY_COMPARE(p.session->link().state(), State::Connected);
    QTRY_COMPARE(polled.size(), 1);
}

void TestOffline::withoutAutoReconnectTheBannerReconnectsOnATap()
{
    Panel p;
    QVERIFY(p.startQuiet());
    LinkSupervisor &supervisor = p.session->linkSupervisor();
    OfflineBanner *banner = p.window->offlineBanner();
    QVERIFY(dropPanel(p));
    // AutoReconnect is not set in this test, so the drop arms no retry.
    QVERIFY(!supervisor.retryTimer().isActive());
    supervisor.offlineTimerTimer();
    QVERIFY(banner->isVisible());
    // With no retry pending, the text leaves out the countdown part.
    QVERIFY(!banner->text().contains(u"nieuwe poging"_s));
    // Over every page: it stays above a screen shown later.
    p.window->showPage(u"TTSM"_s);
    QVERIFY(banner->isVisible());
    // childAt at the banner's centre returns its button, so the page shown later lies beneath it.
    QCOMPARE(p.window->childAt(banner->geometry().center()), banner->button());

    p.gateway.clear();
    // With no retry timer running, this tap is what reconnects.
    QTest::mouseClick(banner->button(), Qt::LeftButton);
    QTRY_COMPARE(p.session->link().state(), State::Connected);
    QVERIFY(!banner->isVisible());
    // Without automatic reconnect the panel polls as it always did: not after a reconnect.
    QTest::qWait(50);
    QVERIFY(!polledStatus(p));
}

void TestOffline::theBannerCanBeSwitchedOff()
{
    Panel p;
    QVERIFY(p.startQuiet());
    p.settings->record().OfflineBanner = false;
    QVERIFY(dropPanel(p));
    p.session->linkSupervisor().offlineTimerTimer();
    // The supervisor still counts the panel offline; the setting only hides the banner.
    QVERIFY(p.session->linkSupervisor().isOffline());
    QVERIFY(!p.window->offlineBanner()->isVisible());
}

void TestOffline::aDumpedLinkShowsNoBanner()
{
    Panel p;
    QVERIFY(p.startQuiet());
    p.settings->record().AutoReconnect = true;
    // dumpConnection ends the link in the Dumped state rather than NotConnected. Even with
    // AutoReconnect on, neither the retry nor the offline timer starts, and no banner shows.
    p.session->link().dumpConnection();
    QCOMPARE(p.session->link().state(), State::Dumped);
    QVERIFY(!p.session->linkSupervisor().retryTimer().isActive());
    QVERIFY(!p.session->linkSupervisor().offlineTimer().isActive());
    QVERIFY(!p.window->offlineBanner()->isVisible());
}

QTEST_MAIN(TestOffline)
#include "tst_offline.moc"
