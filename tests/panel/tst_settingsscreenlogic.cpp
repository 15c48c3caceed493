/*
 * Tests SettingsScreenLogic, whose setters write a private kvx.ini through SettingsStore, with
 * FakeBusPort counting keep-alives. A table of controls checks, for each setter, the section and
 * key written, the stored text, the SettingsRecord field changed and whether it counted as
 * activity. Further tests cover seconds shown as minutes, the nine colour templates and the order
 * they write keys, port and clean-timer texts that are not whole numbers, label texts, and the
 * Info page's version and date. The Fixture reads the file back with IniFile or as raw bytes,
 * apart from the store.
 */
#include "panel/settingsscreenlogic.h"
#include "panel/settingsstore.h"
#include "platform/inifile.h"
#include "support/fakebusport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The settings screen's writes over a kvx.ini of its own.
struct Fixture
{
    // home is declared before path, which is built from it.
    QTemporaryDir home;
    QString path = home.filePath(u"kvx.ini"_s);
    FakeBusPort bus;
    SettingsStore settings{path};
    SettingsScreenLogic logic{bus, settings};

    // Reads the key from the file on disk, returning <absent> when it was never written, so a test
    // sees what the store wrote rather than its in-memory record.
    QString stored(const QString &section, const QString &key) const
    {
        return IniFile(path).readString(section, key, u"<absent>"_s);
    }
    // The raw ini text, or empty if the file cannot be opened; templateKeyOrder searches it for
    // key positions.
    QByteArray fileBytes() const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

using Action = std::function<void(SettingsScreenLogic &)>;

} // namespace

// Lets Action be held in a QTest data column.
Q_DECLARE_METATYPE(Action)

class tst_SettingsScreenLogic : public QObject
{
    Q_OBJECT

private slots:
    void writes_data();
    void writes();
    void activeTimerShownInMinutes_data();
    void activeTimerShownInMinutes();
    void templates_data();
    void templates();
    void templateKeyOrder();
    void wholeNumberTexts_data();
    void wholeNumberTexts();
    void labels();
    void infoIsThisProgram();
};

// Each control: the key it writes (in its section), the text stored, the setting it changes and
// whether it counts as activity.
void tst_SettingsScreenLogic::writes_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    // Each row's field column holds a predicate on the record, since the rows check different
    // fields of different types.
    QTest::addColumn<std::function<bool(const SettingsRecord &)>>("field");
    QTest::addColumn<bool>("keepAlive");

    using R = const SettingsRecord &;
    // Minutes are stored as seconds, 4 becoming 240, under the key as spelled,
    // DumPConnectionTimer; only this row, StatTimer and StartDelay count as activity.
    QTest::newRow("Actief timer 4 min")
        << Action([](auto &l) { l.setActiveTimerMinutes(4); }) << u"MTSS"_s << u"DumPConnectionTimer"_s
        << u"240"_s << std::function([](R r) { return r.DumpConnectionTimer == 240; }) << true;
    QTest::newRow("StatusTimer") << Action([](auto &l) { l.setStatTimer(35); }) << u"Sett"_s << u"StatTimer"_s
                                 << u"35"_s << std::function([](R r) { return r.StatTimer == 35; }) << true;
    QTest::newRow("Autom Verbreken") << Action([](auto &l) { l.setDumpConnection(true); }) << u"MTSS"_s
                                     << u"DumPConnection"_s << u"1"_s
                                     << std::function([](R r) { return r.DumpConnection; }) << false;
    QTest::newRow("Busmonitor") << Action([](auto &l) { l.setBusMon(true); }) << u"MTCom"_s << u"BusMon"_s
                                << u"1"_s << std::function([](R r) { return r.BusMon; }) << false;
    QTest::newRow("IP Adres") << Action([](auto &l) { l.setLanHost(u"127.0.0.2"_s); }) << u"MTCom"_s
                              << u"LanHost"_s << u"127.0.0.2"_s
                              << std::function([](R r) { return r.LanHost == u"127.0.0.2"; }) << false;
    QTest::newRow("Toegangscode") << Action([](auto &l) { l.setEndUserC(u"Ab 9"_s); }) << u"Sett"_s
                                  << u"EndUserC"_s << u"Ab 9"_s
                                  << std::function([](R r) { return r.EndUserC == u"Ab 9"; }) << false;
    QTest::newRow("Enkel voor eindgebruiker")
        << Action([](auto &l) { l.setEndUserOnly(true); }) << u"Sett"_s << u"EndUserOnly"_s << u"1"_s
        << std::function([](R r) { return r.EndUserOnly; }) << false;
    QTest::newRow("Opstartvertraging")
        << Action([](auto &l) { l.setStartDelay(12); }) << u"Sett"_s << u"StartDelay"_s << u"12"_s
        << std::function([](R r) { return r.StartDelay == 12; }) << true;
    QTest::newRow("Minimaliseren") << Action([](auto &l) { l.setAMinimalise(true); }) << u"Sett"_s
                                   << u"AMinimalise"_s << u"1"_s
                                   << std::function([](R r) { return r.AMinimalise; }) << false;
    QTest::newRow("Nuvo") << Action([](auto &l) { l.setDispNuvo(true); }) << u"Sett"_s << u"DispNuvo"_s
                          << u"1"_s << std::function([](R r) { return r.DispNuvo; }) << false;
    QTest::newRow("Siedle") << Action([](auto &l) { l.setDispSiedle(true); }) << u"Sett"_s << u"DispSiedle"_s
                            << u"1"_s << std::function([](R r) { return r.DispSiedle; }) << false;
    // A colour with a name is stored by that name, 0x0000FF as clRed; the next row shows any other
    // value stored as $00 followed by six hex digits.
    QTest::newRow("Aan (heating)") << Action([](auto &l) { l.setColour(u"HeatingOnColor"_s, 0x0000FF); })
                                   << u"Sett"_s << u"HeatingOnColor"_s << u"clRed"_s
                                   << std::function([](R r) { return r.HeatingOnColor == 0x0000FF; })
                                   << false;
    QTest::newRow("Achtergrond $") << Action([](auto &l) { l.setColour(u"BackGndColor"_s, 0x123456); })
                                   << u"Sett"_s << u"BackGndColor"_s << u"$00123456"_s
                                   << std::function([](R r) { return r.BackGndColor == 0x123456; }) << false;
    QTest::newRow("Afronding") << Action([](auto &l) { l.setRounding(7); }) << u"Sett"_s << u"btnRounding"_s
                               << u"7"_s << std::function([](R r) { return r.btnRounding == 7; }) << false;
    QTest::newRow("Gloed") << Action([](auto &l) { l.setGlow(40); }) << u"Sett"_s << u"GlowPercent"_s
                           << u"40"_s << std::function([](R r) { return r.GlowPercent == 40; }) << false;
    // The key CommSpeedBFontSize changes the record's ComSpeedBFontSize.
    QTest::newRow("Comm knoppen") << Action([](auto &l) { l.setFontSize(u"CommSpeedBFontSize"_s, 22); })
                                  << u"Sett"_s << u"CommSpeedBFontSize"_s << u"22"_s
                                  << std::function([](R r) { return r.ComSpeedBFontSize == 22; }) << false;
    QTest::newRow("Achtergrondafbeelding")
        << Action([](auto &l) { l.setScreenSImage(u"/srv/foto.png"_s); }) << u"MTSS"_s << u"ScreenSImage"_s
        << u"/srv/foto.png"_s << std::function([](R r) { return r.ScreenSImage == u"/srv/foto.png"; })
        << false;
    QTest::newRow("webpagina") << Action([](auto &l) { l.setScreenSPict(false); }) << u"MTSS"_s
                               << u"ScreenSPict"_s << u"0"_s
                               << std::function([](R r) { return !r.ScreenSPict; }) << false;
    QTest::newRow("Webpagina laten staan")
        << Action([](auto &l) { l.setAutoCloseWeb(false); }) << u"Sett"_s << u"AutoCloseWeb"_s << u"0"_s
        << std::function([](R r) { return !r.AutoCloseWeb; }) << false;
    QTest::newRow("Originele grootte")
        << Action([](auto &l) { l.setScreenSWrap(false); }) << u"MTSS"_s << u"ScreenSWrap"_s << u"0"_s
        << std::function([](R r) { return !r.ScreenSWrap; }) << false;
}

void tst_SettingsScreenLogic::writes()
{
    QFETCH(Action, action);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(std::function<bool(const SettingsRecord &)>, field);
    QFETCH(bool, keepAlive);

    Fixture f;
    action(f.logic);
    QCOMPARE(f.stored(section, key), text);
    QVERIFY(field(f.settings.record()));
    // Exactly one keep-alive for activity rows, none otherwise, and nothing at all goes onto the
    // bus.
    QCOMPARE(f.bus.keepAlives, keepAlive ? 1 : 0);
    QVERIFY(f.bus.sent.isEmpty());
}

void tst_SettingsScreenLogic::activeTimerShownInMinutes_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("minutes");
    // Seconds are shown as whole minutes rounded down: 90 gives 1, 59 gives 0.
    QTest::newRow("90 s") << 90 << 1;
    QTest::newRow("180 s (default)") << 180 << 3;
    QTest::newRow("59 s") << 59 << 0;
    QTest::newRow("900 s") << 900 << 15;
}

void tst_SettingsScreenLogic::activeTimerShownInMinutes()
{
    QFETCH(int, seconds);
    QFETCH(int, minutes);
    QCOMPARE(SettingsScreenLogic::activeTimerMinutes(seconds), minutes);
}

void tst_SettingsScreenLogic::templates_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<uint>("background");
    QTest::addColumn<uint>("accent");
    QTest::addColumn<uint>("text");
    // Each row gives name, caption, background, accent and text colours; Light 2 shares the
    // caption Light with the third row, so name and caption are checked separately.
    const struct
    {
        const char *name, *caption;
        uint bg, accent, text;
    } rows[] = {
        {"Zwart-Rood", "Zwart-Rood", 0x000000, 0x000080, 0xFFFFFF},
        {"Basiskleuren", "Basiskleuren", 0x7D9CAA, 0x263533, 0x392F2D},
        {"Light", "Light", 0xFFFFFF, 0xB5B5B5, 0x999493},
        {"Zwart-Grijs", "Zwart-Grijs", 0x000000, 0xFFFFFF, 0x444444},
        {"Blauw", "Blauw", 0xFF8000, 0xFF0000, 0xFFFF00},
        {"Blauw-Wit", "Blauw-Wit", 0xFF8000, 0xFFFFFF, 0xFFFFFF},
        {"Grijs-Zwart", "Grijs-Zwart", 0xFFFFFF, 0x000000, 0x444444},
        {"Wit-Blauw", "Wit-Blauw", 0xFFFFFF, 0xFF8000, 0xFF8000},
        {"Light 2", "Light", 0xD7D7D7, 0xFFFFFF, 0x999493},
    };
    // The index follows the row order, which must match the order of templates().
    int i = 0;
    for (const auto &r : rows) {
        QTest::newRow(r.name) << i++ << QString::fromLatin1(r.name) << QString::fromLatin1(r.caption) << r.bg
                              << r.accent << r.text;
    }
}

void tst_SettingsScreenLogic::templates()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(uint, background);
    QFETCH(uint, accent);
    QFETCH(uint, text);

    // templates() holds nine entries, as many as the rows.
    QCOMPARE(SettingsScreenLogic::templates().size(), 9);
    const SettingsScreenLogic::Template &t = SettingsScreenLogic::templates().at(index);
    // The template texts are UTF-16 and are converted for comparison.
    QCOMPARE(QString::fromUtf16(t.name), name);
    QCOMPARE(QString::fromUtf16(t.caption), caption);

    Fixture f;
    f.logic.applyTemplate(index);
    const SettingsRecord &r = f.settings.record();
    QCOMPARE(uint(r.BackGndColor), background);
    QCOMPARE(uint(r.AccentColor), accent);
    QCOMPARE(uint(r.TextColor), text);
    // What is stored reads back as the same colours.
    SettingsStore again(f.path);
    again.load();
    QCOMPARE(uint(again.record().BackGndColor), background);
    QCOMPARE(uint(again.record().AccentColor), accent);
    QCOMPARE(uint(again.record().TextColor), text);
}

void tst_SettingsScreenLogic::templateKeyOrder()
{
    // "Zwart-Rood" writes black, white and maroon, in the order BackGndColor, TextColor,
    // AccentColor.
    Fixture f;
    f.logic.applyTemplate(0);
    // The positions are byte offsets in the file, so comparing them checks the write order; a
    // missing key gives -1 and the failure message prints the whole file.
    const QByteArray ini = f.fileBytes();
    const qsizetype bg = ini.indexOf("BackGndColor=clBlack");
    const qsizetype text = ini.indexOf("TextColor=clWhite");
    const qsizetype accent = ini.indexOf("AccentColor=clMaroon");
    QVERIFY2(bg >= 0 && text >= 0 && accent >= 0, ini.constData());
    QVERIFY(bg < text);
    QVERIFY(text < accent);
}

// "Poort:" and "Reinigingstimer (sec):" write the text as typed; a text that is no whole number
// leaves the setting as it was.
void tst_SettingsScreenLogic::wholeNumberTexts_data()
{
    QTest::addColumn<bool>("port");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<int>("value");

    // The default port is 10001 and the default clean timer 120; these stay whenever a text is
    // rejected or empty.
    QTest::newRow("port 7000") << true << u"7000"_s << u"7000"_s << true << 7000;
    // An empty port text writes nothing and is accepted, while an empty clean-timer text is stored
    // as empty and rejected.
    QTest::newRow("port empty: nothing written") << true << QString() << u"<absent>"_s << true << 10001;
    // Rejected texts are still stored as typed, e.g. 12a, while the record keeps its value.
    QTest::newRow("port abc") << true << u"abc"_s << u"abc"_s << false << 10001;
    QTest::newRow("port 12a") << true << u"12a"_s << u"12a"_s << false << 10001;
    QTest::newRow("clean 30") << false << u"30"_s << u"30"_s << true << 30;
    QTest::newRow("clean empty") << false << QString() << QString() << false << 120;
    QTest::newRow("clean x") << false << u"x"_s << u"x"_s << false << 120;
}

void tst_SettingsScreenLogic::wholeNumberTexts()
{
    QFETCH(bool, port);
    QFETCH(QString, text);
    QFETCH(QString, stored);
    QFETCH(bool, whole);
    QFETCH(int, value);

    Fixture f;
    // Both setters return whether the text was a whole number.
    const bool ok = port ? f.logic.setLanPort(text) : f.logic.setCleanTimer(text);
    QCOMPARE(ok, whole);
    // The port is stored in MTCom/LanPort, the clean timer in MTSS/CleanTimer.
    QCOMPARE(f.stored(port ? u"MTCom"_s : u"MTSS"_s, port ? u"LanPort"_s : u"CleanTimer"_s), stored);
    QCOMPARE(port ? f.settings.record().LanPort : f.settings.record().CleanTimer, value);
    // A rejection comes with a non-empty message to show.
    if (!whole)
        QVERIFY(!SettingsScreenLogic::notAWholeNumber().isEmpty());
}

void tst_SettingsScreenLogic::labels()
{
    // Each label depends only on the flag passed in.
    QCOMPARE(SettingsScreenLogic::pictureLabel(true), u"Achtergrond = foto"_s);
    QCOMPARE(SettingsScreenLogic::pictureLabel(false), u"Achtergrond = webpagina"_s);
    QCOMPARE(SettingsScreenLogic::returnLabel(true), u"Terugkeren naar foto"_s);
    QCOMPARE(SettingsScreenLogic::returnLabel(false), u"Webpagina laten staan"_s);
}

void tst_SettingsScreenLogic::infoIsThisProgram()
{
    // The Info page describes the running program, not another one's fixed texts.
    QCOMPARE(SettingsScreenLogic::versionText(), QStringLiteral(HALVANE_VERSION));
    QVERIFY(SettingsScreenLogic::versionText() != u"2.8L");
    QVERIFY(SettingsScreenLogic::dateText() != u"02/03/2016");
    // The date must parse with the pattern dd/MM/yyyy: two-digit day and month and a four-digit
    // year.
    QVERIFY(QDate::fromString(SettingsScreenLogic::dateText(), u"dd/MM/yyyy"_s).isValid());
}

// Runs without a GUI application, which these logic tests do not need.
QTEST_GUILESS_MAIN(tst_SettingsScreenLogic)
#include "tst_settingsscreenlogic.moc"
