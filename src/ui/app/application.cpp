#include "app/application.h"

#include "app/mainscreen.h"
#include "app/pages.h"
#include "app/panelwindow.h"
#include "app/projectdialog.h"
#include "data/datamodulekvx.h"
#include "panel/panelsession.h"
#include "panel/settingsstore.h"
#include "panel/updatecheckvcl.h"
#include "platform/linuxplatform.h"
#include "platform/programfolder.h"
#include "platform/unixsignalwatcher.h"
#include "touch/childbyname.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

using namespace Qt::StringLiterals;

Application::Application()
    : m_platform(std::make_unique<LinuxPlatform>()), m_projectDialog(std::make_unique<QtProjectDialog>()),
      m_settings(std::make_unique<SettingsStore>(ProgramFolder::file(u"kvx.ini"_s))),
      m_data(std::make_unique<TDataModuleKVX>())
{
    m_session = std::make_unique<PanelSession>(m_settings->record(), *m_data, m_platform->services());
    m_window = std::make_unique<PanelWindow>(*m_session, *m_settings, *m_data, m_platform->services(),
                                             *m_projectDialog);
    Pages::registerAll(*m_window);
    // The update check runs once, when the main screen is first shown.
    m_update = std::make_unique<TUpdateCheckVCL>(m_settings->record().UpdateServer, ProgramFolder::path(),
                                                 m_platform->services());
    m_window->mainScreen().setUpdateCheck(m_update.get());
    // A service manager's stop closes the panel at once: nobody is there to read a message.
    m_signals = std::make_unique<UnixSignalWatcher>();
    QObject::connect(m_signals.get(), &UnixSignalWatcher::terminationRequested, m_window.get(),
                     [this](int) { m_window->closeQuietly(); });
}

Application::~Application() = default;

int Application::run()
{
    // For the README's pictures: HALVANE_SCREENSHOT=file.png saves the window a moment after the
    // start-up completed, then closes the panel quietly; HALVANE_SCREENSHOT_PAGE=TTSM shows that
    // screen first, and TSettings/Kleuren also taps its control named "Kleuren".
    const QString screenshot = qEnvironmentVariable("HALVANE_SCREENSHOT");
    const QString screenshotPage = qEnvironmentVariable("HALVANE_SCREENSHOT_PAGE");
    if (!screenshot.isEmpty()) {
        QObject::connect(&m_window->mainScreen(), &TMainScreen::startUpCompleted, m_window.get(),
                         [this, screenshot, screenshotPage] {
                             const QString page = screenshotPage.section(u'/', 0, 0);
                             const QString control = screenshotPage.section(u'/', 1);
                             QWidget *shown = page.isEmpty() ? nullptr : m_window->showPage(page);
                             if (auto *button = shown && !control.isEmpty()
                                                    ? childByAccessibleName<QAbstractButton>(shown, control)
                                                    : nullptr)
                                 button->click();
                             QTimer::singleShot(2500, m_window.get(), [this, screenshot] {
                                 m_window->grab().save(screenshot);
                                 m_window->closeQuietly();
                             });
                         });
    }
    m_window->showFullScreen();
    return QApplication::exec();
}
