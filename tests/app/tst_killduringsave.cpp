// A process killed (SIGKILL) at random moments while it saves the project leaves every table file
// whole: each file is either the version from before the save or the complete new one, and the
// project loads with the panel's own data module. Two savers are killed:
//  - the save loop (halvane-save-loop): the panel's data module writing the whole project over and
//    over, each table marked with the save it comes from, so that a kill at any moment lands in the
//    middle of the atomic write path;
//  - the real panel closing after SIGTERM: its close saves the project, and the kill comes a random
//    moment within the time such a close takes.
// The moments are drawn from a seeded generator; the seed is printed, and HALVANE_KILL_SEED=<seed>
// repeats a run.
#include "support/realpanel.h"
#include "support/saveloopmarker.h"

#include "data/dataerror.h"
#include "data/tabledeclarations.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

enum class Saver
{
    SaveLoop,
    PanelClose
};

QString demoProject()
{
    return QStringLiteral(HALVANE_TEST_DATA "/../../examples/demo-project");
}

// The table files of the project folder by name, with their bytes.
QMap<QString, QByteArray> tableFiles(const QString &project)
{
    QMap<QString, QByteArray> files;
    for (const TableDeclaration &t : TableDeclarations::projectFileSet()) {
        QFile f(QDir(project).filePath(t.fileName));
        if (f.open(QIODevice::ReadOnly))
            files.insert(t.fileName, f.readAll());
    }
    return files;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The files of the folder that are not table files: temporary files an atomic write leaves when
// it is killed between making its file visible and renaming it. They are removed, so that each
// kill is judged on its own, and returned.
QStringList takeLeftovers(const QString &project, const QMap<QString, QByteArray> &tables, QString *stranger)
{
    QStringList leftovers;
    const QDir dir(project);
    for (const QString &name : dir.entryList(QDir::Files)) {
        if (tables.contains(name) || name == u"ProjSett.ini"_s)
            continue;
        const qsizetype dot = name.lastIndexOf(u'.');
        if (dot > 0 && tables.contains(name.left(dot))) {
            leftovers.append(name);
            QFile::remove(dir.filePath(name));
        } else {
            *stranger = name;
        }
    }
    return leftovers;
}

// The same packet laid out over many lines, as another tool may write it: the panel's save writes
// it back in its own one-line form, so the old and the new version of every file differ.
QByteArray laidOut(const QByteArray &bytes)
{
    return QByteArray(bytes).replace("><", ">\r\n<");
}

void sleepMicroseconds(quint32 us)
{
    std::this_thread::sleep_for(std::chrono::microseconds(us));
}

} // namespace

Q_DECLARE_METATYPE(Saver)

class tst_KillDuringSave : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyTableStaysWhole_data();
    void everyTableStaysWhole();

private:
    bool killSaveLoop(const QString &program, const QString &project, int run);
    bool killPanelClose(const QString &program, const QString &project, int round);

    quint32 m_seed = 0;
    QRandomGenerator m_random;
    qint64 m_closeMicroseconds = 0;       // how long a close of the panel took, SIGTERM to exit
    QMap<QString, QByteArray> m_oldFiles; // the panel's project laid out as another tool writes it
    QMap<QString, QByteArray> m_newFiles; // the same as the panel's close saves it
    int m_leftovers = 0;
    int m_midSave = 0; // kills that left some files of the save written and others not yet
};

void tst_KillDuringSave::initTestCase()
{
    bool ok = false;
    m_seed = qEnvironmentVariable("HALVANE_KILL_SEED").toUInt(&ok);
    if (!ok)
        m_seed = QRandomGenerator::system()->generate();
    m_random.seed(m_seed);
    qInfo("seed %u (HALVANE_KILL_SEED=%u repeats this run)", m_seed, m_seed);
}

void tst_KillDuringSave::everyTableStaysWhole_data()
{
    QTest::addColumn<Saver>("saver");
    QTest::addColumn<int>("kills");
    QTest::newRow("data module's save loop, killed 50 times") << Saver::SaveLoop << 50;
    QTest::newRow("panel closing after SIGTERM, killed 10 times") << Saver::PanelClose << 10;
}

void tst_KillDuringSave::everyTableStaysWhole()
{
    QFETCH(Saver, saver);
    QFETCH(int, kills);

    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString project = home.filePath(u"project"_s);
    QVERIFY(QDir().mkpath(project));
    for (const QString &name : QDir(demoProject()).entryList(QDir::Files))
        QVERIFY(QFile::copy(demoProject() + u'/' + name, project + u'/' + name));
    QCOMPARE(tableFiles(project).size(), TableDeclarations::projectFileSet().size());

    m_leftovers = 0;
    m_midSave = 0;
    m_closeMicroseconds = 0;
    for (int kill = 1; kill <= kills; ++kill) {
        const bool whole = saver == Saver::SaveLoop ? killSaveLoop(home.path(), project, kill)
                                                    : killPanelClose(home.path(), project, kill);
        if (!whole)
            QFAIL(qPrintable(u"after kill %1 (seed %2)"_s.arg(kill).arg(m_seed)));
        const QString failure = projectLoadFailure(home.path(), project);
        QVERIFY2(failure.isEmpty(),
                 qPrintable(u"after kill %1 (seed %2): %3"_s.arg(kill).arg(m_seed).arg(failure)));
    }
    qInfo("%d of %d kills fell in the middle of a save; %d temporary files were left by kills between "
          "the write and the rename",
          m_midSave, saver == Saver::SaveLoop ? kills : kills - 1, m_leftovers);
}

// Starts the save loop as run `run`, kills it a random moment after it loaded the project and
// checks every table file against the save it was killed in.
bool tst_KillDuringSave::killSaveLoop(const QString &program, const QString &project, int run)
{
    const QMap<QString, QByteArray> before = tableFiles(project);
    QProcess loop;
    loop.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    loop.start(QStringLiteral(HALVANE_BUILD_DIR "/bin/halvane-save-loop"),
               {program, project, QString::number(run)});
    [&] { QVERIFY2(loop.waitForStarted(10000), qPrintable(loop.errorString())); }();
    QByteArray out;
    const bool loaded = QTest::qWaitFor(
        [&] {
            out += loop.readAllStandardOutput();
            return out.startsWith("loaded\n") || loop.state() == QProcess::NotRunning;
        },
        10000);
    [&] { QVERIFY2(loaded && out.startsWith("loaded\n"), out.constData()); }();
    if (QTest::currentTestFailed())
        return false;

    // Up to a few saves of the demo project.
    sleepMicroseconds(m_random.bounded(30000u));
    loop.kill(); // SIGKILL, to our own child
    [&] {
        QVERIFY(loop.waitForFinished(10000));
        QCOMPARE(loop.exitStatus(), QProcess::CrashExit);
    }();
    if (QTest::currentTestFailed())
        return false;
    out += loop.readAllStandardOutput();
    int lastSaved = 0; // complete saves of this run
    for (const QByteArray &line : out.split('\n')) {
        if (line.startsWith("saved "))
            lastSaved = line.mid(6).toInt();
    }

    QString stranger;
    m_leftovers += int(takeLeftovers(project, before, &stranger).size());
    [&] { QVERIFY2(stranger.isEmpty(), qPrintable(u"a file nobody wrote: "_s + stranger)); }();
    const QMap<QString, QByteArray> after = tableFiles(project);
    [&] { QCOMPARE(after.keys(), before.keys()); }();
    if (QTest::currentTestFailed())
        return false;
    bool done = false;    // a file written by the save the kill fell in
    bool pending = false; // a file that save had not reached
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        const QString &name = it.key();
        const QByteArray &bytes = it.value();
        DataPacket packet;
        try {
            packet = DataPacket::parse(bytes);
        } catch (const DataError &e) {
            qWarning().noquote() << name << "does not load:" << e.message() << "after save" << lastSaved;
            return false;
        }
        if (bytes == before.value(name) && lastSaved == 0) {
            pending = true;
            continue; // killed before this save reached it: the old file
        }
        if (packet.toXml() != bytes) {
            qWarning().noquote() << name << "is not a whole file as the panel writes it, after save"
                                 << lastSaved;
            return false;
        }
        if (SaveLoopMarker::column(packet.columns) < 0 || packet.rows.isEmpty())
            continue; // nothing marks its version; it loads and is whole
        const std::optional<SaveLoopMarker::Mark> mark = SaveLoopMarker::read(packet);
        // Written by the save that completed last, or by the one it was killed in.
        const bool fromThisRun = mark && mark->run == run && mark->save >= 1 &&
                                 (mark->save == lastSaved || mark->save == lastSaved + 1);
        if (!fromThisRun) {
            qWarning().noquote() << name << "holds"
                                 << (mark ? SaveLoopMarker::text(mark->run, mark->save) : u"no mark"_s)
                                 << "after run" << run << "completed save" << lastSaved;
            return false;
        }
        (mark->save > lastSaved ? done : pending) = true;
    }
    if (done && pending)
        ++m_midSave;
    return true;
}

// Starts the real panel on the project laid out in another tool's form, sends SIGTERM once its
// start-up completed and kills it a random moment within the time a close takes. The first round
// is not killed: it measures that time and gives the new version of every file.
bool tst_KillDuringSave::killPanelClose(const QString &program, const QString &project, int round)
{
    if (round == 1) {
        m_oldFiles.clear();
        m_newFiles.clear();
        const QMap<QString, QByteArray> demo = tableFiles(project);
        for (auto it = demo.cbegin(); it != demo.cend(); ++it)
            m_oldFiles.insert(it.key(), laidOut(it.value()));

        writeRealPanelIni(program, project, QString(), 0); // no gateway
    }
    for (auto it = m_oldFiles.cbegin(); it != m_oldFiles.cend(); ++it) {
        if (!writeFile(QDir(project).filePath(it.key()), it.value()))
            return false;
    }

    QProcess panel;
    startRealPanel(panel, program, u"halvane.*.debug=false;halvane.app.info=true"_s);
    [&] { QVERIFY2(panel.waitForStarted(10000), qPrintable(panel.errorString())); }();
    QByteArray out;
    const bool started = QTest::qWaitFor(
        [&] {
            out += panel.readAll();
            return out.contains("start-up complete") || panel.state() == QProcess::NotRunning;
        },
        20000);
    [&] { QVERIFY2(started && out.contains("start-up complete"), out.constData()); }();
    if (QTest::currentTestFailed())
        return false;

    QElapsedTimer closing;
    closing.start();
    panel.terminate(); // SIGTERM: the panel closes and saves
    if (round == 1) {
        [&] {
            QVERIFY(panel.waitForFinished(20000));
            QCOMPARE(panel.exitStatus(), QProcess::NormalExit);
            QCOMPARE(panel.exitCode(), 0);
        }();
        if (QTest::currentTestFailed())
            return false;
        m_closeMicroseconds = closing.nsecsElapsed() / 1000;
        qInfo("the panel's close took %lld us; the kills fall within it", m_closeMicroseconds);
        m_newFiles = tableFiles(project);
        for (auto it = m_newFiles.cbegin(); it != m_newFiles.cend(); ++it) {
            if (it.value() == m_oldFiles.value(it.key())) {
                qWarning().noquote() << it.key() << "was not saved by the close";
                return false;
            }
        }
        return true;
    }
    sleepMicroseconds(m_random.bounded(quint32(qMax<qint64>(m_closeMicroseconds, 1))));
    panel.kill(); // SIGKILL, to our own child (nothing happens when it has just ended)
    [&] { QVERIFY(panel.waitForFinished(10000)); }();
    if (QTest::currentTestFailed())
        return false;

    QString stranger;
    m_leftovers += int(takeLeftovers(project, m_oldFiles, &stranger).size());
    [&] { QVERIFY2(stranger.isEmpty(), qPrintable(u"a file nobody wrote: "_s + stranger)); }();
    const QMap<QString, QByteArray> after = tableFiles(project);
    [&] { QCOMPARE(after.keys(), m_oldFiles.keys()); }();
    if (QTest::currentTestFailed())
        return false;
    qsizetype saved = 0;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (it.value() == m_newFiles.value(it.key()))
            ++saved;
        else if (it.value() != m_oldFiles.value(it.key())) {
            qWarning().noquote() << it.key() << "is neither the old file nor the whole new one";
            return false;
        }
    }
    if (saved > 0 && saved < after.size())
        ++m_midSave;
    return true;
}

QTEST_GUILESS_MAIN(tst_KillDuringSave)
#include "tst_killduringsave.moc"
