/*
 * Tests ProjectLoader against project folders built in a temporary home. A project whose
 * Members.xml is broken or whose RTC.xml is a folder must fail with a message naming only the file
 * and leave no table open. A failed switch must reopen every table on the old project, a switch
 * whose old project also breaks must leave none open, and a good switch moves ProjDir and the data
 * to the new folder. makeProject and breakFile build and damage folders, and openTables and
 * firstSpeedButton read back what the loader left.
 */
#include "data/datamodulekvx.h"
#include "data/datatable.h"
#include "data/opendatasets.h"
#include "data/tabledeclarations.h"
#include "data/tablefiles.h"
#include "panel/projectloader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A project folder with one speed button named after the folder.
QString makeProject(const QString &folder, const QString &button)
{
    // Writes one MTSpeedBut row (Name = button, Indexer 1) so a loaded project can later be
    // recognised by its first speed button.
    QDir().mkpath(folder);
    TableFiles::write(QDir(folder).filePath(u"MTSpeedBut.xml"_s), TableDeclarations::mtSpeedBut(),
                      {{{u"Name"_s, button}, {u"Indexer"_s, 1}}});
    return folder;
}

void breakFile(const QString &folder, const QString &fault)
{
    if (fault == u"Members.xml is not XML") {
        QFile f(QDir(folder).filePath(u"Members.xml"_s));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=");
    } else if (fault == u"RTC.xml cannot be read") {
        // A folder where the file should be: it exists, but cannot be read as a file.
        QVERIFY(QDir().mkpath(QDir(folder).filePath(u"RTC.xml"_s)));
    }
}

// Names of the project tables whose data sets are active, that is the tables left open.
QStringList openTables(TDataModuleKVX &data)
{
    QStringList open;
    for (const TDataModuleKVX::ProjectTable &t : data.projectTables()) {
        if (t.dataSet->isActive())
            open << t.dataSet->name();
    }
    return open;
}

QString firstSpeedButton(TDataModuleKVX &data)
{
    // Clearing the filter first makes first() land on the table's first row whatever filter
    // earlier use left.
    data.cdsMTSpeedBut.clearFilter();
    data.cdsMTSpeedBut.first();
    return data.cdsMTSpeedBut.fieldText(u"Name");
}

} // namespace

class tst_ProjectLoader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aProjectThatCannotLoadIsSaidAndLeavesNoTable_data();
    void aProjectThatCannotLoadIsSaidAndLeavesNoTable();
    void aFailedSwitchStaysOnTheOldProject_data();
    void aFailedSwitchStaysOnTheOldProject();
    void aFailedSwitchWithoutTheOldProjectLeavesNone();
    void aSwitchToAGoodProject();
};

void tst_ProjectLoader::aProjectThatCannotLoadIsSaidAndLeavesNoTable_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("messageStart");

    QTest::newRow("broken members") << u"Members.xml is not XML"_s
                                    << u"Het project kon niet geladen worden: Members.xml: line 1"_s;
    QTest::newRow("unreadable file") << u"RTC.xml cannot be read"_s
                                     << u"Het project kon niet geladen worden: RTC.xml: cannot read: "_s;
}

void tst_ProjectLoader::aProjectThatCannotLoadIsSaidAndLeavesNoTable()
{
    QFETCH(QString, fault);
    QFETCH(QString, messageStart);

    QTemporaryDir home;
    const QString project = makeProject(home.filePath(u"Huis"_s), u"S1"_s);
    breakFile(project, fault);
    // The data module is built on the home path, while the project folder is set separately with
    // setProjDir before open().
    TDataModuleKVX data(home.path());
    data.setProjDir(project);

    const ProjectLoader::Outcome outcome = ProjectLoader::open(data);
    QVERIFY(!outcome.loaded);
    QVERIFY2(outcome.message.startsWith(messageStart), qPrintable(outcome.message));
    QVERIFY(!outcome.message.contains(project)); // the file by its own name
    QCOMPARE(openTables(data), QStringList());
}

void tst_ProjectLoader::aFailedSwitchStaysOnTheOldProject_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("broken members") << u"Members.xml is not XML"_s;
    QTest::newRow("unreadable file") << u"RTC.xml cannot be read"_s;
}

void tst_ProjectLoader::aFailedSwitchStaysOnTheOldProject()
{
    QFETCH(QString, fault);

    QTemporaryDir home;
    const QString oldProject = makeProject(home.filePath(u"Oud"_s), u"OldButton"_s);
    const QString newProject = makeProject(home.filePath(u"Nieuw"_s), u"NewButton"_s);
    TDataModuleKVX data(home.path());
    data.setProjDir(oldProject);
    QVERIFY(ProjectLoader::open(data).loaded);
    // Fifteen tables are open for this project; the count is kept to check that the failed switch
    // reopens the same number.
    const int tables = int(openTables(data).size());
    QCOMPARE(tables, 15);
    breakFile(newProject, fault);

    const ProjectLoader::Outcome outcome = ProjectLoader::switchTo(data, newProject);
    QVERIFY(!outcome.loaded);
    QVERIFY(outcome.message.startsWith(u"Het project kon niet geladen worden: "_s));
    // One whole project: the old one, every table open on the old folder again.
    QCOMPARE(data.ProjDir(), oldProject + u'/');
    QCOMPARE(int(openTables(data).size()), tables);
    // Each table's file lies under the old folder, so no table was left pointing at the new one.
    for (const TDataModuleKVX::ProjectTable &t : data.projectTables())
        QVERIFY2(t.dataSet->table()->fileName().startsWith(oldProject + u'/'), qPrintable(t.dataSet->name()));
    // OldButton shows the rows were read from the old project's MTSpeedBut.xml.
    QCOMPARE(firstSpeedButton(data), u"OldButton"_s);
}

void tst_ProjectLoader::aFailedSwitchWithoutTheOldProjectLeavesNone()
{
    QTemporaryDir home;
    const QString oldProject = makeProject(home.filePath(u"Oud"_s), u"OldButton"_s);
    const QString newProject = makeProject(home.filePath(u"Nieuw"_s), u"NewButton"_s);
    TDataModuleKVX data(home.path());
    data.setProjDir(oldProject);
    QVERIFY(ProjectLoader::open(data).loaded);
    breakFile(newProject, u"Members.xml is not XML"_s);
    // The old project breaks too before it could be loaded again.
    breakFile(oldProject, u"Members.xml is not XML"_s);
    TOpenDataSets::CloseADataSet(data, data.cdsMembers); // its save must not mend the file

    const ProjectLoader::Outcome outcome = ProjectLoader::switchTo(data, newProject);
    QVERIFY(!outcome.loaded);
    // With neither project loadable the loader leaves every table closed, not a partial set.
    QCOMPARE(openTables(data), QStringList());
}

void tst_ProjectLoader::aSwitchToAGoodProject()
{
    QTemporaryDir home;
    const QString oldProject = makeProject(home.filePath(u"Oud"_s), u"OldButton"_s);
    const QString newProject = makeProject(home.filePath(u"Nieuw"_s), u"NewButton"_s);
    TDataModuleKVX data(home.path());
    data.setProjDir(oldProject);
    QVERIFY(ProjectLoader::open(data).loaded);

    const ProjectLoader::Outcome outcome = ProjectLoader::switchTo(data, newProject);
    QVERIFY(outcome.loaded);
    QVERIFY(outcome.message.isEmpty());
    // ProjDir is reported with a trailing slash.
    QCOMPARE(data.ProjDir(), newProject + u'/');
    QCOMPARE(firstSpeedButton(data), u"NewButton"_s);
}

QTEST_GUILESS_MAIN(tst_ProjectLoader)
#include "tst_projectloader.moc"
