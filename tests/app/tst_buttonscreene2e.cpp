// The button screen in the panel against the bus simulator on loopback, with a copy of the demo
// project: the dock opens it, a room's buttons show their live states, a press switches a light
// on the bus and both its button and the main screen's speed button show it; with a home screen
// the panel starts there and comes back to it after the inactivity timeout.
#include "support/simulatedhouse.h"

#include "bus/gatewaylink.h"
#include "screens/buttonscreen.h"
#include "touch/touchlistbox.h"

#include <QAccessible>

using namespace Qt::StringLiterals;
using namespace MainScreenFixture;
using namespace BusSimulatorProcess;
using SimulatedHouse::House;

namespace {

bool faceOn(const TouchButton *b)
{
    return b && b->property("faceActive").toBool();
}

} // namespace

class tst_ButtonScreenE2E : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aPressSwitchesTheLightAndBothScreensShowIt();
    void thePanelStartsOnItsHomeScreenAndComesBack();
};

void tst_ButtonScreenE2E::aPressSwitchesTheLightAndBothScreensShowIt()
{
    House h;
    QVERIFY(h.start());
    QTest::mouseClick(h.panel.screen->dockIcon(u"imgButtons"_s), Qt::LeftButton);
    QVERIFY(h.buttonScreen());
    QCOMPARE(h.panel.window->currentPage(), h.buttonScreen());
    QVERIFY(h.chooseRoom(u"Keuken"_s));
    TouchButton *ceiling = h.buttonScreen()->gridButton(u"KeuPlafond"_s);
    QVERIFY(ceiling);
    QCOMPARE(ceiling->accessibleName(), u"Keuken plafond"_s);
    // The room's states come from the bus.
    h.buttonScreen()->StartStatusPoll();
    while (h.buttonScreen()->logic().StatusScreen())
        h.buttonScreen()->logic().StatusTimerTimer();
    QTRY_VERIFY(!faceOn(ceiling));

    QTest::mouseClick(ceiling, Qt::LeftButton);
    // The light went on in the simulator, whose report turns both faces on.
    QTRY_VERIFY_WITH_TIMEOUT(faceOn(ceiling), 5000);
    QTRY_VERIFY(faceOn(h.panel.speedButton(u"SpdKeuken"_s)));
    bool setSeen = false;
    for (const LogLine &l : h.sim.log())
        setSeen = setSeen || (!l.in && l.telegram == Telegram::set(10, 4));
    QVERIFY(setSeen);
}

void tst_ButtonScreenE2E::thePanelStartsOnItsHomeScreenAndComesBack()
{
    House h({{u"Sett"_s, u"TouchMainNav"_s, u"Keuken"_s}, {u"MTSS"_s, u"DumPConnectionTimer"_s, u"5"_s}});
    QVERIFY(h.start());
    QVERIFY(h.buttonScreen());
    QCOMPARE(h.panel.window->currentPage(), h.buttonScreen());
    QVERIFY(h.buttonScreen()->gridButton(u"KeuPlafond"_s));

    QVERIFY(h.chooseRoom(u"Living"_s));
    QVERIFY(!h.buttonScreen()->gridButton(u"KeuPlafond"_s));
    // Left alone: the inactivity timeout brings the home screen back.
    GatewayLink &link = h.panel.session->link();
    link.KeepConAlive();
    for (int tick = 0; tick <= 5; ++tick)
        link.DumpTimerTimer();
    QVERIFY(h.buttonScreen()->gridButton(u"KeuPlafond"_s));
    QCOMPARE(h.panel.window->currentPage(), h.buttonScreen());
    QCOMPARE(h.buttonScreen()->navList()->itemCaption(h.buttonScreen()->navList()->selectedIndex()),
             u"Keuken"_s);
}

QTEST_MAIN(tst_ButtonScreenE2E)
#include "tst_buttonscreene2e.moc"
