/*
 * Checks the clock-module logic against a fake bus and a clock project written into a temporary
 * folder. Each test builds a Clock fixture, picks a module by name, drives the logic, and compares
 * the telegrams in bus.sent, the exchange fields and the project's clock table. Choosing a switch
 * starts a read-out; answer then fills the read-out table, and CheckReadOut decodes it. Saving an
 * entry or sending the module time writes register triples: a program telegram, a data pair and a
 * closing register telegram. Data-driven tests cover the BCD conversion and the largest day of
 * each month.
 */
#include "panel/clockmodulelogic.h"

#include "data/datamodulekvx.h"
#include "data/opendatasets.h"
#include "panel/exchangefields.h"
#include "support/clockproject.h"
#include "support/fakebusport.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using Telegrams = QList<Telegram>;
using Entry = ClockModuleLogic::Entry;

// These helpers make each expected write read as a triple: program(address, group), then pair(low,
// high), then reg(register), which is Telegram::null with 0 as its second argument.
constexpr Telegram program(int address, int group)
{
    return Telegram::program(address, group);
}
constexpr Telegram pair(int a, int b)
{
    return Telegram::pair(a, b);
}
constexpr Telegram reg(int r)
{
    return Telegram::null(r, 0);
}

// The logic over FakeBusPort, with a project in a temporary folder (empty unless a test writes
// one).
struct Fixture
{
    // home is declared before data, and members are built in declaration order, so home.path()
    // already exists when data is constructed.
    QTemporaryDir home;
    FakeBusPort bus;
    TDataModuleKVX data{home.path()};
    ExchangeFields fields;
};

// The clock project. The module list comes first: MTAddMembers lists "Klok tuin" (index 0)
// before "Klok woning" (index 1).
struct Clock : Fixture
{
    // The project files are written first, the project folder is set next, and only then are the
    // datasets opened, so the open reads a complete project.
    Clock()
    {
        const QString project = home.filePath(u"project"_s);
        ClockProject::write(project);
        data.setProjDir(project);
        TOpenDataSets::OpenAllTouchXML(data);
    }
    // Chooses a module by name; the list is filled first.
    QStringList choose(const QString &name)
    {
        // An unknown name gives the index -1, which is passed to selectModule unchanged.
        const int index = int(logic.FillModuleList().indexOf(name));
        return logic.selectModule(index);
    }
    // The module's answer as the handling of received telegrams stores it.
    void answer(const QList<std::pair<int, int>> &rows)
    {
        DataView &readOut = data.cdsReadOut;
        // Each pair becomes one row of the read-out table, in order. Rows 1 and 2 hold the action
        // registers, row 3 holds the time, and rows 4 and 5 hold the date.
        for (const auto &[lsb, msb] : rows) {
            readOut.append();
            readOut.setFieldValue(u"LSB", lsb);
            // An msb of -1 leaves MSB unset. The fifth row only carries the month in its LSB.
            if (msb >= 0)
                readOut.setFieldValue(u"MSB", msb);
            readOut.post();
        }
        // Clearing RTCReadOut ends the collection, as a complete answer would. readOutTimeOut
        // checks the same flag after a time-out.
        fields.RTCReadOut = false;
    }
    QVariant clockValue(int switchNr, const char *field)
    {
        DataView &clock = data.cdsRTC;
        // The switch number counts from 1, so switch 3 is index 2 in selectSwitch and in the list.
        clock.setFilter(u"Switch = '%1'"_s.arg(switchNr));
        clock.first();
        return clock.fieldValue(QString::fromLatin1(field));
    }

    // The base Fixture is built before this member, so bus, data and fields exist when the logic
    // receives them.
    ClockModuleLogic logic{bus, data, fields};
};

} // namespace

// Registering Entry as a metatype lets it be a QTest column in readOut_data.
Q_DECLARE_METATYPE(ClockModuleLogic::Entry)

class tst_ClockModuleLogic : public QObject
{
    Q_OBJECT

private slots:
    void modules();
    void noModule();
    void listTexts();
    void unusedSwitchSendsNothing();
    void selectStartsTheReadOut();
    void readOut_data();
    void readOut();
    void readOutWritesTheProject();
    void readOutTimeOut();
    void writeRtc82();
    void writeProgramEntry();
    void moduleTime();
    void toBcd_data();
    void toBcd();
    void editorColumns();
    void dayMaximum_data();
    void dayMaximum();
};

// Index 1 picks the second name, "Klok woning", whose member ID is M37. Selecting a module sends
// one keep-alive but no telegrams.
void tst_ClockModuleLogic::modules()
{
    Clock f;
    QCOMPARE(f.logic.FillModuleList(), (QStringList{u"Klok tuin"_s, u"Klok woning"_s}));
    f.logic.selectModule(1);
    QCOMPARE(f.logic.SelectedModule, u"M37"_s);
    QCOMPARE(f.logic.selectedName(), u"Klok woning"_s);
    QCOMPARE(f.data.cdsMembers.fieldText(u"MemberID"), u"M37"_s); // the clock table follows
    QCOMPARE(f.bus.keepAlives, 1);
    QVERIFY(f.bus.sent.isEmpty());
}

// Without a project, the list is empty and every entry point returns an empty result without
// touching the bus.
void tst_ClockModuleLogic::noModule()
{
    Fixture f;
    ClockModuleLogic logic(f.bus, f.data, f.fields);
    QVERIFY(logic.FillModuleList().isEmpty());
    QCOMPARE(ClockModuleLogic::noClockText(),
             u"Er is geen Real Time klok beschikbaar in deze installatie."_s);
    QVERIFY(logic.selectModule(0).isEmpty());
    QVERIFY(!logic.selectSwitch(0, {}));
    QVERIFY(logic.save({}).isEmpty());
    QVERIFY(f.bus.sent.isEmpty());
}

// There is one line per switch, 24 in all. Each line reads: number, name, days, "@ hour:minute"
// with unpadded minutes (7:5), then the action. Disabled switches get a suffix. Building the list
// leaves cdsRTC unfiltered.
void tst_ClockModuleLogic::listTexts()
{
    Clock f;
    const QStringList list = f.choose(u"Klok woning"_s);
    QCOMPARE(list.size(), 24);
    QCOMPARE(list[0], u"1 - Keuken - Alle dagen @ 6:30 (Set)"_s);
    QCOMPARE(list[1], u"2 - Niet gebruikt"_s);
    QCOMPARE(list[2], u"3 - Keuken - Ma t/m vr @ 7:5 (Set)"_s);
    QCOMPARE(list[3], u"4 - Gordijnen - Alle dagen @ 22:0 () - (uitgeschakeld)"_s);
    QCOMPARE(list[23], u"24 - Niet gebruikt"_s);
    QVERIFY(!f.data.cdsRTC.isFiltered());

    const QStringList garden = f.choose(u"Klok tuin"_s);
    QCOMPARE(garden[0], u"1 - Tuin - Za t/m zo @ 19:15 (Set)"_s);
    QCOMPARE(garden[1], u"2 - Tuin - Woensdag @ 20:45 (Set) - (uitgeschakeld)"_s);
    // DowText(11) is empty because only the 11 day codes 0 to 10 exist. The editor text for code 9
    // is the long form of the list's "Ma t/m za".
    QCOMPARE(ClockModuleLogic::DowText(11), QString());
    QCOMPARE(ClockModuleLogic::dowEditorText(9), u"Maandag - Zaterdag"_s);
}

void tst_ClockModuleLogic::unusedSwitchSendsNothing()
{
    Clock f;
    f.choose(u"Klok woning"_s);
    f.bus.sent.clear();
    QVERIFY(!f.logic.selectSwitch(1, {}));
    QVERIFY(f.bus.sent.isEmpty());
    QVERIFY(!f.fields.RTCReadOut);
    QVERIFY(!f.logic.isReading());
}

// Entry fields are, in order: dow, hour, minute, day, month, enabled, pulse. Switch 3 holds Ma t/m
// vr (dow 8) at 7:05.
void tst_ClockModuleLogic::selectStartsTheReadOut()
{
    Clock f;
    f.choose(u"Klok woning"_s);
    f.bus.sent.clear();
    Entry editor;
    editor.pulse = true;
    const auto entry = f.logic.selectSwitch(2, editor);
    QVERIFY(entry);
    // The editor from the project row; the pulse indicator stays the editor's.
    QCOMPARE(*entry, (Entry{8, 7, 5, 0, 0, true, true}));
    // The data code is 18 plus the switch index: index 2 sends 20, and index 0 sends 18 (see
    // readOutTimeOut). The select telegram uses the module's address 40 and group 2.
    QCOMPARE(f.bus.sent, (Telegrams{Telegram::data(20), Telegram::select(40, 2)}));
    QCOMPARE(f.fields.DSFunct, 20);
    QCOMPARE(f.fields.ReadData, 2);
    QVERIFY(f.fields.RTCReadOut);
    QVERIFY(f.logic.readOutTimer().isActive());
    QCOMPARE(f.logic.readOutTimer().interval(), 5000);
    QVERIFY(f.data.cdsReadOut.isEmpty());
}

// Row 3 of the module's answer: the minute and the hour byte (bit 6 enabled, bit 7 pulse); rows 4
// and 5: day-of-week code, day, month. A value outside its column leaves the column as it was.
void tst_ClockModuleLogic::readOut_data()
{
    QTest::addColumn<int>("minute");
    QTest::addColumn<int>("hourByte");
    QTest::addColumn<QList<int>>("dowDayMonth");
    QTest::addColumn<Entry>("expected");

    // 200 = 128 + 64 + 8, so the pulse bit and the enabled bit are set and the hour is 8.
    QTest::newRow("30, 200: 8 h, pulse, enabled")
        << 30 << 200 << QList<int>{8, 0, 0} << Entry{8, 8, 30, 0, 0, true, true};
    QTest::newRow("70: 6 h enabled, no pulse")
        << 5 << 70 << QList<int>{8, 0, 0} << Entry{8, 6, 5, 0, 0, true, false};
    QTest::newRow("6: 6 h disabled") << 5 << 6 << QList<int>{8, 0, 0} << Entry{8, 6, 5, 0, 0, false, false};
    QTest::newRow("date") << 0 << 64 + 12 << QList<int>{3, 24, 12} << Entry{3, 12, 0, 24, 12, true, false};
    // Minute 75, hour 36 (100 - 64), dow 11, day 32 and month 13 are all out of range. So the
    // editor's 8, 7:05, 0 and 0 stay, and only bit 6 (enabled) is read.
    QTest::newRow("out of range: kept")
        << 75 << 64 + 36 << QList<int>{11, 32, 13} << Entry{8, 7, 5, 0, 0, true, false};
}

void tst_ClockModuleLogic::readOut()
{
    QFETCH(int, minute);
    QFETCH(int, hourByte);
    QFETCH(QList<int>, dowDayMonth);
    QFETCH(Entry, expected);

    Clock f;
    f.choose(u"Klok woning"_s);
    // The editor comes from the project row of switch 3, which supplies the values kept in the
    // out-of-range case.
    const Entry editor = *f.logic.selectSwitch(2, {});
    // The action registers (rows 1 and 2) are not read into the editor.
    f.answer(
        {{99, 99}, {98, 98}, {minute, hourByte}, {dowDayMonth[0], dowDayMonth[1]}, {dowDayMonth[2], -1}});
    const int keepAlives = f.bus.keepAlives;
    // Decoding stops the 5000 ms timer and sends one keep-alive. The action text comes from the
    // project, not from the garbage in rows 1 and 2.
    const auto result = f.logic.CheckReadOut(editor);
    QVERIFY(result);
    QCOMPARE(result->entry, expected);
    QCOMPARE(result->action1, u"Act1: Set4.10 - Keuken"_s);
    QCOMPARE(result->action2, QString());
    QVERIFY(!f.logic.readOutTimer().isActive());
    QCOMPARE(f.bus.keepAlives, keepAlives + 1);
    QVERIFY(f.bus.sent.size() == 2); // reading back sends nothing
}

void tst_ClockModuleLogic::readOutWritesTheProject()
{
    Clock f;
    f.choose(u"Klok woning"_s);
    const Entry editor = *f.logic.selectSwitch(2, {});
    // The hour byte 64 + 9 means enabled, 9 h, no pulse. Dow 9 shows in the list as "Ma t/m za".
    f.answer({{0, 0}, {0, 0}, {45, 64 + 9}, {9, 0}, {0, -1}});
    const auto result = f.logic.CheckReadOut(editor);
    QVERIFY(result);
    QCOMPARE(result->list[2], u"3 - Keuken - Ma t/m za @ 9:45 (Set)"_s);
    QCOMPARE(f.clockValue(3, "Hrs").toInt(), 9);
    QCOMPARE(f.clockValue(3, "Min").toInt(), 45);
    QCOMPARE(f.clockValue(3, "Dow").toInt(), 9);
    QCOMPARE(f.clockValue(3, "Flank").toInt(), 0); // the pulse is not stored
    // The clock table is left on the switch.
    QCOMPARE(f.data.cdsRTC.filter(), u"Switch = '3'"_s);
    // A second decoding without a read-out does nothing.
    QVERIFY(!f.logic.CheckReadOut(result->entry));
}

// readOutTimedOut is called directly rather than waiting the 5000 ms of the timer.
void tst_ClockModuleLogic::readOutTimeOut()
{
    Clock f;
    f.choose(u"Klok woning"_s);
    const Entry editor = *f.logic.selectSwitch(2, {});
    QSignalSpy gaveUp(&f.logic, &ClockModuleLogic::readOutGaveUp);
    f.logic.readOutTimedOut();
    QCOMPARE(gaveUp.count(), 1);
    QVERIFY(!f.fields.RTCReadOut); // late answers are not collected
    QVERIFY(!f.logic.isReading());
    QVERIFY(!f.logic.CheckReadOut(editor));
    QVERIFY(!ClockModuleLogic::noAnswerText().isEmpty());
    // A later selection starts over.
    f.bus.sent.clear();
    QVERIFY(f.logic.selectSwitch(0, {}));
    QVERIFY(f.fields.RTCReadOut);
    QCOMPARE(f.bus.sent, (Telegrams{Telegram::data(18), Telegram::select(40, 2)}));
}

void tst_ClockModuleLogic::writeRtc82()
{
    // Switch 1 (ActionNr 0) at 6:30, every day, enabled, pulse, day 0, month 0.
    Clock f;
    f.choose(u"Klok woning"_s);
    const Entry editor = *f.logic.selectSwitch(0, {});
    f.bus.sent.clear();
    const int connections = f.bus.setConnections;
    const QStringList list = f.logic.save(editor);
    const Telegram a = program(40, 2);
    // Module 40/2 writes registers 2, 3 and 4. Register 2 holds (minute, hour byte): 198 = 128
    // pulse + 64 enabled + 6. Register 3 holds (dow, day) and register 4 holds (month, 0). Each
    // save adds one setConnections call.
    QCOMPARE(f.bus.sent, (Telegrams{a, pair(30, 198), reg(2), a, pair(0, 0), reg(3), a, pair(0, 0), reg(4)}));
    QCOMPARE(f.bus.setConnections, connections + 1);
    QCOMPARE(list.size(), 24);

    // A new time is stored in the project and written.
    f.bus.sent.clear();
    Entry changed = editor;
    changed.hour = 21;
    changed.minute = 5;
    changed.dow = 10;
    changed.enabled = false;
    const QStringList after = f.logic.save(changed);
    QCOMPARE(after[0], u"1 - Keuken - Za t/m zo @ 21:5 (Set) - (uitgeschakeld)"_s);
    // With enabled cleared, the hour byte is 21 + 128: the pulse bit stays and bit 6 drops.
    QCOMPARE(f.bus.sent,
             (Telegrams{a, pair(5, 21 + 128), reg(2), a, pair(10, 0), reg(3), a, pair(0, 0), reg(4)}));
}

// Module 41/0 writes five registers per switch: switch 1 uses 0 to 4 and switch 2 uses 5 to 9.
void tst_ClockModuleLogic::writeProgramEntry()
{
    Clock f;
    f.choose(u"Klok tuin"_s);
    const Telegram a = program(41, 0);

    // Enabled: both actions ([Aad, Agr + Function]), then time, date and month.
    const Entry first = *f.logic.selectSwitch(0, {});
    f.bus.sent.clear();
    f.logic.save(first);
    // The action pairs carry the address, then the group plus the function (48 and 16). The time
    // pair is (15, 19), with no enabled bit added for this module.
    QCOMPARE(f.bus.sent, (Telegrams{a, pair(12, 0 + 48), reg(0), a, pair(10, 4 + 16), reg(1), a, pair(15, 19),
                                    reg(2), a, pair(10, 0), reg(3), a, pair(0, 0), reg(4)}));

    // Disabled: the first action and the time as zeros; the second action as its own row says.
    const Entry second = *f.logic.selectSwitch(1, {});
    QVERIFY(!second.enabled);
    f.bus.sent.clear();
    f.logic.save(second);
    QCOMPARE(f.bus.sent, (Telegrams{a, pair(0, 0), reg(5), a, pair(0, 0), reg(6), a, pair(0, 0), reg(7), a,
                                    pair(0, 0), reg(8), a, pair(0, 0), reg(9)}));
}

// All values are sent in BCD. Register 3 holds (second 7, minute 45 → 69), register 4 holds (hour
// 21 → 33, weekday 5), and register 5 holds (day 12 → 18, month 3).
void tst_ClockModuleLogic::moduleTime()
{
    // Friday 12 March, 21:45:07.
    Clock f;
    f.choose(u"Klok woning"_s);
    f.bus.sent.clear();
    const auto time = ClockModuleLogic::ModuleTime::from(QDateTime(QDate(2027, 3, 12), QTime(21, 45, 7)));
    QCOMPARE(time.weekday, 5);
    f.logic.SendModuleTime(time);
    const Telegram a = program(40, 2);
    QCOMPARE(f.bus.sent, (Telegrams{a, pair(7, 69), reg(3), a, pair(33, 5), reg(4), a, pair(18, 3), reg(5)}));
}

// The tens digit goes in the high nibble: 23 gives 2 × 16 + 3 = 35, and 59 gives 89.
void tst_ClockModuleLogic::toBcd_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("bcd");
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("9") << 9 << 9;
    QTest::newRow("10") << 10 << 16;
    QTest::newRow("23") << 23 << 35;
    QTest::newRow("59") << 59 << 89;
}

void tst_ClockModuleLogic::toBcd()
{
    QFETCH(int, value);
    QFETCH(int, bcd);
    QCOMPARE(ClockModuleLogic::ToBcd(value), bcd);
}

// withColumn returns the entry unchanged when the value is out of range for its column, such as
// hour 24 or dow -1.
void tst_ClockModuleLogic::editorColumns()
{
    const Entry e{1, 2, 3, 4, 5, true, false};
    QCOMPARE(ClockModuleLogic::withColumn(e, ClockModuleLogic::HourColumn, 23).hour, 23);
    QCOMPARE(ClockModuleLogic::withColumn(e, ClockModuleLogic::HourColumn, 24), e);
    QCOMPARE(ClockModuleLogic::withColumn(e, ClockModuleLogic::DowColumn, -1), e);
    QCOMPARE(ClockModuleLogic::withColumn(e, ClockModuleLogic::MonthColumn, 12).month, 12);
    QCOMPARE(ClockModuleLogic::dowEditorTexts().size(), 11);
}

// Month 0 allows 31 days, and February always allows 29, because no year is involved.
void tst_ClockModuleLogic::dayMaximum_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("days");
    QTest::newRow("0") << 0 << 31;
    QTest::newRow("February") << 2 << 29;
    QTest::newRow("April") << 4 << 30;
    QTest::newRow("November") << 11 << 30;
    QTest::newRow("December") << 12 << 31;
}

void tst_ClockModuleLogic::dayMaximum()
{
    QFETCH(int, month);
    QFETCH(int, days);
    QCOMPARE(ClockModuleLogic::dayMaximum(month), days);
}

QTEST_GUILESS_MAIN(tst_ClockModuleLogic)
#include "tst_clockmodulelogic.moc"
