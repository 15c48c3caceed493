// The panel against the bus simulator on loopback, with a copy of the demo project: the start-up
// poll in table order, the members' replies on the buttons, a reaction's web page, and the
// button states in the project files after the panel ends (in-process close and SIGTERM of the
// real program).
#include "support/bussimulatorprocess.h"
#include "support/mainscreenfixture.h"
#include "support/realpanel.h"

#include "app/mainarea.h"
#include "app/webviewstub.h"
#include "touch/iconset.h"
#include "touch/touchcolors.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <csignal>

using namespace Qt::StringLiterals;
using namespace MainScreenFixture;
using namespace BusSimulatorProcess;

namespace {

// The Status telegrams of the demo's buttons: the speed buttons in table order, then the
// communication buttons from left to right.
const QList<Telegram> kDemoPoll = {
    {10, 0x50}, {10, 0x54}, {10, 0x53}, {30, 0x50}, {30, 0x51}, {12, 0x50}, {12, 0x55}, {10, 0x50}, // speed
    {70, 0x52}, {0, 0x50},  {0, 0x50},  {70, 0x51}, {12, 0x57},                                     // comm
};

constexpr Telegram kSetGaragepoort{12, 0x35}; // M22: SpdPoort
constexpr Telegram kSetKeuken{10, 0x34};      // M05: SpdKeuken
constexpr Telegram kSetDeurbel{70, 0x31};     // M42: ComDeurbel, with a reaction
constexpr Telegram kSetOprit{70, 0x32};       // M43: ComCamera, with a reaction

} // namespace

class tst_MainScreenE2E : public QObject
{
    Q_OBJECT

private slots:
    void pollRepliesReactionAndClose();
    void sigtermKeepsTheStates();
};

void tst_MainScreenE2E::pollRepliesReactionAndClose()
{
    // The poll's ticks are an hour apart: the test runs each tick itself.
    Panel p({{u"Sett"_s, u"StatTimer"_s, u"3600000"_s}});
    Simulator sim(p.project, p.home.filePath(u"bus.log"_s));
    QVERIFY(sim.port() > 0);
    IniFile(p.home.filePath(u"kvx.ini"_s)).writeString(u"MTCom"_s, u"LanPort"_s, QString::number(sim.port()));

    // Members switched on before the panel starts.
    OtherClient other(sim.port());
    QVERIFY(other.connected());
    QVERIFY(other.send(kSetGaragepoort));
    QVERIFY(other.send(kSetKeuken));
    QVERIFY(other.send(kSetDeurbel));

    QVERIFY(p.start());
    QVERIFY(p.screen->AskingStatusScreen());
    QTRY_VERIFY_WITH_TIMEOUT(p.screen->connectionStatusLabel()->text() == u"Verbinding ok."_s, 5000);

    StatusPoller &poller = p.session->statusPoller();
    for (qsizetype tick = 1; tick <= kDemoPoll.size(); ++tick) {
        QVERIFY2(p.screen->AskingStatusScreen(), qPrintable(u"poll ended before tick %1"_s.arg(tick)));
        if (poller.isStatusTimerActive())
            poller.StatusTimerTimer();
        else
            poller.StatusTimer1Timer();
        // One Status telegram per tick, in table order.
        QTRY_COMPARE_WITH_TIMEOUT(sim.statusAsked(), kDemoPoll.first(tick), 5000);
    }
    QVERIFY(!p.screen->AskingStatusScreen());

    // The replies turn exactly the switched-on members' buttons on.
    const auto isOn = [&](const QString &name) {
        DataView &speed = p.data->cdsMTSpeedBut;
        speed.clearFilter();
        speed.locate(u"Name"_s, name);
        const int dim = speed.fieldInt(u"Dim");
        const QImage shown = p.speedButton(name)->picture().pixmap(QSize(32, 32)).toImage();
        return shown == p.screen->iconSet().on().icon(dim).pixmap(QSize(32, 32)).toImage();
    };
    QTRY_VERIFY(isOn(u"SpdPoort"_s));
    QVERIFY(isOn(u"SpdKeuken"_s));
    for (const QString &off : {u"SpdLiving"_s, u"SpdEten"_s, u"SpdTuin"_s, u"SpdAllesUit"_s})
        QVERIFY2(!isOn(off), qPrintable(off));
    const QColor red = toQColor(ColorCodec::clRed);
    QTRY_COMPARE(p.commButton(u"ComDeurbel"_s)->bevelColor(), red);
    QVERIFY(p.commButton(u"ComCamera"_s)->bevelColor() != red);

    // A Set of a reaction's member, after the poll: its page opens in the web view.
    QVERIFY(other.send(kSetOprit));
    QTRY_VERIFY(qobject_cast<WebViewStub *>(p.screen->mainArea()->webView()));
    auto *view = qobject_cast<WebViewStub *>(p.screen->mainArea()->webView());
    QTRY_COMPARE(view->currentUrl(), QUrl(u"http://127.0.0.1/camera/oprit.html"_s));
    QVERIFY(p.screen->mainArea()->isShowingWebPage());
    QCOMPARE(p.kvx(u"MTSS"_s, u"MainUrl"_s), u"http://127.0.0.1/camera/oprit.html"_s);
    QTRY_COMPARE(p.commButton(u"ComCamera"_s)->bevelColor(), red);

    // The close saves the last states.
    p.window->close();
    QVERIFY(p.screen->isClosed());
    QCOMPARE(rowActive(p.project + u"/MTSpeedBut.xml"_s, u"SpdPoort"_s), u"TRUE"_s);
    QCOMPARE(rowActive(p.project + u"/MTSpeedBut.xml"_s, u"SpdKeuken"_s), u"TRUE"_s);
    QCOMPARE(rowActive(p.project + u"/MTSpeedBut.xml"_s, u"SpdLiving"_s), u"FALSE"_s);
    QCOMPARE(rowActive(p.project + u"/MTCommBut.xml"_s, u"ComDeurbel"_s), u"TRUE"_s);
    QCOMPARE(rowActive(p.project + u"/MTCommBut.xml"_s, u"ComCamera"_s), u"TRUE"_s);
    QCOMPARE(rowActive(p.project + u"/MTCommBut.xml"_s, u"ComWeer"_s), u"FALSE"_s);
}

void tst_MainScreenE2E::sigtermKeepsTheStates()
{
    QTemporaryDir home;
    const QString project = home.filePath(u"project"_s);
    copyFolder(demoProject(), project);
    Simulator sim(project, home.filePath(u"bus.log"_s));
    QVERIFY(sim.port() > 0);
    writeRealPanelIni(home.path(), project, u"127.0.0.1"_s, sim.port());
    IniFile kvx(home.filePath(u"kvx.ini"_s));
    kvx.writeString(u"Sett"_s, u"StatTimer"_s, u"10"_s);
    // A followed thermostat: the end of the poll shows in the bus log as its Status telegram.
    kvx.writeString(u"TSM"_s, u"FollowingAd"_s, u"50"_s);
    kvx.writeString(u"TSM"_s, u"FollowingGr"_s, u"1"_s);

    OtherClient other(sim.port());
    QVERIFY(other.connected());
    QVERIFY(other.send(kSetGaragepoort));

    QProcess panel;
    startRealPanel(panel, home.path());
    QVERIFY(panel.waitForStarted(10000));

    // The whole poll, then the followed thermostat.
    const QList<Telegram> wholePoll = kDemoPoll + QList<Telegram>{{50, 0x51}};
    QTRY_COMPARE_WITH_TIMEOUT(sim.statusAsked(), wholePoll, 20000);
    // A reaction after the poll: its address stored as MainUrl shows that the panel has handled
    // everything the bus sent before it.
    QVERIFY(other.send(kSetDeurbel));
    QTRY_COMPARE_WITH_TIMEOUT(IniFile(home.filePath(u"kvx.ini"_s)).readString(u"MTSS"_s, u"MainUrl"_s, {}),
                              u"http://127.0.0.1/deurbel/camera.html"_s, 10000);

    ::kill(panel.processId(), SIGTERM);
    QVERIFY(panel.waitForFinished(20000));
    QCOMPARE(panel.exitStatus(), QProcess::NormalExit);
    QCOMPARE(panel.exitCode(), 0);
    QCOMPARE(rowActive(project + u"/MTSpeedBut.xml"_s, u"SpdPoort"_s), u"TRUE"_s);
    QCOMPARE(rowActive(project + u"/MTSpeedBut.xml"_s, u"SpdLiving"_s), u"FALSE"_s);
    QCOMPARE(rowActive(project + u"/MTCommBut.xml"_s, u"ComDeurbel"_s), u"TRUE"_s);
    QCOMPARE(rowActive(project + u"/MTCommBut.xml"_s, u"ComCamera"_s), u"FALSE"_s);
}

QTEST_MAIN(tst_MainScreenE2E)
#include "tst_mainscreene2e.moc"
