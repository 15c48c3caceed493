// The clock module screen in the panel against the bus simulator's clock module, on a copy of the
// demo house: choosing a module sets its clock, a switch is read back from the module, a new time
// saved is what the module gives back the next time, and the project file holds it after the close.
#include "support/simulatedhouse.h"

#include "data/datamodulekvx.h"
#include "screens/clockscreen.h"
#include "screens/thermostatscreen.h"
#include "touch/spinner.h"
#include "touch/touchbutton.h"
#include "touch/touchlistbox.h"

#include <QFile>
#include <QProgressBar>
#include <QRegularExpression>

using namespace Qt::StringLiterals;
using namespace MainScreenFixture;
using namespace BusSimulatorProcess;
using SimulatedHouse::House;

namespace {

bool readBack(TRTC *rtc)
{
    return QTest::qWaitFor(
        [rtc] { return !rtc->progressBar()->isVisible() && rtc->editorPanel()->isVisible(); }, 5000);
}

// The telegrams the panel sent, in order.
QList<Telegram> sent(const Simulator &sim)
{
    QList<Telegram> list;
    for (const LogLine &l : sim.log())
        if (l.in)
            list.append(l.telegram);
    return list;
}

} // namespace

class tst_ClockE2E : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void setReadWriteAndKeep();
    void everyModuleCountsAfterAScreenFilteredThem();
};

void tst_ClockE2E::setReadWriteAndKeep()
{
    House h;
    QVERIFY(h.start());
    QTest::mouseClick(h.panel.screen->dockIcon(u"imgClock"_s), Qt::LeftButton);
    auto *rtc = qobject_cast<TRTC *>(h.panel.window->currentPage());
    QVERIFY(rtc);

    // Choosing the module sets its clock to the panel's time.
    QVERIFY(pressItem(rtc->moduleList(), u"Klok woning"_s));
    const auto t = rtc->timeFields();
    const Telegram a = Telegram::program(40, 2);
    const QList<Telegram> date{
        a, Telegram::pair(ClockModuleLogic::ToBcd(t.day), ClockModuleLogic::ToBcd(t.month)),
        Telegram::null(5, 0)};
    QTRY_VERIFY_WITH_TIMEOUT(sent(h.sim).size() >= 9, 5000);
    const QList<Telegram> clock = sent(h.sim).mid(sent(h.sim).size() - 9);
    QCOMPARE(clock[0], a);
    QCOMPARE(clock[2], Telegram::null(3, 0));
    QCOMPARE(clock[4], Telegram::pair(ClockModuleLogic::ToBcd(t.hour), t.weekday));
    QCOMPARE(clock.mid(6), date);

    // Switch 1 as the module holds it: "Rolluiken op" at 7:00, Monday to Friday.
    Spinner *sp = rtc->settingsSpinner();
    QVERIFY(pressItem(rtc->switchList(), u"1 - "_s));
    QVERIFY(readBack(rtc));
    QCOMPARE(sp->value(ClockModuleLogic::HourColumn), 7);
    QCOMPARE(sp->value(ClockModuleLogic::MinuteColumn), 0);
    QCOMPARE(sp->value(ClockModuleLogic::DowColumn), 8);

    // A new time saved reaches the module.
    sp->setValue(ClockModuleLogic::HourColumn, 6, true);
    sp->setValue(ClockModuleLogic::MinuteColumn, 45, true);
    QTest::mouseClick(rtc->saveButton(), Qt::LeftButton);
    QVERIFY(rtc->switchList()->itemCaption(0).contains(u"@ 6:45"_s));

    // The project is set back behind the panel's back: what the next read-out shows comes from the
    // module.
    DataView &table = h.panel.data->cdsRTC;
    table.edit();
    table.setFieldValue(u"Hrs", 3);
    table.post();
    QVERIFY(pressItem(rtc->switchList(), u"2 - "_s));
    QVERIFY(readBack(rtc));
    QVERIFY(pressItem(rtc->switchList(), u"1 - "_s));
    QVERIFY(readBack(rtc));
    QCOMPARE(sp->value(ClockModuleLogic::HourColumn), 6);
    QCOMPARE(sp->value(ClockModuleLogic::MinuteColumn), 45);
    QVERIFY(rtc->noAnswerLabel()->isHidden());

    // The project file holds it after the close.
    h.panel.screen->DoTheClose();
    QVERIFY(h.panel.screen->isClosed());
    QFile file(h.panel.project + u"/RTC.xml"_s);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(file.readAll());
    static const QRegularExpression row(u"<ROW[^>]*MemberID=\"M37\" Switch=\"1\" Register=\"1\"[^>]*>"_s);
    const QString switch1 = row.match(xml).captured(0);
    QVERIFY2(switch1.contains(u"Min=\"45\" Hrs=\"6\""_s), qPrintable(switch1));
}

void tst_ClockE2E::everyModuleCountsAfterAScreenFilteredThem()
{
    // The thermostat screen leaves the module table on its thermostats; a new look at the
    // modules still finds the clocks (and the other way round).
    Panel p;
    QVERIFY(p.startQuiet());
    QTest::mouseClick(p.screen->dockIcon(u"imgThermo"_s), Qt::LeftButton);
    QVERIFY(p.data->cdsMTAddMembers.isFiltered());
    p.screen->Check4AddMembers();
    QVERIFY(p.screen->dockIcon(u"imgClock"_s)->isVisibleTo(p.screen->dock()));
    QTest::mouseClick(p.screen->dockIcon(u"imgClock"_s), Qt::LeftButton);
    QVERIFY(qobject_cast<TRTC *>(p.window->currentPage()));
    p.screen->Check4AddMembers();
    QVERIFY(p.screen->dockIcon(u"imgThermo"_s)->isVisibleTo(p.screen->dock()));
}

QTEST_MAIN(tst_ClockE2E)
#include "tst_clocke2e.moc"
