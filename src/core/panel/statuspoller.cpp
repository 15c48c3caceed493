/*
 * Polls the bus state of every speed button and then every communication button, one status
 * telegram per timer tick. AskStatusScreen() collects the points and clears the Active states,
 * then starts m_statusTimer for the speed phase. When that phase is done, the same counter
 * m_statusNr, which counts from 1, is reset and m_statusTimer1 runs the communication phase.
 * m_statusScreen is true during the speed phase only, while m_askingStatusScreen covers the whole
 * poll. At the end the poll hides the progress, asks for a redraw, may ask the followed
 * thermostat, and emits pollFinished(). Ticks that arrive while a telegram is being received are
 * skipped.
 */
#include "panel/statuspoller.h"

#include "data/dataerror.h"
#include "data/datamodulekvx.h"
#include "data/dataview.h"
#include "panel/exchangefields.h"
#include "panel/settingsrecord.h"
#include "panel/statuspollerhooks.h"
#include "platform/logging.h"

StatusPoller::StatusPoller(TDataModuleKVX &data, const ExchangeFields &fields, const SettingsRecord &settings,
                           StatusPollerHooks &hooks, QObject *parent)
    : QObject(parent), m_data(data), m_fields(fields), m_settings(settings), m_hooks(hooks)
{
    connect(&m_statusTimer, &QTimer::timeout, this, &StatusPoller::StatusTimerTimer);
    connect(&m_statusTimer1, &QTimer::timeout, this, &StatusPoller::StatusTimer1Timer);
}

StatusPoller::~StatusPoller() = default;

void StatusPoller::AskStatusScreen()
{
    if (!m_hooks.programStarted())
        return;
    // A poll still in its communication-button phase gives way to the new one.
    m_statusTimer.stop();
    m_statusTimer1.stop();

    m_statusScreen = true;
    m_askingStatusScreen = true;
    m_hooks.showProgress();
    m_statusNr = 1;

    m_speedButtons = resetButtons(m_data.cdsMTSpeedBut, m_data.cdsMTSpeedButFont);
    m_commButtons = resetButtons(m_data.cdsMTCommBut, m_data.cdsMTCommButFont);
    // One progress step per point, whether or not the point is valid to ask.
    m_hooks.setProgressMaximum(int(m_speedButtons.size() + m_commButtons.size()));

    // A negative StatTimer is clamped to 0, so the timer then fires as soon as the event loop is
    // idle.
    m_statusTimer.setInterval(qMax(0, m_settings.StatTimer));
    m_statusTimer.start();
}

void StatusPoller::stop()
{
    const bool running = m_askingStatusScreen;
    m_statusTimer.stop();
    m_statusTimer1.stop();
    m_statusScreen = false;
    m_askingStatusScreen = false;
    m_statusNr = 1;
    // The progress is hidden only when a poll was running, so calling stop() while idle leaves it
    // alone.
    if (running)
        m_hooks.hideProgress();
}

QList<StatusPoller::Point> StatusPoller::resetButtons(DataView &table, DataView &stateView)
{
    QList<Point> points;
    try {
        if (table.isActive()) {
            table.clearFilter();
            for (table.first(); !table.eof(); table.next())
                points.append({table.fieldInt(u"Address"), table.fieldInt(u"Group")});
        }
    } catch (const DataError &e) {
        qCWarning(lcBus) << table.name() << "cannot be polled:" << e.message();
        // A table that fails partway is not polled at all, not even for the points already read.
        points.clear();
    }
    try {
        if (stateView.isActive()) {
            stateView.clearFilter();
            for (stateView.first(); !stateView.eof(); stateView.next()) {
                // Null counts as on, so every state row ends up false before the poll.
                if (stateView.fieldIsNull(u"Active") || stateView.fieldBool(u"Active")) {
                    stateView.setFieldValue(u"Active", false);
                    stateView.post();
                }
            }
        }
    } catch (const DataError &e) {
        // Drops the row edit left open by the failure; rows posted earlier stay cleared.
        stateView.cancel();
        qCWarning(lcBus) << stateView.name() << "states not cleared:" << e.message();
    }
    return points;
}

void StatusPoller::StatusTimerTimer()
{
    if (m_fields.Receiving)
        return; // made at the next tick
    AskNextSpeedButStatus();
}

void StatusPoller::StatusTimer1Timer()
{
    if (m_fields.Receiving)
        return;
    AskNextCommButStatus();
}

void StatusPoller::askPoint(const QList<Point> &points)
{
    // An empty list does not advance m_statusNr. With no speed buttons the first tick finds 1 == 0
    // + 1 and moves straight to the communication phase.
    if (points.isEmpty())
        return;
    const Point &point = points.at(m_statusNr - 1);
    if (point.address >= 0 && point.address <= 255 && point.group >= 0 && point.group <= 15)
        m_hooks.sendTelegram(Telegram::status(point.address, point.group));
    else
        // Byte 1 would carry another function code: a bus point outside the bus is not asked.
        qCWarning(lcBus) << "Status poll: no bus point at address" << point.address << "group" << point.group;
    // Advanced for skipped points too, so a bad row cannot stall the poll.
    ++m_statusNr;
}

void StatusPoller::AskNextSpeedButStatus()
{
    if (!m_statusScreen)
        return;
    m_hooks.stepProgress();
    askPoint(m_speedButtons);
    // With three speed points, the ticks ask points 1, 2 and 3; after the third, m_statusNr is 4
    // == 3 + 1 and the phase switches.
    if (m_statusNr == m_speedButtons.size() + 1) {
        m_statusNr = 1;
        m_statusTimer.stop();
        m_statusTimer1.setInterval(qMax(0, m_settings.StatTimer));
        m_statusTimer1.start();
        m_statusScreen = false;
    }
}

void StatusPoller::AskNextCommButStatus()
{
    // Runs only once the speed phase has ended and the poll was not stopped.
    if (!m_askingStatusScreen || m_statusScreen)
        return;
    m_hooks.stepProgress();
    askPoint(m_commButtons);
    if (m_statusNr == m_commButtons.size() + 1) {
        m_statusTimer1.stop();
        m_hooks.hideProgress();
        m_statusScreen = false;
        m_hooks.redrawRequested();
        m_askingStatusScreen = false;
        // Both settings must be non-zero. FollowingTSMAD is passed as the address and
        // FollowingTSMGR as the group.
        if (m_settings.FollowingTSMGR != 0 && m_settings.FollowingTSMAD != 0) // AskFollowedThermostat
            m_hooks.sendTelegram(Telegram::status(m_settings.FollowingTSMAD, m_settings.FollowingTSMGR));
        Q_EMIT pollFinished();
    }
}
