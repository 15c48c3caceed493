#include "app/pages.h"

#include "app/mainscreen.h"
#include "app/panelwindow.h"
#include "audio/nuvoscreen.h"
#include "panel/linksupervisor.h"
#include "panel/panelsession.h"
#include "screens/buttonscreen.h"
#include "screens/clockscreen.h"
#include "screens/rgbscreen.h"
#include "screens/thermostatscreen.h"
#include "settings/cleaner.h"
#include "settings/passwordform.h"
#include "settings/settingsscreen.h"

#include <QEvent>

namespace Pages {

namespace {

void registerButtonScreen(PanelWindow &window)
{
    window.registerPage(
        QString::fromUtf16(TButtonScreen::PageName),
        [&window] {
            auto *screen = new TButtonScreen(window.context());
            // What the handling of a Set or Reset asks about this screen: that it exists, and
            // whether it polls its own buttons.
            PanelSession &session = window.session();
            session.setButtonScreenState(PanelSession::ButtonScreenState::Idle);
            QObject::connect(&screen->logic(), &ButtonScreenLogic::pollStarted, &session, [&session] {
                session.setButtonScreenState(PanelSession::ButtonScreenState::Polling);
            });
            QObject::connect(&screen->logic(), &ButtonScreenLogic::pollFinished, &session, [&session] {
                session.setButtonScreenState(PanelSession::ButtonScreenState::Idle);
            });
            QObject::connect(screen, &QObject::destroyed, &session, [&session] {
                session.setButtonScreenState(PanelSession::ButtonScreenState::Absent);
            });
            // The link came back: the open screen asks its own buttons afresh.
            QObject::connect(&session, &PanelSession::reconnected, screen, [screen] {
                if (screen->isVisible())
                    screen->StartStatusPoll();
            });
            // Before the settings screen exists, its link goes the main screen's way.
            screen->openSettingsRoute = [&window] { window.mainScreen().imgSettingsClick(); };
            return screen;
        },
        PageHost::InactivityRule::CloseUnlessHomeScreen);
}

void registerThermostatScreen(PanelWindow &window)
{
    window.registerPage(
        QString::fromUtf16(TTSM::PageName),
        [&window] {
            auto *screen = new TTSM(window.context());
            // The main screen's thermostat read-out is fed by this screen.
            TMainScreen &main = window.mainScreen();
            QObject::connect(screen, &TTSM::followedShown, &main, &TMainScreen::showFollowedThermostat);
            QObject::connect(screen, &TTSM::heatingShown, &main, &TMainScreen::showHeating);
            QObject::connect(screen, &TTSM::followingChanged, &main, &TMainScreen::showFollowing);
            return screen;
        },
        PageHost::InactivityRule::Close);
    // Made at program start with the main screen and kept: it decodes the followed thermostat's
    // answers for the main screen, also while it is not shown.
    window.createPage(QString::fromUtf16(TTSM::PageName));
}

void registerClockScreen(PanelWindow &window)
{
    window.registerPage(
        QString::fromUtf16(TRTC::PageName), [&window] { return new TRTC(window.context()); },
        PageHost::InactivityRule::Close);
}

void registerRgbScreen(PanelWindow &window)
{
    window.registerPage(
        QString::fromUtf16(TRGB::PageName), [&window] { return new TRGB(window.context()); },
        PageHost::InactivityRule::Close);
}

// Tells when a page is shown and hidden, before the page itself hears of it.
class ShownWatcher final : public QObject
{
public:
    ShownWatcher(QWidget *page, std::function<void(bool)> shown) : QObject(page), m_shown(std::move(shown))
    {
        page->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            m_shown(event->type() == QEvent::Show);
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(bool)> m_shown;
};

void registerSettingsScreens(PanelWindow &window)
{
    window.registerPage(
        QString::fromUtf16(TSettings::PageName),
        [&window] {
            auto *screen = new TSettings(window.context(), window.mainScreen(), window.projectDialog());
            // The settings have the link down on purpose while they are open: no reconnect, no
            // offline banner.
            new ShownWatcher(
                screen, [&window](bool shown) { window.session().linkSupervisor().setSuspended(shown); });
            return screen;
        },
        PageHost::InactivityRule::Close);
    // The access code waits for its person; the inactivity timeout leaves it open.
    window.registerPage(
        QString::fromUtf16(TPasswordForm::PageName),
        [&window] { return new TPasswordForm(window.context(), window.mainScreen()); },
        PageHost::InactivityRule::Keep);
    // The cleaning lock counts down by itself; the inactivity timeout leaves it to do so.
    window.registerPage(
        QString::fromUtf16(TCleaner::PageName), [&window] { return new TCleaner(window.context()); },
        PageHost::InactivityRule::Keep);
}

void registerPlayerScreen(PanelWindow &window)
{
    // Closed by the inactivity timeout only when the settings ask for it.
    window.registerPage(
        QString::fromUtf16(TNuvo::PageName),
        [&window] { return new TNuvo(window.context(), *window.context().playerData); },
        PageHost::InactivityRule::CloseWhenAutoClose);
}

} // namespace

void registerAll(PanelWindow &window)
{
    // Each screen: its page, the factory that builds it from window.context(), and the rule of
    // the inactivity timeout.
    registerButtonScreen(window);
    registerThermostatScreen(window);
    registerClockScreen(window);
    registerRgbScreen(window);
    registerPlayerScreen(window);
    registerSettingsScreens(window);
}

} // namespace Pages
