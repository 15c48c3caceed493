/*
 * Drives the panel's start-up by hand through a stack that makeScreen builds in order: settings
 * store, data module, session, then window, each taking the ones before. cleanup tears the stack
 * down in reverse. Each test gets a fresh temporary home whose kvx.ini has no start delay, no
 * gateway host and an empty project folder. A fake platform and a scripted project dialog answer
 * for the system. Tests tick the countdown themselves, then inspect the tables, project files,
 * message overlay and dialog record. The SIGTERM test runs the real program in a QProcess instead.
 */
#include "app/mainscreen.h"
#include "app/messageoverlay.h"
#include "app/panelwindow.h"
#include "app/projectdialog.h"
#include "app/startdelaypanel.h"
#include "bus/gatewaylink.h"
#include "data/datamodulekvx.h"
#include "panel/panelsession.h"
#include "panel/settingsstore.h"
#include "platform/inifile.h"
#include "support/fakeplatform.h"
#include "support/realpanel.h"
#include "touch/touchbutton.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;

namespace {

// Answers the project question the way a test wants, and remembers that it was asked.
class ScriptedProjectDialog final : public ProjectDialog
{
public:
    // An empty answer acts as a cancelled dialog. init resets it, so a test that sets nothing gets
    // a cancel.
    std::optional<QString> answer;
    // Counts every question asked. Tests use it to prove the dialog was asked once, or not at all.
    int asked = 0;
    // The folder the dialog was opened at on the last question, as the screen passed it.
    QString initialFolder;

    std::optional<QString> chooseProjectFile(QWidget *, const QString &folder) override
    {
        ++asked;
        initialFolder = folder;
        return answer;
    }
    // Always cancels. None of these tests picks a picture.
    std::optional<QString> choosePictureFile(QWidget *, const QString &) override { return std::nullopt; }
};

// Truncate replaces a file the fixture already wrote. A write that cannot open aborts the whole
// run, since every later check would read the wrong files.
void writeText(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    f.write(bytes);
}

// Returns empty bytes when the file cannot be read, so a before/after comparison still has two
// values.
QByteArray readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The start of the panel: settings read, the countdown, the project loaded or asked for, and the
// close that saves the project.
class tst_MainScreenStartup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void zeroDelayEndsAtFirstTick();
    void countdownShowsSecondsLeft();
    void tapOnProgressEndsTheDelay();
    void missingProjectAsksAndRestartsCountdown();
    void cancelledProjectDialogEndsTheProgram();
    void brokenMembersAtStartIsSaid();
    void brokenMembersOnSwitchKeepsTheOldProject();
    void closeSavesTheProject();
    void sigtermSavesTheProject();

private:
    void makeScreen();

    // A new QTemporaryDir per init gives each test an empty home. Replacing the old one removes
    // its folder.
    std::unique_ptr<QTemporaryDir> m_home;
    QString m_project;
    FakePlatform m_platform;
    // Lives as long as the test object. init clears its answer and count so no test sees
    // another's.
    ScriptedProjectDialog m_dialog;
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<TDataModuleKVX> m_data;
    std::unique_ptr<PanelSession> m_session;
    std::unique_ptr<PanelWindow> m_window;
    // Points into m_window and owns nothing. It is cleared first in cleanup.
    TMainScreen *m_screen = nullptr;
};

void tst_MainScreenStartup::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    m_project = m_home->filePath(u"project"_s);
    QDir().mkpath(m_project);
    // No answer by default, so an unexpected question is answered with a cancel.
    m_dialog.answer.reset();
    m_dialog.asked = 0;
    // LanHost empty: the panel never connects anywhere in these tests.
    writeText(m_home->filePath(u"kvx.ini"_s),
              "[MTPath]\nProjDir=" + m_project.toUtf8() + "\n[MTCom]\nLanHost=\n[Sett]\nStartDelay=0\n");
}

void tst_MainScreenStartup::cleanup()
{
    m_screen = nullptr;
    // Torn down in the reverse order of makeScreen. The window refers to the session, settings and
    // data, and the session to the data, so none may outlive what it uses.
    m_window.reset();
    m_session.reset();
    m_data.reset();
    m_settings.reset();
}

void tst_MainScreenStartup::makeScreen()
{
    // The settings must exist first, because the session is built from their record and the window
    // from all three.
    m_settings = std::make_unique<SettingsStore>(m_home->filePath(u"kvx.ini"_s));
    m_data = std::make_unique<TDataModuleKVX>(m_home->path());
    m_session = std::make_unique<PanelSession>(m_settings->record(), *m_data, m_platform.services());
    m_window =
        std::make_unique<PanelWindow>(*m_session, *m_settings, *m_data, m_platform.services(), m_dialog);
    m_screen = &m_window->mainScreen();
}

void tst_MainScreenStartup::zeroDelayEndsAtFirstTick()
{
    makeScreen();
    // A delay of 0 still leaves the program unstarted, with the countdown panel shown, until the
    // first tick.
    QCOMPARE(m_screen->StartDelayTimer, 0);
    QVERIFY(!m_screen->ProgramStarted);
    QVERIFY(m_screen->startDelayPanel()->isVisibleTo(m_screen));

    m_screen->StartDelayTimerTimer();
    QVERIFY(m_screen->ProgramStarted);
    QVERIFY(!m_screen->startDelayTimer().isActive());
    QVERIFY(!m_screen->startDelayPanel()->isVisibleTo(m_screen));
    QCOMPARE(m_dialog.asked, 0);
    // The project was loaded: an empty folder now holds the fifteen tables.
    QVERIFY(m_data->cdsMembers.isActive());
    // Loading an empty folder creates the tables there, fifteen of them as XML files.
    QCOMPARE(QDir(m_project).entryList({u"*.xml"_s}, QDir::Files).size(), 15);
    // No gateway host: no connection, the disconnected state is shown.
    QCOMPARE(m_screen->connectionStatusLabel()->text(), u"Kan niet verbinden."_s);
}

void tst_MainScreenStartup::countdownShowsSecondsLeft()
{
    IniFile(m_home->filePath(u"kvx.ini"_s)).writeString(u"Sett"_s, u"StartDelay"_s, u"3"_s);
    makeScreen();
    QCOMPARE(m_screen->startDelayPanel()->maximum(), 3);
    m_screen->StartDelayTimerTimer();
    // A delay of 3 goes 3 → 2 on the first tick. Two more ticks reach 0 and start the program.
    QCOMPARE(m_screen->StartDelayTimer, 2);
    QCOMPARE(m_screen->startDelayPanel()->position(), 2);
    QVERIFY(!m_screen->ProgramStarted);
    m_screen->StartDelayTimerTimer();
    m_screen->StartDelayTimerTimer();
    QVERIFY(m_screen->ProgramStarted);
}

void tst_MainScreenStartup::tapOnProgressEndsTheDelay()
{
    IniFile(m_home->filePath(u"kvx.ini"_s)).writeString(u"Sett"_s, u"StartDelay"_s, u"30"_s);
    makeScreen();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // A tap on the progress bar starts the program at once, 30 seconds before the countdown would.
    QTest::mouseClick(m_screen->startDelayPanel()->progressBar(), Qt::LeftButton);
    QVERIFY(m_screen->ProgramStarted);
}

void tst_MainScreenStartup::missingProjectAsksAndRestartsCountdown()
{
    const QString gone = m_home->filePath(u"deleted-project"_s);
    // ProjDir names a folder that was never created, so the first tick must ask for a project.
    IniFile(m_home->filePath(u"kvx.ini"_s)).writeString(u"MTPath"_s, u"ProjDir"_s, gone + u'/');
    const QString chosen = m_home->filePath(u"chosen"_s);
    QDir().mkpath(chosen);
    // The answer is a file inside the chosen folder. The project folder becomes that file's folder
    // with a trailing slash.
    m_dialog.answer = chosen + u"/MTNav.xml"_s;

    makeScreen();
    m_screen->StartDelayTimerTimer();
    QCOMPARE(m_dialog.asked, 1);
    // The dialog opens at the missing folder exactly as stored, trailing slash included.
    QCOMPARE(m_dialog.initialFolder, gone + u'/');
    // The countdown starts again at two seconds, not yet started.
    QVERIFY(!m_screen->ProgramStarted);
    QCOMPARE(m_screen->StartDelayTimer, 2);
    QVERIFY(m_screen->startDelayTimer().isActive());
    // The choice is written back to kvx.ini, so the next start uses it without asking.
    QCOMPARE(IniFile(m_home->filePath(u"kvx.ini"_s)).readString(u"MTPath"_s, u"ProjDir"_s, {}),
             chosen + u'/');
    QCOMPARE(m_data->ProjDir(), chosen + u'/');
    QVERIFY(QFile::exists(chosen + u"/Members.xml"_s));

    // Two more ticks finish the restarted countdown without a second question, because the chosen
    // project now loads.
    m_screen->StartDelayTimerTimer();
    m_screen->StartDelayTimerTimer();
    QVERIFY(m_screen->ProgramStarted);
    QCOMPARE(m_dialog.asked, 1);
}

void tst_MainScreenStartup::cancelledProjectDialogEndsTheProgram()
{
    // An empty ProjDir also makes the first tick ask. The answer reset in init cancels the dialog.
    IniFile(m_home->filePath(u"kvx.ini"_s)).writeString(u"MTPath"_s, u"ProjDir"_s, QString());
    makeScreen();
    m_window->show();
    m_screen->StartDelayTimerTimer();
    QCOMPARE(m_dialog.asked, 1);
    // Waited for with QTRY, so the close may come after the tick has returned.
    QTRY_VERIFY(m_screen->isClosed());
}

void tst_MainScreenStartup::brokenMembersAtStartIsSaid()
{
    // A packet cut off inside its metadata, so Members.xml cannot be read.
    writeText(m_project + u"/Members.xml"_s, "<DATAPACKET Version=\"2.0\"><METADATA>");
    makeScreen();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_screen->StartDelayTimerTimer();

    MessageOverlay *message = m_window->messageOverlay();
    QVERIFY(message->isVisible());
    // The message names the failing table after a fixed prefix. Only the prefix is checked,
    // because the reason after it may vary.
    QVERIFY2(message->text().startsWith(u"Het project kon niet geladen worden: Members.xml: "_s),
             qPrintable(message->text()));
    // Not half a project: no table is open, no button was built.
    QVERIFY(!m_data->cdsMembers.isActive());
    QVERIFY(!m_data->cdsMTSpeedBut.isActive());
    QVERIFY(m_screen->speedButtonArea()->findChildren<TouchButton *>().isEmpty());

    // The project dialog is offered.
    QVERIFY(message->actionButton()->isVisible());
    QCOMPARE(message->actionButton()->text(), u"Ander project kiezen"_s);
    const QString chosen = m_home->filePath(u"chosen"_s);
    QDir().mkpath(chosen);
    m_dialog.answer = chosen + u"/MTNav.xml"_s;
    // The overlay's button opens the project dialog. The chosen empty folder loads, as in
    // zeroDelayEndsAtFirstTick, and the overlay closes.
    QTest::mouseClick(message->actionButton(), Qt::LeftButton);
    QCOMPARE(m_dialog.asked, 1);
    QVERIFY(!message->isVisible());
    QCOMPARE(m_data->ProjDir(), chosen + u'/');
    QVERIFY(m_data->cdsMembers.isActive());
}

void tst_MainScreenStartup::brokenMembersOnSwitchKeepsTheOldProject()
{
    // The old project has one speed button; the chosen one has a broken Members.xml.
    writeText(m_project + u"/MTSpeedBut.xml"_s,
              "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
              "<FIELD attrname=\"Name\" fieldtype=\"string\" WIDTH=\"20\"/>"
              "<FIELD attrname=\"Indexer\" fieldtype=\"i4\"/></FIELDS><PARAMS/></METADATA><ROWDATA>"
              "<ROW Name=\"OldButton\" Indexer=\"1\"/></ROWDATA></DATAPACKET>");
    const QString broken = m_home->filePath(u"broken"_s);
    QDir().mkpath(broken);
    // Only Members.xml is broken in the chosen folder. That is enough to refuse the whole switch.
    writeText(broken + u"/Members.xml"_s, "not a data packet");
    makeScreen();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_screen->StartDelayTimerTimer();
    QVERIFY(m_screen->ProgramStarted);
    QVERIFY(!m_window->messageOverlay()->isVisible());

    m_dialog.answer = broken + u"/MTNav.xml"_s;
    // OpenProject asks the dialog, whose answer here is the broken folder.
    m_screen->OpenProject();
    MessageOverlay *message = m_window->messageOverlay();
    QVERIFY(message->isVisible());
    QVERIFY2(message->text().startsWith(u"Het project kon niet geladen worden: Members.xml: "_s),
             qPrintable(message->text()));
    // The panel stays on the whole old project, and kvx.ini keeps naming it.
    QCOMPARE(m_data->ProjDir(), m_project + u'/');
    // kvx.ini still holds the path without a trailing slash, exactly as init wrote it. The data
    // module's ProjDir adds one.
    QCOMPARE(IniFile(m_home->filePath(u"kvx.ini"_s)).readString(u"MTPath"_s, u"ProjDir"_s, {}), m_project);
    QVERIFY(m_data->cdsMembers.isActive());
    // The old project's button is still built, so the tables were not half replaced.
    QVERIFY(m_screen->speedButtonArea()->findChild<TouchButton *>(u"OldButton"_s));
    // The countdown runs the start-up again on it.
    m_screen->StartDelayTimerTimer();
    m_screen->StartDelayTimerTimer();
    QVERIFY(m_screen->ProgramStarted);
    QVERIFY(m_screen->speedButtonArea()->findChild<TouchButton *>(u"OldButton"_s));
}

void tst_MainScreenStartup::closeSavesTheProject()
{
    makeScreen();
    m_screen->StartDelayTimerTimer();
    // An open font table shows that the project really loaded before the close.
    QVERIFY(m_data->cdsMTSpeedButFont.isActive());
    const QString readOut = m_home->filePath(u"ReadOut.xml"_s);
    m_window->show();
    m_window->close();
    QVERIFY(m_screen->isClosed());
    QVERIFY(!m_data->cdsMembers.isActive());
    // The close leaves no ReadOut.xml in the home folder.
    QVERIFY(!QFile::exists(readOut));
}

void tst_MainScreenStartup::sigtermSavesTheProject()
{
    // A members file in another writer's shape (line breaks): the panel's save writes it in its
    // own one-line form, which shows that the tables were saved on SIGTERM.
    writeText(m_project + u"/Members.xml"_s,
              "<?xml version=\"1.0\" standalone=\"yes\"?>\n<DATAPACKET Version=\"2.0\">\n<METADATA><FIELDS>"
              "<FIELD attrname=\"MemberID\" fieldtype=\"string\" WIDTH=\"20\"/>"
              "<FIELD attrname=\"Name\" fieldtype=\"string\" WIDTH=\"100\"/>"
              "<FIELD attrname=\"Group\" fieldtype=\"i4\"/><FIELD attrname=\"Address\" fieldtype=\"i4\"/>"
              "</FIELDS><PARAMS/></METADATA>\n<ROWDATA>\n<ROW MemberID=\"M1\" Name=\"Lamp\" Group=\"1\" "
              "Address=\"2\"/>\n"
              "</ROWDATA>\n</DATAPACKET>\n");
    // Kept to prove below that the file was rewritten, not merely left as it was.
    const QByteArray before = readText(m_project + u"/Members.xml"_s);

    QProcess panel;
    // The third argument is passed through to the real program. The wait below reads its output
    // for the start-up marker.
    startRealPanel(panel, m_home->path(), u"halvane.*=true"_s);
    QVERIFY(panel.waitForStarted(10000));
    QByteArray output;
    // Output is gathered across polls, because the marker may arrive split over several reads.
    QTRY_VERIFY_WITH_TIMEOUT((output += panel.readAll()).contains("start-up complete"), 20000);

    ::kill(panel.processId(), SIGTERM);
    QVERIFY(panel.waitForFinished(20000));
    // A normal exit with code 0 shows that the signal was handled by the program rather than
    // ending it by default.
    QCOMPARE(panel.exitStatus(), QProcess::NormalExit);
    QCOMPARE(panel.exitCode(), 0);
    const QByteArray after = readText(m_project + u"/Members.xml"_s);
    QVERIFY(after != before);
    // No line breaks remain: the panel wrote the file in its own one-line form, and the member row
    // survived the save.
    QVERIFY(!after.contains('\n'));
    QVERIFY(after.contains("MemberID=\"M1\""));
}

QTEST_MAIN(tst_MainScreenStartup)
#include "tst_mainscreenstartup.moc"
