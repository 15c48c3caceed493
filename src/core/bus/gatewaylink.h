#pragma once

#include "bus/linksettings.h"
#include "bus/telegram.h"
#include "bus/telegrampairing.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

class BusMonitorLog;
class QTcpSocket;

// The panel's one connection to the bus gateway: connecting and dropping it, the status text and
// logo it shows, sending telegrams, reading them in arrival order and handing each to the
// telegram handler, the 200 ms link watchdog and the inactivity count. The panel's session owns
// it; the main screen binds its status label and logos to statusText() and isOnline().
//
// The link only counts the inactivity: when the count passes DumpConnectionTimer it starts again
// from 0 and reports inactivityTimedOut(). What closes, and whether the link is dropped or
// connected again, is the owner's decision (dumpConnection(), SetConnection()).
//
// Everything runs on the thread that owns the object (the user-interface thread). Connecting is
// asynchronous; telegrams sent while connecting are delivered once connected and lost if the
// connect fails. Sending never blocks: a telegram that cannot be written is lost silently.
class GatewayLink final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GatewayLink)

public:
    enum class State
    {
        NotConnected,
        Connecting,
        Connected,
        Dumped
    };
    Q_ENUM(State)

    using TelegramHandler = std::function<void(Telegram)>;

    static constexpr int TcpTimerInterval = 200;
    static constexpr int DumpTimerInterval = 1000;
    static constexpr int DefaultConnectTimeout = 5000;
    // Bytes waiting to be written beyond which a telegram is dropped instead of queued (a
    // gateway that stopped reading must not make the panel's memory grow).
    static constexpr qint64 MaxPendingWrite = 64 * 1024;
    // The longest a reading pass handles telegrams before it lets the event loop turn and goes on
    // with the rest on the next turn: a full socket buffer is some 30,000 telegrams, and handling
    // them in one go (a bus-monitor line each) would freeze the screen for half a second.
    static constexpr int MaxReadingPassMs = 8;

    // settings: LanHost, LanPort and DumpConnectionTimer, read each time they are needed.
    explicit GatewayLink(const LinkSettings &settings, QObject *parent = nullptr);
    ~GatewayLink() override;

    // Receives every telegram, in order of arrival, on this thread. If it lets pending events run,
    // telegrams arriving meanwhile wait until it returns.
    void setTelegramHandler(TelegramHandler handler);
    void setConnectTimeout(int ms) { m_connectTimeout = ms; }
    // The watchdog's and the inactivity timer's intervals (tests shorten or lengthen them).
    void setTimerIntervals(int tcpTimerMs, int dumpTimerMs);

    // (Re)connects to LanHost:LanPort; an empty LanHost only drops the link.
    void SetConnection();
    // Drops the link, forgets bytes not yet handled and shows the disconnected state.
    void ResetConnection();
    // The inactivity timeout in dump mode: drops the link, shows "Verbinding gedumpt" and stops
    // the inactivity count until the next activity.
    void dumpConnection();
    // The status text shown beside the logos (lblConnStatus).
    void setStatusText(const QString &text);
    // Sends one telegram (KeepConAlive first). Lost silently when the link is down.
    void SendData(quint8 send0, quint8 send1);
    void SendData(Telegram telegram) { SendData(telegram.byte0, telegram.byte1); }
    // Restarts the inactivity count.
    void KeepConAlive();
    // Sets the count back to 0 without starting the inactivity timer (the main screen becoming
    // the active page again).
    void resetInactivityCount() { m_ssSec = 0; }
    // Clears the bus monitor, then sends Data [dsFunct, 0xE0] and Select [address, 0xD0 + group]
    // to the member given (the current member of the members table).
    void SendDS(int dsFunct, int address, int group);

    // Handlers, public so that the screens' taps and the tests can run them directly.
    void TcpClientConnected();
    void TcpClientDisconnected();
    void TcpTimerTimer();
    void DumpTimerTimer();

    State state() const { return m_state; }
    QString statusText() const { return m_statusText; } // lblConnStatus
    bool isOnline() const { return m_online; }          // imgLogoOn shown, imgLogoOff hidden
    bool isSocketConnected() const;                     // what the watchdog checks
    // The link is handing received telegrams to the handler (and holds back bytes that arrive
    // meanwhile). Whether a telegram is being handled is the exchange field Receiving.
    bool isHandlingTelegrams() const { return m_draining; }
    int SSSec() const { return m_ssSec; }
    bool isTcpTimerActive() const { return m_tcpTimer.isActive(); }
    bool isDumpTimerActive() const { return m_dumpTimer.isActive(); }
    // Complete bytes received but not yet handled, and whether a lone byte waits for its partner.
    qsizetype pendingInputBytes() const { return m_input.pendingBytes(); }
    bool hasWaitingByte() const { return m_input.hasWaitingByte(); }
    // Bytes received and not handled yet: in the socket and in the pairing buffer.
    qint64 bytesWaiting() const;

    BusMonitorLog &busMonitor() { return *m_busMonitor; }

Q_SIGNALS:
    void stateChanged(GatewayLink::State state);
    void statusTextChanged(const QString &text);
    void onlineChanged(bool online);
    // The inactivity count passed DumpConnectionTimer and started again from 0.
    void inactivityTimedOut();

private:
    void socketConnected();
    void socketErrorOccurred();
    void connectTimedOut();
    void readAvailable();
    void dropSocket();
    void setState(State state);
    void setOnline(bool online);

    const LinkSettings &m_settings;
    TelegramHandler m_handler;
    QPointer<QTcpSocket> m_socket;
    TelegramPairing m_input;
    QTimer m_tcpTimer;
    QTimer m_dumpTimer;
    QTimer m_connectTimer;
    BusMonitorLog *m_busMonitor;
    int m_connectTimeout = DefaultConnectTimeout;
    State m_state = State::NotConnected;
    QString m_statusText;
    bool m_online = false;
    bool m_readerRunning = false;
    bool m_draining = false;
    bool m_readingContinues = false; // a reading pass ran out of time and continues on the next turn
    int m_ssSec = 0;
};
