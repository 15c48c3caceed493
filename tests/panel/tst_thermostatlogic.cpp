/*
 * Tests ThermostatLogic against a small project whose MTAddMembers table holds only the modules a
 * test gives, with outgoing telegrams captured by FakeBusPort. The Thermostats fixture wires one
 * logic to a bus, a settings store, a data module and ExchangeFields. A test stands in for the
 * handling of received telegrams by writing thermostat answers straight into those fields, then
 * asks the logic for its reading. Each test fills the module list before using a logic, and timer
 * slots are called directly so no test waits out a real delay. The last test instead feeds
 * telegrams through a PanelSession whose signals drive a second logic.
 */
#include "data/datamodulekvx.h"
#include "data/opendatasets.h"
#include "data/tabledeclarations.h"
#include "data/tablefiles.h"
#include "panel/exchangefields.h"
#include "panel/panelsession.h"
#include "panel/settingsrecord.h"
#include "panel/settingsstore.h"
#include "panel/thermostatlogic.h"
#include "platform/inifile.h"
#include "support/fakebusport.h"
#include "support/fakeplatform.h"

#include <QDir>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using Telegrams = QList<Telegram>;

// One row of the MTAddMembers table; the logic keeps rows whose Version starts with TSM and orders
// them by Group and Address, as moduleList_data shows.
QVariantHash module(const QString &id, const QString &name, const QString &version, int group, int address)
{
    return {{u"MemberID"_s, id},
            {u"Name"_s, name},
            {u"Version"_s, version},
            {u"Group"_s, group},
            {u"Address"_s, address}};
}

// A project with the given special modules; the thermostat logic over FakeBusPort.
struct Thermostats
{
    // Without arguments the project holds one thermostat, Living at group 3, address 20, which the
    // helpers below answer as.
    explicit Thermostats(const QList<QVariantHash> &modules = {
                             module(u"T1"_s, u"Living"_s, u"TSM_12"_s, 3, 20)})
    {
        // The members, logic included, are already built here, so the modules written below reach
        // the logic only through calls made after this constructor, such as FillModuleList.
        const QString project = home.filePath(u"project"_s);
        QDir().mkpath(project);
        TableFiles::write(QDir(project).filePath(u"MTAddMembers.xml"_s), TableDeclarations::mtAddMembers(),
                          modules);
        data.setProjDir(project);
        TOpenDataSets::OpenAllTouchXML(data);
    }

    // An answer of a thermostat, stored as the handling of received telegrams stores it.
    void answer(int measured2, int sign, int setPoint2, int comfort, int group, int address)
    {
        // Encoding as answers_data expects it: temperatures are stored doubled (45 reads 22.5),
        // sign 12 makes the measured value negative, and comfort is the preset number.
        fields.TSMValLSB = measured2;
        fields.TSMValMSB = sign;
        fields.TSMSettLSB = setPoint2;
        fields.TSMSettMSB = comfort;
        fields.TSMValGR = group;
        fields.TSMValAD = address;
    }

    // The manual value brought to `value` through an answer of the selected thermostat.
    void manualAt(double value)
    {
        // Measured 40 (20 degrees), comfort 0, from the default thermostat at 3/20; the set-point
        // byte is the value doubled.
        answer(40, 0, int(value * 2), 0, 3, 20);
        QVERIFY(logic.reading());
    }

    static QString temp(double v)
    {
        // Expected texts use the system locale with the shortest digits, so 20 reads as 20 and
        // 22.5 takes the locale's decimal separator.
        return QLocale::system().toString(v, 'g', QLocale::FloatingPointShortest);
    }

    // Declared in construction order: home must exist before settings and data take paths inside
    // it, and logic comes last because it is handed bus, data, settings and fields.
    QTemporaryDir home;
    FakeBusPort bus;
    SettingsStore settings{home.filePath(u"kvx.ini"_s)};
    TDataModuleKVX data{home.path()};
    ExchangeFields fields;
    ThermostatLogic logic{bus, data, settings, fields};
};

} // namespace

// Each slot builds its own fixture, so no state carries over between tests.
class tst_ThermostatLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void moduleList_data();
    void moduleList();
    void answers_data();
    void answers();
    void anAnswerFromAnotherThermostatShowsNothing();
    void heatingQuestionAfterAnAnswer();
    void manualSetPointIsSentOnceAfterTheLastPress();
    void aComfortPressDropsAWaitingManualChange();
    void storingAComfort();
    void manualValueStaysWithinTheByte_data();
    void manualValueStaysWithinTheByte();
    void following();
    void aGroup15ThermostatAsksTheHeatingStateOnce();
};

void tst_ThermostatLogic::moduleList_data()
{
    QTest::addColumn<QList<QVariantHash>>("modules");
    QTest::addColumn<QStringList>("names");

    // A module whose version does not start with TSM is left out, giving no names.
    QTest::newRow("none") << QList<QVariantHash>{module(u"C1"_s, u"Klok"_s, u"RTC_82"_s, 2, 40)}
                          << QStringList();
    QTest::newRow("one, among other modules")
        << QList<QVariantHash>{module(u"C1"_s, u"Klok"_s, u"RTC_82"_s, 2, 40),
                               module(u"T1"_s, u"Living"_s, u"TSM_12"_s, 3, 20)}
        << QStringList{u"Living"_s};
    // Listed in reverse with a lowercase version: Living (3/20) still comes before Slaapkamer
    // (4/21), and tsm_12 still counts.
    QTest::newRow("several, by group and address, any case")
        << QList<QVariantHash>{module(u"T2"_s, u"Slaapkamer"_s, u"tsm_12"_s, 4, 21),
                               module(u"T1"_s, u"Living"_s, u"TSM_12"_s, 3, 20)}
        << QStringList{u"Living"_s, u"Slaapkamer"_s};
}

void tst_ThermostatLogic::moduleList()
{
    QFETCH(QList<QVariantHash>, modules);
    QFETCH(QStringList, names);
    Thermostats t(modules);
    QCOMPARE(t.logic.FillModuleList(), names);
    // FillModuleList leaves this filter on the members dataset.
    QCOMPARE(t.data.cdsMTAddMembers.filter(), u"version = 'TSM*'"_s);
    if (!names.isEmpty())
        QCOMPARE(t.logic.selectedName(), names.first());
    QCOMPARE(ThermostatLogic::noThermostatText(),
             u"Er is geen thermostaat beschikbaar in deze installatie."_s);
}

void tst_ThermostatLogic::answers_data()
{
    QTest::addColumn<int>("measured2");
    QTest::addColumn<int>("sign");
    QTest::addColumn<int>("setPoint2");
    QTest::addColumn<int>("comfort");
    QTest::addColumn<bool>("followed");
    QTest::addColumn<QString>("measured");
    QTest::addColumn<QString>("setPoint");
    QTest::addColumn<int>("bold");
    QTest::addColumn<QString>("topBar");

    const QString c = u"°C"_s;
    const auto temp = Thermostats::temp;
    // 45 reads 22.5 and 40 reads 20; comfort 3 is the bold preset, and an unfollowed thermostat
    // puts nothing in the top bar.
    QTest::newRow("22.5 degrees") << 45 << 0 << 40 << 3 << false << temp(22.5) + c << temp(20) + c << 3
                                  << QString();
    // Sign byte 12 puts a minus before 10 / 2 = 5 degrees; set-point 42 reads 21.
    QTest::newRow("minus 5 degrees (group 12)")
        << 10 << 12 << 42 << 1 << false << u"-"_s + temp(5) + c << temp(21) + c << 1 << QString();
    // Following 3/20 adds the measured value and a comfort label to the top bar text.
    QTest::newRow("followed: comfort 3 in the top bar")
        << 45 << 0 << 40 << 3 << true << temp(22.5) + c << temp(20) + c << 3
        << temp(22.5) + c + u" - Standby"_s;
    // Comfort 0 and comfort 5 both give bold 0 and the Manueel label, where 3 gives Standby.
    QTest::newRow("followed: comfort 0 is manual") << 41 << 0 << 44 << 0 << true << temp(20.5) + c
                                                   << temp(22) + c << 0 << temp(20.5) + c + u" - Manueel"_s;
    QTest::newRow("followed: comfort 5 is manual") << 41 << 0 << 44 << 5 << true << temp(20.5) + c
                                                   << temp(22) + c << 0 << temp(20.5) + c + u" - Manueel"_s;
}

void tst_ThermostatLogic::answers()
{
    QFETCH(int, measured2);
    QFETCH(int, sign);
    QFETCH(int, setPoint2);
    QFETCH(int, comfort);
    QFETCH(bool, followed);
    QFETCH(QString, measured);
    QFETCH(QString, setPoint);
    QFETCH(int, bold);
    QFETCH(QString, topBar);

    Thermostats t;
    t.logic.FillModuleList();
    if (followed) {
        // Following the same thermostat that answers is what makes r->followed true.
        t.settings.record().FollowingTSMGR = 3;
        t.settings.record().FollowingTSMAD = 20;
    }
    QSignalSpy manual(&t.logic, &ThermostatLogic::manualValueChanged);
    t.answer(measured2, sign, setPoint2, comfort, 3, 20);
    const auto r = t.logic.reading();
    QVERIFY(r);
    QCOMPARE(r->followed, followed);
    QCOMPARE(r->measured, measured);
    QCOMPARE(r->setPoint, setPoint);
    QCOMPARE(r->comfort, bold);
    QCOMPARE(r->topBarText, topBar);
    // The manual value follows the set-point.
    QCOMPARE(t.logic.manualValue(), setPoint2 / 2.0);
    // One answer gives exactly one manualValueChanged.
    QCOMPARE(manual.size(), 1);
}

void tst_ThermostatLogic::anAnswerFromAnotherThermostatShowsNothing()
{
    Thermostats t;
    t.logic.FillModuleList();
    // Address 21 differs from the selected 20, so no reading is produced.
    t.answer(45, 0, 40, 1, 3, 21);
    QVERIFY(!t.logic.reading());
    // From the followed one it shows, although another is selected.
    t.settings.record().FollowingTSMGR = 3;
    t.settings.record().FollowingTSMAD = 21;
    // No new answer is stored: reading() looks at the same fields again and accepts them because
    // they now come from the followed thermostat.
    QVERIFY(t.logic.reading());
}

void tst_ThermostatLogic::heatingQuestionAfterAnAnswer()
{
    Thermostats t;
    t.logic.FillModuleList();
    t.settings.record().FollowingTSMGR = 5;
    t.settings.record().FollowingTSMAD = 33;
    // Asking sets TSMAskVW, which the check below relies on.
    t.logic.askHeating(false);
    QVERIFY(t.fields.TSMAskVW);
    t.logic.askHeating(true);
    // Each call sends a pair; the second telegram goes to address 20 of the selected thermostat
    // for false and to address 33 of the followed one for true.
    QCOMPARE(t.bus.takeSent(), (Telegrams{{26, 0xE0}, {20, 0xD3}, {26, 0xE0}, {33, 0xD5}}));
    // The answer: 16 is "not heating", anything else heating; the next answer is shown.
    t.fields.TSMAskVWVal = 16;
    QVERIFY(!t.logic.ProcessAskVW());
    QVERIFY(t.fields.TSMCheckval);
    t.fields.TSMAskVWVal = 17;
    QVERIFY(t.logic.ProcessAskVW());
}

void tst_ThermostatLogic::manualSetPointIsSentOnceAfterTheLastPress()
{
    Thermostats t;
    t.logic.FillModuleList();
    t.manualAt(20);
    for (int press = 0; press < 3; ++press) {
        // Each press moves the manual value by half a degree: three presses take 20 to 21.5.
        t.logic.stepManual(+1);
        QVERIFY(t.logic.timerManDelay().isActive()); // restarted at every press
        QCOMPARE(t.logic.timerManDelay().interval(), 3000);
    }
    QCOMPARE(t.logic.manualText(), Thermostats::temp(21.5));
    QVERIFY(t.bus.sent.isEmpty()); // nothing while the finger is still busy
    // The slot is called directly instead of waiting the 3000 ms.
    t.logic.timerManDelayTimer();
    // 21.5 goes out doubled as 43 in two telegrams, followed by one to the thermostat's address
    // 20.
    QCOMPARE(t.bus.takeSent(), (Telegrams{{43, 0x70}, {43, 0xC0}, {20, 0xB3}}));
    QVERIFY(!t.logic.timerManDelay().isActive());
    // The delay timer hands over to the status timer, whose slot sends one telegram to address 20
    // and sets TSMCheckval.
    QVERIFY(t.logic.timerAskStatus().isActive());
    QCOMPARE(t.logic.timerAskStatus().interval(), 2000);
    t.logic.timerAskStatusTimer();
    QCOMPARE(t.bus.takeSent(), (Telegrams{{20, 0x53}}));
    QVERIFY(t.fields.TSMCheckval);
}

void tst_ThermostatLogic::aComfortPressDropsAWaitingManualChange()
{
    Thermostats t;
    t.logic.FillModuleList();
    t.manualAt(20);
    // Starts the 3000 ms delay for 19.5.
    t.logic.stepManual(-1);
    // Choosing a comfort stops that delay, so 19.5 is never sent and only the comfort pair goes
    // out.
    t.logic.chooseComfort(2);
    QVERIFY(!t.logic.timerManDelay().isActive());
    QCOMPARE(t.bus.takeSent(), (Telegrams{{12, 0xE0}, {20, 0xD3}}));
    // The comfort pair is sent after a single setConnections call, and DSFunct is left at 12.
    QCOMPARE(t.bus.setConnections, 1);
    QCOMPARE(t.fields.DSFunct, 12);
    QVERIFY(t.fields.TSMCheckval);
}

void tst_ThermostatLogic::storingAComfort()
{
    Thermostats t;
    t.logic.FillModuleList();
    t.manualAt(19);
    // Up then down brings the value back to 19 with the delay timer running; startSaveComfort
    // stops it and returns a label built from the current value.
    t.logic.stepManual(+1);
    t.logic.stepManual(-1);
    QCOMPARE(t.logic.startSaveComfort(), Thermostats::temp(19) + u" Opslaan als..."_s);
    QVERIFY(!t.logic.timerManDelay().isActive()); // not sent as a set-point
    t.logic.saveComfort(1);
    // 38 is 19 doubled; the second bytes differ from the 0x70 and 0xC0 of a plain set-point.
    QCOMPARE(t.bus.takeSent(), (Telegrams{{38, 0x72}, {38, 0xC2}, {20, 0xB3}}));
    QVERIFY(t.logic.timerAskWithDelay().isActive());
    QCOMPARE(t.logic.timerAskWithDelay().interval(), 2000);
    // The delayed slot sends the same pair that chooseComfort(2) sends in the previous test.
    t.logic.timerAskWithDelayTimer();
    QCOMPARE(t.bus.takeSent(), (Telegrams{{12, 0xE0}, {20, 0xD3}}));
}

void tst_ThermostatLogic::manualValueStaysWithinTheByte_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<int>("direction");
    QTest::addColumn<double>("after");
    QTest::addColumn<int>("sent");

    // 127.5 doubled is 255, the largest byte value; two steps up keep it there, and two steps down
    // from 0 stay at 0.
    QTest::newRow("top: 127.5 stays") << 127.5 << +1 << 127.5 << 255;
    QTest::newRow("bottom: 0 stays") << 0.0 << -1 << 0.0 << 0;
    // 127 rises to 127.5 on the first step and stays there on the second.
    QTest::newRow("one below the top") << 127.0 << +1 << 127.5 << 255;
}

void tst_ThermostatLogic::manualValueStaysWithinTheByte()
{
    QFETCH(double, start);
    QFETCH(int, direction);
    QFETCH(double, after);
    QFETCH(int, sent);
    Thermostats t;
    t.logic.FillModuleList();
    t.manualAt(start);
    // Two steps, so the limit must still hold once the first step has reached it.
    t.logic.stepManual(direction);
    t.logic.stepManual(direction);
    QCOMPARE(t.logic.manualValue(), after);
    t.logic.timerManDelayTimer();
    // The first telegram carries the value doubled: 255 at the top, 0 at the bottom.
    QCOMPARE(t.bus.takeSent().first(), (Telegram{quint8(sent), 0x70}));
}

void tst_ThermostatLogic::following()
{
    Thermostats t;
    t.logic.FillModuleList();
    QVERIFY(!t.logic.ShowFollowState());
    QSignalSpy changed(&t.logic, &ThermostatLogic::followingChanged);
    // Follows the selected thermostat, Living at 3/20.
    t.logic.setFollowing(true);
    QVERIFY(t.logic.ShowFollowState());
    // Read through a separate IniFile, so the values must have reached kvx.ini.
    IniFile kvx(t.home.filePath(u"kvx.ini"_s));
    QCOMPARE(kvx.readString(u"TSM"_s, u"FollowingGr"_s, {}), u"3"_s);
    QCOMPARE(kvx.readString(u"TSM"_s, u"FollowingAd"_s, {}), u"20"_s);
    QCOMPARE(t.settings.record().FollowingTSMAD, 20);
    t.logic.setFollowing(false);
    QCOMPARE(kvx.readString(u"TSM"_s, u"FollowingGr"_s, {}), u"0"_s);
    QCOMPARE(kvx.readString(u"TSM"_s, u"FollowingAd"_s, {}), u"0"_s);
    // One followingChanged for each setFollowing call.
    QCOMPARE(changed.size(), 2);
}

void tst_ThermostatLogic::aGroup15ThermostatAsksTheHeatingStateOnce()
{
    // A thermostat at group 15, address 17: its heating answer "17" (heating) is a System telegram
    // of group 15 from address 17, which looks like a status answer of its own.
    Thermostats t({module(u"T1"_s, u"Zolder"_s, u"TSM_12"_s, 15, 17)});
    t.logic.FillModuleList();
    FakePlatform platform;
    SettingsRecord settings;
    // A session with its own record and platform, used here for its telegram handling and its
    // Fields.
    PanelSession session(settings, t.data, platform.services());
    // The handling of received telegrams, here on the logic's own exchange fields.
    ExchangeFields &fields = session.Fields;
    // A second logic on the same bus, data and settings store but on the session's fields, so
    // telegrams the session handles reach it.
    ThermostatLogic logic(t.bus, t.data, t.settings, fields);
    logic.FillModuleList();
    // Each ShowTemp that yields a reading asks the heating state, of the followed thermostat when
    // the reading is followed, and each ProcessAskVW signal is passed on to the logic.
    QObject::connect(&session, &BusPort::ShowTemp, &session, [&] {
        if (const auto r = logic.reading())
            logic.askHeating(r->followed);
    });
    QObject::connect(&session, &BusPort::ProcessAskVW, &session, [&] { logic.ProcessAskVW(); });
    session.ProgramStarted = true;

    logic.AskStatus();
    QCOMPARE(t.bus.takeSent(), (Telegrams{{17, 0x5F}}));
    // A value, a settings and a system telegram together form the status answer; it leads to
    // exactly one heating question.
    for (Telegram answer : {Telegram::value(41, 0), Telegram::settings(42, 1), Telegram::system(17, 15)})
        session.ProcessTelegram(answer);
    QCOMPARE(t.bus.takeSent(), (Telegrams{{26, 0xE0}, {17, 0xDF}}));
    // The heating answer: shown as the heating state, and no new heating question.
    session.ProcessTelegram(Telegram::system(17, 15));
    QCOMPARE(fields.TSMAskVWVal, 17);
    QCOMPARE(t.bus.takeSent(), Telegrams());
    // The thermostat's next status answer is shown again.
    logic.AskStatus();
    QCOMPARE(t.bus.takeSent(), (Telegrams{{17, 0x5F}}));
    // Measured 42 this time instead of 41; this answer is shown again and asks the heating state
    // once more.
    for (Telegram answer : {Telegram::value(42, 0), Telegram::settings(42, 1), Telegram::system(17, 15)})
        session.ProcessTelegram(answer);
    QCOMPARE(t.bus.takeSent(), (Telegrams{{26, 0xE0}, {17, 0xDF}}));
}

// Runs under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(tst_ThermostatLogic)
#include "tst_thermostatlogic.moc"
