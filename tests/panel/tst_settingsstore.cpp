/*
 * Checks SettingsStore against a fresh ini file in a temporary folder for each test function. The
 * tests cover defaults when no file exists, the layout of the key table, how each kind of value is
 * parsed on load and counted when it can't be, and writes that change both the in-memory record
 * and the file. They also cover DMX presets and the reporting of unknown keys. init replaces the
 * folder before every test, so no file carries over from one test to the next. writeFile and
 * fileBytes read and write m_path directly, which lets the tests set up and inspect raw bytes
 * without going through the store.
 */
#include "panel/settingkeys.h"
#include "panel/settingsstore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class tst_SettingsStore : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls init before every test function, so each one starts with an empty folder and no
    // kvx.ini.
    void init();
    void defaultsWithoutFile();
    void keyTableOrder();
    void loadValues_data();
    void loadValues();
    void writeSetsFieldAndFile_data();
    void writeSetsFieldAndFile();
    void writeTextKeepsTheText();
    void dmxPresets();
    void unknownKeys();

private:
    void writeFile(const QByteArray &bytes);
    QByteArray fileBytes() const;

    // Held by pointer so init can replace it; destroying the previous QTemporaryDir removes its
    // folder along with any file a test left behind.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

void tst_SettingsStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_path = m_dir->filePath(u"kvx.ini"_s);
}

void tst_SettingsStore::writeFile(const QByteArray &bytes)
{
    QFile f(m_path);
    // Truncate makes a second writeFile in the same test replace the content instead of appending
    // to it.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray tst_SettingsStore::fileBytes() const
{
    QFile f(m_path);
    // A missing file gives an empty array, so later contains() and startsWith() checks fail
    // instead of erroring.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void tst_SettingsStore::defaultsWithoutFile()
{
    SettingsStore store(m_path);
    // load returns one entry per value it couldn't use; with no file there are none, and the
    // record keeps its built-in defaults.
    QVERIFY(store.load().isEmpty());
    const SettingsRecord &r = store.record();
    QCOMPARE(r.LanHost, u"192.168.1.151"_s);
    QCOMPARE(r.LanPort, 10001);
    QCOMPARE(r.DumpConnectionTimer, 180);
    QCOMPARE(r.CleanTimer, 120);
    QCOMPARE(r.ScreenSPict, true);
    QCOMPARE(r.StatTimer, 150);
    QCOMPARE(r.StartDelay, 5);
    QCOMPARE(r.EndUserC, u"7086"_s);
    QCOMPARE(r.BackGndColor, TColor(0x007D9CAA));
    QCOMPARE(r.btnBevelColorOn, ColorCodec::clRed);
    QCOMPARE(r.HeatingOffColor, ColorCodec::clBlue);
    QCOMPARE(r.NuvAutoClose, true);
    QCOMPARE(r.NuvInternetState, true);
    QVERIFY(r.ProjDir.isEmpty());
    QVERIFY(!QFile::exists(m_path)); // reading never creates the file
}

void tst_SettingsStore::keyTableOrder()
{
    QStringList sections;
    for (const SettingKey &k : SettingKeys::all()) {
        // A section is added only when it differs from the previous key's section. If a section's
        // keys were split into two runs it would appear twice, so the compare also proves each
        // section's keys sit together in this order.
        if (sections.isEmpty() || sections.constLast() != k.section)
            sections.append(k.section);
    }
    QCOMPARE(sections, (QStringList{u"MTPath"_s, u"MTCom"_s, u"MTSS"_s, u"Sett"_s, u"TSM"_s, u"DMX"_s,
                                    u"Nuvo"_s, u"Halvane"_s}));
    // Every key is listed once, whatever its spelling.
    QSet<QString> names;
    // Names are lowered before counting, so two entries that differ only in case would shrink the
    // set below the table size.
    for (const SettingKey &k : SettingKeys::all())
        names.insert(k.name().toLower());
    QCOMPARE(names.size(), SettingKeys::all().size());
    QVERIFY(SettingKeys::find(u"MTSS"_s, u"DumpConnectionTimer"_s));
    // Both the section and the key are matched without regard to case: the two spellings return
    // the same entry.
    QCOMPARE(SettingKeys::find(u"sett"_s, u"btnRounding"_s), SettingKeys::find(u"Sett"_s, u"BtnRounding"_s));
}

void tst_SettingsStore::loadValues_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("field"); // checked below by name
    QTest::addColumn<QString>("expected");
    // badCount is the size of the list load returns, one per value that couldn't be parsed.
    QTest::addColumn<int>("badCount");

    QTest::newRow("integer") << QByteArray("[Sett]\nFontSize=20\n") << u"FontSize"_s << u"20"_s << 0;
    // "big" isn't an integer, so FontSize keeps its default 14 and the entry is reported once.
    QTest::newRow("unparsable integer gives default")
        << QByteArray("[Sett]\nFontSize=big\n") << u"FontSize"_s << u"14"_s << 1;
    // A lower-case section name still finds the MTSS key.
    QTest::newRow("alias spelling") << QByteArray("[mtss]\nDumpConnectionTimer=60\n")
                                    << u"DumpConnectionTimer"_s << u"60"_s << 0;
    QTest::newRow("btnRounding spelling")
        << QByteArray("[Sett]\nbtnRounding=3\n") << u"btnRounding"_s << u"3"_s << 0;
    // Any non-zero integer reads as true, which fieldText prints as 1.
    QTest::newRow("boolean non-zero is true")
        << QByteArray("[MTCom]\nBusMon=2\n") << u"BusMon"_s << u"1"_s << 0;
    QTest::newRow("boolean zero") << QByteArray("[MTSS]\nScreenSPict=0\n") << u"ScreenSPict"_s << u"0"_s << 0;
    // "yes" isn't a number, so it counts as bad and the default true stays.
    QTest::newRow("boolean not a number")
        << QByteArray("[MTSS]\nScreenSPict=yes\n") << u"ScreenSPict"_s << u"1"_s << 1;
    QTest::newRow("colour by name") << QByteArray("[Sett]\nTextColor=clRed\n") << u"TextColor"_s << u"clRed"_s
                                    << 0;
    // $000000FF is the same value as clRed, so ColorCodec::format gives it back by name.
    QTest::newRow("colour dollar form same as name")
        << QByteArray("[Sett]\nTextColor=$000000FF\n") << u"TextColor"_s << u"clRed"_s << 0;
    // An unparsable colour keeps the default, shown here in its $ form because it has no name.
    QTest::newRow("bad colour gives default")
        << QByteArray("[Sett]\nTextColor=reddish\n") << u"TextColor"_s << u"$00392F2D"_s << 1;
    QTest::newRow("text as written") << QByteArray("[MTCom]\nLanHost=127.0.0.1\n") << u"LanHost"_s
                                     << u"127.0.0.1"_s << 0;
    // The file's FollowingAd key fills the FollowingTSMAD field.
    QTest::newRow("followed thermostat")
        << QByteArray("[TSM]\nFollowingGr=2\nFollowingAd=40\n") << u"FollowingTSMAD"_s << u"40"_s << 0;
}

// Maps a field name to printable text so that data rows can compare every kind of field as a
// string. An unlisted name yields "?", which makes a misspelt row fail instead of passing
// silently.
static QString fieldText(const SettingsRecord &r, const QString &field)
{
    if (field == u"FontSize"_s)
        return QString::number(r.FontSize);
    if (field == u"DumpConnectionTimer"_s)
        return QString::number(r.DumpConnectionTimer);
    if (field == u"btnRounding"_s)
        return QString::number(r.btnRounding);
    if (field == u"BusMon"_s)
        return QString::number(r.BusMon);
    if (field == u"ScreenSPict"_s)
        return QString::number(r.ScreenSPict);
    if (field == u"TextColor"_s)
        return ColorCodec::format(r.TextColor);
    if (field == u"LanHost"_s)
        return r.LanHost;
    if (field == u"FollowingTSMAD"_s)
        return QString::number(r.FollowingTSMAD);
    return u"?"_s;
}

void tst_SettingsStore::loadValues()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    QFETCH(int, badCount);

    writeFile(file);
    SettingsStore store(m_path);
    QCOMPARE(store.load().size(), badCount);
    QCOMPARE(fieldText(store.record(), field), expected);
}

void tst_SettingsStore::writeSetsFieldAndFile_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");

    // Writes ComButHeight but checks FontSize, which must still be the 14 from the file, so the
    // write has to leave other keys alone.
    QTest::newRow("integer") << u"Sett"_s << u"ComButHeight"_s << QVariant(120)
                             << QByteArray("ComButHeight=120") << u"FontSize"_s << u"14"_s;
    QTest::newRow("timer under its other spelling")
        << u"MTSS"_s << u"DumpConnectionTimer"_s << QVariant(600) << QByteArray("DumpConnectionTimer=600")
        << u"DumpConnectionTimer"_s << u"600"_s;
    QTest::newRow("boolean as 1") << u"MTCom"_s << u"BusMon"_s << QVariant(true) << QByteArray("BusMon=1")
                                  << u"BusMon"_s << u"1"_s;
    // 0xFF is written by name, as clRed; 0x00ABCDEF in the next row has no name and is written in
    // $ form.
    QTest::newRow("named colour") << u"Sett"_s << u"TextColor"_s << QVariant::fromValue(uint(0xFF))
                                  << QByteArray("TextColor=clRed") << u"TextColor"_s << u"clRed"_s;
    QTest::newRow("unnamed colour") << u"Sett"_s << u"TextColor"_s << QVariant::fromValue(uint(0x00ABCDEF))
                                    << QByteArray("TextColor=$00ABCDEF") << u"TextColor"_s << u"$00ABCDEF"_s;
    QTest::newRow("text") << u"MTCom"_s << u"LanHost"_s << QVariant(u"127.0.0.9"_s)
                          << QByteArray("LanHost=127.0.0.9") << u"LanHost"_s << u"127.0.0.9"_s;
}

void tst_SettingsStore::writeSetsFieldAndFile()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QFETCH(QByteArray, line);
    QFETCH(QString, field);
    QFETCH(QString, expected);

    // A comment line comes before the section, to check that writing keeps the file's existing
    // text.
    writeFile("; kept\n[Sett]\nFontSize=14\n");
    SettingsStore store(m_path);
    store.load();
    QVERIFY(store.write(section, key, value));
    QCOMPARE(fieldText(store.record(), field), expected);
    const QByteArray bytes = fileBytes();
    QVERIFY2(bytes.contains(line), bytes.constData());
    // The unchanged prefix shows the write kept the earlier lines byte for byte.
    QVERIFY(bytes.startsWith("; kept\n[Sett]\nFontSize=14\n"));

    // A second store reading the same file proves the value reached the disk and parses back to
    // the same field text.
    SettingsStore again(m_path);
    again.load();
    QCOMPARE(fieldText(again.record(), field), expected);
}

void tst_SettingsStore::writeTextKeepsTheText()
{
    SettingsStore store(m_path);
    store.load();
    QVERIFY(store.writeText(u"MTCom"_s, u"LanPort"_s, u"10002"_s));
    QCOMPARE(store.record().LanPort, 10002);
    // writeText puts the text into the file as given and returns true even when the field can't
    // take it. CleanTimer keeps 120 in the record, while the file holds "abc".
    QVERIFY(store.writeText(u"MTSS"_s, u"CleanTimer"_s, u"abc"_s));
    QCOMPARE(store.record().CleanTimer, 120);
    QVERIFY(fileBytes().contains("CleanTimer=abc"));
}

void tst_SettingsStore::dmxPresets()
{
    SettingsStore store(m_path);
    // The presets expected when no file exists, in order 1 to 8.
    const int expected[8][3] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},   {255, 255, 0},
                                {0, 255, 255}, {255, 125, 5}, {5, 125, 255}, {125, 255, 5}};
    for (int n = 1; n <= 8; ++n) {
        const auto p = store.dmxPreset(n);
        QCOMPARE(p.red, expected[n - 1][0]);
        QCOMPARE(p.green, expected[n - 1][1]);
        QCOMPARE(p.blue, expected[n - 1][2]);
        QCOMPARE(p.name, u"Preset"_s + QString::number(n));
    }
    // A stored colour leaves the name as the file has it (the installer's).
    writeFile("[DMX]\nPS6Name=Zonsondergang\n");
    // The file was written after the store was built and without a load, yet preset 6 takes its
    // name from it. Storing the colour keeps that name instead of writing "Preset6".
    QVERIFY(store.writeDmxPresetColour(6, 10, 20, 30));
    const auto p = store.dmxPreset(6);
    QCOMPARE(p.red, 10);
    QCOMPARE(p.blue, 30);
    QCOMPARE(p.name, u"Zonsondergang"_s);
    QVERIFY(store.writeDmxPresetColour(5, 1, 2, 3));
    // Storing a colour for a preset with no stored name adds no PS5Name key.
    QVERIFY(!fileBytes().contains("PS5Name"));
    QCOMPARE(store.dmxPreset(7).name, u"Preset7"_s);
}

void tst_SettingsStore::unknownKeys()
{
    writeFile("[Sett]\nFontSize=12\nOldThing=1\n[Legacy]\nX=2\n[DMX]\nPS3G=1\n");
    SettingsStore store(m_path);
    store.load();
    // Unknown keys come out as "Section/Key" in file order, including keys of unknown sections;
    // PS3G under DMX is not among them.
    QCOMPARE(store.unknownKeys(), (QStringList{u"Sett/OldThing"_s, u"Legacy/X"_s}));
}

QTEST_GUILESS_MAIN(tst_SettingsStore)
#include "tst_settingsstore.moc"
