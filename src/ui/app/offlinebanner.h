#pragma once

#include <QTimer>
#include <QWidget>

class LinkSupervisor;
class TouchButton;
struct SettingsRecord;

// A calm band across the top of every page while the link with the installation is down (not on
// purpose) for more than a few seconds: "Geen verbinding met de installatie", how long already,
// and when automatic reconnect is on, the seconds to the next attempt. A tap connects at once.
class OfflineBanner final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OfflineBanner)

public:
    static constexpr int Height = 48;

    OfflineBanner(LinkSupervisor &supervisor, const SettingsRecord &settings, QWidget *window);

    // The banner's text as it reads now.
    QString text() const;
    TouchButton *button() const { return m_button; }
    // Writes the text afresh (every second while shown).
    void refresh();

    static QString sinceText(qint64 seconds);

Q_SIGNALS:
    // The banner came or went; the window keeps it above its pages.
    void shownChanged(bool shown);

private:
    void offlineChanged(bool offline);

    LinkSupervisor &m_supervisor;
    const SettingsRecord &m_settings;
    TouchButton *m_button;
    QTimer m_tick;
};
