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
#include "platform/logging.h"
#include "platform/programfolder.h"
#include "platform/unixsignalwatcher.h"
#include "touch/childbyname.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QTimer>

#include <unistd.h>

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

namespace {

// Presses a button of that accessible name, or else the first pressable element of the
// accessibility tree (a list item) whose name begins with it.
bool pressAccessible(QAccessibleInterface *node, const QString &name, int depth)
{
    if (!node || depth > 12)
        return false;
    if (QAccessibleActionInterface *actions = node->actionInterface()) {
        if (node->text(QAccessible::Name).startsWith(name) &&
            actions->actionNames().contains(QAccessibleActionInterface::pressAction())) {
            actions->doAction(QAccessibleActionInterface::pressAction());
            return true;
        }
    }
    for (int i = 0; i < node->childCount(); ++i) {
        if (pressAccessible(node->child(i), name, depth + 1))
            return true;
    }
    return false;
}

void tapByName(QWidget *root, const QString &name)
{
    if (auto *button = childByAccessibleName<QAbstractButton>(root, name))
        button->click();
    else
        pressAccessible(QAccessible::queryAccessibleInterface(root), name, 0);
}

// Milliseconds since this process started, from the kernel's own record (clock ticks since boot),
// so that the time before main() (loading the libraries) counts too; -1 where it cannot be read.
qint64 msSinceProcessStart()
{
    QFile stat(u"/proc/self/stat"_s);
    QFile uptime(u"/proc/uptime"_s);
    if (!stat.open(QIODevice::ReadOnly) || !uptime.open(QIODevice::ReadOnly))
        return -1;
    // The fields after the command name, which ends at the last ')': starttime is field 22.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 20)
        return -1;
    const double startSeconds = fields[19].toDouble() / double(sysconf(_SC_CLK_TCK));
    const double nowSeconds = uptime.readAll().split(' ').value(0).toDouble();
    return qint64((nowSeconds - startSeconds) * 1000);
}

// Says once how long after the process started the first frame was painted.
class FirstFrameReporter final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            // After this paint is done: the frame is complete then.
            QTimer::singleShot(0, this, [this] {
                qCInfo(lcApp) << "first frame" << msSinceProcessStart() << "ms after the process started";
                deleteLater();
            });
            qApp->removeEventFilter(this);
        }
        Q_UNUSED(watched)
        return false;
    }
};

} // namespace

int Application::run()
{
    // For the README's pictures: HALVANE_SCREENSHOT=file.png saves the window a moment after the
    // start-up completed, then closes the panel quietly; HALVANE_SCREENSHOT_PAGE=TTSM shows that
    // screen first, and TSettings/Kleuren then taps its control named "Kleuren" (each further
    // "/name" a moment after the one before; a list item counts by the beginning of its name).
    // HALVANE_SCREENSHOT_DELAY=ms takes the picture that long after the start-up instead.
    const QString screenshot = qEnvironmentVariable("HALVANE_SCREENSHOT");
    const QStringList screenshotPath =
        qEnvironmentVariable("HALVANE_SCREENSHOT_PAGE").split(u'/', Qt::SkipEmptyParts);
    bool delayOk = false;
    const int delay = qEnvironmentVariableIntValue("HALVANE_SCREENSHOT_DELAY", &delayOk);
    const int screenshotDelay = delayOk && delay > 0 ? delay : 2500;
    if (!screenshot.isEmpty()) {
        QObject::connect(&m_window->mainScreen(), &TMainScreen::startUpCompleted, m_window.get(),
                         [this, screenshot, screenshotPath, screenshotDelay] {
                             QWidget *shown =
                                 screenshotPath.isEmpty() ? nullptr : m_window->showPage(screenshotPath[0]);
                             for (qsizetype i = 1; shown && i < screenshotPath.size(); ++i) {
                                 QTimer::singleShot(int(i) * 400, shown, [shown, name = screenshotPath[i]] {
                                     tapByName(shown, name);
                                 });
                             }
                             QTimer::singleShot(screenshotDelay, m_window.get(), [this, screenshot] {
                                 m_window->grab().save(screenshot);
                                 m_window->closeQuietly();
                             });
                         });
    }
    // Whichever widget paints first: the window's frame is made of its pages.
    qApp->installEventFilter(new FirstFrameReporter(m_window.get()));
    // For soak runs (scripts/soak): HALVANE_SOAK_TAPS=Keuken/TRTC/TButtonScreen/... shows the page
    // of that name, or else taps the control of that name on the page on top, one name every
    // HALVANE_SOAK_INTERVAL ms (default 3000) from the end of the start-up, round and round until
    // the panel closes. Off when unset.
    const QStringList soakTaps = qEnvironmentVariable("HALVANE_SOAK_TAPS").split(u'/', Qt::SkipEmptyParts);
    if (!soakTaps.isEmpty()) {
        auto *soak = new QTimer(m_window.get());
        const int interval = qEnvironmentVariableIntValue("HALVANE_SOAK_INTERVAL");
        soak->setInterval(interval > 0 ? interval : 3000);
        QObject::connect(soak, &QTimer::timeout, m_window.get(),
                         [this, soakTaps, next = qsizetype(0)]() mutable {
                             const QString &name = soakTaps[next++ % soakTaps.size()];
                             if (m_window->isPageRegistered(name))
                                 m_window->showPage(name);
                             else
                                 tapByName(m_window->currentPage(), name);
                         });
        QObject::connect(&m_window->mainScreen(), &TMainScreen::startUpCompleted, soak,
                         qOverload<>(&QTimer::start));
    }
    m_window->showFullScreen();
    return QApplication::exec();
}
