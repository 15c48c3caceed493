/*
 * Checks the kvx.ini reference table that halvanectl prints with settings --reference, and checks
 * SettingKeys::meaning directly. initTestCase runs the tool once and keeps its lines in
 * m_reference, which every later table check reads. The table must have a fixed header and rule,
 * then one five-cell row per entry of SettingKeys::all() in that order, with the meaning cell
 * equal to what meaning() returns. Type and default cells must use fixed written forms. README.md
 * must hold the same lines between its two markers, and misuse of the option must exit with 2 and
 * print nothing.
 */
#include "panel/settingkeys.h"

#include <QFile>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

// The installers' reference of kvx.ini: every key with a meaning, `halvanectl settings --reference`
// printing the key table as Markdown, and README.md showing exactly that table.
class tst_SettingsReference : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void meaningOfKey_data();
    void meaningOfKey();
    void referenceHasOneRowPerKey();
    void referenceFollowsTheKeyTable_data();
    void referenceFollowsTheKeyTable();
    void referenceDefaults_data();
    void referenceDefaults();
    void readmeShowsTheReference();
    void usageErrors_data();
    void usageErrors();

private:
    static QByteArray run(const QStringList &args, int *exitCode);
    static QStringList cells(const QString &row);
    QString rowOf(const QString &section, const QString &key) const;

    QStringList m_reference; // the command's output, line by line
};

QByteArray tst_SettingsReference::run(const QStringList &args, int *exitCode)
{
    QProcess p;
    p.start(QStringLiteral(HALVANE_BUILD_DIR "/bin/halvanectl"), args);
    // A tool still running after 20 seconds is killed and waited for, so no child outlives the
    // test; this case and a crash both report -1, which fails any comparison with an expected
    // code.
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
        *exitCode = -1;
        return {};
    }
    *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return p.readAllStandardOutput();
}

// The cells of a table row "| a | b |", without their padding; bars escaped as \| stay in a cell.
QStringList tst_SettingsReference::cells(const QString &row)
{
    QStringList result;
    // A line not framed by bars, such as a blank line or prose, gives no cells, so the callers'
    // check for five cells rejects it.
    if (!row.startsWith(u'|') || !row.endsWith(u'|'))
        return result;
    QString cell;
    // Scanning starts after the opening bar, and each later bar closes a cell. Example: the row |
    // a | x\|y | gives the cells a and x|y.
    for (qsizetype i = 1; i < row.size(); ++i) {
        if (row[i] == u'\\' && i + 1 < row.size() && row[i + 1] == u'|') {
            cell += u'|';
            ++i;
        } else if (row[i] == u'|') {
            result.append(cell.trimmed());
            cell.clear();
        } else {
            cell += row[i];
        }
    }
    return result;
}

QString tst_SettingsReference::rowOf(const QString &section, const QString &key) const
{
    for (const QString &line : m_reference) {
        const QStringList c = cells(line);
        // Keys and sections are shown in backticks, and only five-cell rows are compared. The
        // header and the rule never match. When no row matches, the result is an empty string,
        // which cells() turns into no cells.
        if (c.size() == 5 && c[0] == u'`' + key + u'`' && c[1] == u'`' + section + u'`')
            return line;
    }
    return {};
}

void tst_SettingsReference::initTestCase()
{
    int code = -1;
    const QByteArray out = run({u"settings"_s, u"--reference"_s}, &code);
    QCOMPARE(code, 0);
    // The output is split without skipping empty parts, so a blank line inside the table is kept
    // and fails the row checks.
    m_reference = QString::fromUtf8(out).split(u'\n');
    QVERIFY(!m_reference.isEmpty());
    QCOMPARE(m_reference.takeLast(), QString()); // the output ends with a newline
}

void tst_SettingsReference::meaningOfKey_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("known");

    for (const SettingKey &key : SettingKeys::all())
        QTest::newRow(qPrintable(key.name())) << key.section << key.key << true;
    // Section and key differ from the table's spelling only in letter case, so meaning must match
    // them regardless of case.
    QTest::newRow("another spelling of a known key") << u"mtss"_s << u"DumpConnectionTimer"_s << true;
    QTest::newRow("a key the panel does not read") << u"Sett"_s << u"OldKey"_s << false;
    // Preset keys count only up to the eighth, and only in the DMX section.
    QTest::newRow("a preset beyond the eighth") << u"DMX"_s << u"PS9R"_s << false;
    QTest::newRow("a preset key in another section") << u"Sett"_s << u"PS1R"_s << false;
}

// Every key has one line of its own that fits in a table cell; other keys have none.
void tst_SettingsReference::meaningOfKey()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(bool, known);

    // The SettingKey is built from the row's section and key, with a text type and nothing else,
    // so the result depends only on how meaning matches section and key.
    const QString text = SettingKeys::meaning({section, key, SettingType::Text, QString(), {}});
    if (!known) {
        QCOMPARE(text, QString());
        return;
    }
    QVERIFY2(!text.isEmpty(), "write its meaning in the table of meanings in settingkeys.cpp");
    // A meaning must fit a Markdown cell: one sentence ending in a full stop, with no newline and
    // no bar to break the row.
    QVERIFY2(text.endsWith(u'.'), qPrintable(text));
    QVERIFY2(!text.contains(u'\n') && !text.contains(u'|'), qPrintable(text));
}

void tst_SettingsReference::referenceFollowsTheKeyTable_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");

    int row = 2; // after the header and its rule
    for (const SettingKey &key : SettingKeys::all())
        QTest::newRow(qPrintable(key.name())) << row++ << key.section << key.key;
}

// A header, its rule, then one row per key and nothing after the last.
void tst_SettingsReference::referenceHasOneRowPerKey()
{
    QCOMPARE(m_reference.value(0), u"| Key | Section | Type | Default | Meaning |"_s);
    QCOMPARE(m_reference.value(1), u"|---|---|---|---|---|"_s);
    // m_reference has already lost the empty string after the final newline, so two lines more
    // than the keys means nothing follows the last row.
    QCOMPARE(m_reference.size(), SettingKeys::all().size() + 2);
}

// Each key's row in the table's order, with the key's meaning.
void tst_SettingsReference::referenceFollowsTheKeyTable()
{
    QFETCH(int, row);
    QFETCH(QString, section);
    QFETCH(QString, key);

    const QStringList c = cells(m_reference.value(row));
    QCOMPARE(c.size(), 5);
    QCOMPARE(c[0], u'`' + key + u'`');
    QCOMPARE(c[1], u'`' + section + u'`');
    // The meaning cell is compared after cells() has trimmed its padding.
    QCOMPARE(c[4], SettingKeys::meaning(*SettingKeys::find(section, key)));
}

void tst_SettingsReference::referenceDefaults_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("defaultCell");

    // An empty default is written as italic (empty) instead of an empty cell; every other default
    // is in backticks.
    QTest::newRow("empty text") << u"MTPath"_s << u"ProjDir"_s << u"text"_s << u"*(empty)*"_s;
    QTest::newRow("gateway address") << u"MTCom"_s << u"LanHost"_s << u"text"_s << u"`192.168.1.151`"_s;
    QTest::newRow("integer") << u"MTCom"_s << u"LanPort"_s << u"integer"_s << u"`10001`"_s;
    QTest::newRow("boolean on") << u"MTSS"_s << u"ScreenSPict"_s << u"boolean (1/0)"_s << u"`1`"_s;
    QTest::newRow("boolean off") << u"MTCom"_s << u"BusMon"_s << u"boolean (1/0)"_s << u"`0`"_s;
    QTest::newRow("colour in $ form") << u"Sett"_s << u"BackGndColor"_s << u"colour"_s << u"`$007D9CAA`"_s;
    QTest::newRow("colour by name") << u"Sett"_s << u"btnBevelColorOn"_s << u"colour"_s << u"`clRed`"_s;
    QTest::newRow("access code text") << u"Sett"_s << u"EndUserC"_s << u"text"_s << u"`7086`"_s;
    QTest::newRow("preset part") << u"DMX"_s << u"PS6G"_s << u"integer"_s << u"`125`"_s;
    QTest::newRow("preset name") << u"DMX"_s << u"PS3Name"_s << u"text"_s << u"`Preset3`"_s;
    QTest::newRow("address outside") << u"Halvane"_s << u"UpdateServer"_s << u"text"_s
                                     << u"`https://www.halvane.example`"_s;
    QTest::newRow("built-in page") << u"MTSS"_s << u"MainUrl"_s << u"text"_s
                                   << u"`qrc:/halvane/welcome.html`"_s;
}

// The type and the default as an installer writes them in kvx.ini.
void tst_SettingsReference::referenceDefaults()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, type);
    QFETCH(QString, defaultCell);

    // rowOf finds the row by its content, not its position; a missing row gives no cells and fails
    // the size check.
    const QStringList c = cells(rowOf(section, key));
    QCOMPARE(c.size(), 5);
    QCOMPARE(c[2], type);
    QCOMPARE(c[3], defaultCell);
}

// README.md holds the reference between its two markers, exactly as the command prints it (blank
// lines around the table aside).
void tst_SettingsReference::readmeShowsTheReference()
{
    QFile readme(QStringLiteral(HALVANE_README));
    QVERIFY2(readme.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(readme.fileName()));
    const QStringList lines = QString::fromUtf8(readme.readAll()).split(u'\n');
    const qsizetype begin = lines.indexOf(u"<!-- BEGIN kvx-reference -->"_s);
    const qsizetype end = lines.indexOf(u"<!-- END kvx-reference -->"_s);
    QVERIFY2(begin >= 0 && end > begin, "README.md lacks the markers of the kvx.ini reference");
    // Takes the lines strictly between the first begin marker and the first end marker, then drops
    // blank lines at either end.
    QStringList table = lines.mid(begin + 1, end - begin - 1);
    while (!table.isEmpty() && table.first().trimmed().isEmpty())
        table.removeFirst();
    while (!table.isEmpty() && table.last().trimmed().isEmpty())
        table.removeLast();

    // Walks the longer of the two lists, and value() gives an empty string past the end, so a
    // missing or extra line fails at its own number. Example: a README table one line short fails
    // at the reference's last line.
    for (qsizetype i = 0; i < qMax(table.size(), m_reference.size()); ++i) {
        const QString message = u"README.md differs from `halvanectl settings --reference` at table line "_s +
                                QString::number(i + 1) + u"; put the command's output between the markers"_s;
        QVERIFY2(table.value(i) == m_reference.value(i), qPrintable(message));
    }
}

void tst_SettingsReference::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");

    // --reference takes no folder in either order, and a misspelt option is refused too.
    QTest::newRow("reference with a folder") << QStringList{u"settings"_s, u"--reference"_s, u"/tmp"_s};
    QTest::newRow("folder before reference") << QStringList{u"settings"_s, u"/tmp"_s, u"--reference"_s};
    QTest::newRow("unknown option") << QStringList{u"settings"_s, u"--referenc"_s};
}

void tst_SettingsReference::usageErrors()
{
    QFETCH(QStringList, args);

    int code = -1;
    const QByteArray out = run(args, &code);
    QCOMPARE(code, 2);
    // Standard output must stay empty; standard error is not read.
    QCOMPARE(out, QByteArray());
}

QTEST_GUILESS_MAIN(tst_SettingsReference)
#include "tst_settingsreference.moc"
