// The thermostat, RGB and clock module screens of the panel when their module never answers or
// answers garbage: the screen keeps what it showed (or gives up on a read-out the way its rules
// say), a tap still reaches the module, the user-interface thread never hangs, and once the module
// answers again its next answer is shown.
#include "support/faultyhouse.h"
#include "support/stallprobe.h"

#include "screens/clockscreen.h"
#include "screens/rgbscreen.h"
#include "screens/thermostatscreen.h"
#include "touch/childbyname.h"
#include "touch/sliderswitch.h"
#include "touch/spinner.h"
#include "touch/touchbutton.h"
#include "touch/touchlistbox.h"

#include <QLabel>
#include <QLocale>
#include <QProgressBar>

using namespace Qt::StringLiterals;
using FaultyHouse::House;
using FaultyHouse::pressItem;
using Fault = BusSimulator::ModuleFault;

Q_DECLARE_METATYPE(BusSimulator::ModuleFault)

namespace {

QString temp(double v)
{
    return QLocale::system().toString(v, 'g', QLocale::FloatingPointShortest) + u"°C"_s;
}

// Home on a module screen's top bar goes back to the main screen.
bool homeWorks(House &h, QWidget *page)
{
    auto *home = childByAccessibleName<TouchButton>(page, u"Home"_s);
    if (!home)
        return false;
    QTest::mouseClick(home, Qt::LeftButton);
    return h.panel.window->currentPage() == h.panel.screen;
}

} // namespace

class tst_ModuleFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aThermostatThatFails_data() { faults(); }
    void aThermostatThatFails();
    void anRgbModuleThatFails_data() { faults(); }
    void anRgbModuleThatFails();
    void aClockModuleThatFails_data() { faults(); }
    void aClockModuleThatFails();

private:
    static void faults()
    {
        QTest::addColumn<Fault>("fault");
        QTest::newRow("never answers") << Fault::Silent;
        QTest::newRow("answers garbage") << Fault::Garbage;
    }
};

void tst_ModuleFaults::aThermostatThatFails()
{
    QFETCH(Fault, fault);
    House h;
    QVERIFY(h.start());
    auto *ttsm = qobject_cast<TTSM *>(h.panel.window->page(u"TTSM"_s));
    QVERIFY(ttsm);
    const QString measured = ttsm->measuredLabel()->text();
    const QString setPoint = ttsm->setPointLabel()->text();
    h.bus.setModuleFault(SimMember::Kind::Thermostat, fault);
    StallProbe probe;

    // Opening asks the thermostat; what comes back (nothing, or noise that is not the
    // thermostat's own report) shows nothing.
    QTest::mouseClick(h.panel.screen->dockIcon(u"imgThermo"_s), Qt::LeftButton);
    QCOMPARE(h.panel.window->currentPage(), ttsm);
    QVERIFY(h.sync());
    QCOMPARE(ttsm->measuredLabel()->text(), measured);
    QCOMPARE(ttsm->setPointLabel()->text(), setPoint);

    // A comfort tapped still reaches the thermostat (the screen connects the link again first).
    QTest::mouseClick(ttsm->comfortButtons()[1], Qt::LeftButton);
    QTRY_COMPARE(h.bus.thermostat(50, 1)->comfort, 2);
    QVERIFY(h.sync());
    QCOMPARE(ttsm->measuredLabel()->text(), measured);

    // The thermostat answers again: the next comfort's report shows (comfort 3 is 18 °C).
    h.bus.setModuleFault(SimMember::Kind::Thermostat, Fault::Answers);
    QTest::mouseClick(ttsm->comfortButtons()[2], Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(ttsm->setPointLabel()->text(), temp(18), 5000);
    QCOMPARE(ttsm->measuredLabel()->text(), temp(20.5));
    QVERIFY(ttsm->comfortButtons()[2]->isBold());
    QVERIFY(homeWorks(h, ttsm));
    VERIFY_NO_HANG(probe);
}

void tst_ModuleFaults::anRgbModuleThatFails()
{
    QFETCH(Fault, fault);
    House h;
    QVERIFY(h.start());
    h.bus.setModuleFault(SimMember::Kind::Rgb, fault);
    StallProbe probe;

    QTest::mouseClick(h.panel.screen->dockIcon(u"imgRGB"_s), Qt::LeftButton);
    auto *rgb = qobject_cast<TRGB *>(h.panel.window->currentPage());
    QVERIFY(rgb);
    QVERIFY(h.sync());
    const RgbLogic::Colour shown{1, 2, 3, 0};
    rgb->setColour(shown);
    QTest::mouseClick(rgb->button(u"Vernieuwen"_s), Qt::LeftButton);
    QVERIFY(h.sync());
    if (fault == Fault::Silent)
        QCOMPARE(rgb->colour(), shown); // noise may well read as a colour: that is all it is
    QCOMPARE(h.panel.window->currentPage(), rgb);

    // A preset tapped still reaches the module: 255, 125, 5.
    QTest::mouseClick(rgb->loopsSwitch(), Qt::LeftButton); // from the loops to the presets
    QVERIFY(rgb->presetRow()->isVisible());
    QTest::mouseClick(rgb->presetPanels().at(5), Qt::LeftButton);
    QTRY_COMPARE(h.bus.rgb(60, 0)->channels[0], 255);
    QCOMPARE(h.bus.rgb(60, 0)->channels[1], 125);
    QCOMPARE(h.bus.rgb(60, 0)->channels[2], 5);

    // The module answers again: the screen shows its colour.
    h.bus.setModuleFault(SimMember::Kind::Rgb, Fault::Answers);
    rgb->setColour({0, 0, 0, 0});
    QTest::mouseClick(rgb->button(u"Vernieuwen"_s), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(rgb->colour(), (RgbLogic::Colour{255, 125, 5, 0}), 5000);
    QVERIFY(homeWorks(h, rgb));
    VERIFY_NO_HANG(probe);
}

void tst_ModuleFaults::aClockModuleThatFails()
{
    QFETCH(Fault, fault);
    House h;
    QVERIFY(h.start());
    h.bus.setModuleFault(SimMember::Kind::Clock, fault);
    StallProbe probe;

    QTest::mouseClick(h.panel.screen->dockIcon(u"imgClock"_s), Qt::LeftButton);
    auto *rtc = qobject_cast<TRTC *>(h.panel.window->currentPage());
    QVERIFY(rtc);
    QVERIFY(pressItem(rtc->moduleList(), u"Klok woning"_s));

    // Switch 1 is read from the module; what comes back is no read-out.
    QVERIFY(pressItem(rtc->switchList(), u"1 - "_s));
    QVERIFY(rtc->logic().isReading());
    QVERIFY(rtc->progressBar()->isVisible());
    QVERIFY(h.sync());
    QVERIFY(rtc->logic().isReading());
    QVERIFY(rtc->noAnswerLabel()->isHidden());

    // Its 5 s run out (the timer's tick, run now): the editor shows the project's values.
    QVERIFY(rtc->logic().readOutTimer().isActive());
    rtc->logic().readOutTimedOut();
    QVERIFY(!rtc->logic().isReading());
    QVERIFY(!rtc->progressBar()->isVisible());
    QVERIFY(rtc->noAnswerLabel()->isVisible());
    QCOMPARE(rtc->noAnswerLabel()->text(), ClockModuleLogic::noAnswerText());
    QCOMPARE(rtc->settingsSpinner()->value(ClockModuleLogic::HourColumn), 7);
    QCOMPARE(rtc->settingsSpinner()->value(ClockModuleLogic::MinuteColumn), 0);

    // The module answers again: the next read-out completes and the line goes.
    h.bus.setModuleFault(SimMember::Kind::Clock, Fault::Answers);
    QVERIFY(pressItem(rtc->switchList(), u"2 - "_s));
    QTRY_VERIFY_WITH_TIMEOUT(!rtc->logic().isReading(), 5000);
    QVERIFY(pressItem(rtc->switchList(), u"1 - "_s));
    QTRY_VERIFY_WITH_TIMEOUT(!rtc->progressBar()->isVisible() && rtc->editorPanel()->isVisible(), 5000);
    QVERIFY(rtc->noAnswerLabel()->isHidden());
    QCOMPARE(rtc->settingsSpinner()->value(ClockModuleLogic::HourColumn), 7);
    QVERIFY(homeWorks(h, rtc));
    VERIFY_NO_HANG(probe);
}

QTEST_MAIN(tst_ModuleFaults)
#include "tst_modulefaults.moc"
