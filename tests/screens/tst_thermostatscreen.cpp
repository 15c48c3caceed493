/*
 * Checks the thermostat screen TTSM over a project whose member table holds the given TSM_12
 * thermostats. It reads the telegrams the screen sends on the fake bus, its labels and accessible
 * names, its signals and the settings record. Answers reach the screen as the session hands them:
 * fields written first, then ShowTemp or ProcessAskVW emitted. Delayed sends are driven by the
 * tests themselves, by shortening a timer of the logic or calling its slot, rather than waited
 * out.
 */
#include "data/opendatasets.h"
#include "data/tabledeclarations.h"
#include "data/tablefiles.h"
#include "screens/thermostatscreen.h"
#include "support/screenfixture.h"
#include "touch/sliderswitch.h"
#include "touch/spinner.h"
#include "touch/touchbutton.h"
#include "touch/touchcolors.h"
#include "touch/touchlistbox.h"

#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using Telegrams = QList<Telegram>;

// One member row for a TSM_12 thermostat with the given id, name, group and address.
QVariantHash thermostat(const QString &id, const QString &name, int group, int address)
{
    return {{u"MemberID"_s, id},
            {u"Name"_s, name},
            {u"Version"_s, u"TSM_12"_s},
            {u"Group"_s, group},
            {u"Address"_s, address}};
}

// Formats in the system locale with the shortest digits plus °C, so the checks hold whatever the
// locale's decimal sign: 22.5 gives 22.5°C or 22,5°C.
QString temp(double v)
{
    return QLocale::system().toString(v, 'g', QLocale::FloatingPointShortest) + u"°C"_s;
}

// The thermostat screen over FakeBusPort on a project with the given thermostats.
struct Screen : ScreenFixture
{
    // The screen member is built before this body writes and opens the member table, so the table
    // only matters for what the screen does afterwards, such as on show.
    explicit Screen(const QList<QVariantHash> &modules)
    {
        const QString project = home.filePath(u"project"_s);
        QDir().mkpath(project);
        TableFiles::write(QDir(project).filePath(u"MTAddMembers.xml"_s), TableDeclarations::mtAddMembers(),
                          modules);
        data.setProjDir(project);
        TOpenDataSets::OpenAllTouchXML(data);
        screen.resize(1024, 686);
    }

    bool show()
    {
        screen.show();
        return QTest::qWaitForWindowExposed(&screen);
    }

    // An answer of the thermostat at group/address, as the session hands it to the screen.
    void answer(int measured2, int setPoint2, int comfort, int group, int address)
    {
        fields.TSMValLSB = measured2;
        fields.TSMValMSB = 0;
        fields.TSMSettLSB = setPoint2;
        fields.TSMSettMSB = comfort;
        fields.TSMValGR = group;
        fields.TSMValAD = address;
        Q_EMIT bus.ShowTemp();
    }

    TTSM screen{context};
};

const QList<QVariantHash> kOne{thermostat(u"T1"_s, u"Living"_s, 3, 20)};

} // namespace

class tst_ThermostatScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oneThermostatNeverShowsTheList();
    void severalThermostatsAreChosenFromTheList();
    void noThermostatIsSaid();
    void anAnswerIsShownAndNamed();
    void theFollowedThermostatReachesTheMainScreen();
    void heatingStateColoursTheStrip_data();
    void heatingStateColoursTheStrip();
    void plusAndMinusSendOnceAfterTheFinger();
    void storingTheManualValueAsAComfort();
    void aTouchOnTheMeasuredValueAsksAgain();
};

void tst_ThermostatScreen::oneThermostatNeverShowsTheList()
{
    Screen s(kOne);
    QVERIFY(s.show());
    QVERIFY(!s.screen.moduleList()->isVisible());
    // The single thermostat is asked at once, addressed by its address 20.
    QCOMPARE(s.bus.takeSent(), (Telegrams{{20, 0x53}})); // the status at once
    QVERIFY(s.fields.TSMCheckval);
    QCOMPARE(s.screen.selectedLabel()->text(), u"Living"_s);
    // Nothing in this test makes 3/20 followed, so the switch stays off.
    QVERIFY(!s.screen.followingSwitch()->isChecked());
}

void tst_ThermostatScreen::severalThermostatsAreChosenFromTheList()
{
    Screen s({thermostat(u"T2"_s, u"Slaapkamer"_s, 4, 21), thermostat(u"T1"_s, u"Living"_s, 3, 20)});
    // Marks Slaapkamer, at 4/21, as followed before the screen is shown.
    s.settings.record().FollowingTSMGR = 4;
    s.settings.record().FollowingTSMAD = 21;
    QVERIFY(s.show());
    TouchListBox *list = s.screen.moduleList();
    QVERIFY(list->isVisible());
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->itemCaption(0), u"Living"_s); // by group, then address
    QVERIFY(s.bus.sent.isEmpty());               // waits for a choice
    const QRect item = list->itemRect(1);
    // The click lands on the viewport at the centre of row 1, which is Slaapkamer.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    // The followed thermostat is asked with a second value of 0x54, where the unfollowed one at
    // show gets 0x53.
    QCOMPARE(s.bus.takeSent(), (Telegrams{{21, 0x54}}));
    QVERIFY(s.screen.followingSwitch()->isChecked()); // the followed one
}

void tst_ThermostatScreen::noThermostatIsSaid()
{
    Screen s({});
    QVERIFY(s.show());
    QCOMPARE(s.pages.messages, QStringList{u"Er is geen thermostaat beschikbaar in deze installatie."_s});
    QVERIFY(s.bus.sent.isEmpty());
}

void tst_ThermostatScreen::anAnswerIsShownAndNamed()
{
    Screen s(kOne);
    QVERIFY(s.show());
    s.bus.takeSent();
    // This gives 45 → 22.5 measured, 40 → 20 set-point, and comfort 3 → button index 2 in bold,
    // for the thermostat at 3/20.
    s.answer(45, 40, 3, 3, 20);
    QCOMPARE(s.screen.measuredLabel()->text(), temp(22.5));
    QCOMPARE(s.screen.measuredLabel()->accessibleName(), u"Gemeten temperatuur: "_s + temp(22.5));
    QCOMPARE(s.screen.setPointLabel()->text(), temp(20));
    QCOMPARE(s.screen.setPointLabel()->accessibleName(), u"Ingestelde temperatuur: "_s + temp(20));
    const QList<TouchButton *> comforts = s.screen.comfortButtons();
    QCOMPARE(comforts.size(), 4);
    QCOMPARE(comforts[0]->text(), u"Nacht"_s);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(comforts[i]->isBold(), i == 2);
    // Then the heating question of the selected thermostat.
    QCOMPARE(s.bus.takeSent(), (Telegrams{{26, 0xE0}, {20, 0xD3}}));
}

void tst_ThermostatScreen::theFollowedThermostatReachesTheMainScreen()
{
    Screen s(kOne);
    QSignalSpy followed(&s.screen, &TTSM::followedShown);
    QSignalSpy following(&s.screen, &TTSM::followingChanged);
    QVERIFY(s.show());
    // Switching following on emits followingChanged(true) once and stores group 3 of the selected
    // thermostat.
    QTest::mouseClick(s.screen.followingSwitch(), Qt::LeftButton);
    QCOMPARE(following.size(), 1);
    QCOMPARE(following.first().first().toBool(), true);
    QCOMPARE(s.settings.record().FollowingTSMGR, 3);
    s.bus.takeSent();
    // This gives 43 → 21.5 with comfort 2, which is Dag. Because this thermostat is followed,
    // followedShown carries a reading whose top bar text joins the two.
    s.answer(43, 42, 2, 3, 20);
    QCOMPARE(followed.size(), 1);
    const auto reading = followed.first().first().value<ThermostatLogic::Reading>();
    QCOMPARE(reading.topBarText, temp(21.5) + u" - Dag"_s);
    QCOMPARE(s.bus.takeSent(), (Telegrams{{26, 0xE0}, {20, 0xD3}})); // SendSelectFollowing
}

void tst_ThermostatScreen::heatingStateColoursTheStrip_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("heating");
    // Two answer values one apart: 16 should show as not heating and 17 as heating.
    QTest::newRow("16: not heating") << 16 << false;
    QTest::newRow("17: heating") << 17 << true;
}

void tst_ThermostatScreen::heatingStateColoursTheStrip()
{
    QFETCH(int, answer);
    QFETCH(bool, heating);
    Screen s(kOne);
    QSignalSpy shown(&s.screen, &TTSM::heatingShown);
    QVERIFY(s.show());
    // The answer field is written before ProcessAskVW, as the session does.
    s.fields.TSMAskVWVal = answer;
    Q_EMIT s.bus.ProcessAskVW();
    const QColor expected =
        toQColor(heating ? s.settings.record().HeatingOnColor : s.settings.record().HeatingOffColor);
    QCOMPARE(s.screen.heatingStrip()->palette().color(QPalette::Window), expected);
    QCOMPARE(shown.first().first().value<QColor>(), expected);
    QVERIFY(s.fields.TSMCheckval);
}

void tst_ThermostatScreen::plusAndMinusSendOnceAfterTheFinger()
{
    Screen s(kOne);
    QVERIFY(s.show());
    s.answer(41, 40, 1, 3, 20);                                      // set-point 20
    QTest::mouseClick(s.screen.temperatureSwitch(), Qt::LeftButton); // "Manueel"
    QVERIFY(s.screen.manualPanel()->isVisible());
    QVERIFY(!s.screen.comfortPanel()->isVisible());
    s.bus.takeSent();
    for (int press = 0; press < 3; ++press)
        QTest::mouseClick(s.screen.upButton(), Qt::LeftButton);
    // Three presses from 20 give 21.5, half a degree per press.
    QCOMPARE(s.screen.manualLabel()->text(), QLocale::system().toString(21.5));
    QCOMPARE(s.screen.manualLabel()->accessibleName(),
             u"Manuele temperatuur: "_s + QLocale::system().toString(21.5));
    // Nothing is sent while the presses keep coming.
    QVERIFY(s.bus.sent.isEmpty());
    s.screen.logic().timerManDelay().setInterval(1); // the finger stopped
    // Restarting with a 1 ms interval lets the delayed send fire without waiting out the real
    // delay.
    s.screen.logic().timerManDelay().start();
    // QTRY_COMPARE keeps the event loop running until the three telegrams are there.
    QTRY_COMPARE(s.bus.sent.size(), 3);
    // 43 is twice 21.5, the same doubling the answers use; the last telegram goes to the
    // thermostat's address 20.
    QCOMPARE(s.bus.takeSent(), (Telegrams{{43, 0x70}, {43, 0xC0}, {20, 0xB3}}));
    // A comfort press while a change waits drops the change.
    QTest::mouseClick(s.screen.downButton(), Qt::LeftButton);
    QTest::mouseClick(s.screen.temperatureSwitch(), Qt::LeftButton); // "Comforts"
    QTest::mouseClick(s.screen.comfortButtons()[3], Qt::LeftButton);
    QCOMPARE(s.bus.takeSent(), (Telegrams{{14, 0xE0}, {20, 0xD3}}));
    // The delay timer is stopped, so the pending manual value is never sent.
    QVERIFY(!s.screen.logic().timerManDelay().isActive());
}

void tst_ThermostatScreen::storingTheManualValueAsAComfort()
{
    Screen s(kOne);
    QVERIFY(s.show());
    s.answer(41, 38, 1, 3, 20); // set-point 19
    QTest::mouseClick(s.screen.temperatureSwitch(), Qt::LeftButton);
    QTest::mouseClick(s.screen.saveManualButton(), Qt::LeftButton);
    QVERIFY(s.screen.saveComfortPanel()->isVisible());
    // The title shows the manual value, 19, in the system locale.
    QCOMPARE(s.screen.saveComfortTitle()->text(), QLocale::system().toString(19) + u" Opslaan als..."_s);
    s.screen.saveComfortChooser()->setValue(0, 1); // the second comfort, "Dag"
    s.bus.takeSent();
    QTest::mouseClick(s.screen.saveComfortButton(), Qt::LeftButton);
    QVERIFY(!s.screen.saveComfortPanel()->isVisible());
    // 38 is twice 19; the second values differ from those of the plain manual send in the previous
    // test.
    QCOMPARE(s.bus.takeSent(), (Telegrams{{38, 0x72}, {38, 0xC2}, {20, 0xB3}}));
    // Called directly instead of waiting for its timer, it sends the follow-up question.
    s.screen.logic().timerAskWithDelayTimer();
    QCOMPARE(s.bus.takeSent(), (Telegrams{{12, 0xE0}, {20, 0xD3}}));
}

void tst_ThermostatScreen::aTouchOnTheMeasuredValueAsksAgain()
{
    Screen s(kOne);
    QVERIFY(s.show());
    s.bus.takeSent();
    QTest::mouseClick(s.screen.measuredLabel(), Qt::LeftButton);
    // Touching the measured value sends the same status request as at show.
    QCOMPARE(s.bus.takeSent(), (Telegrams{{20, 0x53}}));
}

QTEST_MAIN(tst_ThermostatScreen)
#include "tst_thermostatscreen.moc"
