/*
 * The panel window keeps the main screen at the bottom, pages built on first use from registered
 * factories and held in m_pages, then overlays, the offline banner and the message overlay on top.
 * showPage and closePage edit m_shown, the names of the shown pages in stacking order, and every
 * change ends in raiseTop, which restacks pages, then overlays, then the banner and the message.
 * Resizes stretch every layer over the window, and the session's inactivity signal hides shown
 * pages according to each page's rule. A close is passed to the main screen first, together with
 * whether it is quiet.
 */
#include "app/panelwindow.h"

#include "app/mainscreen.h"
#include "app/messageoverlay.h"
#include "app/offlinebanner.h"
#include "audio/datamodnp.h"
#include "panel/linksupervisor.h"
#include "panel/panelclock.h"
#include "panel/panelsession.h"
#include "panel/settingsstore.h"
#include "platform/logging.h"
#include "touch/iconset.h"

#include <QCloseEvent>

using namespace Qt::StringLiterals;

// m_context takes *m_icons, *m_clock and m_playerData, which are declared before it in the class
// and so are already made here; if the members were reordered, the context would get null
// pointers.
PanelWindow::PanelWindow(PanelSession &session, SettingsStore &settings, TDataModuleKVX &data,
                         PlatformServices platform, ProjectDialog &projectDialog, QWidget *parent)
    : QWidget(parent), m_session(session), m_projectDialog(projectDialog),
      m_icons(std::make_unique<IconSet>()), m_playerData(std::make_unique<TDataModNP>(data)),
      m_clock(new PanelClock(this)), m_context{session,  settings, data,     session.Fields,    platform,
                                               *m_icons, *this,    *m_clock, m_playerData.get()}
{
    setObjectName(u"PanelWindow"_s);
    setWindowTitle(u"HalvanescreenVCL-MainForm"_s);
    setWindowFlag(Qt::FramelessWindowHint);
    resize(1024, 686);

    // The main screen is created before the message overlay and the banner, so as a sibling made
    // earlier it lies beneath them.
    m_mainScreen = new TMainScreen(m_context, session, projectDialog, this);
    m_mainScreen->setGeometry(rect());
    m_message = new MessageOverlay(this);
    m_offline = new OfflineBanner(session.linkSupervisor(), settings.record(), this);
    // The banner appearing or going restacks the window, so a message stays above the banner.
    connect(m_offline, &OfflineBanner::shownChanged, this, [this] { raiseTop(); });

    connect(&session, &BusPort::inactivityTimedOut, this, &PanelWindow::closeAtInactivity);
    // A reaction that shuts the computer down closes the panel once the handling is done.
    connect(&session, &PanelSession::closeRequested, this, &PanelWindow::closeQuietly, Qt::QueuedConnection);
}

PanelWindow::~PanelWindow()
{
    // The pages are built on the icon set and the clock that this window owns: they go first, so
    // that nothing they do while they go reaches what is gone.
    for (Page &p : m_pages)
        delete p.widget;
    // The main screen is built on the same context, so it is deleted here, while the icon set and
    // player data still exist; otherwise it would go with the children, after those members were
    // destroyed.
    delete m_mainScreen;
}

QWidget *PanelWindow::currentPage() const
{
    // The stack is walked from the top. A page whose widget was deleted elsewhere reads as null
    // through its QPointer and is skipped.
    for (qsizetype i = m_shown.size() - 1; i >= 0; --i) {
        if (QWidget *w = m_pages.value(m_shown[i]).widget)
            return w;
    }
    return m_mainScreen;
}

void PanelWindow::registerPage(const QString &name, Factory factory, InactivityRule rule)
{
    // operator[] inserts an empty Page for a new name. Registering a name again replaces its
    // factory and rule but keeps a widget that was already built.
    Page &page = m_pages[name];
    page.factory = std::move(factory);
    page.rule = rule;
}

QWidget *PanelWindow::createPage(const QString &name)
{
    const auto it = m_pages.find(name);
    if (it == m_pages.end()) {
        qCInfo(lcApp).noquote() << u"no page "_s + name + u" in this panel"_s;
        return nullptr;
    }
    // The factory runs only once for each name. The widget is kept hidden, so createPage alone
    // never shows it.
    if (!it->widget) {
        QWidget *widget = it->factory();
        widget->setParent(this);
        widget->setObjectName(widget->objectName().isEmpty() ? name : widget->objectName());
        // A page fills its background unless it lets the page beneath show through (a dialog
        // over a dimmed window).
        if (!widget->testAttribute(Qt::WA_NoSystemBackground))
            widget->setAutoFillBackground(true);
        widget->setGeometry(rect());
        widget->hide();
        it->widget = widget;
    }
    return it->widget;
}

QWidget *PanelWindow::showPage(const QString &name)
{
    QWidget *widget = createPage(name);
    if (!widget)
        return nullptr;
    // Removing the name before appending it moves a page that is already shown to the top, so each
    // name appears only once. For example, [A, B] followed by showPage(A) gives [B, A].
    m_shown.removeAll(name);
    m_shown.append(name);
    widget->setGeometry(rect());
    widget->show();
    raiseTop();
    return widget;
}

void PanelWindow::closePage(const QString &name)
{
    m_shown.removeAll(name);
    // A name that was never shown or built changes nothing in the stack. The main screen is still
    // told that it is active, even when other pages remain shown above it.
    if (QWidget *widget = page(name))
        widget->hide();
    raiseTop();
    m_mainScreen->FormActivate();
}

QWidget *PanelWindow::page(const QString &name) const
{
    return m_pages.value(name).widget;
}

void PanelWindow::showOverlay(QWidget *overlay)
{
    if (!overlay)
        return;
    // An overlay is reparented onto the window so that it can cover the window. Like a page, it is
    // moved to the end of the list, which is the top.
    if (overlay->parentWidget() != this)
        overlay->setParent(this);
    m_overlays.removeAll(overlay);
    m_overlays.append(overlay);
    overlay->setGeometry(rect());
    overlay->show();
    raiseTop();
}

void PanelWindow::showMessage(const QString &text)
{
    m_message->showMessage(text);
    raiseTop();
}

void PanelWindow::showMessage(const QString &text, const QString &actionCaption, std::function<void()> action)
{
    m_message->showMessage(text, actionCaption, std::move(action));
    raiseTop();
}

void PanelWindow::showMessage(const QString &text, std::function<void()> acknowledged)
{
    m_message->showMessage(text, std::move(acknowledged));
    raiseTop();
}

void PanelWindow::raiseTop()
{
    // Pages in the order they were shown, then the overlays, then a message.
    for (const QString &name : std::as_const(m_shown)) {
        if (QWidget *w = page(name))
            w->raise();
    }
    // Overlays deleted elsewhere are left as null QPointers and are dropped here. Raising them in
    // list order puts each later overlay above the earlier ones.
    m_overlays.removeAll(nullptr);
    for (const QPointer<QWidget> &overlay : std::as_const(m_overlays))
        overlay->raise();
    if (m_offline->isVisible())
        m_offline->raise();
    if (m_message->isVisible())
        m_message->raise();
}

void PanelWindow::closeAtInactivity(bool closeButtonScreen, bool closePlayerScreen)
{
    // Only pages that are both built and in m_shown are considered. For example, with
    // closeButtonScreen false and closePlayerScreen true, Close and CloseWhenAutoClose pages are
    // hidden, while CloseUnlessHomeScreen and Keep pages stay.
    for (auto it = m_pages.cbegin(); it != m_pages.cend(); ++it) {
        if (!it->widget || !m_shown.contains(it.key()))
            continue;
        bool close = false;
        switch (it->rule) {
        case InactivityRule::Close:
            close = true;
            break;
        case InactivityRule::CloseUnlessHomeScreen:
            close = closeButtonScreen;
            break;
        case InactivityRule::CloseWhenAutoClose:
            close = closePlayerScreen;
            break;
        case InactivityRule::Keep:
            break;
        }
        if (close) {
            m_shown.removeAll(it.key());
            it->widget->hide();
        }
    }
    raiseTop();
}

void PanelWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_mainScreen->setGeometry(rect());
    // The banner is a strip at the top, as wide as the window and OfflineBanner::Height tall,
    // rather than a full layer.
    m_offline->setGeometry(0, 0, width(), OfflineBanner::Height);
    for (const Page &p : std::as_const(m_pages)) {
        if (p.widget)
            p.widget->setGeometry(rect());
    }
    for (const QPointer<QWidget> &overlay : std::as_const(m_overlays)) {
        if (overlay)
            overlay->setGeometry(rect());
    }
}

void PanelWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The window becoming the active one again (after being minimised, say) activates the main
    // screen when nothing covers it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && currentPage() == m_mainScreen)
        m_mainScreen->FormActivate();
}

void PanelWindow::closeQuietly()
{
    // closeEvent reads this flag and passes it to the main screen's FormCloseQuery.
    m_quietClose = true;
    close();
}

void PanelWindow::closeEvent(QCloseEvent *event)
{
    // If the main screen refuses, the event is ignored and the window stays open. FormClose runs
    // only once the close has been allowed.
    if (!m_mainScreen->FormCloseQuery(m_quietClose)) {
        event->ignore();
        return;
    }
    m_mainScreen->FormClose();
    event->accept();
}
