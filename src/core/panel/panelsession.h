#pragma once

#include "panel/busport.h"
#include "panel/exchangefields.h"
#include "panel/statuspollerhooks.h"
#include "panel/telegramhandlerhooks.h"
#include "platform/platformservices.h"

#include <QSet>

#include <memory>

class GatewayLink;
class LinkSupervisor;
class RedrawCoalescer;
class StatusPoller;
class TDataModuleKVX;
class TelegramHandler;
struct SettingsRecord;

// The panel's one session with the installation: it owns the gateway link, the handling of
// received telegrams, the status poll of the main screen, the coalescing of redraws, the exchange
// fields and ProgramStarted, and carries the operations every screen calls by their names. It has
// no screen: what the handling has for a screen leaves as a signal (BusPort's and the few below),
// and the main screen and the window listen.
//
// It also applies the inactivity timeout: the link only reports that the count passed; the session
// closes the sub-screens (inactivityTimedOut), returns the main area to the picture when
// AutoCloseWeb is set, drops the link (DumpConnection) or connects it again and shows the status,
// and sends the button screen home (autoNavRequested).
class PanelSession final : public BusPort, private TelegramHandlerHooks, private StatusPollerHooks
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PanelSession)

public:
    // What the button screen is doing, for the redraw rule of a received Set or Reset: the faces
    // are redrawn while the button screen exists and is not polling its own buttons, or while the
    // main screen is not in the speed-button phase of its poll.
    enum class ButtonScreenState
    {
        Absent,
        Idle,
        Polling
    };

    // The progress bar in the accent strip: the status poll and the clock read-out step it.
    struct Progress
    {
        bool visible = false;
        int value = 0;
        int maximum = 0;
    };

    // settings: read each time a value is needed; data: the project tables; both outlive the
    // session.
    PanelSession(const SettingsRecord &settings, TDataModuleKVX &data, PlatformServices platform,
                 QObject *parent = nullptr);
    ~PanelSession() override;

    // ---- BusPort -----------------------------------------------------------------------------
    void SendData(Telegram telegram) override;
    void KeepConAlive() override;
    void SetConnection() override;
    void ResetConnection() override;
    void SendDS(int dsFunct, int address, int group) override;
    bool Receiving() const override { return Fields.Receiving; }
    void SetFonts() override;

    // ---- the same in the form the screens have always used -----------------------------------
    // Sends the telegram held in Send0 and Send1.
    void SendData();
    // SendDS with DSFunct and the current record of the members table.
    void SendDS();
    // Starts a status poll of the main screen's buttons.
    void AskStatusScreen();
    // Asks the followed thermostat for its values: [FollowingTSMAD, 0x50 + FollowingTSMGR].
    void AskFollowedThermostat();
    // The speed-button phase of a poll runs; a poll runs (either phase).
    bool StatusScreen() const;
    bool AskingStatusScreen() const;
    // Asks for a redraw of the faces; a burst of requests redraws once per frame, and what shows
    // once the burst ends is the state after the last one.
    void requestSetFonts();
    // Handles the telegram held in Fields.LSB and Fields.MSB.
    void ProcessTelegram();
    void ProcessTelegram(Telegram telegram);

    void setButtonScreenState(ButtonScreenState state) { m_buttonScreen = state; }
    ButtonScreenState buttonScreenState() const { return m_buttonScreen; }
    // The bus monitor list is shown (BusMon): received telegrams are logged in it.
    void setBusMonitorShown(bool shown) { m_busMonitorShown = shown; }

    const Progress &progress() const { return m_progress; }

    // Closing: the poll stops without its end and the link goes down.
    void shutDown();

    // A button's state is confirmed when no loss of the link has happened since it was last
    // reported, or when a Set or Reset for its address and group arrived since the loss. Only
    // with automatic reconnect, whose resync answers for the buttons; without it every state
    // counts as confirmed.
    bool isStateConfirmed(int address, int group) const override;
    GatewayLink &link() { return *m_link; }
    LinkSupervisor &linkSupervisor() { return *m_supervisor; }
    StatusPoller &statusPoller() { return *m_poller; }
    RedrawCoalescer &redraw() { return *m_redraw; }
    const SettingsRecord &settings() const { return m_settings; }
    TDataModuleKVX &data() { return m_data; }

    // ---- fields the screens share -------------------------------------------------------------
    // The start delay has ended: until then no telegram is handled and no poll starts.
    bool ProgramStarted = false;
    quint8 Send0 = 0;
    quint8 Send1 = 0;
    ExchangeFields Fields;

Q_SIGNALS:
    // The poll or the clock read-out moved the progress bar (see progress()).
    void progressChanged();
    // A reaction opens a web address in the main area (ShowWebPage with that address).
    void webPageRequested(const QString &address);
    // The inactivity timeout returns the main area to the picture (AutoCloseWeb).
    void pictureRequested();
    // A reaction closes the main form (shutdown or restart of the computer).
    void closeRequested();
    // The link came back after having been up: what the screens show is asked afresh (the main
    // screen's poll and the followed thermostat are asked by the session itself).
    void reconnected();

private:
    void applyInactivityTimeout();
    void resync();

    // TelegramHandlerHooks and StatusPollerHooks
    bool programStarted() const override { return ProgramStarted; }
    bool statusPollRunning() const override { return AskingStatusScreen(); }
    bool speedPhaseRunning() const override { return StatusScreen(); }
    bool buttonScreenExists() const override { return m_buttonScreen != ButtonScreenState::Absent; }
    bool buttonScreenPolling() const override { return m_buttonScreen == ButtonScreenState::Polling; }
    void redrawRequested() override { requestSetFonts(); }
    bool busMonitorVisible() const override { return m_busMonitorShown; }
    void appendBusMonitorLine(const QString &line) override;
    void showWebPage(const QString &address) override { Q_EMIT webPageRequested(address); }
    void saveAndCloseTables() override;
    void closeMainForm() override { Q_EMIT closeRequested(); }
    void processPendingEvents() override;
    void stepProgress() override;
    void requestProcessAskVW() override { Q_EMIT ProcessAskVW(); }
    void requestShowTemp() override { Q_EMIT ShowTemp(); }
    void requestSetResult() override { Q_EMIT SetResult(); }
    void requestCheckReadOut() override { Q_EMIT CheckReadOut(); }
    void sendTelegram(Telegram telegram) override { SendData(telegram); }
    void showProgress() override;
    void setProgressMaximum(int maximum) override;
    void hideProgress() override;

    const SettingsRecord &m_settings;
    TDataModuleKVX &m_data;
    GatewayLink *m_link = nullptr;
    LinkSupervisor *m_supervisor = nullptr;
    std::unique_ptr<TelegramHandler> m_handler;
    StatusPoller *m_poller = nullptr;
    RedrawCoalescer *m_redraw = nullptr;
    Progress m_progress;
    ButtonScreenState m_buttonScreen = ButtonScreenState::Absent;
    bool m_busMonitorShown = false;
    bool m_unconfirmedSinceLoss = false;
    QSet<int> m_confirmed; // group * 256 + address, reported since the loss
};
