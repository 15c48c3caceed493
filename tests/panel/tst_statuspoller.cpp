/*
 * Runs StatusPoller through its two timer phases, using a real data module on a temporary project
 * and hooks that record what the poller asks of the screen and bus. Each test calls the timer
 * handlers directly through Panel::tick, so sent telegrams, progress calls, redraws and phase
 * flags can be checked after every step. The expected order is: speed buttons under StatusTimer
 * while StatusScreen is set, then communication buttons under StatusTimer1, each in Indexer order,
 * one telegram per tick. The followed thermostat comes last, then one redraw and pollFinished.
 * Only timersDriveThePoll lets the real timers fire.
 */
#include "data/datamodulekvx.h"
#include "data/opendatasets.h"
#include "data/tabledeclarations.h"
#include "data/tablefiles.h"
#include "panel/exchangefields.h"
#include "panel/settingsrecord.h"
#include "panel/statuspoller.h"
#include "panel/statuspollerhooks.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using Rows = QList<QVariantHash>;
using Telegrams = QList<Telegram>;

// A state-table row; every button is placed on the "Hal" screen and starts inactive unless active
// is given.
QVariantHash button(const QString &name, int group, int address, int indexer, bool active = false)
{
    return {{u"Name"_s, name},     {u"Group"_s, group},     {u"Address"_s, address},
            {u"Active"_s, active}, {u"Indexer"_s, indexer}, {u"Screen"_s, u"Hal"_s}};
}

// The Status telegram for one bus point: the address byte, then 0x50 plus the group. Status 12 5,
// for example, is {12, 0x55}.
Telegram status(int address, int group)
{
    return {quint8(address), quint8(0x50 + group)};
}

// Records each hook call as text so tests can compare the whole sequence. started answers
// programStarted, which AskStatusScreen checks before doing anything.
struct RecordingHooks : StatusPollerHooks
{
    bool started = true;
    Telegrams sent;
    QStringList progress;
    int redraws = 0;

    bool programStarted() const override { return started; }
    void sendTelegram(Telegram telegram) override { sent << telegram; }
    void showProgress() override { progress << u"show"_s; }
    void setProgressMaximum(int maximum) override { progress << u"max %1"_s.arg(maximum); }
    void stepProgress() override { progress << u"step"_s; }
    void hideProgress() override { progress << u"hide"_s; }
    void redrawRequested() override { ++redraws; }
};

// A project with the given speed and communication buttons (and one navigation-screen button,
// which the main screen's poll leaves alone).
class Panel
{
public:
    // Writes all table files before OpenAllTouchXML reads them. The single mtBut row H1 starts
    // active so tests can see the main poll leave it alone.
    Panel(const Rows &speedButtons, const Rows &commButtons)
    {
        write(TableDeclarations::mtSpeedBut(), speedButtons);
        write(TableDeclarations::mtCommBut(), commButtons);
        write(TableDeclarations::mtNav(),
              {{{u"Name"_s, u"Hal"_s}, {u"Screen"_s, u"Hal"_s}, {u"Indexer"_s, 1}}});
        write(TableDeclarations::mtBut(), {button(u"H1"_s, 5, 12, 1, true)});
        data.setProjDir(project.path());
        TOpenDataSets::OpenAllTouchXML(data);
        // statusTimerInterval and statusTimer1Interval are expected to equal this value, 40.
        settings.StatTimer = 40;
    }

    void write(const TableDeclaration &declaration, const Rows &rows) const
    {
        TableFiles::write(QDir(project.path()).filePath(declaration.fileName), declaration, rows);
    }

    // Names of the active buttons of one state view, in its order.
    static QStringList active(DataView &view)
    {
        QStringList names;
        // Filters left by presses or by a test would hide rows, so they are cleared before
        // counting.
        view.clearFilter();
        for (view.first(); !view.eof(); view.next()) {
            if (view.fieldBool(u"Active"))
                names << view.fieldText(u"Name");
        }
        return names;
    }

    void setActive(DataView &view, const QString &name)
    {
        view.clearFilter();
        QVERIFY(view.locate(u"Name"_s, name));
        view.setFieldValue(u"Active", true);
        // Without post the changed Active value isn't stored in the table.
        view.post();
    }

    // Runs the running phase's timer handler once, as its timer would.
    void tick()
    {
        // Calls at most one handler. When neither timer is active nothing happens, so extra ticks
        // after the poll ends are harmless.
        if (poller.isStatusTimerActive())
            poller.StatusTimerTimer();
        else if (poller.isStatusTimer1Active())
            poller.StatusTimer1Timer();
    }

    QTemporaryDir program;
    QTemporaryDir project;
    TDataModuleKVX data{program.path()};
    ExchangeFields fields;
    SettingsRecord settings;
    RecordingHooks hooks;
    // Declared after the members it is built from, because members are built in declaration order.
    StatusPoller poller{data, fields, settings, hooks};
};

// Indexers 2, 1, 3 make table order (S2, S1, S3) differ from file order. S3 uses the edge values
// group 0 and address 255.
const Rows threeSpeedButtons{button(u"S1"_s, 5, 12, 2), button(u"S2"_s, 2, 7, 1), button(u"S3"_s, 0, 255, 3)};
// C2 uses group 15, the highest group that still fits into a Status telegram, with address 0.
const Rows twoCommButtons{button(u"C1"_s, 4, 12, 1), button(u"C2"_s, 15, 0, 2)};
// The asks in table order (Indexer): S2, S1, S3, then C1, C2.
const Telegrams allAsks{status(7, 2), status(12, 5), status(255, 0), status(12, 4), status(0, 15)};

} // namespace

class tst_StatusPoller : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void noButtonsEndsAfterTwoTicks_data();
    void noButtonsEndsAfterTwoTicks();
    void asksOneButtonPerTickInTableOrder();
    void statesClearedWhenThePollStarts();
    void tickSkippedWhileReceiving();
    void pressDuringThePollDoesNotChangeWhomItAsks();
    void newPollStartsOver_data();
    void newPollStartsOver();
    void nothingBeforeProgramStarted();
    void stopEndsThePollQuietly();
    void outOfRangeButtonIsNotAsked();
    void timersDriveThePoll();
};

void tst_StatusPoller::noButtonsEndsAfterTwoTicks_data()
{
    QTest::addColumn<int>("followingGR");
    QTest::addColumn<int>("followingAD");
    QTest::addColumn<Telegrams>("sent");

    // The followed thermostat is asked only when both its group and address are non-zero.
    QTest::newRow("followed thermostat asked") << 3 << 20 << Telegrams{status(20, 3)};
    QTest::newRow("FollowingTSMGR 0: not asked") << 0 << 20 << Telegrams();
    QTest::newRow("FollowingTSMAD 0: not asked") << 3 << 0 << Telegrams();
    QTest::newRow("none followed") << 0 << 0 << Telegrams();
}

void tst_StatusPoller::noButtonsEndsAfterTwoTicks()
{
    QFETCH(int, followingGR);
    QFETCH(int, followingAD);
    QFETCH(Telegrams, sent);

    // With no buttons the poll still takes two ticks: the first ends the speed phase and starts
    // StatusTimer1, and the second asks the thermostat, if any, and finishes.
    Panel panel({}, {});
    panel.settings.FollowingTSMGR = followingGR;
    panel.settings.FollowingTSMAD = followingAD;
    QSignalSpy finished(&panel.poller, &StatusPoller::pollFinished);
    panel.poller.AskStatusScreen();
    QVERIFY(panel.poller.StatusScreen());
    QVERIFY(panel.poller.AskingStatusScreen());
    QVERIFY(panel.poller.isStatusTimerActive());

    panel.poller.StatusTimerTimer();
    QVERIFY(!panel.poller.StatusScreen());
    QVERIFY(panel.poller.AskingStatusScreen());
    QVERIFY(!panel.poller.isStatusTimerActive());
    QVERIFY(panel.poller.isStatusTimer1Active());
    QVERIFY(panel.hooks.sent.isEmpty());

    panel.poller.StatusTimer1Timer();
    QVERIFY(!panel.poller.AskingStatusScreen());
    QVERIFY(!panel.poller.isStatusTimer1Active());
    QCOMPARE(panel.hooks.sent, sent);
    QCOMPARE(panel.hooks.redraws, 1);
    // The progress maximum is 0 with no buttons, yet each of the two ticks still steps it once.
    QCOMPARE(panel.hooks.progress, (QStringList{u"show"_s, u"max 0"_s, u"step"_s, u"step"_s, u"hide"_s}));
    QCOMPARE(finished.size(), 1);
}

void tst_StatusPoller::asksOneButtonPerTickInTableOrder()
{
    Panel panel(threeSpeedButtons, twoCommButtons);
    panel.settings.FollowingTSMGR = 1;
    panel.settings.FollowingTSMAD = 30;
    panel.poller.AskStatusScreen();
    // The interval is taken from settings.StatTimer when the poll starts.
    QCOMPARE(panel.poller.statusTimerInterval(), 40);
    // max 5 counts 3 speed buttons plus 2 communication buttons; the thermostat isn't counted.
    QCOMPARE(panel.hooks.progress, (QStringList{u"show"_s, u"max 5"_s}));

    // One telegram per tick: the speed buttons while StatusScreen is set, then the others.
    const QList<bool> speedPhaseAfter{true, true, false, false, false};
    for (int n = 0; n < allAsks.size(); ++n) {
        panel.tick();
        QVERIFY(panel.hooks.sent.size() >= n + 1);
        QCOMPARE(panel.hooks.sent[n], allAsks[n]);
        QCOMPARE(panel.poller.StatusScreen(), speedPhaseAfter[n]);
        if (n == 2) {
            // The communication phase restarts StatusNr at 1 and runs StatusTimer1 at the same
            // interval.
            QCOMPARE(panel.poller.StatusNr(), 1);
            QCOMPARE(panel.poller.statusTimer1Interval(), 40);
            QCOMPARE(panel.hooks.redraws, 0);
        }
    }
    QVERIFY(!panel.poller.AskingStatusScreen());
    QVERIFY(!panel.poller.isStatusTimerActive());
    QVERIFY(!panel.poller.isStatusTimer1Active());
    // Five ticks give six telegrams: the thermostat, Status 30 1, goes out in the same tick as the
    // last communication ask.
    QCOMPARE(panel.hooks.sent, allAsks + Telegrams{status(30, 1)});
    QCOMPARE(panel.hooks.redraws, 1);
    QCOMPARE(panel.hooks.progress.count(u"step"_s), 5);
    QCOMPARE(panel.hooks.progress.last(), u"hide"_s);

    // A late tick does nothing.
    panel.poller.StatusTimerTimer();
    panel.poller.StatusTimer1Timer();
    // Both timers have stopped, so neither handler sends again.
    QCOMPARE(panel.hooks.sent.size(), 6);
}

void tst_StatusPoller::statesClearedWhenThePollStarts()
{
    // Every speed and communication button starts active; starting the poll must clear them all.
    Panel panel({button(u"S1"_s, 5, 12, 1, true), button(u"S2"_s, 2, 7, 2, true)},
                {button(u"C1"_s, 4, 12, 1, true)});
    // Filters as a press leaves them; the poll clears the one on cdsMTSpeedBut.
    panel.data.cdsMTSpeedBut.setFilter(u"Name = 'S2'"_s); // left by a press
    panel.data.cdsMTSpeedButFont.setFilter(u"Address=7 and Group=2"_s);
    panel.poller.AskStatusScreen();

    QCOMPARE(Panel::active(panel.data.cdsMTSpeedButFont), QStringList());
    QCOMPARE(Panel::active(panel.data.cdsMTCommButFont), QStringList());
    QCOMPARE(Panel::active(panel.data.cdsMTButFont), QStringList{u"H1"_s}); // the button screen's own
    QVERIFY(!panel.data.cdsMTSpeedBut.isFiltered());
    // max 3 counts S1, S2 and C1.
    QCOMPARE(panel.hooks.progress, (QStringList{u"show"_s, u"max 3"_s}));
}

void tst_StatusPoller::tickSkippedWhileReceiving()
{
    Panel panel(threeSpeedButtons, twoCommButtons);
    panel.poller.AskStatusScreen();
    // While Receiving is set, a tick neither sends nor advances StatusNr nor steps progress. The
    // next tick then sends the ask that was held back.
    panel.fields.Receiving = true;
    panel.poller.StatusTimerTimer();
    QVERIFY(panel.hooks.sent.isEmpty());
    QCOMPARE(panel.poller.StatusNr(), 1);
    QCOMPARE(panel.hooks.progress.count(u"step"_s), 0);

    panel.fields.Receiving = false;
    panel.poller.StatusTimerTimer();
    QCOMPARE(panel.hooks.sent, Telegrams{allAsks.first()});

    // The same in the communication-button phase.
    panel.tick();
    panel.tick();
    QVERIFY(panel.poller.isStatusTimer1Active());
    panel.fields.Receiving = true;
    panel.poller.StatusTimer1Timer();
    QCOMPARE(panel.hooks.sent.size(), 3);
    panel.fields.Receiving = false;
    panel.poller.StatusTimer1Timer();
    QCOMPARE(panel.hooks.sent.last(), allAsks[3]);
}

void tst_StatusPoller::pressDuringThePollDoesNotChangeWhomItAsks()
{
    Panel panel(threeSpeedButtons, twoCommButtons);
    panel.poller.AskStatusScreen();
    panel.tick();
    // A press of S3 filters the speed buttons to it, and of C2 the communication buttons.
    panel.data.cdsMTSpeedBut.setFilter(u"Name = 'S3'"_s);
    panel.data.cdsMTCommBut.setFilter(u"Name = 'C2'"_s);
    for (int n = 1; n < allAsks.size(); ++n)
        panel.tick();
    QCOMPARE(panel.hooks.sent, allAsks);
    QVERIFY(!panel.poller.AskingStatusScreen());
    QCOMPARE(panel.data.cdsMTSpeedBut.recordCount(), 1); // the press's filter stays
}

void tst_StatusPoller::newPollStartsOver_data()
{
    QTest::addColumn<int>("ticksBefore");
    // One, three and four ticks stop the first poll inside the speed phase, exactly at the switch,
    // and inside the communication phase.
    QTest::newRow("in the speed-button phase") << 1;
    QTest::newRow("at the change of phase") << 3;
    QTest::newRow("in the communication-button phase") << 4;
}

void tst_StatusPoller::newPollStartsOver()
{
    QFETCH(int, ticksBefore);

    Panel panel(threeSpeedButtons, twoCommButtons);
    panel.poller.AskStatusScreen();
    for (int n = 0; n < ticksBefore; ++n)
        panel.tick();
    // Marks replies that arrived during the first poll; the restart must clear them again.
    panel.setActive(panel.data.cdsMTSpeedButFont, u"S1"_s); // a reply arrived
    panel.setActive(panel.data.cdsMTCommButFont, u"C1"_s);
    panel.hooks.sent.clear();
    panel.hooks.progress.clear();

    // Asking again mid-poll starts over: speed phase, StatusNr 1, StatusTimer1 stopped, and states
    // cleared.
    panel.poller.AskStatusScreen();
    QVERIFY(panel.poller.StatusScreen());
    QVERIFY(panel.poller.AskingStatusScreen());
    QCOMPARE(panel.poller.StatusNr(), 1);
    QVERIFY(panel.poller.isStatusTimerActive());
    QVERIFY(!panel.poller.isStatusTimer1Active());
    QCOMPARE(Panel::active(panel.data.cdsMTSpeedButFont), QStringList());
    QCOMPARE(Panel::active(panel.data.cdsMTCommButFont), QStringList());
    QCOMPARE(panel.hooks.progress, (QStringList{u"show"_s, u"max 5"_s}));

    // A tick of the stopped phase would ask nothing.
    panel.poller.StatusTimer1Timer();
    QVERIFY(panel.hooks.sent.isEmpty());
    for (int n = 0; n < allAsks.size(); ++n)
        panel.tick();
    QCOMPARE(panel.hooks.sent, allAsks);
    QVERIFY(!panel.poller.AskingStatusScreen());
    // The interrupted poll never finished, so only the second poll redraws.
    QCOMPARE(panel.hooks.redraws, 1);
}

void tst_StatusPoller::nothingBeforeProgramStarted()
{
    Panel panel(threeSpeedButtons, {button(u"C1"_s, 4, 12, 1, true)});
    // Before the program has started, AskStatusScreen does nothing: no timer, no progress, and C1
    // stays active.
    panel.hooks.started = false;
    panel.poller.AskStatusScreen();
    QVERIFY(!panel.poller.AskingStatusScreen());
    QVERIFY(!panel.poller.isStatusTimerActive());
    QVERIFY(panel.hooks.progress.isEmpty());
    QCOMPARE(Panel::active(panel.data.cdsMTCommButFont), QStringList{u"C1"_s});
}

void tst_StatusPoller::stopEndsThePollQuietly()
{
    Panel panel(threeSpeedButtons, twoCommButtons);
    panel.settings.FollowingTSMGR = 1;
    panel.settings.FollowingTSMAD = 30;
    panel.poller.AskStatusScreen();
    panel.tick();
    // stop hides the progress and ends the poll without a redraw or the thermostat ask; a later
    // tick sends nothing.
    panel.poller.stop();
    QVERIFY(!panel.poller.StatusScreen());
    QVERIFY(!panel.poller.AskingStatusScreen());
    QVERIFY(!panel.poller.isStatusTimerActive());
    QCOMPARE(panel.hooks.progress.last(), u"hide"_s);
    panel.poller.StatusTimerTimer();
    QCOMPARE(panel.hooks.sent.size(), 1);
    QCOMPARE(panel.hooks.redraws, 0);
}

void tst_StatusPoller::outOfRangeButtonIsNotAsked()
{
    // Group 16 would turn the Status telegram into another function: that button is skipped,
    // its tick still counted.
    Panel panel({button(u"S1"_s, 16, 12, 1), button(u"S2"_s, 2, 7, 2)}, {});
    panel.poller.AskStatusScreen();
    // The message must match exactly, or QTest reports it as unexpected.
    QTest::ignoreMessage(QtWarningMsg, "Status poll: no bus point at address 12 group 16");
    panel.tick();
    QVERIFY(panel.hooks.sent.isEmpty());
    panel.tick();
    QCOMPARE(panel.hooks.sent, Telegrams{status(7, 2)});
    // The skipped button still took its tick, so the second tick sends S2 and ends the speed
    // phase.
    QVERIFY(!panel.poller.StatusScreen());
}

void tst_StatusPoller::timersDriveThePoll()
{
    Panel panel(threeSpeedButtons, twoCommButtons);
    // A short interval lets the real timers run the whole poll within the wait below.
    panel.settings.StatTimer = 1;
    QSignalSpy finished(&panel.poller, &StatusPoller::pollFinished);
    panel.poller.AskStatusScreen();
    // wait runs the event loop until pollFinished or 5000 ms.
    QVERIFY(finished.wait(5000));
    QCOMPARE(panel.hooks.sent, allAsks);
}

QTEST_GUILESS_MAIN(tst_StatusPoller)
#include "tst_statuspoller.moc"
