#pragma once

#include "app/pagehost.h"

#include <QStringList>
#include <QWidget>

// The page host of a screen's test: it records what the screen asks of the window.
class FakePageHost final : public PageHost
{
public:
    void registerPage(const QString &name, Factory, InactivityRule) override { registered << name; }
    bool isPageRegistered(const QString &name) const override { return registered.contains(name); }
    QWidget *showPage(const QString &name) override
    {
        calls << QStringLiteral("show ") + name;
        return nullptr;
    }
    void closePage(const QString &name) override { calls << QStringLiteral("close ") + name; }
    QWidget *page(const QString &) const override { return nullptr; }
    void showOverlay(QWidget *overlay) override
    {
        calls << QStringLiteral("overlay ") + overlay->objectName();
    }
    void showMessage(const QString &text) override { messages << text; }
    void showMessage(const QString &text, const QString &, std::function<void()>) override
    {
        messages << text;
    }
    void showMessage(const QString &text, std::function<void()> acknowledged) override
    {
        messages << text;
        this->acknowledged = std::move(acknowledged);
    }

    QStringList registered;
    QStringList calls;
    QStringList messages;
    // The OK of the last message that waits for one.
    std::function<void()> acknowledged;
};
