// The clock module screen over FakeBusPort: the modules, the 24 switches, a switch read back and
// shown, "Niet gebruikt", a read-out that gets no answer, writing a switch and the module clock,
// the day column following the month, and the names people and tests find the controls by.
#include "screens/clockscreen.h"

#include "data/opendatasets.h"
#include "support/clockproject.h"
#include "support/screenfixture.h"
#include "touch/sliderswitch.h"
#include "touch/spinner.h"
#include "touch/touchbutton.h"
#include "touch/touchlistbox.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using Telegrams = QList<Telegram>;

// The clock screen fixture; unlike the button screen, it is not shown until a test calls show().
struct Screen : ScreenFixture
{
    // Without a project the data holds no clock module, which noClockModule depends on.
    explicit Screen(bool withProject = true)
    {
        if (withProject) {
            const QString project = home.filePath(u"project"_s);
            ClockProject::write(project);
            data.setProjDir(project);
            TOpenDataSets::OpenAllTouchXML(data);
        }
        screen.resize(1024, 686);
    }
    bool show()
    {
        screen.show();
        return QTest::qWaitForWindowExposed(&screen);
    }
    // Activates the first item whose caption matches exactly, as a selection would; returns false
    // when none matches, which the tests check.
    bool chooseModule(const QString &name)
    {
        TouchListBox *list = screen.moduleList();
        for (int i = 0; i < list->count(); ++i) {
            if (list->itemCaption(i) == name) {
                list->activateItem(i);
                return true;
            }
        }
        return false;
    }
    // The module's answer, as the handling of received telegrams stores it, then CheckReadOut.
    void answer(const QList<std::pair<int, int>> &rows)
    {
        // Each pair becomes one row of the read-out: append, set LSB and MSB, post. Then the flag
        // is cleared and CheckReadOut is emitted, in the order the comment above describes.
        DataView &readOut = data.cdsReadOut;
        for (const auto &[lsb, msb] : rows) {
            readOut.append();
            readOut.setFieldValue(u"LSB", lsb);
            readOut.setFieldValue(u"MSB", msb);
            readOut.post();
        }
        fields.RTCReadOut = false;
        Q_EMIT bus.CheckReadOut();
    }

    TRTC screen{context};
};

} // namespace

class tst_ClockScreen : public QObject
{
    Q_OBJECT

private slots:
    void noClockModule();
    void chooseModuleSetsItsClock();
    void unusedSwitch();
    void readBack();
    void noAnswer();
    void save();
    void dayFollowsMonth_data();
    void dayFollowsMonth();
    void ownModuleTime();
    void names();
};

void tst_ClockScreen::noClockModule()
{
    Screen f(false);
    QVERIFY(f.show());
    // Without a clock module the screen only reports this message and sends nothing.
    QCOMPARE(f.pages.messages, QStringList{u"Er is geen Real Time klok beschikbaar in deze installatie."_s});
    QVERIFY(f.bus.sent.isEmpty());
}

void tst_ClockScreen::chooseModuleSetsItsClock()
{
    Screen f;
    QVERIFY(f.show());
    QVERIFY(f.screen.moduleListPanel()->isVisible()); // two modules: the list
    QCOMPARE(f.screen.moduleList()->count(), 2);
    QVERIFY(f.chooseModule(u"Klok woning"_s));
    QCOMPARE(f.screen.switchList()->itemCaption(2), u"3 - Keuken - Ma t/m vr @ 7:5 (Set)"_s);
    QCOMPARE(f.screen.switchList()->itemCaption(1), u"2 - Niet gebruikt"_s);
    // The module's clock, from the time fields (the panel's time).
    const auto t = f.screen.timeFields();
    // Three writes, each started by program(40, 2) and closed by null(n, 0) with n = 3, 4, 5:
    // seconds and minutes, hour and weekday, day and month.
    const Telegram a = Telegram::program(40, 2);
    const auto bcd = &ClockModuleLogic::ToBcd;
    // Every value is packed with ToBcd except the weekday, which goes as it is.
    QCOMPARE(f.bus.sent, (Telegrams{a, Telegram::pair(bcd(t.second), bcd(t.minute)), Telegram::null(3, 0), a,
                                    Telegram::pair(bcd(t.hour), t.weekday), Telegram::null(4, 0), a,
                                    Telegram::pair(bcd(t.day), bcd(t.month)), Telegram::null(5, 0)}));
    // The weekday follows QDate, 1 for Monday to 7 for Sunday.
    QCOMPARE(t.weekday, QDate::currentDate().dayOfWeek());
}

void tst_ClockScreen::unusedSwitch()
{
    Screen f;
    QVERIFY(f.show());
    QVERIFY(f.chooseModule(u"Klok woning"_s));
    f.bus.sent.clear();
    // Item 1 is "2 - Niet gebruikt": it starts no read-out and sends nothing.
    f.screen.switchList()->activateItem(1);
    QVERIFY(f.screen.notUsedPanel()->isVisible());
    QVERIFY(!f.screen.editorPanel()->isVisible());
    QVERIFY(!f.screen.progressBar()->isVisible());
    QVERIFY(f.bus.sent.isEmpty());
}

void tst_ClockScreen::readBack()
{
    Screen f;
    QVERIFY(f.show());
    QVERIFY(f.chooseModule(u"Klok woning"_s));
    f.bus.sent.clear();
    f.screen.switchList()->activateItem(2);
    // Selecting a used switch sends these two telegrams to start the read-out; the editor stays
    // hidden until the answer arrives.
    QCOMPARE(f.bus.sent, (Telegrams{Telegram::data(20), Telegram::select(40, 2)}));
    QVERIFY(f.screen.progressBar()->isVisible());
    QVERIFY(!f.screen.editorPanel()->isVisible());

    // The module holds 8:30 Monday to Saturday, pulse, enabled.
    f.answer({{0, 0}, {0, 0}, {30, 200}, {9, 0}, {0, 0}});
    QVERIFY(!f.screen.progressBar()->isVisible());
    QVERIFY(f.screen.editorPanel()->isVisible());
    Spinner *sp = f.screen.settingsSpinner();
    QCOMPARE(sp->value(ClockModuleLogic::HourColumn), 8);
    QCOMPARE(sp->value(ClockModuleLogic::MinuteColumn), 30);
    QCOMPARE(sp->text(ClockModuleLogic::DowColumn), u"Maandag - Zaterdag"_s);
    QVERIFY(f.screen.detailSwitch()->isChecked());
    QVERIFY(f.screen.pulseIndicator()->isChecked());
    QCOMPARE(f.screen.action1Label()->text(), u"Act1: Set4.10 - Keuken"_s);
    QCOMPARE(f.screen.switchList()->itemCaption(2), u"3 - Keuken - Ma t/m za @ 8:30 (Set)"_s);
}

void tst_ClockScreen::noAnswer()
{
    Screen f;
    QVERIFY(f.show());
    QVERIFY(f.chooseModule(u"Klok woning"_s));
    f.screen.switchList()->activateItem(2);
    // A selection starts the read-out timer; readOutTimedOut is then called directly in place of
    // waiting for it to fire.
    QVERIFY(f.screen.logic().readOutTimer().isActive());
    f.screen.logic().readOutTimedOut();
    QVERIFY(!f.screen.progressBar()->isVisible());
    QVERIFY(f.screen.editorPanel()->isVisible());
    QVERIFY(f.screen.noAnswerLabel()->isVisible());
    // The editor holds the project's values.
    QCOMPARE(f.screen.settingsSpinner()->value(ClockModuleLogic::HourColumn), 7);
    QCOMPARE(f.screen.settingsSpinner()->value(ClockModuleLogic::MinuteColumn), 5);
    // A later selection starts over, without the line.
    f.screen.switchList()->activateItem(0);
    QVERIFY(!f.screen.noAnswerLabel()->isVisible());
    QVERIFY(f.screen.progressBar()->isVisible());
}

void tst_ClockScreen::save()
{
    Screen f;
    QVERIFY(f.show());
    QVERIFY(f.chooseModule(u"Klok woning"_s));
    f.screen.switchList()->activateItem(0);
    // This answer puts the switch at 0:30 every day, as the caption checked below shows.
    f.answer({{0, 0}, {0, 0}, {30, 198}, {0, 0}, {0, 0}});
    f.bus.sent.clear();
    // The save sends the answer's first pair back unchanged, including the 30; only the caption
    // shows the hour that was set.
    f.screen.settingsSpinner()->setValue(ClockModuleLogic::HourColumn, 6, true);
    QTest::mouseClick(f.screen.saveButton(), Qt::LeftButton);
    const Telegram a = Telegram::program(40, 2);
    // Saving writes three pairs, each framed like the clock write, with null(2, 0), (3, 0) and (4,
    // 0).
    QCOMPARE(f.bus.sent, (Telegrams{a, Telegram::pair(30, 198), Telegram::null(2, 0), a, Telegram::pair(0, 0),
                                    Telegram::null(3, 0), a, Telegram::pair(0, 0), Telegram::null(4, 0)}));
    QCOMPARE(f.screen.switchList()->itemCaption(0), u"1 - Keuken - Alle dagen @ 6:30 (Set)"_s);
}

void tst_ClockScreen::dayFollowsMonth_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("days");
    // Month 0 is given the full 31 days.
    QTest::newRow("February") << 2 << 29;
    QTest::newRow("0") << 0 << 31;
    QTest::newRow("September") << 9 << 30;
}

void tst_ClockScreen::dayFollowsMonth()
{
    QFETCH(int, month);
    QFETCH(int, days);
    Screen f;
    Spinner *sp = f.screen.settingsSpinner();
    const int keepAlives = f.bus.keepAlives;
    // Day 31 is set in January first, so that the change of month has to pull the day down to the
    // new maximum.
    sp->setValue(ClockModuleLogic::MonthColumn, 1, true);
    sp->setValue(ClockModuleLogic::DayColumn, 31, true);
    sp->setValue(ClockModuleLogic::MonthColumn, month, true);
    QCOMPARE(sp->maximum(ClockModuleLogic::DayColumn), days);
    QVERIFY(sp->value(ClockModuleLogic::DayColumn) <= days);
    // Each of the three setValue calls that pass true keeps the bus alive once.
    QCOMPARE(f.bus.keepAlives, keepAlives + 3);
}

void tst_ClockScreen::ownModuleTime()
{
    // "Eigen tijd gebruiken": Friday 12 March, 21:45:07 as picked.
    Screen f;
    QVERIFY(f.show());
    QVERIFY(f.chooseModule(u"Klok woning"_s));
    QVERIFY(!f.screen.timePanel()->isVisible());
    QTest::mouseClick(f.screen.settingsButton(), Qt::LeftButton);
    QVERIFY(f.screen.timePanel()->isVisible());
    // Turns off the panel's time so that the picked fields are used.
    f.screen.timeKindSwitch()->setChecked(false, true);
    // In box order: weekday 5 (Friday), hour 21, minute 45, second 7, day 12, month 3.
    const int picked[] = {5, 21, 45, 7, 12, 3};
    const QList<QComboBox *> boxes = f.screen.timeFieldBoxes();
    for (int i = 0; i < boxes.size(); ++i)
        boxes[i]->setCurrentIndex(boxes[i]->findData(picked[i]));
    QCOMPARE(boxes[0]->currentText(), u"Vrijdag"_s);
    f.screen.Timer1Timer(); // the panel's time does not overwrite the picked one
    f.bus.sent.clear();
    QTest::mouseClick(f.screen.saveTimeButton(), Qt::LeftButton);
    const Telegram a = Telegram::program(40, 2);
    // In BCD, 45 is 0x45 = 69, 21 is 0x21 = 33 and 12 is 0x12 = 18, giving (7, 69), (33, 5) and
    // (18, 3); the weekday 5 and month 3 need no change.
    QCOMPARE(f.bus.sent, (Telegrams{a, Telegram::pair(7, 69), Telegram::null(3, 0), a, Telegram::pair(33, 5),
                                    Telegram::null(4, 0), a, Telegram::pair(18, 3), Telegram::null(5, 0)}));
    // Nothing can be typed into a time field.
    for (QComboBox *box : boxes)
        QVERIFY(!box->isEditable());
}

void tst_ClockScreen::names()
{
    Screen f;
    QVERIFY(f.show());
    QVERIFY(f.chooseModule(u"Klok woning"_s));
    QCOMPARE(f.screen.saveButton()->accessibleName(), u"Opslaan"_s);
    QCOMPARE(f.screen.saveTimeButton()->accessibleName(), u"Tijd opslaan"_s);
    QCOMPARE(f.screen.settingsButton()->accessibleName(), u"Moduletijd instellen"_s);
    // The switches by their captions.
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(f.screen.switchList());
    // One list item for each of the module's 24 switches.
    QCOMPARE(list->childCount(), 24);
    QCOMPARE(list->child(2)->text(QAccessible::Name), u"3 - Keuken - Ma t/m vr @ 7:5 (Set)"_s);
    // The editor's columns by their names.
    QAccessibleInterface *spinner = QAccessible::queryAccessibleInterface(f.screen.settingsSpinner());
    QStringList columns;
    for (int i = 0; i < spinner->childCount(); ++i)
        columns << spinner->child(i)->text(QAccessible::Name);
    // The editor spinner offers its five columns as named children.
    QCOMPARE(columns, (QStringList{u"Dag"_s, u"Uur"_s, u"Minuut"_s, u"Dag van de maand"_s, u"Maand"_s}));
}

QTEST_MAIN(tst_ClockScreen)
#include "tst_clockscreen.moc"
