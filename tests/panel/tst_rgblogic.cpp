/*
 * Tests RgbLogic over FakeBusPort, which records the telegrams sent and counts keep-alives. The
 * fixture uses a temporary project whose MTAddMembers.xml lists RGB modules, and a kvx.ini shared
 * by SettingsStore and IniFile. The Rgb fixture writes the module table, opens all tables and
 * fills the module list. The tests then check which telegrams selecting, asking, sending colours,
 * presets, loops and reset produce, what savePreset and the settings setters store under the DMX
 * section, and that nothing is sent when no module exists.
 */
#include "panel/rgblogic.h"

#include "data/datamodulekvx.h"
#include "data/opendatasets.h"
#include "data/tabledeclarations.h"
#include "data/tablefiles.h"
#include "panel/exchangefields.h"
#include "panel/settingsstore.h"
#include "platform/inifile.h"
#include "support/fakebusport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using Telegrams = QList<Telegram>;
using Colour = RgbLogic::Colour;

// One MTAddMembers row; Group and Address are what the selection telegrams carry, e.g. group 3 and
// address 60 give data(3) and select(60, 3).
QVariantHash module(const QString &id, const QString &name, int group, int address)
{
    return {{u"MemberID"_s, id},
            {u"Name"_s, name},
            {u"Version"_s, u"DMX_4"_s},
            {u"Group"_s, group},
            {u"Address"_s, address}};
}

// The logic over FakeBusPort with a project of RGB modules (none when the list is empty).
struct Rgb
{
    // The default is one module at group 3, address 60; an empty list, as in noModule, writes a
    // table with no rows.
    explicit Rgb(const QList<QVariantHash> &modules = {module(u"M40"_s, u"Sfeerlicht"_s, 3, 60)})
    {
        const QString project = home.filePath(u"project"_s);
        QDir().mkpath(project);
        TableFiles::write(QDir(project).filePath(u"MTAddMembers.xml"_s), TableDeclarations::mtAddMembers(),
                          modules);
        data.setProjDir(project);
        TOpenDataSets::OpenAllTouchXML(data);
        logic.FillModuleList();
    }
    // Reads a key from the DMX section of kvx.ini afresh, returning <absent> when the key was
    // never written.
    QString stored(const QString &key) const
    {
        return IniFile(home.filePath(u"kvx.ini"_s)).readString(u"DMX"_s, key, u"<absent>"_s);
    }

    QTemporaryDir home;
    FakeBusPort bus;
    SettingsStore settings{home.filePath(u"kvx.ini"_s)};
    TDataModuleKVX data{home.path()};
    ExchangeFields fields;
    // Declared last because it is built from bus, data, settings and fields.
    RgbLogic logic{bus, data, settings, fields};
};

// The telegram sent after each value byte, built from the default module's address 60 and group 3.
constexpr Telegram direct = Telegram::timerDirect(60, 3);

} // namespace

class tst_RgbLogic : public QObject
{
    Q_OBJECT

private slots:
    void modules();
    void noModule();
    void askAndAnswer();
    void sendColour_data();
    void sendColour();
    void presets();
    void savePreset();
    void loops_data();
    void loops();
    void reset();
    void settings();
};

void tst_RgbLogic::modules()
{
    Rgb f({module(u"M40"_s, u"Sfeerlicht"_s, 3, 60), module(u"M41"_s, u"Tuinlicht"_s, 0, 61)});
    // Tuinlicht, the second row, is listed first, so the list is not in file order;
    // selectModule(1) therefore means Sfeerlicht.
    QCOMPARE(f.logic.FillModuleList(), (QStringList{u"Tuinlicht"_s, u"Sfeerlicht"_s}));
    f.logic.selectModule(1);
    QCOMPARE(f.logic.selectedName(), u"Sfeerlicht"_s);
    // Selecting sends the module's group as data(3), then select(60, 3) with its address and
    // group.
    QCOMPARE(f.bus.sent, (Telegrams{Telegram::data(3), Telegram::select(60, 3)}));
}

void tst_RgbLogic::noModule()
{
    Rgb f(QList<QVariantHash>{});
    QVERIFY(f.logic.FillModuleList().isEmpty());
    QCOMPARE(RgbLogic::noModuleText(), u"Er is geen RGB module beschikbaar in deze installatie."_s);
    f.logic.AskRGBStatus();
    // Every sender is called with no module; none may send, and AskRGBStatus must not leave AskDMX
    // set.
    f.logic.SendColour({1, 2, 3, 4}, true);
    f.logic.sendLoop(7);
    f.logic.reset();
    QVERIFY(f.bus.sent.isEmpty());
    QVERIFY(!f.fields.AskDMX);
}

void tst_RgbLogic::askAndAnswer()
{
    Rgb f;
    f.logic.AskRGBStatus();
    QVERIFY(f.fields.AskDMX);
    QCOMPARE(f.bus.sent, (Telegrams{Telegram::data(3), Telegram::select(60, 3)}));
    // The answer: red, green and blue; the module's white leaves the screen's white alone.
    f.fields.DMXR = 10;
    f.fields.DMXG = 20;
    f.fields.DMXB = 30;
    f.fields.DMXW = 200;
    // Red, green and blue come from the answer fields (10, 20, 30) and white stays the screen's
    // 77, so DMXW 200 is ignored.
    QCOMPARE(f.logic.result({1, 2, 3, 77}), (Colour{10, 20, 30, 77}));
}

void tst_RgbLogic::sendColour_data()
{
    QTest::addColumn<bool>("fade");
    QTest::addColumn<int>("base");
    QTest::newRow("fade on") << true << 0xE1;
    QTest::newRow("fade off") << false << 0xEB;
}

void tst_RgbLogic::sendColour()
{
    QFETCH(bool, fade);
    QFETCH(int, base);
    Rgb f;
    const int keepAlives = f.bus.keepAlives;
    f.logic.SendColour({255, 128, 0, 10}, fade);
    // Channel k (0 for red to 3 for white) is sent as the value with base + k, each followed by
    // direct; e.g. with fade off green is {128, 0xEC}.
    auto d = [base](int value, int k) { return Telegram{quint8(value), quint8(base + k)}; };
    QCOMPARE(f.bus.sent,
             (Telegrams{d(255, 0), direct, d(128, 1), direct, d(0, 2), direct, d(10, 3), direct}));
    QVERIFY(f.bus.keepAlives > keepAlives);
    // mixed is red + green * 256, here 255 + 32768 = 33023; the white 10 does not enter it.
    QCOMPARE(RgbLogic::mixed({255, 128, 0, 10}), 255 + 128 * 256);
}

void tst_RgbLogic::presets()
{
    Rgb f;
    const QList<RgbLogic::Preset> list = f.logic.presets();
    QCOMPARE(list.size(), 8);
    QCOMPARE(list[0].name, u"Preset1"_s);
    // Preset 6 with its defaults: 255, 125, 5, sent with the white as it was.
    const Colour c = f.logic.applyPreset(6, {0, 0, 0, 42}, true);
    QCOMPARE(c, (Colour{255, 125, 5, 42}));
    // Presets are sent as Telegram::data(value, channel) with channels 1 to 4, each followed by
    // direct, white last.
    QCOMPARE(f.bus.sent, (Telegrams{Telegram::data(255, 1), direct, Telegram::data(125, 2), direct,
                                    Telegram::data(5, 3), direct, Telegram::data(42, 4), direct}));
}

void tst_RgbLogic::savePreset()
{
    Rgb f;
    IniFile(f.home.filePath(u"kvx.ini"_s)).writeString(u"DMX"_s, u"PS3Name"_s, u"Lezen"_s);
    f.logic.savePreset(3, {10, 20, 30, 99});
    QCOMPARE(f.stored(u"PS3R"_s), u"10"_s);
    QCOMPARE(f.stored(u"PS3G"_s), u"20"_s);
    QCOMPARE(f.stored(u"PS3B"_s), u"30"_s);
    QCOMPARE(f.stored(u"PS3Name"_s), u"Lezen"_s); // the name is the installer's
    QCOMPARE(f.stored(u"PS3W"_s), u"<absent>"_s);
    // presets() is zero-based, so index 2 is preset 3, read back with the saved values.
    const RgbLogic::Preset p = f.logic.presets().at(2);
    QCOMPARE((QList<int>{p.red, p.green, p.blue}), (QList<int>{10, 20, 30}));
    QVERIFY(f.bus.sent.isEmpty());

    // Without a name in the file, none is written.
    Rgb g;
    g.logic.savePreset(3, {10, 20, 30, 0});
    QCOMPARE(g.stored(u"PS3Name"_s), u"<absent>"_s);
}

void tst_RgbLogic::loops_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("code");
    // One data row per loop, named by its caption; a loop whose caption has no entry in the table
    // below fails.
    for (const RgbLogic::Loop &loop : RgbLogic::loops())
        QTest::newRow(qPrintable(loop.caption)) << loop.caption << loop.code;
}

void tst_RgbLogic::loops()
{
    QFETCH(QString, caption);
    QFETCH(int, code);
    const QHash<QString, int> expected{{u"Stop Loops"_s, 0}, {u"Loop1"_s, 1},  {u"Loop2"_s, 2},
                                       {u"Loop3"_s, 3},      {u"Loop4"_s, 4},  {u"Loop1234"_s, 5},
                                       {u"Random"_s, 6},     {u"Rainbow"_s, 7}};
    // An unknown caption maps to -1 and fails the comparison.
    QCOMPARE(code, expected.value(caption, -1));
    Rgb f;
    f.logic.sendLoop(code);
    // A loop is one telegram, the code with 0xE5, followed by direct.
    QCOMPARE(f.bus.sent, (Telegrams{Telegram{quint8(code), 0xE5}, direct}));
}

void tst_RgbLogic::reset()
{
    Rgb f;
    f.logic.reset();
    QCOMPARE(f.bus.sent, Telegrams{Telegram::reset(60, 3)});
    // The reset telegram carries the address 60 first and 0x13 second.
    QCOMPARE(f.bus.sent.first(), (Telegram{60, 0x13}));
}

void tst_RgbLogic::settings()
{
    Rgb f;
    f.logic.setColor4(true);
    f.logic.setFade(true);
    // Each setter updates the record and also writes 1 to the ini file, as the stored() checks
    // below show.
    QVERIFY(f.settings.record().DMXColor4);
    QVERIFY(f.settings.record().DMXFade);
    QCOMPARE(f.stored(u"Color4"_s), u"1"_s);
    QCOMPARE(f.stored(u"Fade"_s), u"1"_s);
}

QTEST_GUILESS_MAIN(tst_RgbLogic)
#include "tst_rgblogic.moc"
