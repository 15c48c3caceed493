/*
 * Tests IniFile, which reads and writes INI settings in place. Lookups match sections and keys
 * regardless of case. Reads go back to the file each time. A write keeps the file's bytes, line
 * ends and encoding (UTF-8 with or without a byte-order mark, or windows-1252), changes only the
 * target line, and replaces the file only when something changed. The fixture writes raw bytes
 * with makeFile and reads them back raw with readFile, so each test can compare exact bytes before
 * and after a write. A failed write, whether from a missing folder or a full disk, returns false
 * and leaves the old file untouched. Integer parsing is tested both directly and through
 * readInteger and readBool.
 */
#include "platform/inifile.h"
#include "support/fulldisk.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QMap>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

class tst_IniFile : public QObject
{
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void write_data();
    void write();
    void readsThroughToTheFile();
    void writingTheSameValueLeavesTheFile();
    void missingFileGivesDefaults();
    void unwritableFolderReportsFailure();
    void fullDiskKeepsTheOldFile_data();
    void fullDiskKeepsTheOldFile();
    void parseInteger_data();
    void parseInteger();

private:
    // Truncates and rewrites kvx.ini on every call and stores its path in m_path, so readFile
    // afterwards reads this same file.
    QString makeFile(const QByteArray &bytes);
    // Returns an empty array when the file cannot be opened, for example when it does not exist.
    QByteArray readFile() const;

    // Made once per test object, so every test function and data row shares this one folder.
    QTemporaryDir m_dir;
    // Set by makeFile, or directly by write() for its missing-file row.
    QString m_path;
};

QString tst_IniFile::makeFile(const QByteArray &bytes)
{
    m_path = m_dir.filePath(u"kvx.ini"_s);
    QFile f(m_path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write fixture");
    f.write(bytes);
    return m_path;
}

QByteArray tst_IniFile::readFile() const
{
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void tst_IniFile::read_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    // A marker is needed here because an empty QString is itself a valid expected value, as in the
    // "empty value" row.
    QTest::addColumn<QString>("expected"); // "<none>" when missing

    const QByteArray basic = "[MTSS]\r\nDumPConnectionTimer=60\r\n[Sett]\r\nbtnRounding=12\r\n";
    QTest::newRow("exact case") << basic << u"MTSS"_s << u"DumPConnectionTimer"_s << u"60"_s;
    // "DumpConnectionTimer" differs from the stored "DumPConnectionTimer" only in the case of one
    // letter.
    QTest::newRow("key alias by case") << basic << u"MTSS"_s << u"DumpConnectionTimer"_s << u"60"_s;
    QTest::newRow("section in other case") << basic << u"mtss"_s << u"dumpconnectiontimer"_s << u"60"_s;
    QTest::newRow("BtnRounding reads btnRounding") << basic << u"Sett"_s << u"BtnRounding"_s << u"12"_s;
    QTest::newRow("missing key") << basic << u"MTSS"_s << u"CleanTimer"_s << u"<none>"_s;
    QTest::newRow("missing section") << basic << u"TSM"_s << u"FollowingGr"_s << u"<none>"_s;
    QTest::newRow("key only in another section")
        << basic << u"Sett"_s << u"DumPConnectionTimer"_s << u"<none>"_s;
    QTest::newRow("blanks around key and value")
        << QByteArray("[MTCom]\n  LanHost =  127.0.0.1  \n") << u"MTCom"_s << u"LanHost"_s << u"127.0.0.1"_s;
    QTest::newRow("text kept as written") << QByteArray("[MTSS]\nMainUrl=http://x/?a=1;b=\"2\"\n")
                                          << u"MTSS"_s << u"MainUrl"_s << u"http://x/?a=1;b=\"2\""_s;
    QTest::newRow("empty value") << QByteArray("[MTPath]\nProjDir=\n") << u"MTPath"_s << u"ProjDir"_s
                                 << QString();
    QTest::newRow("comment line is no key")
        << QByteArray("[Sett]\n;FontSize=20\n") << u"Sett"_s << u"FontSize"_s << u"<none>"_s;
    // The byte-order mark is not part of the first section name. The bytes after it are read as
    // UTF-8, so the two bytes \xC3\xA9 read as é.
    QTest::newRow("utf-8 byte-order mark")
        << QByteArray("\xEF\xBB\xBF[MTPath]\nProjDir=/data/Woning\xC3\xA9/\n") << u"MTPath"_s << u"ProjDir"_s
        << u"/data/Woning\u00e9/"_s;
    // \xe9 followed by a blank is not valid UTF-8, so the file reads as windows-1252, where \xe9
    // is é and \x80 is the euro sign.
    QTest::newRow("windows-1252 file")
        << QByteArray("[DMX]\nPS1Name=Ros\xe9 \x80\n") << u"DMX"_s << u"PS1Name"_s << u"Ros\u00e9 \u20ac"_s;
}

void tst_IniFile::read()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    const IniFile ini(makeFile(file));
    const auto v = ini.value(section, key);
    if (expected == u"<none>"_s) {
        QVERIFY(!v.has_value());
        // A missing key has no value, and readString returns the caller's default instead.
        QCOMPARE(ini.readString(section, key, u"dflt"_s), u"dflt"_s);
    } else {
        QVERIFY(v.has_value());
        QCOMPARE(*v, expected);
    }
}

void tst_IniFile::write_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    // The section and key are named in other cases. The line ends (CRLF), the comment line and the
    // blank line between sections all come out unchanged.
    QTest::newRow("value replaced in place, rest kept")
        << QByteArray("; panel "
                      "settings\r\n[MTCom]\r\nLanHost=192.168.1.151\r\nLanPort=10001\r\n\r\n[Sett]"
                      "\r\nFontSize=14\r\n")
        << u"mtcom"_s << u"LANHOST"_s << u"127.0.0.1"_s
        << QByteArray(
               "; panel "
               "settings\r\n[MTCom]\r\nLanHost=127.0.0.1\r\nLanPort=10001\r\n\r\n[Sett]\r\nFontSize=14\r\n");
    QTest::newRow("alias spelling writes the existing key")
        << QByteArray("[MTSS]\nDumPConnectionTimer=180\n") << u"MTSS"_s << u"DumpConnectionTimer"_s
        << u"600"_s << QByteArray("[MTSS]\nDumPConnectionTimer=600\n");
    // The new key goes after the last key of MTCom, before the blank line that separates it from
    // [Sett].
    QTest::newRow("new key goes to the end of its section")
        << QByteArray("[MTCom]\nLanHost=a\n\n[Sett]\nFontSize=14\n") << u"MTCom"_s << u"BusMon"_s << u"1"_s
        << QByteArray("[MTCom]\nLanHost=a\nBusMon=1\n\n[Sett]\nFontSize=14\n");
    // The new section follows a blank line after the old last line.
    QTest::newRow("new section appended")
        << QByteArray("[MTCom]\nLanHost=a\n") << u"TSM"_s << u"FollowingGr"_s << u"3"_s
        << QByteArray("[MTCom]\nLanHost=a\n\n[TSM]\nFollowingGr=3\n");
    QTest::newRow("missing file created")
        << QByteArray() << u"MTPath"_s << u"ProjDir"_s << u"/p/"_s << QByteArray("[MTPath]\nProjDir=/p/\n");
    QTest::newRow("no final newline stays so")
        << QByteArray("[Sett]\nFontSize=14") << u"Sett"_s << u"FontSize"_s << u"16"_s
        << QByteArray("[Sett]\nFontSize=16");
    QTest::newRow("byte-order mark kept")
        << QByteArray("\xEF\xBB\xBF[Sett]\nFontSize=14\n") << u"Sett"_s << u"FontSize"_s << u"9"_s
        << QByteArray("\xEF\xBB\xBF[Sett]\nFontSize=9\n");
    // PS1Name's \xe9 keeps the file windows-1252, so the euro sign is written as the single byte
    // \x80.
    QTest::newRow("windows-1252 stays windows-1252")
        << QByteArray("[DMX]\nPS1Name=Ros\xe9\nPS2Name=x\n") << u"DMX"_s << u"PS2Name"_s << u"\u20ac"_s
        << QByteArray("[DMX]\nPS1Name=Ros\xe9\nPS2Name=\x80\n");
    // A file is told apart by its bytes alone. Windows-1252 that would read as UTF-8 once the only
    // bytes that are no UTF-8 are gone, and a character the code page cannot hold, would change
    // what the file says: such a file is written as UTF-8 from then on.
    QTest::newRow("windows-1252 that would read as UTF-8 becomes UTF-8")
        << QByteArray("[DMX]\nPS1Name=\xc3\xa9\nPS2Name=Ros\xe9\n") << u"DMX"_s << u"PS2Name"_s << u"x"_s
        << QByteArray("[DMX]\nPS1Name=\xc3\x83\xc2\xa9\nPS2Name=x\n");
    // Ω has no windows-1252 byte, so the whole file is rewritten as UTF-8, including PS1Name's é
    // as \xc3\xa9.
    QTest::newRow("a character windows-1252 cannot hold makes it UTF-8")
        << QByteArray("[DMX]\nPS1Name=Ros\xe9\n") << u"DMX"_s << u"PS2Name"_s << u"\u03a9"_s
        << QByteArray("[DMX]\nPS1Name=Ros\xc3\xa9\nPS2Name=\xce\xa9\n");
}

void tst_IniFile::write()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);

    // The missing-file row needs a name that no earlier row has created, so the name is made from
    // the data tag instead of reusing kvx.ini.
    if (before.isEmpty())
        m_path = m_dir.filePath(u"new-%1.ini"_s.arg(QString::fromLatin1(QTest::currentDataTag())));
    else
        makeFile(before);
    IniFile ini(m_path);
    // The values of all other keys are collected before the write. The loop at the end compares
    // them again, which proves the write changed only the target key.
    QMap<QString, QString> others; // every other key reads as it did
    for (const QString &s : ini.sections()) {
        for (const QString &k : ini.keys(s)) {
            // Compared without regard to case, so that an alias spelling of the written key is
            // left out of the comparison.
            if (s.compare(section, Qt::CaseInsensitive) != 0 || k.compare(key, Qt::CaseInsensitive) != 0)
                others.insert(s + u'/' + k, ini.readString(s, k, QString()));
        }
    }
    QVERIFY(ini.writeString(section, key, value));
    QCOMPARE(readFile(), after);
    QCOMPARE(ini.readString(section, key, QString()), value);
    for (auto other = others.cbegin(); other != others.cend(); ++other) {
        // No fixture here has a '/' in a section or key name, so name[0] and name[1] are the
        // section and the key.
        const QStringList name = other.key().split(u'/');
        QCOMPARE(ini.readString(name[0], name[1], QString()), other.value());
    }
}

void tst_IniFile::readsThroughToTheFile()
{
    // The same object is read again below, with no reload in between.
    IniFile ini(makeFile("[Sett]\nFontSize=14\n"));
    QCOMPARE(ini.readInteger(u"Sett"_s, u"FontSize"_s, 0), 14);
    // Another program changes the file: the next read sees it.
    makeFile("[Sett]\nFontSize=20\n");
    // Seeing 20 here shows that reads go to the file each time rather than to a copy taken at
    // construction.
    QCOMPARE(ini.readInteger(u"Sett"_s, u"FontSize"_s, 0), 20);
}

void tst_IniFile::writingTheSameValueLeavesTheFile()
{
    // Every write replaces the file (a new one renamed over it): one that changes nothing must not.
    const auto inode = [this] {
        struct stat info = {};
        // A rename of a new file over the path gives it a new inode number, so the number shows
        // whether the file was replaced. 0 stands for a failed stat call.
        return ::stat(QFile::encodeName(m_path).constData(), &info) == 0 ? info.st_ino : ino_t(0);
    };
    IniFile ini(makeFile("[MTSS]\nMainUrl=http://127.0.0.1/a\n"));
    const ino_t before = inode();
    QVERIFY(before != 0);
    // Writing the value already stored still returns true but leaves the inode unchanged: nothing
    // was replaced.
    QVERIFY(ini.writeString(u"MTSS"_s, u"MainUrl"_s, u"http://127.0.0.1/a"_s));
    QCOMPARE(inode(), before);
    QVERIFY(ini.writeString(u"MTSS"_s, u"MainUrl"_s, u"http://127.0.0.1/b"_s));
    // A changed value gives a new inode, which shows the file was replaced rather than edited in
    // place.
    QVERIFY(inode() != before);
    QCOMPARE(readFile(), QByteArray("[MTSS]\nMainUrl=http://127.0.0.1/b\n"));
}

void tst_IniFile::missingFileGivesDefaults()
{
    const IniFile ini(m_dir.filePath(u"absent.ini"_s));
    // Constructing the object creates no file.
    QVERIFY(!ini.exists());
    QCOMPARE(ini.readInteger(u"MTCom"_s, u"LanPort"_s, 10001), 10001);
    QCOMPARE(ini.readBool(u"MTSS"_s, u"ScreenSPict"_s, true), true);
    QCOMPARE(ini.readString(u"MTCom"_s, u"LanHost"_s, u"h"_s), u"h"_s);
    QVERIFY(ini.sections().isEmpty());
}

void tst_IniFile::unwritableFolderReportsFailure()
{
    IniFile ini(m_dir.filePath(u"no/such/folder/kvx.ini"_s));
    // The parent folders do not exist. The write does not create them, and it returns false.
    QVERIFY(!ini.writeString(u"Sett"_s, u"FontSize"_s, u"1"_s));
}

void tst_IniFile::fullDiskKeepsTheOldFile_data()
{
    QTest::addColumn<FullDisk::Medium>("medium");
    QTest::addColumn<qint64>("room");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");

    const std::pair<FullDisk::Medium, const char *> media[] = {
        {FullDisk::Medium::FileSizeLimit, "file-size limit"}, {FullDisk::Medium::Tmpfs, "full tmpfs"}};
    // 0 bytes of room fails at once. 4096 bytes lets the write start and then fail part way
    // through.
    const std::pair<qint64, const char *> rooms[] = {{0, "no room"}, {4096, "room for part of the file"}};
    // 2 media × 2 rooms × 3 kinds of change gives 12 rows.
    for (const auto &[medium, mediumName] : media) {
        for (const auto &[room, roomName] : rooms) {
            QTest::addRow("existing key, %s, %s", mediumName, roomName)
                << medium << room << u"MTCom"_s << u"LanHost"_s;
            QTest::addRow("new key, %s, %s", mediumName, roomName)
                << medium << room << u"MTCom"_s << u"BusMon"_s;
            QTest::addRow("new section, %s, %s", mediumName, roomName)
                << medium << room << u"TSM"_s << u"FollowingGr"_s;
        }
    }
}

// A write that cannot complete returns false, logs it and leaves the file byte for byte as it was,
// with no temporary file beside it. With room again the same write goes through.
void tst_IniFile::fullDiskKeepsTheOldFile()
{
    QFETCH(FullDisk::Medium, medium);
    QFETCH(qint64, room);
    QFETCH(QString, section);
    QFETCH(QString, key);

    FullDisk disk(medium);
    // Skipped only when tmpfs is unavailable. The file-size limit is expected to work on every
    // machine, so its failure fails the test.
    if (!disk.isValid()) {
        if (medium == FullDisk::Medium::Tmpfs)
            QSKIP(qPrintable(
                u"no tmpfs here (%1); the file-size limit rows run instead"_s.arg(disk.errorString())));
        QFAIL(qPrintable(disk.errorString()));
    }
    // Several pages, so that a page of room holds only part of the file.
    QByteArray bytes =
        "; panel settings\r\n[MTCom]\r\nLanHost=192.168.1.151\r\nLanPort=10001\r\n\r\n[Sett]\r\n";
    // The lines are 31 to 35 bytes each, over 12 000 bytes in all, so 4096 bytes of room cannot
    // hold a new copy of the file.
    for (int i = 0; i < 400; ++i)
        bytes += "Caption" + QByteArray::number(i) + "=Knop " + QByteArray::number(i) + " op het scherm\r\n";
    QVERIFY(bytes.size() > 2 * 4096);
    const QString path = disk.filePath(u"kvx.ini"_s);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    // A snapshot of every file on the medium. Comparing it after the write shows that the old
    // bytes are kept and that no temporary file is left beside them.
    const QMap<QString, QByteArray> before = disk.files();
    IniFile ini(path);

    // Set before the write. If the warning is not logged, the test fails.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(u"^cannot write .*kvx\\.ini \\(left as it was\\): .+"_s));
    // Room is restricted only for this one write. drain() gives the room back before the checks
    // and the retry.
    QVERIFY2(disk.fill(room), qPrintable(disk.errorString()));
    const bool written = ini.writeString(section, key, u"127.0.0.1"_s);
    disk.drain();

    QVERIFY(!written);
    QCOMPARE(disk.files(), before);

    // The same write, now with room, succeeds, so the earlier failure was caused by space alone.
    QVERIFY(ini.writeString(section, key, u"127.0.0.1"_s));
    QCOMPARE(ini.readString(section, key, QString()), u"127.0.0.1"_s);
}

void tst_IniFile::parseInteger_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("expected");

    QTest::newRow("decimal") << u"10001"_s << true << 10001;
    QTest::newRow("negative") << u"-5"_s << true << -5;
    QTest::newRow("plus sign") << u"+7"_s << true << 7;
    QTest::newRow("blanks") << u" 42 "_s << true << 42;
    // "$" and "0x" both mark hexadecimal: $1F is 1×16+15 = 31.
    QTest::newRow("dollar hex") << u"$1F"_s << true << 31;
    QTest::newRow("0x hex") << u"0x10"_s << true << 16;
    // Hexadecimal is taken as 32 bits: $FFFFFFFF is all bits set, which is -1 as an int.
    QTest::newRow("hex wraps to 32 bits") << u"$FFFFFFFF"_s << true << -1;
    QTest::newRow("bool one") << u"1"_s << true << 1;
    QTest::newRow("empty") << QString() << false << 0;
    QTest::newRow("letters") << u"abc"_s << false << 0;
    QTest::newRow("trailing junk") << u"12px"_s << false << 0;
    QTest::newRow("decimal point") << u"1.5"_s << false << 0;
    // A decimal value past the int range is rejected rather than wrapped, unlike hexadecimal.
    QTest::newRow("too large") << u"99999999999"_s << false << 0;
    QTest::newRow("sign only") << u"-"_s << false << 0;
    QTest::newRow("dollar only") << u"$"_s << false << 0;
    // Only ASCII digits count. Other Unicode digits are rejected.
    QTest::newRow("arabic-indic digits") << u"\u0661\u0662"_s << false << 0;
}

void tst_IniFile::parseInteger()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, expected);

    const auto v = IniFile::parseInteger(text);
    QCOMPARE(v.has_value(), valid);
    if (valid)
        QCOMPARE(*v, expected);

    // The same text is passed through a file. An invalid value, including an empty one, gives the
    // default 777.
    IniFile ini(makeFile("[Sett]\nValue=" + text.toUtf8() + "\n"));
    QCOMPARE(ini.readInteger(u"Sett"_s, u"Value"_s, 777), valid ? expected : 777);
    // readBool uses the same parse: a valid value is true when it is not 0, and an invalid one
    // gives the default true.
    QCOMPARE(ini.readBool(u"Sett"_s, u"Value"_s, true), valid ? expected != 0 : true);
}

QTEST_GUILESS_MAIN(tst_IniFile)
#include "tst_inifile.moc"
