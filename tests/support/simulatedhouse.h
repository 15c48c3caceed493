#pragma once

// The panel on a copy of the demo house, connected to the bus simulator on loopback, with its
// start-up poll stopped: the end-to-end tests of the screens start from here.
#include "support/bussimulatorprocess.h"
#include "support/mainscreenfixture.h"

#include "bus/gatewaylink.h"
#include "screens/buttonscreen.h"
#include "touch/touchlistbox.h"

#include <QAccessible>

namespace SimulatedHouse {

using namespace Qt::StringLiterals;
using namespace MainScreenFixture;
using namespace BusSimulatorProcess;

struct House
{
    explicit House(QList<Panel::IniValue> ini = {})
        : panel((ini.append({u"Sett"_s, u"StatTimer"_s, u"3600000"_s}), ini)),
          sim(panel.project, panel.home.filePath(u"bus.log"_s))
    {
        IniFile(panel.home.filePath(u"kvx.ini"_s))
            .writeString(u"MTCom"_s, u"LanPort"_s, QString::number(sim.port()));
    }

    bool start()
    {
        if (sim.port() <= 0 || !panel.start())
            return false;
        if (!QTest::qWaitFor(
                [this] { return panel.session->link().state() == GatewayLink::State::Connected; }, 5000))
            return false;
        panel.session->statusPoller().stop();
        return true;
    }

    TButtonScreen *buttonScreen() const { return panel.screen->buttonScreen(); }

    // Presses the navigation item of that caption the way assistive technology does.
    bool chooseRoom(const QString &caption)
    {
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(buttonScreen()->navList());
        for (int i = 0; list && i < list->childCount(); ++i) {
            if (list->child(i)->text(QAccessible::Name) == caption) {
                list->child(i)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                return true;
            }
        }
        return false;
    }

    Panel panel;
    Simulator sim;
};

} // namespace SimulatedHouse
