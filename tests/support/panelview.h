#pragma once

// What the panel's main screen shows, read the way a person sees it: the link's text and logo, and
// a speed button's state and face. Shared by the fault tests.
#include "support/mainscreenfixture.h"

#include "touch/iconset.h"

#include <QLabel>

namespace PanelView {

using namespace Qt::StringLiterals;
using MainScreenFixture::Panel;

inline QString statusText(const Panel &panel)
{
    return panel.screen->connectionStatusLabel()->text();
}

inline QLabel *logo(const Panel &panel, bool online)
{
    return panel.screen->findChild<QLabel *>(online ? u"imgLogoOn"_s : u"imgLogoOff"_s);
}

// What the top bar shows of the link: its text and which logo.
inline bool showsConnected(const Panel &panel)
{
    return statusText(panel) == u"Verbinding ok."_s && logo(panel, true)->isVisible() &&
           !logo(panel, false)->isVisible();
}

inline bool showsDisconnected(const Panel &panel)
{
    return statusText(panel) == u"Kan niet verbinden."_s && !logo(panel, true)->isVisible() &&
           logo(panel, false)->isVisible();
}

// The stored state of a speed button (its Active field).
inline bool speedButtonActive(const Panel &panel, const QString &name)
{
    DataView &speed = panel.data->cdsMTSpeedBut;
    speed.clearFilter();
    if (!speed.locate(u"Name"_s, name))
        qFatal("no speed button %s", qPrintable(name));
    return speed.fieldBool(u"Active");
}

// The face the speed button shows is its "on" picture.
inline bool speedButtonShowsOn(const Panel &panel, const QString &name)
{
    DataView &speed = panel.data->cdsMTSpeedBut;
    speed.clearFilter();
    speed.locate(u"Name"_s, name);
    const int dim = speed.fieldInt(u"Dim");
    const QImage shown = panel.speedButton(name)->picture().pixmap(QSize(32, 32)).toImage();
    return shown == panel.screen->iconSet().on().icon(dim).pixmap(QSize(32, 32)).toImage();
}

} // namespace PanelView
