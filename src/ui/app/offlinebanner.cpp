/*
 * Shows a full-width button band at the top of its window while the LinkSupervisor reports the
 * link offline and the OfflineBanner setting is on. offlineChanged decides whether it shows or
 * hides, and shownChanged tells the window. While the band is shown, a one-second timer and each
 * planned attempt call refresh, which rebuilds the text from the loss time and the time to the
 * next attempt. A tap asks the supervisor to reconnect at once.
 */
#include "app/offlinebanner.h"

#include "panel/linksupervisor.h"
#include "panel/settingsrecord.h"
#include "touch/touchbutton.h"

#include <QDateTime>
#include <QHBoxLayout>

using namespace Qt::StringLiterals;

OfflineBanner::OfflineBanner(LinkSupervisor &supervisor, const SettingsRecord &settings, QWidget *window)
    : QWidget(window), m_supervisor(supervisor), m_settings(settings), m_button(new TouchButton(this))
{
    setObjectName(u"OfflineBanner"_s);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_button->setObjectName(u"btnOffline"_s);
    m_button->setColor(QColor(0xF3, 0xD9, 0x8B)); // a calm amber: noticed, not alarming
    m_button->setTextColor(QColor(0x3A, 0x2E, 0x10));
    m_button->setBevel(false);
    m_button->setRounding(0);
    m_button->setFontSize(14);
    layout->addWidget(m_button);
    hide();

    // The timer only runs while the band is shown; offlineChanged starts and stops it.
    m_tick.setInterval(1000);
    connect(&m_tick, &QTimer::timeout, this, &OfflineBanner::refresh);
    connect(m_button, &TouchButton::clicked, this, [this] { m_supervisor.reconnectNow(); });
    connect(&m_supervisor, &LinkSupervisor::offlineChanged, this, &OfflineBanner::offlineChanged);
    connect(&m_supervisor, &LinkSupervisor::attemptPlanned, this, &OfflineBanner::refresh);
}

// Seconds are dropped from the hour form. For example, 45 gives "45 s", 125 gives "2 min 5 s" and
// 3725 gives "1 u 2 min".
QString OfflineBanner::sinceText(qint64 seconds)
{
    if (seconds < 60)
        return u"%1 s"_s.arg(seconds);
    if (seconds < 3600)
        return u"%1 min %2 s"_s.arg(seconds / 60).arg(seconds % 60);
    return u"%1 u %2 min"_s.arg(seconds / 3600).arg(seconds % 3600 / 60);
}

QString OfflineBanner::text() const
{
    return m_button->text();
}

void OfflineBanner::refresh()
{
    QString text = u"Geen verbinding met de installatie"_s;
    if (const QDateTime lost = m_supervisor.lostAt(); lost.isValid())
        text += u" sinds "_s + sinceText(std::max<qint64>(0, lost.secsTo(QDateTime::currentDateTime())));
    // A negative value adds no countdown, so the attempt part only appears when msToNextAttempt
    // reports one.
    if (const int ms = m_supervisor.msToNextAttempt(); ms >= 0)
        text += u" · nieuwe poging over %1 s"_s.arg((ms + 999) / 1000);
    text += u" · tik om te verbinden"_s;
    m_button->setText(text);
    m_button->setAccessibleName(text);
}

void OfflineBanner::offlineChanged(bool offline)
{
    // With the setting off, the band stays hidden even while offline, and shownChanged reports
    // false.
    const bool show = offline && m_settings.OfflineBanner;
    if (show) {
        refresh();
        m_tick.start();
        if (parentWidget())
            setGeometry(0, 0, parentWidget()->width(), Height);
        QWidget::show();
        raise();
    } else {
        m_tick.stop();
        hide();
    }
    // shownChanged is emitted on every report from the supervisor, even when the shown state has
    // not changed.
    Q_EMIT shownChanged(show);
}
