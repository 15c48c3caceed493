#pragma once

#include <QString>

#include <functional>

class QWidget;

// The panel's window as the screens see it: pages (one per screen, created on first use and kept
// until the program ends), overlays above them, and messages.
//
// A screen registers its page once, by the name of its class ("TButtonScreen", "TTSM", ...), with
// a factory and the rule by which the inactivity timeout treats it; the dock then shows it by that
// name. Closing a page returns to the page beneath it and counts as the main screen being
// activated again.
class PageHost
{
public:
    // What the inactivity timeout does with a page that exists.
    enum class InactivityRule
    {
        Close,                 // settings, clock module, RGB, thermostat
        CloseUnlessHomeScreen, // the button screen: closed only when no home screen is set
        CloseWhenAutoClose,    // the player screen: closed only when NuvAutoClose is set
        Keep,
    };
    // Builds the page; the host makes it a child of the window.
    using Factory = std::function<QWidget *()>;

    virtual ~PageHost() = default;

    virtual void registerPage(const QString &name, Factory factory, InactivityRule rule) = 0;
    virtual bool isPageRegistered(const QString &name) const = 0;
    // Creates the page on first use and raises it; nullptr (and nothing shown) when no page of
    // that name is registered.
    virtual QWidget *showPage(const QString &name) = 0;
    // Hides the page and returns to the one beneath it; the main screen counts as activated.
    virtual void closePage(const QString &name) = 0;
    // The page of that name when it has been created, nullptr otherwise.
    virtual QWidget *page(const QString &name) const = 0;
    // Shows a widget above every page (a pop-up, a lock or a modal screen): it covers the window
    // and keeps covering it when the window is resized; it hides itself when it is done.
    virtual void showOverlay(QWidget *overlay) = 0;
    // A Dutch message with an OK button over the window; it blocks nothing.
    virtual void showMessage(const QString &text) = 0;
    // The same with a second button beside OK that hides the message and runs the action.
    virtual void showMessage(const QString &text, const QString &actionCaption,
                             std::function<void()> action) = 0;
    // A message whose OK runs `acknowledged`: what must wait for the person to have read it.
    virtual void showMessage(const QString &text, std::function<void()> acknowledged) = 0;
};
