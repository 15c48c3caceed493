// The gateway restarted again and again at random moments while the bus floods: with automatic
// reconnect the panel comes back each time, asks every button again, and then shows what the
// gateway has, with no face left dimmed.
#include "data/datamodulekvx.h"
#include "panel/linksupervisor.h"
#include "panel/statuspoller.h"
#include "support/faultyhouse.h"
#include "support/stallprobe.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;
using State = GatewayLink::State;

namespace {

struct Point
{
    QString name;
    int address = 0;
    int group = 0;
};

// The speed buttons bound to a member the simulated bus knows.
QList<Point> boundSpeedButtons(FaultyHouse::House &h)
{
    QList<Point> points;
    DataView &view = h.panel.data->cdsMTSpeedButFont;
    view.clearFilter();
    for (view.first(); !view.eof(); view.next()) {
        Point p{view.fieldText(u"Name"), view.fieldInt(u"Address"), view.fieldInt(u"Group")};
        if (h.bus.output(p.address, p.group).has_value())
            points.append(p);
    }
    return points;
}

// The speed buttons that do not show the bus's state, or show it dimmed.
QStringList mismatches(FaultyHouse::House &h, const QList<Point> &points)
{
    QStringList wrong;
    for (const Point &p : points) {
        const auto out = h.bus.output(p.address, p.group);
        if (!out || PanelView::speedButtonShowsOn(h.panel, p.name) != *out ||
            !h.panel.session->isStateConfirmed(p.address, p.group))
            wrong.append(p.name);
    }
    return wrong;
}

} // namespace

class TestReconnectFlood : public QObject
{
    Q_OBJECT

private slots:
    void twentyRestartsUnderAFlood();
};

void TestReconnectFlood::twentyRestartsUnderAFlood()
{
    SimServer::Options options;
    options.floodRate = 500;
    FaultyHouse::House h(options, {{u"Halvane"_s, u"AutoReconnect"_s, u"1"_s}});
    QVERIFY(h.start());
    LinkSupervisor &supervisor = h.panel.session->linkSupervisor();
    const QList<Point> points = boundSpeedButtons(h);
    QVERIFY(points.size() >= 3);

    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo() << "seed" << seed;
    QRandomGenerator random(seed);
    StallProbe probe;
    double worstMs = 0;
    for (int restart = 1; restart <= 20; ++restart) {
        QTest::qWait(int(random.bounded(20, 200))); // a random moment of the flood
        h.server.stopListening();
        h.server.closeClients(random.bounded(2) == 1);
        QTRY_COMPARE(h.link().state(), State::NotConnected);
        QVERIFY(supervisor.retryTimer().isActive());
        QVERIFY(supervisor.msToNextAttempt() <= 1100);
        // Down a little while: the flood goes on changing the bus behind the panel's back, and so
        // does someone at a wall switch.
        const Point &p = points[int(random.bounded(points.size()))];
        const bool on = !h.bus.output(p.address, p.group).value_or(false);
        h.bus.receive(FaultyHouse::House::SideClient,
                      Telegram::make(p.address, on ? FunctionCode::Set : FunctionCode::Reset, p.group));
        QTest::qWait(int(random.bounded(20, 200)));
        QVERIFY2(h.server.listen(h.port), qPrintable(h.server.errorString()));
        // The attempt comes when its timer says; the test does not wait for it.
        supervisor.retryTimerTimer();
        QTRY_COMPARE(h.link().state(), State::Connected);
        QElapsedTimer since;
        since.start();
        // The reconnect asks every button again.
        QTRY_VERIFY(h.panel.session->AskingStatusScreen());
        QVERIFY(h.finishStatusPoll());
        // Within the poll's answers every button shows the bus again.
        QTRY_VERIFY2_WITH_TIMEOUT(mismatches(h, points).isEmpty(),
                                  qPrintable(mismatches(h, points).join(u' ')), 10000);
        worstMs = std::max(worstMs, double(since.elapsed()));
    }
    qInfo("20 restarts: every button showed the bus %.0f ms after the reconnect at worst (the poll run at "
          "once)",
          worstMs);
    QVERIFY(probe.report(StallProbe::currentCase()));
}

QTEST_MAIN(TestReconnectFlood)
#include "tst_reconnectflood.moc"
