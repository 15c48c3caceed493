// The thermostat screen in the panel against the bus simulator's thermostat, on a copy of the demo
// house: the dock opens it with the thermostat's own values, following it puts them in the main
// screen's top bar and pop-up, and a manual set-point reaches the thermostat.
#include "support/simulatedhouse.h"

#include "data/datamodulekvx.h"
#include "screens/thermostatscreen.h"
#include "touch/popuppanel.h"
#include "touch/sliderswitch.h"
#include "touch/touchbutton.h"

#include <QLabel>
#include <QLocale>

using namespace Qt::StringLiterals;
using namespace MainScreenFixture;
using namespace BusSimulatorProcess;
using SimulatedHouse::House;

namespace {

QString temp(double v)
{
    return QLocale::system().toString(v, 'g', QLocale::FloatingPointShortest) + u"°C"_s;
}

} // namespace

class tst_ThermostatE2E : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theScreenShowsTheThermostatAndTheMainScreenFollowsIt();
};

void tst_ThermostatE2E::theScreenShowsTheThermostatAndTheMainScreenFollowsIt()
{
    House h;
    QVERIFY(h.start());
    auto *ttsm = qobject_cast<TTSM *>(h.panel.window->page(u"TTSM"_s));
    QVERIFY(ttsm); // made at program start
    QVERIFY(!ttsm->isVisible());

    QTest::mouseClick(h.panel.screen->dockIcon(u"imgThermo"_s), Qt::LeftButton);
    QCOMPARE(h.panel.window->currentPage(), ttsm);
    // The simulator's thermostat: 20.5 °C measured, set to 21 °C by comfort 1.
    QTRY_COMPARE_WITH_TIMEOUT(ttsm->measuredLabel()->text(), temp(20.5), 5000);
    QCOMPARE(ttsm->setPointLabel()->text(), temp(21));
    QVERIFY(ttsm->comfortButtons()[0]->isBold());

    // Followed on the main screen: the next answer fills its top bar and pop-up.
    QTest::mouseClick(ttsm->followingSwitch(), Qt::LeftButton);
    QCOMPARE(h.panel.settings->record().FollowingTSMGR, 1);
    QCOMPARE(h.panel.settings->record().FollowingTSMAD, 50);
    QTest::mouseClick(ttsm->measuredLabel(), Qt::LeftButton);
    // The room warms towards the set-point at every heating question: the main screen shows what
    // the thermostat screen shows.
    const QString comfort1 = h.panel.data->comfortCaptions().value(0);
    QTRY_COMPARE_WITH_TIMEOUT(h.panel.screen->temperatureLabel()->text(),
                              ttsm->measuredLabel()->text() + u" - "_s + comfort1, 5000);
    QCOMPARE(h.panel.screen->thermostatMeasuredLabel()->text(), ttsm->measuredLabel()->text());
    QCOMPARE(h.panel.screen->thermostatSetLabel()->text(), temp(21));
    QVERIFY(h.panel.screen->comfortButtons()[0]->isBold());
    QTRY_VERIFY(h.panel.screen->heatingIndicator()->isVisibleTo(h.panel.screen));

    // A manual set-point of 22 °C, sent once the finger stops, and read back.
    QTest::mouseClick(ttsm->temperatureSwitch(), Qt::LeftButton);
    for (int press = 0; press < 2; ++press)
        QTest::mouseClick(ttsm->upButton(), Qt::LeftButton);
    ttsm->logic().timerManDelayTimer();
    ttsm->logic().timerAskStatusTimer();
    QTRY_COMPARE_WITH_TIMEOUT(ttsm->setPointLabel()->text(), temp(22), 5000);
    QTRY_COMPARE(h.panel.screen->temperatureLabel()->text(), ttsm->measuredLabel()->text() + u" - Manueel"_s);
}

QTEST_MAIN(tst_ThermostatE2E)
#include "tst_thermostate2e.moc"
