#pragma once

#include "app/pagehost.h"
#include "app/screencontext.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

class IconSet;
class MessageOverlay;
class OfflineBanner;
class PanelClock;
class PanelSession;
class ProjectDialog;
class TDataModNP;
class TMainScreen;

// The panel's one full-screen window: a stack of pages, the main screen first and every other
// screen a page created on first use and kept, and above them the overlays (pop-ups, locks,
// messages). It is the screens' PageHost and builds the ScreenContext they are made with.
//
// Pages lie on top of each other, each filling the window, as full-screen forms do: showing a
// page raises it (it gets a show event), closing it hides it (a hide event) and uncovers the page
// beneath, which never stopped being shown.
//
// Closing the window closes the panel as the exit icon does: the main screen drops the link and
// saves the project (SIGTERM and SIGINT end up here too).
class PanelWindow final : public QWidget, public PageHost
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PanelWindow)

public:
    PanelWindow(PanelSession &session, SettingsStore &settings, TDataModuleKVX &data,
                PlatformServices platform, ProjectDialog &projectDialog, QWidget *parent = nullptr);
    ~PanelWindow() override;

    TMainScreen &mainScreen() const { return *m_mainScreen; }
    PanelSession &session() const { return m_session; }
    ProjectDialog &projectDialog() const { return m_projectDialog; }
    PanelClock &clock() const { return *m_clock; }
    ScreenContext &context() { return m_context; }
    const IconSet &iconSet() const { return *m_icons; }
    MessageOverlay *messageOverlay() const { return m_message; }
    OfflineBanner *offlineBanner() const { return m_offline; }
    // The page on top of the stack (the main screen when no other page is shown).
    QWidget *currentPage() const;

    // Closes the panel without asking anything of a person: a service manager's SIGTERM, or the
    // computer shutting down. Tables are saved as at every close.
    void closeQuietly();

    // Makes a registered page now, without showing it (a screen that works while it is hidden).
    QWidget *createPage(const QString &name);

    // PageHost
    void registerPage(const QString &name, Factory factory, InactivityRule rule) override;
    bool isPageRegistered(const QString &name) const override { return m_pages.contains(name); }
    QWidget *showPage(const QString &name) override;
    void closePage(const QString &name) override;
    QWidget *page(const QString &name) const override;
    void showOverlay(QWidget *overlay) override;
    void showMessage(const QString &text) override;
    void showMessage(const QString &text, const QString &actionCaption,
                     std::function<void()> action) override;
    void showMessage(const QString &text, std::function<void()> acknowledged) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Page
    {
        Factory factory;
        InactivityRule rule = InactivityRule::Close;
        QPointer<QWidget> widget;
    };

    void closeAtInactivity(bool closeButtonScreen, bool closePlayerScreen);
    void raiseTop();

    PanelSession &m_session;
    ProjectDialog &m_projectDialog;
    std::unique_ptr<IconSet> m_icons;
    // Made after the central data module, as the panel starts; lives as long as the window.
    std::unique_ptr<TDataModNP> m_playerData;
    PanelClock *m_clock;
    ScreenContext m_context;
    TMainScreen *m_mainScreen = nullptr;
    MessageOverlay *m_message = nullptr;
    OfflineBanner *m_offline = nullptr;
    QHash<QString, Page> m_pages;
    // Names of the shown pages above the main screen, the top last.
    QList<QString> m_shown;
    QList<QPointer<QWidget>> m_overlays;
    bool m_quietClose = false;
};
