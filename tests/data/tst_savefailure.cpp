#include "data/dataerror.h"
#include "data/datamodulekvx.h"
#include "data/datatable.h"
#include "data/opendatasets.h"
#include "data/tabledeclarations.h"
#include "data/tablefiles.h"
#include "support/fulldisk.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

enum class Save
{
    ProjectAtClose,
    GroupUpgradeAtOpen
};

const QByteArray kOldGroup = QByteArrayLiteral(R"(<FIELD attrname="Group" fieldtype="i2"/>)");
const QByteArray kNewGroup = QByteArrayLiteral(R"(<FIELD attrname="Group" fieldtype="i4"/>)");

// Enough members for a Members.xml of several pages, so that a page of room holds only part of it.
QList<QVariantHash> manyMembers()
{
    QList<QVariantHash> rows;
    for (int i = 0; i < 150; ++i) {
        rows.append({{u"MemberID"_s, u"M%1"_s.arg(i)},
                     {u"Name"_s, u"Lamp %1 woonkamer"_s.arg(i)},
                     {u"Group"_s, i % 16},
                     {u"Address"_s, i},
                     {u"Version"_s, u"REL_8"_s}});
    }
    return rows;
}

// The path a table writer names in its error: "<path>: cannot write: <reason>".
QString failedPath(const DataFileError &e)
{
    const qsizetype at = e.message().indexOf(u": cannot write: "_s);
    return at < 0 ? QString() : e.message().left(at);
}

// The warnings logged while it exists, with their category; other messages go on as before.
class LoggedWarnings final
{
public:
    struct Warning
    {
        QString category;
        QString text;
    };

    LoggedWarnings() : m_previous(qInstallMessageHandler(&LoggedWarnings::handle)) { s_current = this; }
    ~LoggedWarnings()
    {
        s_current = nullptr;
        qInstallMessageHandler(m_previous);
    }
    Q_DISABLE_COPY_MOVE(LoggedWarnings)

    const QList<Warning> &warnings() const { return m_warnings; }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (type == QtWarningMsg && s_current)
            s_current->m_warnings.append({QString::fromLatin1(context.category), text});
        else if (s_current && s_current->m_previous)
            s_current->m_previous(type, context, text);
    }

    static inline LoggedWarnings *s_current = nullptr;
    QtMessageHandler m_previous;
    QList<Warning> m_warnings;
};

} // namespace

Q_DECLARE_METATYPE(Save)

class tst_SaveFailure : public QObject
{
    Q_OBJECT

private slots:
    void fullDiskKeepsEveryOldFile_data();
    void fullDiskKeepsEveryOldFile();
};

void tst_SaveFailure::fullDiskKeepsEveryOldFile_data()
{
    QTest::addColumn<FullDisk::Medium>("medium");
    QTest::addColumn<qint64>("room");
    QTest::addColumn<Save>("save");

    const std::pair<FullDisk::Medium, const char *> media[] = {
        {FullDisk::Medium::FileSizeLimit, "file-size limit"}, {FullDisk::Medium::Tmpfs, "full tmpfs"}};
    const std::pair<qint64, const char *> rooms[] = {{0, "no room"}, {4096, "room for part of the file"}};
    const std::pair<Save, const char *> saves[] = {{Save::ProjectAtClose, "project saved at close"},
                                                   {Save::GroupUpgradeAtOpen, "Members upgraded at open"}};
    for (const auto &[medium, mediumName] : media) {
        for (const auto &[room, roomName] : rooms) {
            for (const auto &[save, saveName] : saves)
                QTest::addRow("%s, %s, %s", saveName, mediumName, roomName) << medium << room << save;
        }
    }
}

// A save that cannot complete throws DataFileError naming the file, logs it, and leaves every file
// of the project whole: the one it failed on exactly as it was, the others as they were or as
// the save wrote them in full, and no temporary file behind. With room again, the same save
// succeeds, so the save would indeed have changed the files.
void tst_SaveFailure::fullDiskKeepsEveryOldFile()
{
    QFETCH(FullDisk::Medium, medium);
    QFETCH(qint64, room);
    QFETCH(Save, save);

    FullDisk disk(medium);
    if (!disk.isValid()) {
        if (medium == FullDisk::Medium::Tmpfs)
            QSKIP(qPrintable(
                u"no tmpfs here (%1); the file-size limit rows run instead"_s.arg(disk.errorString())));
        QFAIL(qPrintable(disk.errorString()));
    }
    QTemporaryDir program;
    QVERIFY(program.isValid());
    const QString members = disk.filePath(u"Members.xml"_s);
    TableFiles::write(members, TableDeclarations::members(), manyMembers());

    TDataModuleKVX dm(program.path());
    dm.setProjDir(disk.projectFolder());
    QMap<QString, QByteArray> saved; // what a complete save writes, by file name
    if (save == Save::ProjectAtClose) {
        TOpenDataSets::OpenAllTouchXML(dm);
        QVERIFY(dm.dataSetFailures().isEmpty());
        QVERIFY(dm.cdsMembers.locate(u"MemberID"_s, u"M7"_s));
        dm.cdsMembers.setFieldValue(u"Name", u"Lamp 7 keuken"_s);
        dm.cdsMembers.post();
        for (const TDataModuleKVX::ProjectTable &t : dm.projectTables())
            saved.insert(QFileInfo(t.dataSet->table()->fileName()).fileName(), t.dataSet->table()->toXml());
    } else {
        QByteArray bytes = disk.files().value(u"Members.xml"_s);
        QVERIFY(bytes.contains(kNewGroup));
        bytes.replace(kNewGroup, kOldGroup);
        QFile file(members);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
        file.close();
        saved.insert(u"Members.xml"_s, QByteArray(bytes).replace(kOldGroup, kNewGroup));
    }
    const QMap<QString, QByteArray> before = disk.files();
    QVERIFY(before.value(u"Members.xml"_s).size() > 2 * 4096);
    QVERIFY(saved.value(u"Members.xml"_s) != before.value(u"Members.xml"_s));

    const auto runSave = [&] {
        if (save == Save::ProjectAtClose)
            TOpenDataSets::SaveAllXML(dm, true);
        else
            TOpenDataSets::OpenAllTouchXML(dm);
    };

    QVERIFY2(disk.fill(room), qPrintable(disk.errorString()));
    QString error;
    QString failed;
    QList<LoggedWarnings::Warning> warnings;
    {
        const LoggedWarnings logged;
        try {
            runSave();
        } catch (const DataFileError &e) {
            error = e.message();
            failed = failedPath(e);
        } catch (const DataError &e) {
            error = e.message(); // the wrong kind: the file did not fail to be written
        }
        warnings = logged.warnings();
    }
    disk.drain();

    QVERIFY2(!failed.isEmpty(), qPrintable(u"no DataFileError naming the file: "_s + error));
    QVERIFY2(!error.endsWith(u": cannot write: "_s), qPrintable(error)); // a reason is given
    // The log says it too, under the data category: which file was left as it was, and why.
    const QString reason = error.mid(failed.size() + QStringView(u": cannot write: ").size());
    const QString logLine = u"cannot write %1 (left as it was): %2"_s.arg(failed, reason);
    QVERIFY2(std::any_of(warnings.cbegin(), warnings.cend(),
                         [&](const LoggedWarnings::Warning &w) {
                             return w.category == u"halvane.data"_s && w.text == logLine;
                         }),
             qPrintable(u"no halvane.data warning \""_s + logLine + u'"'));
    const QMap<QString, QByteArray> after = disk.files();
    QCOMPARE(after.keys(), before.keys());
    QCOMPARE(after.value(QFileInfo(failed).fileName()), before.value(QFileInfo(failed).fileName()));
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        QVERIFY2(it.value() == before.value(it.key()) || it.value() == saved.value(it.key()),
                 qPrintable(it.key() + u" is neither the old file nor the whole new one"_s));
    }

    QVERIFY_THROWS_NO_EXCEPTION(runSave());
    QCOMPARE(disk.files().value(u"Members.xml"_s), saved.value(u"Members.xml"_s));
}

QTEST_GUILESS_MAIN(tst_SaveFailure)
#include "tst_savefailure.moc"
