/*
 * Turns the gateway link's state changes into a reconnect schedule and an offline report. A
 * NotConnected after the link has been up records the loss, starts the offline timer and plans a
 * retry with a growing delay. Connected or Dumped clears all of that through forgetLoss. The retry
 * timer calls the link's connect, and a failure comes back as another NotConnected, so each
 * failure plans the next step. Suspension and shutdown stop all planning.
 */
#include "panel/linksupervisor.h"

#include "platform/logging.h"

#include <QRandomGenerator>

#include <algorithm>

LinkSupervisor::LinkSupervisor(GatewayLink &link, QObject *parent) : QObject(parent), m_link(link)
{
    jitter = [] { return QRandomGenerator::global()->generateDouble(); };
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &LinkSupervisor::retryTimerTimer);
    m_offlineTimer.setSingleShot(true);
    m_offlineTimer.setInterval(OfflineDelay);
    connect(&m_offlineTimer, &QTimer::timeout, this, &LinkSupervisor::offlineTimerTimer);
    connect(&m_link, &GatewayLink::stateChanged, this, &LinkSupervisor::linkStateChanged);
}

LinkSupervisor::~LinkSupervisor() = default;

int LinkSupervisor::reconnectDelayMs(int attempt, double jitter01)
{
    static constexpr int steps[] = {1000, 2000, 4000, 8000, 16000, 30000};
    // Attempts past the table stay on its last step, so attempt 9 gives 30000 ms; a negative
    // attempt gives 1000.
    const int base = steps[std::clamp(attempt, 0, int(std::size(steps)) - 1)];
    // The factor runs from 0.9 to 1.1: attempt 2 with jitter 0.5 gives 4000 × 1.0 = 4000 ms, and
    // with jitter 0 gives 3600.
    return int(base * (0.9 + 0.2 * std::clamp(jitter01, 0.0, 1.0)));
}

void LinkSupervisor::setSuspended(bool suspended)
{
    m_suspended = suspended;
    if (suspended)
        forgetLoss(); // down on purpose: nothing to say, nothing to plan
}

void LinkSupervisor::shutDown()
{
    m_closing = true;
    m_retry.stop();
    m_offlineTimer.stop();
}

void LinkSupervisor::reconnectNow()
{
    if (m_closing)
        return;
    m_retry.stop();
    // With the count reset, a failure of this connect is followed by a 1 s wait again.
    m_attempt = 0;
    m_link.SetConnection();
}

int LinkSupervisor::msToNextAttempt() const
{
    if (!m_retry.isActive())
        return -1;
    // Time left since planAttempt started the timer, never below zero.
    return int(std::max<qint64>(0, m_retry.interval() - m_retryClock.elapsed()));
}

void LinkSupervisor::linkStateChanged(GatewayLink::State state)
{
    switch (state) {
    case GatewayLink::State::Connected:
        m_attempt = 0;
        forgetLoss();
        // Only a second or later connect asks for a resync; the first is left to start-up.
        if (m_wasUp)
            Q_EMIT resyncRequested();
        m_wasUp = true;
        break;
    case GatewayLink::State::NotConnected:
        linkDown();
        break;
    case GatewayLink::State::Dumped:
        // Down on purpose: the panel says nothing and waits for the next activity.
        forgetLoss();
        break;
    case GatewayLink::State::Connecting:
        break;
    }
}

void LinkSupervisor::linkDown()
{
    if (m_closing || m_suspended)
        return;
    // A link that was never up is not lost: the start-up decides when it first connects.
    if (!m_wasUp)
        return;
    // Only the first NotConnected of a loss stamps it and signals; later failures in the same loss
    // only plan the next attempt.
    if (!m_lostAt.isValid()) {
        m_lostAt = QDateTime::currentDateTime();
        m_offlineTimer.start();
        Q_EMIT linkLost();
    }
    planAttempt();
}

void LinkSupervisor::planAttempt()
{
    if (m_closing || m_suspended || !autoReconnect || !autoReconnect())
        return;
    // Without a jitter source the factor is 1.0.
    const int ms = reconnectDelayMs(m_attempt, jitter ? jitter() : 0.5);
    ++m_attempt;
    m_retry.start(ms);
    m_retryClock.start();
    qCDebug(lcPanel) << "gateway link down: next attempt in" << ms << "ms";
    Q_EMIT attemptPlanned(ms);
}

void LinkSupervisor::retryTimerTimer()
{
    m_retry.stop();
    // A link that came back or was dumped in the meantime is left alone.
    if (m_closing || m_suspended || m_link.state() == GatewayLink::State::Connected ||
        m_link.state() == GatewayLink::State::Dumped)
        return;
    // The link's own asynchronous connect; a failure comes back as NotConnected and plans the next.
    m_link.SetConnection();
}

void LinkSupervisor::offlineTimerTimer()
{
    m_offlineTimer.stop();
    if (m_lostAt.isValid() && !m_suspended && !m_closing && m_link.state() != GatewayLink::State::Connected)
        setOffline(true);
}

void LinkSupervisor::forgetLoss()
{
    m_retry.stop();
    m_offlineTimer.stop();
    m_lostAt = {};
    setOffline(false);
    Q_EMIT attemptPlanned(-1);
}

void LinkSupervisor::setOffline(bool offline)
{
    if (m_offline == offline)
        return;
    m_offline = offline;
    Q_EMIT offlineChanged(offline);
}
