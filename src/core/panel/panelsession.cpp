/*
 * Wires the gateway link, telegram handler, status poller, redraw coalescer and link supervisor
 * into one session and forwards the screens' calls to them. Received telegrams pass through
 * ProcessTelegram, which records confirmations after a link loss before the handler acts. The
 * handler and poller call back through the private hook overrides, most of which become signals.
 * The supervisor's signals drive the confirmation set and the resync, and the link's inactivity
 * signal drives applyInactivityTimeout.
 */
#include "panel/panelsession.h"

#include "bus/busmonitorlog.h"
#include "bus/gatewaylink.h"
#include "data/datamodulekvx.h"
#include "data/opendatasets.h"
#include "panel/linksupervisor.h"
#include "panel/redrawcoalescer.h"
#include "panel/settingsrecord.h"
#include "panel/statuspoller.h"
#include "panel/telegramhandler.h"
#include "platform/logging.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

PanelSession::PanelSession(const SettingsRecord &settings, TDataModuleKVX &data, PlatformServices platform,
                           QObject *parent)
    : BusPort(parent), m_settings(settings), m_data(data)
{
    m_link = new GatewayLink(m_settings, this);
    // The handler is owned by the unique pointer; the link, poller, coalescer and supervisor are
    // given the session as parent.
    m_handler = std::make_unique<TelegramHandler>(m_data, Fields, m_settings, platform,
                                                  static_cast<TelegramHandlerHooks &>(*this));
    m_poller = new StatusPoller(m_data, Fields, m_settings, static_cast<StatusPollerHooks &>(*this), this);
    // A button's new face shows within a few milliseconds of its telegram, and a burst still
    // redraws only every few milliseconds.
    m_redraw = new RedrawCoalescer([this] { SetFonts(); }, this);
    m_redraw->setFrameInterval(4);
    // Every telegram from the link goes through ProcessTelegram(Telegram), so the confirmation set
    // is updated before the handler runs.
    m_link->setTelegramHandler([this](Telegram t) { ProcessTelegram(t); });
    m_supervisor = new LinkSupervisor(*m_link, this);
    // The lambda reads the setting at each call rather than keeping its value once.
    m_supervisor->autoReconnect = [this] { return m_settings.AutoReconnect; };
    connect(m_supervisor, &LinkSupervisor::resyncRequested, this, &PanelSession::resync);
    // From the loss on, the faces say which states the link has not confirmed since.
    connect(m_supervisor, &LinkSupervisor::linkLost, this, [this] {
        // Without automatic reconnect no resync follows, so no state is marked unconfirmed.
        if (!m_settings.AutoReconnect)
            return;
        m_unconfirmedSinceLoss = true;
        // With the set cleared, every button stays unconfirmed until its own Set or Reset arrives.
        m_confirmed.clear();
        requestSetFonts();
    });
    connect(m_link, &GatewayLink::inactivityTimedOut, this, &PanelSession::applyInactivityTimeout);
}

PanelSession::~PanelSession() = default;

// ---- sending and the link ------------------------------------------------------------------

void PanelSession::SendData(Telegram telegram)
{
    // The bytes go into Send0 and Send1 first, so the parameterless SendData sends exactly this
    // telegram.
    Send0 = telegram.byte0;
    Send1 = telegram.byte1;
    SendData();
}

void PanelSession::SendData()
{
    m_link->SendData(Send0, Send1);
}

void PanelSession::KeepConAlive()
{
    m_link->KeepConAlive();
}

void PanelSession::SetConnection()
{
    m_link->SetConnection();
}

void PanelSession::ResetConnection()
{
    m_link->ResetConnection();
}

void PanelSession::SendDS(int dsFunct, int address, int group)
{
    m_link->SendDS(dsFunct, address, group);
}

void PanelSession::SendDS()
{
    // Address and group come from whatever record of the members table is current, so the caller
    // must position it first.
    SendDS(Fields.DSFunct, m_data.cdsMembers.fieldInt(u"Address"), m_data.cdsMembers.fieldInt(u"Group"));
}

// ---- received telegrams, the poll and the faces ----------------------------------------------

void PanelSession::ProcessTelegram()
{
    m_handler->ProcessTelegram();
}

void PanelSession::ProcessTelegram(Telegram telegram)
{
    if (m_unconfirmedSinceLoss &&
        (telegram.function() == FunctionCode::Set || telegram.function() == FunctionCode::Reset))
        m_confirmed.insert(telegram.group() * 256 + telegram.address());
    m_handler->ProcessTelegram(telegram);
}

bool PanelSession::isStateConfirmed(int address, int group) const
{
    // Before any loss every state counts as confirmed.
    return !m_unconfirmedSinceLoss || m_confirmed.contains(group * 256 + address);
}

void PanelSession::AskStatusScreen()
{
    m_poller->AskStatusScreen();
}

void PanelSession::AskFollowedThermostat()
{
    SendData(Telegram::status(m_settings.FollowingTSMAD, m_settings.FollowingTSMGR));
}

bool PanelSession::StatusScreen() const
{
    return m_poller->StatusScreen();
}

bool PanelSession::AskingStatusScreen() const
{
    return m_poller->AskingStatusScreen();
}

void PanelSession::requestSetFonts()
{
    m_redraw->request();
}

void PanelSession::SetFonts()
{
    // Redraws requested before the start delay ends are dropped here.
    if (!ProgramStarted)
        return;
    Q_EMIT facesChanged();
}

void PanelSession::appendBusMonitorLine(const QString &line)
{
    m_link->busMonitor().append(line);
}

void PanelSession::saveAndCloseTables()
{
    try {
        // A failed save is logged and not passed on to the handler.
        TOpenDataSets::SaveAllXML(m_data, true);
    } catch (const std::exception &e) {
        qCWarning(lcPanel) << "saving the project failed:" << e.what();
    }
}

void PanelSession::processPendingEvents()
{
    QCoreApplication::processEvents();
}

void PanelSession::showProgress()
{
    // Each show restarts the value at zero but keeps the maximum set earlier.
    m_progress = {true, 0, m_progress.maximum};
    Q_EMIT progressChanged();
}

void PanelSession::setProgressMaximum(int maximum)
{
    m_progress.maximum = qMax(0, maximum);
    // Lowering the maximum pulls the value down with it: value 7 with maximum 5 gives 5; a
    // negative maximum becomes 0.
    m_progress.value = qMin(m_progress.value, m_progress.maximum);
    Q_EMIT progressChanged();
}

void PanelSession::stepProgress()
{
    // The value never passes the maximum, so surplus steps are ignored.
    if (m_progress.value >= m_progress.maximum)
        return;
    ++m_progress.value;
    Q_EMIT progressChanged();
}

void PanelSession::hideProgress()
{
    m_progress.visible = false;
    Q_EMIT progressChanged();
}

// ---- inactivity ------------------------------------------------------------------------------

void PanelSession::applyInactivityTimeout()
{
    Q_EMIT inactivityTimedOut(m_settings.TouchMainNav.isEmpty(), m_settings.NuvAutoClose);
    if (m_settings.AutoCloseWeb)
        Q_EMIT pictureRequested();

    if (m_settings.DumpConnection) {
        m_link->dumpConnection();
    } else {
        // A connect already under way is left to finish.
        const GatewayLink::State state = m_link->state();
        if (state != GatewayLink::State::Connected && state != GatewayLink::State::Connecting)
            m_link->SetConnection();
        // The poll's status text takes precedence over the countdown; with DumpConnectionTimer 30
        // the text reads "Verbinding: 30Sec".
        if (StatusScreen())
            m_link->setStatusText(u"Verbinding: Status opvragen"_s);
        else if (m_settings.DumpConnectionTimer != 0)
            m_link->setStatusText(u"Verbinding: "_s + QString::number(m_settings.DumpConnectionTimer) +
                                  u"Sec"_s);
    }

    Q_EMIT autoNavRequested();
}

// ---- closing ---------------------------------------------------------------------------------

void PanelSession::resync()
{
    // No state shown may be older than the link: the main screen's buttons (unless a poll runs
    // already, as after the inactivity timeout), the followed thermostat, and whatever screen
    // listens. It comes with automatic reconnect: without it the panel behaves as it always did
    // (a poll also makes the dock wait until its speed-button phase is over).
    if (!ProgramStarted || !m_settings.AutoReconnect)
        return;
    if (!AskingStatusScreen())
        AskStatusScreen();
    // The thermostat is asked only when its group or address is non-zero.
    if (m_settings.FollowingTSMGR != 0 || m_settings.FollowingTSMAD != 0)
        AskFollowedThermostat();
    Q_EMIT reconnected();
}

void PanelSession::shutDown()
{
    // The supervisor is shut down first, so the link going down in ResetConnection plans no
    // reconnect.
    m_supervisor->shutDown();
    m_poller->stop();
    m_link->ResetConnection();
}
