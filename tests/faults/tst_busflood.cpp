// The panel on the demo house while the gateway floods it with 2,000 Set and Reset reports a
// second for 10 seconds (the simulator as a process of its own, so that its work is not the
// panel's). Taps go on meanwhile; afterwards every speed button shows the last state its member
// reported, a tap still works, and the user-interface thread never hung.
#include "support/bussimulatorprocess.h"
#include "support/mainscreenfixture.h"
#include "support/panelview.h"
#include "support/stallprobe.h"

#include "bus/gatewaylink.h"
#include "touch/touchbutton.h"

#include <QElapsedTimer>
#include <QHash>

using namespace Qt::StringLiterals;
using MainScreenFixture::Panel;
using PanelView::speedButtonActive;
using PanelView::speedButtonShowsOn;

namespace {

constexpr int Rate = 2000;
constexpr int Seconds = 10;
const QString Keuken = u"SpdKeuken"_s;

struct Report
{
    int count = 0;                // Set and Reset telegrams sent to the panel
    QHash<int, bool> lastByPoint; // address * 16 + group → on
};

Report reportsTo(const BusSimulatorProcess::Simulator &sim, int client)
{
    Report r;
    for (const BusSimulatorProcess::LogLine &l : sim.log()) {
        const FunctionCode f = l.telegram.function();
        if (l.in || l.client != client || (f != FunctionCode::Set && f != FunctionCode::Reset))
            continue;
        ++r.count;
        r.lastByPoint.insert(l.telegram.address() * 16 + l.telegram.group(), f == FunctionCode::Set);
    }
    return r;
}

// The speed buttons whose state differs from their member's last report, by name.
QStringList unlikeTheirMembers(Panel &p, const Report &r)
{
    QStringList wrong;
    DataView &speed = p.data->cdsMTSpeedBut;
    speed.clearFilter();
    QList<std::pair<QString, int>> buttons;
    for (speed.first(); !speed.eof(); speed.next())
        buttons.append(
            {speed.fieldText(u"Name"), speed.fieldInt(u"Address") * 16 + speed.fieldInt(u"Group")});
    for (const auto &[name, point] : buttons) {
        const auto last = r.lastByPoint.constFind(point);
        if (last == r.lastByPoint.cend())
            continue;
        if (speedButtonActive(p, name) != *last || speedButtonShowsOn(p, name) != *last)
            wrong << name;
    }
    return wrong;
}

} // namespace

class tst_BusFlood : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void twoThousandReportsASecondForTenSeconds();
};

void tst_BusFlood::twoThousandReportsASecondForTenSeconds()
{
    Panel p({{u"Sett"_s, u"StatTimer"_s, u"3600000"_s}});
    // The flood starts when the panel connects: it is the simulator's first client.
    BusSimulatorProcess::Simulator sim(
        p.project, p.home.filePath(u"bus.log"_s),
        {u"--flood"_s, QString::number(Rate), u"--flood-seconds"_s, QString::number(Seconds)});
    QVERIFY(sim.port() > 0);
    IniFile(p.home.filePath(u"kvx.ini"_s)).writeString(u"MTCom"_s, u"LanPort"_s, QString::number(sim.port()));
    QVERIFY(p.start());
    GatewayLink &link = p.session->link();
    QTRY_COMPARE(link.state(), GatewayLink::State::Connected);
    p.session->statusPoller().stop();
    constexpr int PanelClient = 1;
    StallProbe probe;

    // A tap every half second while the flood lasts: each reaches the bus, whose report joins it.
    QElapsedTimer flood;
    flood.start();
    int taps = 0;
    while (flood.elapsed() < Seconds * 1000) {
        QTest::qWait(500);
        QTest::mouseClick(p.speedButton(Keuken), Qt::LeftButton);
        ++taps;
    }
    // The thermostat's answer to a question asked now comes behind every report before it: once
    // its System telegram is in, the panel has handled the whole flood.
    QTest::qWait(100); // the flood's last tick
    p.session->Fields.TSMValAD = 0;
    p.session->SendData(Telegram::status(50, 1));
    QTRY_COMPARE_WITH_TIMEOUT(p.session->Fields.TSMValAD, 50, 10000);
    probe.pause(); // the log is read by the test, not by the panel
    const Report sent = reportsTo(sim, PanelClient);
    probe.resume();
    qInfo("%d reports sent to the panel in %lld ms, %d of them answers to taps", sent.count, flood.elapsed(),
          taps);
    QVERIFY(sent.count >= Rate * Seconds + taps);

    // All of it handled: every speed button as its member last reported, on its face too.
    QTRY_COMPARE(unlikeTheirMembers(p, sent), QStringList()); // the last redraw may be a frame away
    QCOMPARE(link.state(), GatewayLink::State::Connected);
    QVERIFY(PanelView::showsConnected(p));
    QVERIFY(!link.hasWaitingByte());

    // After the flood a tap toggles Keuken as ever.
    const bool before = speedButtonActive(p, Keuken);
    QTest::mouseClick(p.speedButton(Keuken), Qt::LeftButton);
    QTRY_COMPARE(speedButtonActive(p, Keuken), !before);
    QTRY_COMPARE(speedButtonShowsOn(p, Keuken), !before);
    VERIFY_NO_HANG(probe);
}

QTEST_MAIN(tst_BusFlood)
#include "tst_busflood.moc"
