#pragma once

#include "bus/gatewaylink.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

// Watches the gateway link for the two things an occupant needs when it goes down: that it comes
// back by itself, and that the panel says it is offline.
//
// - Automatic reconnect (when autoReconnect() says so): after the watchdog or a failed connect
//   leaves the link down, it is connected again after 1, 2, 4, 8, 16, 30, 30 ... s, each with a
//   little jitter. Never while the link is dumped on purpose, while reconnecting is suspended
//   (the settings screen has the link down) or once the panel is closing. Every attempt is the
//   link's own asynchronous connect.
// - Offline: the link has been down, not on purpose, for OfflineDelay; offlineChanged() reports
//   it and its end.
// - Resync: every time the link comes back after having been up (by this reconnect or any other
//   way), resyncRequested() asks for the states to be asked afresh.
class LinkSupervisor final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LinkSupervisor)

public:
    static constexpr int OfflineDelay = 5000;

    // The delay before reconnect attempt n (0-based): 1, 2, 4, 8, 16, then 30 s, times a jitter
    // factor between 0.9 and 1.1 (jitter01 in [0, 1)).
    static int reconnectDelayMs(int attempt, double jitter01);

    explicit LinkSupervisor(GatewayLink &link, QObject *parent = nullptr);
    ~LinkSupervisor() override;

    // Read each time they are needed ([Halvane] AutoReconnect).
    std::function<bool()> autoReconnect;
    // A source of jitter in [0, 1); tests make it fixed.
    std::function<double()> jitter;

    // The settings screen has the link down on purpose while it is open; the panel closing ends
    // all reconnecting.
    void setSuspended(bool suspended);
    bool isSuspended() const { return m_suspended; }
    void shutDown();

    // Connects now (a tap on the offline banner); the schedule starts again from its first step.
    void reconnectNow();

    bool isOffline() const { return m_offline; }
    // Since when the link is down (invalid while it is up or down on purpose).
    QDateTime lostAt() const { return m_lostAt; }
    // Milliseconds to the next automatic attempt, -1 when none is planned.
    int msToNextAttempt() const;
    int attempt() const { return m_attempt; }
    // The timers, for tests that run them by hand.
    QTimer &retryTimer() { return m_retry; }
    QTimer &offlineTimer() { return m_offlineTimer; }
    void retryTimerTimer();
    void offlineTimerTimer();

Q_SIGNALS:
    void offlineChanged(bool offline);
    // The link went down, not on purpose, after having been up.
    void linkLost();
    void resyncRequested();
    // An automatic attempt was planned (or dropped: ms -1).
    void attemptPlanned(int ms);

private:
    void linkStateChanged(GatewayLink::State state);
    void linkDown();
    void planAttempt();
    // The link is up, or down on purpose: no attempt planned, nothing to say.
    void forgetLoss();
    void setOffline(bool offline);

    GatewayLink &m_link;
    QTimer m_retry;
    QTimer m_offlineTimer;
    QElapsedTimer m_retryClock;
    QDateTime m_lostAt;
    int m_attempt = 0;
    bool m_suspended = false;
    bool m_closing = false;
    bool m_offline = false;
    bool m_wasUp = false; // the link has been up at least once: a new connect is a reconnect
};
