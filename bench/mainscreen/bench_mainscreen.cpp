// The main screen under a stream of Set and Reset telegrams, with a project of 4,096 buttons bound
// to bus points, spread over the navigation-screen buttons (rows only), the speed buttons and the
// communication buttons (real buttons on the main screen). The telegrams come through the panel's
// own gateway socket from a loopback peer (a server on 127.0.0.1 that the panel connects to), which
// runs on its own thread so that its timing does not depend on the panel's event loop. The panel's
// thread runs its event loop with exec(), as the application does; timers decide when a run ends.
//
// Prints:
//  1. telegrams handled per second, redraw included: the peer writes a large batch at once; the
//     last telegram switches a reserved speed button, and the clock stops when that button's
//     picture changes (telegrams are handled in order, so all of them were handled by then);
//  2. for each of five bursts of a steady 1,000 telegrams per second: the time from a Set's or
//     Reset's bytes written by the peer to the speed button's new picture painted (median, p99,
//     max), split into bytes written -> telegram handled -> picture set by SetFonts -> painted.
// All with the machine's load (/proc/loadavg) before and after.
//
// Every paint is matched to the telegrams it shows by counting the telegrams handled, not by the
// face alone: after the panel falls more than one switch behind on a button, a face can show up
// again for a later telegram, and matching by face would then charge every later telegram of
// that button with one or two extra switch periods (+128 ms or +256 ms here) for the rest of the
// run. A telegram whose picture was replaced by a later one before it could be painted counts
// until that later picture is painted.

#include "app/mainscreen.h"
#include "app/panelwindow.h"
#include "app/projectdialog.h"
#include "benchfigure.h"
#include "boundbuttonproject.h"
#include "bus/gatewaylink.h"
#include "bus/telegram.h"
#include "data/datamodulekvx.h"
#include "data/tabledeclarations.h"
#include "data/tablefiles.h"
#include "panel/panelsession.h"
#include "panel/settingsstore.h"
#include "panel/statuspoller.h"
#include "support/fakeplatform.h"
#include "touch/touchbutton.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int ButtonCount = BoundButtonProject::ButtonCount;
constexpr int MaxTargets = 16;
// Every MeasuredEvery-th telegram of the burst goes to a visible speed button and is timed; the
// others switch points all over the project.
constexpr int MeasuredEvery = 4;

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// CPU time used by the calling thread.
double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

QByteArray loadAverage()
{
    QFile f(u"/proc/loadavg"_s);
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray("unknown");
}

class NoProjectDialog final : public ProjectDialog
{
public:
    std::optional<QString> chooseProjectFile(QWidget *, const QString &) override { return std::nullopt; }
    std::optional<QString> choosePictureFile(QWidget *, const QString &) override { return std::nullopt; }
};

// Point n: address n / 16, group n % 16. Button n goes to the navigation-screen buttons, the speed
// buttons or the communication buttons by n % 3, so speed button k (from 0, in table order) is
// point 3k + 1.
int speedPoint(int k)
{
    return 3 * k + 1;
}

Telegram telegramFor(int point, bool set)
{
    return Telegram::make(point / 16, set ? FunctionCode::Set : FunctionCode::Reset, point % 16);
}

bool faceOf(const TouchButton *b)
{
    return b->property("faceActive").toBool();
}

// The gateway's side: a server on 127.0.0.1 and the one connection the panel makes to it, on the
// peer thread. Bytes the panel sends are read and dropped.
struct Peer
{
    QThread thread;
    QObject *context = nullptr;
    QTcpServer *server = nullptr;
    QTcpSocket *socket = nullptr;
    quint16 port = 0;
    std::atomic<bool> connected{false};

    void start()
    {
        thread.start();
        context = new QObject;
        context->moveToThread(&thread);
        QMetaObject::invokeMethod(
            context,
            [this] {
                server = new QTcpServer(context);
                if (!server->listen(QHostAddress::LocalHost))
                    return;
                port = server->serverPort();
                QObject::connect(server, &QTcpServer::newConnection, context, [this] {
                    socket = server->nextPendingConnection();
                    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
                    QObject::connect(socket, &QTcpSocket::readyRead, context, [this] { socket->readAll(); });
                    connected = true;
                });
            },
            Qt::BlockingQueuedConnection);
    }

    void stop()
    {
        QMetaObject::invokeMethod(
            context, [this] { delete context; }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }
};

// Follows the burst's timed telegrams from the peer's write to the paint of the picture they
// leave. Telegrams are handled strictly in order, so counting the telegrams handled says which of
// a button's timed telegrams its face shows: the last one handled when SetFonts ran.
class BurstProbe final : public QObject
{
public:
    struct Target
    {
        TouchButton *button = nullptr;
        bool initialFace = false;
        int handled = 0;         // this button's timed telegrams handled
        int applied = 0;         // ... of which a SetFonts has run since
        int awaitingPaint = 0;   // ... up to which the next paint shows
        int painted = 0;         // ... done (painted, or shown without a change of picture)
        bool pictureSet = false; // the picture changed in the SetFonts that runs now
    };

    struct Timing
    {
        qint64 handled = 0;
        qint64 set = 0;
        qint64 painted = 0;
    };

    std::vector<Target> targets;
    // Telegram i of the burst: written at sent[i] (0 while not written); timed telegram j is
    // telegram MeasuredEvery * j and belongs to target j % targets, as its (j / targets)-th.
    std::vector<std::atomic<qint64>> sent;
    std::vector<Timing> timed;
    int telegramCount = 0;
    bool active = false;
    int superseded = 0; // timed telegrams shown only through a later one
    int wrongFace = 0;  // paints whose face is not the one the count says (should stay 0)

    // The picture a button's k-th timed telegram leaves (they alternate from the initial face).
    static bool faceAfter(const Target &t, int k) { return (k % 2 == 0) != t.initialFace; }
    int slot(int target, int k) const { return k * int(targets.size()) + target; }

    void start(int count)
    {
        telegramCount = count;
        sent = std::vector<std::atomic<qint64>>(size_t(count)); // value-initialised: 0
        timed.assign(size_t((count + MeasuredEvery - 1) / MeasuredEvery), Timing{});
        for (Target &t : targets) {
            t.initialFace = faceOf(t.button);
            t.handled = t.applied = t.awaitingPaint = t.painted = 0;
            t.pictureSet = false;
        }
        m_nextTelegram = 0;
        superseded = 0;
        wrongFace = 0;
        active = true;
    }

    // The link hands the panel the next telegram (before it is handled).
    void telegramHandled()
    {
        const int i = m_nextTelegram++;
        if (!active || i >= telegramCount || i % MeasuredEvery != 0)
            return;
        const int j = i / MeasuredEvery;
        timed[size_t(j)].handled = nowNs();
        targets[size_t(j) % targets.size()].handled = j / int(targets.size()) + 1;
    }

    // SetFonts has redrawn the faces (runs after the main screen's redraw).
    void facesRedrawn()
    {
        if (!active)
            return;
        const qint64 now = nowNs();
        for (size_t n = 0; n < targets.size(); ++n) {
            Target &t = targets[n];
            for (int k = t.applied; k < t.handled; ++k)
                timed[size_t(slot(int(n), k))].set = now;
            if (t.pictureSet) {
                t.awaitingPaint = t.handled;
            } else if (t.handled > t.applied) {
                // An even number of switches since the last redraw: the face already shows the
                // state they leave, at once or with the paint that is still due.
                if (t.awaitingPaint > t.painted)
                    t.awaitingPaint = t.handled;
                else
                    resolve(int(n), t.handled, now);
            }
            t.applied = t.handled;
            t.pictureSet = false;
        }
    }

    void pictureSet(size_t target) { targets[target].pictureSet = true; }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || m_inPaint)
            return false;
        const auto it = std::find_if(targets.begin(), targets.end(),
                                     [watched](const Target &t) { return t.button == watched; });
        if (it == targets.end())
            return false;
        // Paint now, and take the time once the picture is drawn.
        m_inPaint = true;
        QCoreApplication::sendEvent(watched, event);
        m_inPaint = false;
        const qint64 painted = nowNs();
        if (active && it->awaitingPaint > it->painted) {
            if (faceOf(it->button) != faceAfter(*it, it->awaitingPaint - 1))
                ++wrongFace;
            resolve(int(it - targets.begin()), it->awaitingPaint, painted);
        }
        return true;
    }

private:
    void resolve(int target, int upTo, qint64 when)
    {
        Target &t = targets[size_t(target)];
        superseded += std::max(0, upTo - t.painted - 1);
        for (int k = t.painted; k < upTo; ++k)
            timed[size_t(slot(target, k))].painted = when;
        t.painted = upTo;
    }

    int m_nextTelegram = 0;
    bool m_inPaint = false;
};

double percentile(std::vector<double> sorted, double p)
{
    if (sorted.empty())
        return 0;
    std::sort(sorted.begin(), sorted.end());
    const size_t index = std::min(sorted.size() - 1, size_t(p * double(sorted.size() - 1) + 0.5));
    return sorted[index];
}

double maximum(const std::vector<double> &v)
{
    return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
}

// Runs the panel's event loop until `done` holds (looked at every `pollMs`) or `boundMs` passed.
bool runUntil(const std::function<bool()> &done, int boundMs, int pollMs)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(pollMs);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(boundMs, &loop, &QEventLoop::quit);
    poll.start();
    loop.exec();
    return done();
}

// Runs the panel's event loop for `ms`.
void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// Run 1: `count` telegrams over `points`, written at once; the last one switches the sentinel.
void runThroughput(const char *title, Peer &peer, TouchButton *sentinel, int sentinelPoint,
                   const std::vector<int> &points, int count)
{
    QRandomGenerator random(4096);
    const bool sentinelSet = !faceOf(sentinel);
    QByteArray bytes;
    bytes.reserve(2 * (count + 1));
    for (int i = 0; i < count; ++i) {
        const Telegram t = telegramFor(points[random.bounded(int(points.size()))], i % 2 == 0);
        bytes.append(char(t.byte0));
        bytes.append(char(t.byte1));
    }
    const Telegram last = telegramFor(sentinelPoint, sentinelSet);
    bytes.append(char(last.byte0));
    bytes.append(char(last.byte1));

    const QByteArray loadBefore = loadAverage();
    std::atomic<qint64> startNs{0};
    qint64 endNs = 0;
    QEventLoop loop;
    const auto done = QObject::connect(sentinel, &TouchButton::pictureChanged, &loop, [&] {
        endNs = nowNs();
        loop.quit();
    });
    QTimer::singleShot(120000, &loop, [&] { loop.quit(); }); // bounded
    QMetaObject::invokeMethod(peer.context, [&] {
        startNs = nowNs();
        peer.socket->write(bytes);
    });
    loop.exec();
    QObject::disconnect(done);
    if (endNs == 0) {
        std::printf("%s: not all telegrams were handled within 120 s\n", title);
        return;
    }
    const double seconds = double(endNs - startNs) / 1e9;
    std::printf("%-44s %8d telegrams in %6.3f s = %9.0f /s  (target >= 100000)  load %s -> %s\n", title,
                count + 1, seconds, double(count + 1) / seconds, loadBefore.constData(),
                loadAverage().constData());
    printFigure((std::string("main screen: Set/Reset handled, ") + title).c_str(),
                double(count + 1) / seconds, "/s", 100000, ">=");
}

struct BurstResult
{
    double median = 0, p99 = 0, max = 0;
    double handledP99 = 0, setP99 = 0, paintP99 = 0;
    double uiThreadBusy = 0; // share of the burst the panel's thread spent on the CPU
    int timed = 0, painted = 0, superseded = 0, wrongFace = 0;
    QByteArray loadBefore, loadAfter;
};

// A burst: `seconds` of telegrams at `rate` per second; every MeasuredEvery-th goes to a target
// and is timed to its picture painted.
BurstResult runBurst(Peer &peer, BurstProbe &probe, const std::vector<int> &targetPoints,
                     const std::vector<int> &otherPoints, int rate, int seconds, quint32 seed)
{
    const int count = rate * seconds;
    const int targets = int(probe.targets.size());
    probe.start(count);
    std::vector<Telegram> schedule(size_t(count), Telegram{});
    QRandomGenerator random(seed);
    for (int i = 0; i < count; ++i) {
        if (i % MeasuredEvery == 0) {
            const int slot = i / MeasuredEvery;
            const int target = slot % targets;
            const int k = slot / targets;
            schedule[size_t(i)] = telegramFor(targetPoints[size_t(target)],
                                              BurstProbe::faceAfter(probe.targets[size_t(target)], k));
        } else {
            schedule[size_t(i)] =
                telegramFor(otherPoints[random.bounded(int(otherPoints.size()))], i % 2 == 0);
        }
    }

    BurstResult result;
    result.loadBefore = loadAverage();
    std::atomic<bool> finished{false};
    QTimer *pacer = nullptr;
    QMetaObject::invokeMethod(
        peer.context,
        [&] {
            pacer = new QTimer(peer.context);
            pacer->setTimerType(Qt::PreciseTimer);
            pacer->setInterval(1);
            const qint64 start = nowNs();
            auto next = std::make_shared<int>(0);
            QObject::connect(pacer, &QTimer::timeout, peer.context, [&, start, next] {
                const qint64 now = nowNs();
                const int due = std::min(count, int((now - start) * rate / 1000000000LL) + 1);
                for (; *next < due; ++*next) {
                    const Telegram t = schedule[size_t(*next)];
                    const char data[2] = {char(t.byte0), char(t.byte1)};
                    probe.sent[size_t(*next)].store(nowNs(), std::memory_order_release);
                    peer.socket->write(data, 2);
                    peer.socket->flush();
                }
                if (*next >= count) {
                    pacer->stop();
                    finished = true;
                }
            });
            pacer->start();
        },
        Qt::BlockingQueuedConnection);

    const double cpuBefore = threadCpuMs();
    QElapsedTimer wall;
    wall.start();
    runUntil([&] { return finished.load(); }, (seconds + 10) * 1000, 20);
    result.uiThreadBusy = (threadCpuMs() - cpuBefore) / double(wall.elapsed());
    settle(200); // the last pictures painted
    QMetaObject::invokeMethod(
        peer.context, [&] { delete pacer; }, Qt::BlockingQueuedConnection);
    probe.active = false;

    std::vector<double> total, toHandled, toSet, toPaint;
    for (size_t j = 0; j < probe.timed.size(); ++j) {
        const BurstProbe::Timing &t = probe.timed[j];
        const qint64 sent = probe.sent[j * MeasuredEvery].load(std::memory_order_acquire);
        if (sent == 0 || t.handled == 0 || t.set == 0 || t.painted == 0)
            continue;
        total.push_back(double(t.painted - sent) / 1e6);
        toHandled.push_back(double(t.handled - sent) / 1e6);
        toSet.push_back(double(t.set - t.handled) / 1e6);
        toPaint.push_back(double(t.painted - t.set) / 1e6);
    }
    result.median = percentile(total, 0.5);
    result.p99 = percentile(total, 0.99);
    result.max = maximum(total);
    result.handledP99 = percentile(toHandled, 0.99);
    result.setP99 = percentile(toSet, 0.99);
    result.paintP99 = percentile(toPaint, 0.99);
    result.timed = int(probe.timed.size());
    result.painted = int(total.size());
    result.superseded = probe.superseded;
    result.wrongFace = probe.wrongFace;
    result.loadAfter = loadAverage();
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("HALVANE_WEBVIEW", "stub");
    // Offscreen unless the caller chose a platform (xvfb-run with QT_QPA_PLATFORM=xcb, say).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 400000;
    const int burstSeconds = std::clamp(argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 4, 1, 30);
    constexpr int Bursts = 5;

    std::printf("conditions: %d CPUs, load %s, Qt %s, %s build, %s platform\n", QThread::idealThreadCount(),
                loadAverage().constData(), qVersion(), HALVANE_BENCH_BUILD_TYPE,
                qPrintable(QGuiApplication::platformName()));

    Peer peer;
    peer.start();
    if (peer.port == 0) {
        std::printf("loopback listen failed\n");
        return 1;
    }

    QTemporaryDir home;
    const QString project = home.filePath(u"project"_s);
    QDir().mkpath(project);
    BoundButtonProject::write(project);
    {
        QFile ini(home.filePath(u"kvx.ini"_s));
        if (!ini.open(QIODevice::WriteOnly))
            return 1;
        ini.write("[MTPath]\nProjDir=" + project.toUtf8() + "\n[MTCom]\nLanHost=127.0.0.1\nLanPort=" +
                  QByteArray::number(peer.port) + "\n[Sett]\nStartDelay=0\nSpeedButHeight=30\n");
    }

    FakePlatform platform;
    NoProjectDialog dialog;
    SettingsStore settings(home.filePath(u"kvx.ini"_s));
    TDataModuleKVX data(home.path());
    PanelSession session(settings.record(), data, platform.services());
    auto window = std::make_unique<PanelWindow>(session, settings, data, platform.services(), dialog);
    TMainScreen *screen = &window->mainScreen();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        std::printf("main screen not exposed\n");
    screen->StartDelayTimerTimer();
    // The start-up status poll would ask 2,730 buttons one by one; it is not what is measured.
    session.statusPoller().stop();
    if (!runUntil([&] { return peer.connected && session.link().state() == GatewayLink::State::Connected; },
                  10000, 10)) {
        std::printf("the panel did not connect to the loopback gateway\n");
        return 1;
    }
    settle(300);

    const QList<TouchButton *> speedButtons = screen->speedButtonArea()->findChildren<TouchButton *>();
    const QList<TouchButton *> commButtons = screen->commButtonArea()->findChildren<TouchButton *>();
    std::printf("project: %d buttons: %d navigation-screen rows, %d speed buttons, %d communication buttons "
                "(on screen: %lld speed, %lld communication)\n",
                ButtonCount, data.cdsMTButFont.recordCount(), data.cdsMTSpeedButFont.recordCount(),
                data.cdsMTCommButFont.recordCount(), static_cast<long long>(speedButtons.size()),
                static_cast<long long>(commButtons.size()));
    if (speedButtons.size() < 2)
        return 1;

    // The first speed button is the sentinel; the next visible ones are the bursts' targets.
    TouchButton *sentinel = speedButtons.first();
    const int sentinelPoint = speedPoint(0);
    BurstProbe probe;
    std::vector<int> targetPoints;
    for (int k = 1; k < speedButtons.size() && int(probe.targets.size()) < MaxTargets; ++k) {
        TouchButton *b = speedButtons[k];
        if (b->isVisible() && !b->visibleRegion().isEmpty()) {
            probe.targets.push_back({});
            probe.targets.back().button = b;
            targetPoints.push_back(speedPoint(k));
        }
    }
    std::vector<int> allPoints, speedPoints, otherPoints;
    for (int n = 0; n < ButtonCount; ++n) {
        if (n == sentinelPoint)
            continue;
        allPoints.push_back(n);
        if (n % 3 == 1)
            speedPoints.push_back(n);
        if (std::find(targetPoints.begin(), targetPoints.end(), n) == targetPoints.end())
            otherPoints.push_back(n);
    }

    // The cost of one redraw of the buttons' faces, called directly: nothing changed, and one speed
    // button and one communication button changed (state written in the rows as the handler does).
    {
        constexpr int Rounds = 200;
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < Rounds; ++i)
            screen->SetFonts();
        const double unchanged = double(t.nsecsElapsed()) / 1e6 / Rounds;
        t.restart();
        for (int i = 0; i < Rounds; ++i) {
            data.SetButtonStates(speedPoint(700) / 16, speedPoint(700) % 16, i % 2 == 0);
            data.SetButtonStates(2 / 16, 2 % 16, i % 2 == 0);
            screen->SetFonts();
        }
        const double changed = double(t.nsecsElapsed()) / 1e6 / Rounds;
        std::printf("SetFonts: %.3f ms with nothing changed, %.3f ms with two buttons changed\n", unchanged,
                    changed);
        settle(100);
    }

    runThroughput("spread over all points:", peer, sentinel, sentinelPoint, allPoints, count);
    settle(100);
    runThroughput("speed-button points only:", peer, sentinel, sentinelPoint, speedPoints, count);
    settle(100);

    if (probe.targets.empty()) {
        std::printf("no speed button visible: no latency run\n");
    } else {
        for (size_t i = 0; i < probe.targets.size(); ++i) {
            TouchButton *b = probe.targets[i].button;
            b->installEventFilter(&probe);
            QObject::connect(b, &TouchButton::pictureChanged, &probe, [&probe, i] { probe.pictureSet(i); });
        }
        // Connected after the main screen's own redraw, so it runs once the faces are set.
        QObject::connect(&session, &BusPort::facesChanged, &probe, [&probe] { probe.facesRedrawn(); });
        // The session's own handling, with the telegrams counted on the way in.
        session.link().setTelegramHandler([&session, &probe](Telegram t) {
            probe.telegramHandled();
            session.ProcessTelegram(t);
        });

        constexpr int Rate = 1000;
        std::printf(
            "bursts: %d telegrams at %d/s over %d s each; every %dth goes to one of %zu visible speed "
            "buttons (each switched every %d ms) and is timed; target p99 <= 16 ms in every burst\n",
            Rate * burstSeconds, Rate, burstSeconds, MeasuredEvery, probe.targets.size(),
            MeasuredEvery * int(probe.targets.size()) * 1000 / Rate);
        std::printf(
            "burst  timed painted superseded | written -> painted (ms): median     p99     max | p99 "
            "(ms): written->handled handled->set set->painted | ui thread cpu | load before -> after\n");
        double worstP99 = 0;
        for (int run = 1; run <= Bursts; ++run) {
            const BurstResult r =
                runBurst(peer, probe, targetPoints, otherPoints, Rate, burstSeconds, quint32(1000 + run));
            worstP99 = std::max(worstP99, r.p99);
            std::printf("%5d %6d %7d %10d |                          %7.2f %7.2f %7.2f |       %16.2f %12.2f "
                        "%12.2f | %12.0f%% | %s -> %s\n",
                        run, r.timed, r.painted, r.superseded, r.median, r.p99, r.max, r.handledP99, r.setP99,
                        r.paintP99, 100 * r.uiThreadBusy, r.loadBefore.constData(), r.loadAfter.constData());
            if (r.wrongFace > 0)
                std::printf("      %d paints showed another face than the telegrams handled leave\n",
                            r.wrongFace);
            std::fflush(stdout);
            settle(100);
        }
        std::printf("worst p99 over %d bursts: %.2f ms (target <= 16 ms)\n", Bursts, worstP99);
        printFigure("Set written to picture painted, 1,000/s burst (worst p99)", worstP99, "ms", 16, "<=");
    }

    window->close();
    window.reset();
    peer.stop();
    return 0;
}
