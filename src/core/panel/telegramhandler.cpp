/*
 * Splits each received telegram from the LSB and MSB exchange fields into a function code, a group
 * and an address, adds a line to the bus monitor when it is shown, and hands the telegram to a
 * handler per code. Set and Reset look up the reporting member in cdsIncoming, update the button
 * states and may run that member's reactions from cdsMTReact. These can shut down or restart the
 * machine, open files or show web pages. Readout, System, Settings and Value telegrams fill
 * exchange fields that other screens read after the hooks' request calls. Remembered members and
 * reaction counts are tied to a TableStamp, and refreshStamp drops them when the table or one of
 * its columns changes.
 */
#include "panel/telegramhandler.h"

#include "bus/busmonitorlog.h"
#include "data/dataerror.h"
#include "data/datamodulekvx.h"
#include "data/datatable.h"
#include "data/dataview.h"
#include "data/filterexpression.h"
#include "panel/exchangefields.h"
#include "panel/settingsrecord.h"
#include "panel/telegramhandlerhooks.h"
#include "platform/logging.h"
#include "platform/powercontrol.h"
#include "platform/shellopener.h"

#include <QFileInfo>
#include <QTime>

using namespace Qt::StringLiterals;

namespace {

// Thrown inside the handling when the shutdown or restart cannot go on: the rest of the
// telegram's handling is skipped, as when the system refuses the privilege.
struct HandlingAborted
{
};

// Receiving is set for exactly as long as the handling runs, whatever way it ends.
class ReceivingScope
{
public:
    // The flag is held by reference, so it must outlive the scope. Here it is m_fields.Receiving,
    // which the status poll checks on each tick.
    explicit ReceivingScope(bool &flag) : m_flag(flag) { m_flag = true; }
    ~ReceivingScope() { m_flag = false; }
    Q_DISABLE_COPY_MOVE(ReceivingScope)

private:
    bool &m_flag;
};

// A DataError carries its own message text. Any other std::exception falls back to what(), read as
// UTF-8.
QString errorText(const std::exception &e)
{
    if (const auto *dataError = dynamic_cast<const DataError *>(&e))
        return dataError->message();
    return QString::fromUtf8(e.what());
}

} // namespace

template<typename Answers>
bool TelegramHandler::refreshStamp(TableStamp &stamp, const DataView &view, const QList<QStringView> &columns,
                                   Answers &answers)
{
    const std::shared_ptr<DataTable> &table = view.table();
    // With a closed or missing table the stamp is reset to empty, so the next open table counts as
    // new and its column indices are looked up again.
    if (!table || !table->isOpen()) {
        stamp = {};
        answers.clear();
        return false;
    }
    // A different table object or a changed structure version resolves the column indices again by
    // name. columnIndex gives -1 for a missing column, which the check below catches.
    if (stamp.table != table || stamp.structure != table->structureVersion()) {
        stamp.table = table;
        stamp.structure = table->structureVersion();
        stamp.columns.clear();
        for (QStringView name : columns)
            stamp.columns.append(table->columnIndex(name));
        stamp.versions.clear();
        answers.clear();
    }
    // With a column missing, answers stay empty and the caller goes through the filter on every
    // telegram.
    if (stamp.columns.contains(-1))
        return false;
    // After a structure change versions is empty, so the size test fails and the first call
    // records versions and clears answers. Example: columns [2,5] with versions [7,3]; if column 5
    // moves to version 4, same becomes false, versions become [7,4] and answers are cleared.
    bool same = stamp.versions.size() == stamp.columns.size();
    for (qsizetype i = 0; same && i < stamp.columns.size(); ++i)
        same = stamp.versions[i] == table->columnVersion(stamp.columns[i]);
    if (!same) {
        stamp.versions.clear();
        for (int column : std::as_const(stamp.columns))
            stamp.versions.append(table->columnVersion(column));
        answers.clear();
    }
    return true;
}

TelegramHandler::TelegramHandler(TDataModuleKVX &data, ExchangeFields &fields, const SettingsRecord &settings,
                                 PlatformServices platform, TelegramHandlerHooks &hooks)
    : m_data(data), m_fields(fields), m_settings(settings), m_platform(platform), m_hooks(hooks)
{}

QString TelegramHandler::pointFilter(int address, int group)
{
    return u"Address="_s + QString::number(address) + u" and Group="_s + QString::number(group);
}

QString TelegramHandler::reactionFilter(const QString &memberId)
{
    return u"ActionId = "_s + FilterExpression::quote(memberId);
}

const QString &TelegramHandler::cachedPointFilter(int address, int group)
{
    // The slot is address*16+group, so the 4096 entries cover address 0..255 and group 0..15.
    // Example: address 12, group 5 uses slot 197. A null QString marks a slot not built yet, so
    // each text is built once.
    QString &text = m_pointFilters[std::size_t(address) * 16 + std::size_t(group)];
    if (text.isNull())
        text = pointFilter(address, group);
    return text;
}

void TelegramHandler::ProcessTelegram(Telegram telegram)
{
    m_fields.LSB = telegram.byte0;
    m_fields.MSB = telegram.byte1;
    ProcessTelegram();
}

void TelegramHandler::ProcessTelegram()
{
    // Returning before the scope is created means Receiving is never raised for a dropped
    // telegram.
    if (!m_hooks.programStarted())
        return;
    ReceivingScope receiving(m_fields.Receiving);

    // Example: MSB 0x35 (53) gives code 3 and group 5, and MSB is left at 5.
    const int code = m_fields.MSB / 16;
    m_fields.MSB = m_fields.MSB % 16;
    const int group = m_fields.MSB;
    const int address = m_fields.LSB;
    const QString functionName = m_data.functionList().name(code);
    const bool setOrReset = code == int(FunctionCode::Set) || code == int(FunctionCode::Reset);

    try {
        // The reporting member of a Set or Reset: its name also fills the bus monitor's line.
        Member member;
        // The key address*16+group matches the filter slot. For other codes member stays empty, so
        // the monitor line has no name.
        if (setOrReset)
            member = incomingMember(address * 16 + group, cachedPointFilter(address, group));

        if (m_hooks.busMonitorVisible()) {
            // The telegram is rebuilt from the decoded parts because MSB now holds only the group.
            const Telegram telegram{quint8(address), quint8(code * 16 + group)};
            m_hooks.appendBusMonitorLine(BusMonitorLog::formatLine(m_data.functionList(), telegram,
                                                                   member.name, QTime::currentTime()));
        }

        switch (FunctionCode(code)) {
        case FunctionCode::Set:
        case FunctionCode::Reset:
            handleSetReset(address, group, code == int(FunctionCode::Set), member, functionName);
            break;
        case FunctionCode::Readout:
            handleReadout(address);
            break;
        case FunctionCode::System:
            handleSystem(address, group);
            break;
        case FunctionCode::Settings:
            // Only stores the set-point byte and the comfort number. ThermostatLogic::reading
            // halves the first and accepts 1 to 4 for the second.
            m_fields.TSMSettMSB = group;
            m_fields.TSMSettLSB = address;
            break;
        case FunctionCode::Value:
            handleValue(address, group);
            break;
        default:
            break; // only logged
        }
    } catch (const HandlingAborted &) {
        qCWarning(lcBus) << "Handling of" << functionName << group << address << "ended early";
    } catch (const std::exception &e) {
        // The hooks are the main screen's; nothing of theirs may end up in the event loop either.
        qCWarning(lcBus) << "Handling of" << functionName << group << address << "failed:" << errorText(e);
    }
}

// ---- Set and Reset -------------------------------------------------------------------------

void TelegramHandler::handleSetReset(int address, int group, bool on, const Member &member,
                                     const QString &functionName)
{
    // States are updated whatever the poll is doing; only reactions and the redraw depend on the
    // poll.
    m_data.SetButtonStates(address, group, on);

    // Reactions never run while the main screen polls its buttons: the replies to the poll
    // are states, not events. A bus point that no member uses has no reactions.
    if (!m_hooks.statusPollRunning() && !member.id.isEmpty())
        runReactions(member.id, functionName);

    // The buttons are redrawn when the button screen is not polling its own buttons, or when the
    // main screen is not in the speed-button phase of its poll. One redraw covers both screens,
    // so it is asked for once even when both hold.
    const bool buttonScreenShows = m_hooks.buttonScreenExists() && !m_hooks.buttonScreenPolling();
    if (buttonScreenShows || !m_hooks.speedPhaseRunning())
        m_hooks.redrawRequested();
}

TelegramHandler::Member TelegramHandler::incomingMember(int point, const QString &filter)
{
    DataView &incoming = m_data.cdsIncoming;
    try {
        // A closed view gives an empty member, whose empty id also prevents any reactions.
        if (!incoming.isActive())
            return {};
        // remember is false when one of these columns is missing; then every telegram runs the
        // filter again.
        const bool remember =
            refreshStamp(m_membersStamp, incoming, {u"MemberID", u"Name", u"Address", u"Group"}, m_members);
        if (remember) {
            // A cached empty member also counts as a hit, so a point no member uses is not
            // filtered again until the table changes.
            if (const auto it = m_members.constFind(point); it != m_members.cend())
                return *it;
        }
        incoming.setFilter(filter);
        Member member;
        // Only the first record the filter yields is taken as the reporter; eof means no member
        // uses the point.
        if (!incoming.eof())
            member = {incoming.fieldText(u"MemberID"), incoming.fieldText(u"Name")};
        if (remember)
            m_members.insert(point, member);
        return member;
    } catch (const DataError &e) {
        qCWarning(lcBus) << "Reporting member not found:" << e.message();
        return {};
    }
}

// ---- reactions -----------------------------------------------------------------------------

void TelegramHandler::runReactions(const QString &memberId, const QString &functionName)
{
    DataView &react = m_data.cdsMTReact;
    try {
        if (!react.isActive())
            return;
        const bool remember = refreshStamp(m_reactionsStamp, react, {u"ActionID"}, m_reactionCounts);
        // The default of -1 tells an unknown member from one known to have no reactions. Only the
        // latter skips the filter.
        if (remember && m_reactionCounts.value(memberId, -1) == 0)
            return;
        react.setFilter(reactionFilter(memberId));
        // The count is taken once, so the loop visits at most that many records even if a reaction
        // changes the view.
        const int count = react.recordCount();
        if (remember)
            m_reactionCounts.insert(memberId, count);
        for (int n = 0; n < count; ++n) {
            // A reaction may close the tables (shutdown): the remaining records are gone.
            if (!react.isActive() || react.eof())
                break;
            // Only rows whose AFct equals the telegram's function name from the function list are
            // carried out; other rows are stepped over.
            if (react.fieldText(u"AFct") == functionName) {
                Reaction reaction;
                reaction.pcFunct = react.fieldText(u"PCFunct");
                reaction.startIt = {react.fieldText(u"StartIt1"), react.fieldText(u"StartIt2"),
                                    react.fieldText(u"StartIt3"), react.fieldText(u"StartIt4")};
                carryOut(reaction);
            }
            // Checked again after carryOut, so next() is not called on a view that a shutdown has
            // closed.
            if (!react.isActive())
                break;
            react.next();
        }
    } catch (const DataError &e) {
        qCWarning(lcBus) << "Reactions of" << memberId << "not run:" << e.message();
    }
}

void TelegramHandler::carryOut(const Reaction &reaction)
{
    // pcFunct "1" shuts down and "2" restarts; the third value is only logged. A refused privilege
    // throws before the loop, so the start targets are then not opened.
    if (reaction.pcFunct == u"1")
        ShutDownPC();
    else if (reaction.pcFunct == u"2")
        RestartPC();
    else if (reaction.pcFunct == u"Explorer afsluiten")
        qCInfo(lcDiag) << "PCFunct: Explorer afsluiten (geen actie)";

    for (const QString &target : reaction.startIt) {
        if (!target.isEmpty())
            openStartIt(target);
    }
}

void TelegramHandler::ShutDownPC()
{
    // Tables are saved and the main form is closed before the privilege is asked for, so the
    // project is saved even if the shutdown is then refused.
    m_hooks.saveAndCloseTables();
    m_hooks.closeMainForm();
    m_hooks.processPendingEvents();
    if (!m_platform.power.SetPrivilege(u"SeShutdownPrivilege"_s, true)) {
        qCWarning(lcPlatform) << "SetPrivilege: SeShutdownPrivilege refused";
        throw HandlingAborted{};
    }
    if (!m_platform.power.forcedShutdown())
        qCWarning(lcPlatform) << "Forced shutdown refused";
    m_hooks.closeMainForm();
}

void TelegramHandler::RestartPC()
{
    // No tables are saved first here; per the hooks, the main form's close handler saves what is
    // still open.
    if (!m_platform.power.SetPrivilege(u"SeShutdownPrivilege"_s, true)) {
        qCWarning(lcPlatform) << "SetPrivilege: SeShutdownPrivilege refused";
        throw HandlingAborted{};
    }
    if (!m_platform.power.forcedRestart())
        qCWarning(lcPlatform) << "Forced restart refused";
    m_hooks.closeMainForm();
}

void TelegramHandler::openStartIt(const QString &target)
{
    // Example: a target starting with "http" or "HTTP" goes to the web view, while "Http" falls
    // through to the file check.
    const QStringView head = QStringView(target).left(3);
    if (head == u"htt" || head == u"HTT") {
        m_hooks.showWebPage(target);
        return;
    }
    // Any other target is opened maximised through the shell, and only if the path exists; a
    // missing path is only logged.
    if (QFileInfo::exists(target)) {
        if (!m_platform.shell.open(target, ShellOpener::ShowMode::Maximized))
            qCWarning(lcPlatform) << "Could not open" << target;
        return;
    }
    qCInfo(lcDiag) << "Gevraagde bestand is niet gevonden!";
}

// ---- read-outs -----------------------------------------------------------------------------

void TelegramHandler::handleReadout(int address)
{
    // ReadData numbers the read-out telegrams. At 2, 6, 10, 14 and 18 a record is appended with
    // the LSB. At 4, 8, 12 and 16 the record from the preceding step gets its MSB. At 20 the
    // read-out ends. Other counts store nothing.
    if (m_fields.RTCReadOut) {
        DataView &readOut = m_data.cdsReadOut;
        try {
            switch (m_fields.ReadData) {
            case 2:
            case 6:
            case 10:
            case 14:
            case 18:
                m_hooks.stepProgress();
                readOut.append();
                readOut.setFieldValue(u"LSB", address);
                readOut.post();
                break;
            case 4:
            case 8:
            case 12:
            case 16:
                m_hooks.stepProgress();
                readOut.setFieldValue(u"MSB", address);
                readOut.post();
                break;
            case 20:
                m_fields.RTCReadOut = false;
                m_hooks.requestCheckReadOut();
                break;
            default:
                break;
            }
        } catch (const DataError &e) {
            // Discards the pending change so the view is not left halfway through an append.
            readOut.cancel();
            qCWarning(lcBus) << "Read-out byte" << m_fields.ReadData << "not stored:" << e.message();
        }
    }
    // ReadData advances on every Readout telegram, whether or not RTCReadOut is set and also after
    // a failed store.
    ++m_fields.ReadData;
}

void TelegramHandler::handleSystem(int address, int group)
{
    // The heating reply is group 15 while TSMAskVW is set. Clearing the flag means only the first
    // such reply is taken as the heating value.
    if (group == 15 && m_fields.TSMAskVW) {
        m_fields.TSMAskVW = false;
        m_fields.TSMAskVWVal = address;
        m_hooks.requestProcessAskVW();
    }
    // Every System telegram is recorded as the last value source, which ThermostatLogic::reading
    // compares with the selected and followed thermostats.
    m_fields.TSMValGR = group;
    m_fields.TSMValAD = address;
    const bool followed = group == m_settings.FollowingTSMGR && address == m_settings.FollowingTSMAD;
    // ShowTemp runs for every telegram from the followed thermostat, or once after a question has
    // set TSMCheckval.
    if (followed || m_fields.TSMCheckval) {
        m_hooks.requestShowTemp();
        m_fields.TSMCheckval = false;
    }
    // A System telegram ends an RGB question, and the channels stored by the earlier Value
    // telegrams are shown.
    if (m_fields.AskDMX) {
        m_fields.AskDMX = false;
        m_hooks.requestSetResult();
    }
}

void TelegramHandler::handleValue(int address, int group)
{
    // Always stored as the measured temperature (LSB, half degrees) and its sign (MSB). Only
    // during an RGB question do groups 1 to 4 also fill R, G, B and W. Example: group 3, address
    // 200 sets DMXB to 200.
    m_fields.TSMValMSB = group;
    m_fields.TSMValLSB = address;
    if (!m_fields.AskDMX)
        return;
    switch (group) {
    case 1:
        m_fields.DMXR = address;
        break;
    case 2:
        m_fields.DMXG = address;
        break;
    case 3:
        m_fields.DMXB = address;
        break;
    case 4:
        m_fields.DMXW = address;
        break;
    default:
        break;
    }
}
