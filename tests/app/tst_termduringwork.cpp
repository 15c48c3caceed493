// SIGTERM while the panel is busy closes it as its exit icon does: the project tables are saved
// with every state changed before the signal, and the close ends the program normally.
//
// The panel runs in this process on a copy of the demo house against the bus simulator (and the
// fake player as a process of its own), with a UnixSignalWatcher wired to the window's quiet
// close as the program wires it; the test sends SIGTERM to itself at the moment the work is under
// way: in the middle of a status poll, while a clock module's read-out waits for the module, and
// while a browse of the player waits for its answer. In-process, the moment is exact and the work
// can be seen to be under way; the real program's path from the signal to the close is covered by
// the last case, which stops the real executable in the middle of its start-up poll.
#include "support/realpanel.h"
#include "support/simulatedhouse.h"

#include "audio/nuvoscreen.h"
#include "data/datamodulekvx.h"
#include "platform/unixsignalwatcher.h"
#include "screens/clockscreen.h"
#include "touch/spinner.h"
#include "touch/touchbutton.h"
#include "touch/touchlistbox.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSignalSpy>

#include <algorithm>
#include <csignal>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace MainScreenFixture;
using namespace BusSimulatorProcess;
using SimulatedHouse::House;

namespace {

enum class Work
{
    StatusPoll,
    ClockReadOut,
    PlayerBrowse
};

constexpr Telegram kSetGaragepoort{12, 0x35}; // M22: SpdPoort
constexpr Telegram kAskGaragepoort{12, 0x55}; // its Status telegram in the poll

// The row of switch 1 of clock module M37 in a saved RTC.xml.
QString switchOne(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return u"unreadable"_s;
    static const QRegularExpression row(u"<ROW[^>]*MemberID=\"M37\" Switch=\"1\" Register=\"1\"[^>]*>"_s);
    return row.match(QString::fromUtf8(f.readAll())).captured(0);
}

bool speedButtonActive(TDataModuleKVX &data, const QString &name)
{
    DataView &state = data.cdsMTSpeedButFont;
    state.clearFilter();
    return state.locate(u"Name"_s, name) && state.fieldBool(u"Active");
}

// The fake player as a process of its own on 127.0.0.2 (127.0.0.1 where that cannot be had),
// with the ports it prints once it listens.
class PlayerProcess
{
public:
    PlayerProcess()
    {
        static const QRegularExpression ready(
            u"^fake player ready: (\\S+) discovery (\\d+) command (\\d+) http (\\d+)$"_s);
        for (const QString &address : {u"127.0.0.2"_s, u"127.0.0.1"_s}) {
            m_process.start(QStringLiteral(HALVANE_BUILD_DIR "/bin/halvane-fake-player"),
                            {u"--address"_s, address});
            if (!m_process.waitForStarted(10000))
                return;
            const bool printed = QTest::qWaitFor(
                [this] { return m_process.canReadLine() || m_process.state() == QProcess::NotRunning; },
                10000);
            const auto m = ready.match(QString::fromUtf8(m_process.readLine()).trimmed());
            if (printed && m.hasMatch()) {
                settings = {{u"Sett"_s, u"DispNuvo"_s, u"1"_s},
                            {u"Halvane"_s, u"SsdpAddress"_s, m.captured(1)},
                            {u"Halvane"_s, u"SsdpPort"_s, m.captured(2)},
                            {u"Halvane"_s, u"PlayerPort"_s, m.captured(3)},
                            {u"Halvane"_s, u"PlayerHttpPort"_s, m.captured(4)},
                            {u"Halvane"_s, u"IconServer"_s,
                             u"http://%1:%2/icons/png/light/"_s.arg(m.captured(1), m.captured(4))}};
                return;
            }
            stop();
        }
    }
    ~PlayerProcess() { stop(); }
    Q_DISABLE_COPY_MOVE(PlayerProcess)

    // The kvx.ini values that make the panel find it; empty when it did not start.
    QList<Panel::IniValue> settings;

private:
    void stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill(); // our own child, by its handle
            m_process.waitForFinished(5000);
        }
    }

    QProcess m_process;
};

} // namespace

Q_DECLARE_METATYPE(Work)

class tst_TermDuringWork : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sigtermSavesTheTables_data();
    void sigtermSavesTheTables();
    void realPanelStoppedDuringItsPoll();
};

void tst_TermDuringWork::sigtermSavesTheTables_data()
{
    QTest::addColumn<Work>("work");
    QTest::newRow("during a status poll") << Work::StatusPoll;
    QTest::newRow("during a clock module's read-out") << Work::ClockReadOut;
    QTest::newRow("during a player browse") << Work::PlayerBrowse;
}

void tst_TermDuringWork::sigtermSavesTheTables()
{
    QFETCH(Work, work);

    std::unique_ptr<PlayerProcess> player;
    if (work == Work::PlayerBrowse) {
        player = std::make_unique<PlayerProcess>();
        QVERIFY2(!player->settings.isEmpty(), "the fake player did not start");
    }
    House h(player ? player->settings : QList<Panel::IniValue>{});
    QVERIFY(h.start());
    Panel &p = h.panel;

    // SIGTERM and SIGINT close the window quietly, as in the program.
    UnixSignalWatcher signalWatcher;
    QVERIFY(signalWatcher.isActive());
    connect(&signalWatcher, &UnixSignalWatcher::terminationRequested, p.window.get(),
            [&p](int) { p.window->closeQuietly(); });

    // A state changed before the signal: a switch elsewhere in the house opens the garage door.
    OtherClient other(h.sim.port());
    QVERIFY(other.connected());
    QVERIFY(!speedButtonActive(*p.data, u"SpdPoort"_s));
    QVERIFY(other.send(kSetGaragepoort));
    QTRY_VERIFY(speedButtonActive(*p.data, u"SpdPoort"_s));

    switch (work) {
    case Work::StatusPoll: {
        // A new poll clears the states and asks every button again, one a tick; the ticks are the
        // test's own. The door's answer comes in, and the poll goes on past it.
        const qsizetype askedBefore = h.sim.statusAsked().size();
        p.session->AskStatusScreen();
        QVERIFY(!speedButtonActive(*p.data, u"SpdPoort"_s));
        StatusPoller &poller = p.session->statusPoller();
        for (int tick = 1; tick <= 20 && !h.sim.statusAsked().mid(askedBefore).contains(kAskGaragepoort);
             ++tick) {
            poller.StatusTimerTimer();
            QTRY_COMPARE(h.sim.statusAsked().size(), askedBefore + tick);
        }
        QVERIFY(h.sim.statusAsked().mid(askedBefore).contains(kAskGaragepoort));
        QTRY_VERIFY(speedButtonActive(*p.data, u"SpdPoort"_s));
        poller.StatusTimerTimer();
        QVERIFY(p.session->AskingStatusScreen());
        break;
    }
    case Work::ClockReadOut: {
        // Switch 1 gets a new time, saved to the module; then switch 2 is read out.
        QTest::mouseClick(p.screen->dockIcon(u"imgClock"_s), Qt::LeftButton);
        auto *rtc = qobject_cast<TRTC *>(p.window->currentPage());
        QVERIFY(rtc);
        QVERIFY(pressItem(rtc->moduleList(), u"Klok woning"_s));
        QVERIFY(pressItem(rtc->switchList(), u"1 - "_s));
        QTRY_VERIFY(!rtc->progressBar()->isVisible() && rtc->editorPanel()->isVisible());
        rtc->settingsSpinner()->setValue(ClockModuleLogic::HourColumn, 6, true);
        rtc->settingsSpinner()->setValue(ClockModuleLogic::MinuteColumn, 45, true);
        QTest::mouseClick(rtc->saveButton(), Qt::LeftButton);
        QVERIFY(rtc->switchList()->itemCaption(0).contains(u"@ 6:45"_s));
        QVERIFY(pressItem(rtc->switchList(), u"2 - "_s));
        QVERIFY(rtc->progressBar()->isVisible()); // the read-out waits for the module
        QVERIFY(QFile::exists(p.home.filePath(u"ReadOut.xml"_s)));
        break;
    }
    case Work::PlayerBrowse: {
        QTest::mouseClick(p.screen->dockIcon(u"imgMusic"_s), Qt::LeftButton);
        auto *nuvo = qobject_cast<TNuvo *>(p.window->currentPage());
        QVERIFY(nuvo);
        QTRY_COMPARE(nuvo->moduleList()->count(), 1);
        nuvo->moduleList()->activateItem(0);
        QTRY_VERIFY(nuvo->button(u"Library"_s)->isVisible());
        QVERIFY(QFile::exists(p.home.filePath(u"TopLevel.xml"_s)));
        // Down the library (its categories come without waiting) to a list whose entries the
        // player is asked for: the waiting notice is up until the answer is in.
        QSignalSpy filled(nuvo, &TNuvo::browseListFilled);
        nuvo->button(u"Library"_s)->click();
        QTRY_COMPARE(filled.size(), 1);
        for (int level = 0; level < 4 && !nuvo->waitingOverlay()->isVisible(); ++level) {
            TouchListBox *list = nuvo->browseList();
            int entry = 0;
            while (entry < list->count() && !list->isSelectable(entry))
                ++entry;
            QVERIFY2(entry < list->count(), "a browse list without an entry to tap");
            const qsizetype before = filled.size();
            list->activateItem(entry);
            if (!nuvo->waitingOverlay()->isVisible())
                QTRY_VERIFY(filled.size() > before);
        }
        QVERIFY(nuvo->waitingOverlay()->isVisible()); // the browse waits for the player
        break;
    }
    }

    // The signal, while the work is under way (nothing of it has been answered in this stack).
    QVERIFY(::kill(::getpid(), SIGTERM) == 0);
    QTRY_VERIFY(p.screen->isClosed());
    // No window is left: in the program the event loop ends there, and main() returns 0 (the
    // last case below sees the real program do so).
    QVERIFY(QGuiApplication::quitOnLastWindowClosed());
    const QWidgetList windows = QApplication::topLevelWidgets();
    QVERIFY(std::none_of(windows.cbegin(), windows.cend(), [](const QWidget *w) { return w->isVisible(); }));
    // Answers that were under way arrive at a closed panel.
    QTest::qWait(200);

    const QString &project = p.project;
    QCOMPARE(rowActive(project + u"/MTSpeedBut.xml"_s, u"SpdPoort"_s), u"TRUE"_s);
    QCOMPARE(rowActive(project + u"/MTSpeedBut.xml"_s, u"SpdLiving"_s), u"FALSE"_s);
    if (work == Work::ClockReadOut) {
        const QString row = switchOne(project + u"/RTC.xml"_s);
        QVERIFY2(row.contains(u"Min=\"45\" Hrs=\"6\""_s), qPrintable(row));
        QVERIFY(!QFile::exists(p.home.filePath(u"ReadOut.xml"_s)));
    }
    if (work == Work::PlayerBrowse) {
        QVERIFY(!QFile::exists(p.home.filePath(u"TopLevel.xml"_s)));
        QVERIFY(!QFile::exists(p.home.filePath(u"Niv1.xml"_s)));
    }
    const QString failure = projectLoadFailure(p.home.path(), project);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

// The real program, stopped by SIGTERM in the middle of its start-up poll: it ends normally
// (exit code 0) and has saved the state the poll had already brought in.
void tst_TermDuringWork::realPanelStoppedDuringItsPoll()
{
    QTemporaryDir home;
    const QString project = home.filePath(u"project"_s);
    copyFolder(demoProject(), project);
    Simulator sim(project, home.filePath(u"bus.log"_s));
    QVERIFY(sim.port() > 0);
    writeRealPanelIni(home.path(), project, u"127.0.0.1"_s, sim.port());
    // A tick of the poll every 150 ms: the door's answer is long in before the next ask.
    IniFile(home.filePath(u"kvx.ini"_s)).writeString(u"Sett"_s, u"StatTimer"_s, u"150"_s);

    OtherClient other(sim.port());
    QVERIFY(other.connected());
    QVERIFY(other.send(kSetGaragepoort));

    QProcess panel;
    startRealPanel(panel, home.path());
    QVERIFY(panel.waitForStarted(10000));

    // The poll has asked past the door (the 7th of 13 buttons), and not to its end.
    const auto askedPastTheDoor = [&] {
        const QList<Telegram> asked = sim.statusAsked();
        const qsizetype door = asked.indexOf(kAskGaragepoort);
        return door >= 0 && asked.size() > door + 1;
    };
    QTRY_VERIFY_WITH_TIMEOUT(askedPastTheDoor(), 20000);
    panel.terminate(); // SIGTERM, to our own child
    QVERIFY(panel.waitForFinished(20000));
    QVERIFY2(sim.statusAsked().size() < 13, "the poll ended before the signal");
    QCOMPARE(panel.exitStatus(), QProcess::NormalExit);
    QCOMPARE(panel.exitCode(), 0);
    QCOMPARE(rowActive(project + u"/MTSpeedBut.xml"_s, u"SpdPoort"_s), u"TRUE"_s);
    QCOMPARE(rowActive(project + u"/MTSpeedBut.xml"_s, u"SpdLiving"_s), u"FALSE"_s);
    const QString failure = projectLoadFailure(home.path(), project);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

QTEST_MAIN(tst_TermDuringWork)
#include "tst_termduringwork.moc"
