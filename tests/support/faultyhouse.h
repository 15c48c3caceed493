#pragma once

// The panel on a copy of the demo house, connected to the bus simulator running in the test's own
// process, so that a test can make the gateway and the modules misbehave at the moment it chooses.
// The start-up poll is stopped once the link is up.
#include "support/mainscreenfixture.h"
#include "support/panelview.h"

#include "bus/gatewaylink.h"
#include "bussimulator.h"
#include "simprojectreader.h"
#include "simserver.h"

#include <QAccessible>
#include <QLabel>

namespace FaultyHouse {

using namespace Qt::StringLiterals;
using MainScreenFixture::Panel;

inline SimProject readProject(const QString &folder)
{
    QString error;
    const auto project = SimProjectReader::read(folder, &error);
    if (!project)
        qFatal("cannot read the demo project: %s", qPrintable(error));
    return *project;
}

struct House
{
    // A client of the bus that has no connection (someone switching at the wall).
    static constexpr int SideClient = 1000;

    explicit House(const SimServer::Options &options = {}, QList<Panel::IniValue> ini = {})
        : panel((ini.append({u"Sett"_s, u"StatTimer"_s, u"3600000"_s}), ini)),
          bus(readProject(panel.project)), server(bus, options)
    {
        if (!server.listen(0))
            qFatal("cannot listen on 127.0.0.1: %s", qPrintable(server.errorString()));
        port = server.port();
        IniFile(panel.home.filePath(u"kvx.ini"_s))
            .writeString(u"MTCom"_s, u"LanPort"_s, QString::number(port));
    }

    bool start()
    {
        if (!panel.start())
            return false;
        if (!QTest::qWaitFor([this] { return link().state() == GatewayLink::State::Connected; }, 5000))
            return false;
        panel.session->statusPoller().stop();
        return true;
    }

    GatewayLink &link() const { return panel.session->link(); }

    // Waits until the panel has handled everything the bus sent before: Keuken (member M05,
    // address 10 group 4) is switched behind the panel's back, and the answer to the panel's own
    // question about it shows.
    bool sync()
    {
        const bool on = !speedButtonActive(u"SpdKeuken"_s);
        bus.receive(SideClient, Telegram::make(10, on ? FunctionCode::Set : FunctionCode::Reset, 4));
        panel.session->SendData(Telegram::status(10, 4));
        return QTest::qWaitFor([&] { return speedButtonActive(u"SpdKeuken"_s) == on; }, 5000);
    }

    // Runs a status poll of the main screen to its end, one tick every few milliseconds.
    bool finishStatusPoll()
    {
        StatusPoller &poller = panel.session->statusPoller();
        for (int tick = 0; tick < 100 && poller.AskingStatusScreen(); ++tick) {
            QTest::qWait(5);
            if (poller.isStatusTimerActive())
                poller.StatusTimerTimer();
            else
                poller.StatusTimer1Timer();
        }
        return !poller.AskingStatusScreen();
    }
    QString statusText() const { return PanelView::statusText(panel); }
    QLabel *logo(bool online) const { return PanelView::logo(panel, online); }
    bool showsConnected() const { return PanelView::showsConnected(panel); }
    bool showsDisconnected() const { return PanelView::showsDisconnected(panel); }
    bool speedButtonActive(const QString &name) const { return PanelView::speedButtonActive(panel, name); }
    bool speedButtonShowsOn(const QString &name) const { return PanelView::speedButtonShowsOn(panel, name); }

    Panel panel;
    BusSimulator bus;
    SimServer server;
    quint16 port = 0;
};

using MainScreenFixture::pressItem;

} // namespace FaultyHouse
