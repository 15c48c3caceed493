/*
 * Drives the clock (RTC) module screen: it lists the RTC modules from MTAddMembers, lists each
 * switch's Register 1 row from cdsRTC, reads a switch back from the module and writes switches and
 * the time as program telegrams. SelectedModule and m_switch (1-based, 0 before any switch is
 * chosen) are shared by every step. selectSwitch starts a read-out and sets m_reading; then either
 * CheckReadOut decodes the answer or readOutTimedOut gives up, and whichever comes first clears
 * the flag. FillProgramList clears the cdsRTC filter, so each caller applies selectSwitchRows
 * again afterwards to return to the switch's rows.
 */
#include "panel/clockmodulelogic.h"

#include "data/dataerror.h"
#include "data/datamodulekvx.h"
#include "data/dataview.h"
#include "data/opendatasets.h"
#include "panel/busport.h"
#include "panel/exchangefields.h"
#include "panel/specialmodules.h"
#include "platform/logging.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

// The short text is used in the switch list and the long one in the editor.
struct DowNames
{
    const char16_t *list;
    const char16_t *editor;
};

// The position in this table is the Dow code, from 0 to 10.
constexpr std::array<DowNames, 11> kDow{{
    {u"Alle dagen", u"Alle dagen"},
    {u"Maandag", u"Maandag"},
    {u"Dinsdag", u"Dinsdag"},
    {u"Woensdag", u"Woensdag"},
    {u"Donderdag", u"Donderdag"},
    {u"Vrijdag", u"Vrijdag"},
    {u"Zaterdag", u"Zaterdag"},
    {u"Zondag", u"Zondag"},
    {u"Ma t/m vr", u"Maandag - Vrijdag"},
    {u"Ma t/m za", u"Maandag - Zaterdag"},
    {u"Za t/m zo", u"Zaterdag - Zondag"},
}};

// The ranges are indexed by column number; withColumn ignores a value outside its column's range.
constexpr std::array<int, ClockModuleLogic::ColumnCount> kMinimum{0, 0, 0, 0, 0};
constexpr std::array<int, ClockModuleLogic::ColumnCount> kMaximum{10, 23, 59, 31, 12};

// The values of a clock row that the writes use.
struct SwitchRow
{
    bool enabled = false;
    int flank = 0;
    int actionNr = 0;
    int address = 0; // the action's target (Aad, Agr) and its function code × 16
    int group = 0;
    int function = 0;
    int minute = 0;
    int hour = 0;
    int dow = 0;
    int day = 0;
    int month = 0;
};

// Reads the current cdsRTC record; the caller positions the view first.
SwitchRow readRow(const DataView &clock)
{
    SwitchRow r;
    r.enabled = clock.fieldBool(u"On_Off");
    r.flank = clock.fieldInt(u"Flank");
    r.actionNr = clock.fieldInt(u"ActionNr");
    r.address = clock.fieldInt(u"Aad");
    r.group = clock.fieldInt(u"Agr");
    r.function = clock.fieldInt(u"Function");
    r.minute = clock.fieldInt(u"Min");
    r.hour = clock.fieldInt(u"Hrs");
    r.dow = clock.fieldInt(u"Dow");
    r.day = clock.fieldInt(u"Day");
    r.month = clock.fieldInt(u"Mon");
    return r;
}

} // namespace

// ---- the editor ------------------------------------------------------------------------------

int ClockModuleLogic::columnMinimum(int column)
{
    // A column outside 0..ColumnCount − 1 gives 0.
    return column >= 0 && column < ColumnCount ? kMinimum[std::size_t(column)] : 0;
}

int ClockModuleLogic::columnMaximum(int column)
{
    return column >= 0 && column < ColumnCount ? kMaximum[std::size_t(column)] : 0;
}

ClockModuleLogic::Entry ClockModuleLogic::withColumn(Entry entry, int column, int value)
{
    // A rejected column or value returns the entry unchanged; day and month are not checked
    // against each other here.
    if (column < 0 || column >= ColumnCount || value < columnMinimum(column) || value > columnMaximum(column))
        return entry;
    switch (column) {
    case DowColumn:
        entry.dow = value;
        break;
    case HourColumn:
        entry.hour = value;
        break;
    case MinuteColumn:
        entry.minute = value;
        break;
    case DayColumn:
        entry.day = value;
        break;
    case MonthColumn:
        entry.month = value;
        break;
    default:
        break;
    }
    return entry;
}

int ClockModuleLogic::dayMaximum(int month)
{
    // February always allows 29, whatever the year.
    switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        return 29;
    default:
        return 31;
    }
}

ClockModuleLogic::ModuleTime ClockModuleLogic::ModuleTime::from(const QDateTime &time)
{
    const QDate d = time.date();
    const QTime t = time.time();
    // Fields are in the order second, minute, hour, weekday (1 = Monday), day, month; the year is
    // dropped.
    return {t.second(), t.minute(), t.hour(), d.dayOfWeek(), d.day(), d.month()};
}

ClockModuleLogic::ClockModuleLogic(BusPort &bus, TDataModuleKVX &data, ExchangeFields &fields,
                                   QObject *parent)
    : QObject(parent), m_bus(bus), m_data(data), m_fields(fields)
{
    m_readOutTimer.setInterval(ReadOutTimeoutMs);
    m_readOutTimer.setSingleShot(true);
    // The timer is single-shot, so a read-out gives up at most once.
    connect(&m_readOutTimer, &QTimer::timeout, this, &ClockModuleLogic::readOutTimedOut);
}

ClockModuleLogic::~ClockModuleLogic() = default;

QString ClockModuleLogic::noClockText()
{
    return u"Er is geen Real Time klok beschikbaar in deze installatie."_s;
}

QString ClockModuleLogic::noAnswerText()
{
    return u"De klokmodule antwoordde niet: de waarden komen uit het project."_s;
}

// ---- the modules -------------------------------------------------------------------------------

QStringList ClockModuleLogic::FillModuleList()
{
    return SpecialModules::list(m_data.cdsMTAddMembers, u"RTC"_s);
}

QStringList ClockModuleLogic::selectModule(int index)
{
    m_bus.KeepConAlive();
    DataView &modules = m_data.cdsMTAddMembers;
    // When the choice fails, an empty list is returned and SelectedModule is left as it was.
    if (!SpecialModules::choose(modules, index))
        return {};
    SelectedModule = modules.hasField(u"MemberID") ? modules.fieldText(u"MemberID") : QString();
    // Resetting the switch makes save refuse until a switch is chosen again.
    m_switch = 0;
    return FillProgramList();
}

QString ClockModuleLogic::selectedName() const
{
    const DataView &members = m_data.cdsMembers;
    // The name is given only while the current member is the selected module.
    if (!members.isActive() || members.isEmpty() || members.fieldText(u"MemberID") != SelectedModule)
        return {};
    return members.fieldText(u"Name");
}

ClockModuleLogic::Module ClockModuleLogic::module() const
{
    const DataView &members = m_data.cdsMembers;
    if (!members.isActive() || members.isEmpty())
        return {};
    return {members.fieldInt(u"Address"), members.fieldInt(u"Group"), members.fieldText(u"Version")};
}

// ---- the switch list -----------------------------------------------------------------------------

QString ClockModuleLogic::DowText(int code)
{
    // Codes outside 0..10 give an empty text.
    return code >= 0 && code < int(kDow.size()) ? QString::fromUtf16(kDow[std::size_t(code)].list)
                                                : QString();
}

QString ClockModuleLogic::dowEditorText(int code)
{
    return code >= 0 && code < int(kDow.size()) ? QString::fromUtf16(kDow[std::size_t(code)].editor)
                                                : QString();
}

QStringList ClockModuleLogic::dowEditorTexts()
{
    QStringList texts;
    for (const DowNames &names : kDow)
        texts << QString::fromUtf16(names.editor);
    return texts;
}

QString ClockModuleLogic::listText(int switchNr) const
{
    const DataView &clock = m_data.cdsRTC;
    const QString number = QString::number(switchNr);
    // The text depends on where FillProgramList has put the view; past the last row the switch
    // reads as unused.
    if (clock.eof() || clock.isEmpty())
        return number + u" - Niet gebruikt"_s;
    const QString info = clock.fieldText(u"ActionInfo");
    const QString target = clock.fieldText(u"AName");
    if (info.isEmpty() && target.isEmpty())
        return number + u" - Niet gebruikt"_s;
    // Example: switch 2, ActionInfo "Licht", Dow 8, Hrs 7, Min 5, Afct "Aan" gives "2 - Licht - Ma
    // t/m vr @ 7:5 (Aan)"; minutes are not zero-padded.
    QString text = number + u" - "_s + (info.isEmpty() ? target : info) + u" - "_s +
                   DowText(clock.fieldInt(u"Dow")) + u" @ "_s + QString::number(clock.fieldInt(u"Hrs")) +
                   u':' + QString::number(clock.fieldInt(u"Min")) + u" ("_s + clock.fieldText(u"Afct") + u')';
    if (!clock.fieldBool(u"On_Off"))
        text += u" - (uitgeschakeld)"_s;
    return text;
}

QStringList ClockModuleLogic::FillProgramList()
{
    QStringList texts;
    DataView &members = m_data.cdsMembers;
    DataView &clock = m_data.cdsRTC;
    try {
        if (!members.isActive() || !clock.isActive())
            return texts;
        // A module that cannot be found is only logged, and the list is still built.
        if (!members.locate(u"MemberID"_s, SelectedModule))
            qCWarning(lcPanel) << "clock module" << SelectedModule << "is not among the members";
        clock.clearFilter();
        // Each switch takes two rows in order, so stepping twice lands on the next switch's
        // Register 1 row.
        clock.first();
        // The Register 1 row of each switch, two rows apart.
        for (int i = 1; i <= SwitchCount; ++i) {
            texts << listText(i);
            clock.next();
            clock.next();
        }
    } catch (const DataError &e) {
        qCWarning(lcPanel) << "clock switches not listed:" << e.message();
    }
    return texts;
}

// ---- selecting and reading a switch --------------------------------------------------------------

void ClockModuleLogic::selectSwitchRows()
{
    DataView &clock = m_data.cdsRTC;
    // The filter stays on cdsRTC for the steps that follow, and m_switch counts from 1.
    clock.setFilter(u"Switch = '%1'"_s.arg(m_switch));
    clock.first(); // Register 1
}

std::optional<ClockModuleLogic::Entry> ClockModuleLogic::selectSwitch(int index, const Entry &editor)
{
    m_bus.KeepConAlive();
    // index counts from 0, while m_switch counts from 1.
    if (index < 0 || index >= SwitchCount || !m_data.cdsRTC.isActive())
        return std::nullopt;
    m_switch = index + 1;
    try {
        selectSwitchRows();
        const DataView &clock = m_data.cdsRTC;
        if (clock.isEmpty() ||
            (clock.fieldText(u"ActionInfo").isEmpty() && clock.fieldText(u"AName").isEmpty()))
            return std::nullopt; // "Niet gebruikt": nothing to read
        // The editor shows the project's values while the module is being asked.
        const Entry entry = ShowEntry(editor);
        StartReadOut();
        return entry;
    } catch (const DataError &e) {
        qCWarning(lcPanel) << "clock switch" << m_switch << "not selected:" << e.message();
        return std::nullopt;
    }
}

ClockModuleLogic::Entry ClockModuleLogic::ShowEntry(const Entry &editor) const
{
    const DataView &clock = m_data.cdsRTC;
    if (!clock.isActive() || clock.isEmpty())
        return editor;
    // A project value outside its column's range leaves the editor's value in place.
    Entry e = editor;
    e = withColumn(e, DowColumn, clock.fieldInt(u"Dow"));
    e = withColumn(e, HourColumn, clock.fieldInt(u"Hrs"));
    e = withColumn(e, MinuteColumn, clock.fieldInt(u"Min"));
    e = withColumn(e, DayColumn, clock.fieldInt(u"Day"));
    e = withColumn(e, MonthColumn, clock.fieldInt(u"Mon"));
    e.enabled = clock.fieldBool(u"On_Off");
    return e;
}

void ClockModuleLogic::StartReadOut()
{
    try {
        // A failure is only logged, and the read-out view may then stay inactive.
        TOpenDataSets::ReadOutOpen(m_data);
    } catch (const DataError &e) {
        qCWarning(lcPanel) << "read-out table not opened:" << e.message();
    }
    m_bus.KeepConAlive();
    // Example: switch 1 gives function 18.
    m_fields.DSFunct = m_switch + 17;
    DataView &readOut = m_data.cdsReadOut;
    if (readOut.isActive()) {
        // Emptying the view makes the answer's rows start from the first record, which
        // CheckReadOut counts on.
        readOut.emptyTable();
        readOut.clearFilter();
    }
    m_fields.ReadData = 2;
    m_fields.RTCReadOut = true;
    m_reading = true;
    const Module m = module();
    m_bus.SendDS(m_fields.DSFunct, m.address, m.group);
    // The timer starts only after the request has been sent.
    m_readOutTimer.start();
}

void ClockModuleLogic::readOutTimedOut()
{
    m_readOutTimer.stop();
    if (!m_reading)
        return;
    // The module did not answer in time: the answers that may still come are not collected.
    m_reading = false;
    m_fields.RTCReadOut = false;
    qCInfo(lcPanel) << "clock module" << SelectedModule << "did not answer the read-out of switch"
                    << m_switch;
    Q_EMIT readOutGaveUp();
}

QString ClockModuleLogic::actionText(const QString &prefix) const
{
    const DataView &clock = m_data.cdsRTC;
    if (clock.eof() || clock.isEmpty())
        return {};
    const QString target = clock.fieldText(u"AName");
    if (target.isEmpty())
        return {};
    return prefix + clock.fieldText(u"Afct") + clock.fieldText(u"Agr") + u'.' + clock.fieldText(u"Aad") +
           u" - "_s + target;
}

std::optional<ClockModuleLogic::ReadOut> ClockModuleLogic::CheckReadOut(const Entry &editor)
{
    // Only the first call after a read-out decodes it; later calls, or calls after a timeout,
    // return nothing.
    if (!m_reading)
        return std::nullopt;
    m_reading = false;
    m_readOutTimer.stop();
    ReadOut result;
    result.entry = editor;
    try {
        DataView &clock = m_data.cdsRTC;
        // The switch's rows are selected again, with Register 1 first, because the view may have
        // moved since the read-out began.
        selectSwitchRows();
        result.action1 = actionText(u"Act1: "_s);
        clock.next();
        result.action2 = actionText(u"Act2: "_s);

        // The module's answer: rows 3 (minute, hour byte), 4 (day-of-week code, day), 5 (month).
        QList<std::pair<QVariant, QVariant>> rows;
        DataView &readOut = m_data.cdsReadOut;
        if (readOut.isActive()) {
            for (readOut.first(); !readOut.eof(); readOut.next())
                rows.append({readOut.fieldValue(u"LSB"), readOut.fieldValue(u"MSB")});
        }
        Entry &e = result.entry;
        auto put = [&e](int column, const QVariant &value) {
            // An invalid value, or one outside its column's range, keeps the editor's value.
            if (value.isValid())
                e = withColumn(e, column, value.toInt());
        };
        // With fewer than 3 answer rows only the action texts change.
        if (rows.size() >= 3) {
            put(MinuteColumn, rows[2].first);
            if (rows[2].second.isValid()) {
                // Example: 199 gives enabled (64), pulse (128) and hour 199 & 63 = 7.
                const int h = rows[2].second.toInt();
                e.enabled = (h & 64) != 0;
                e.pulse = (h & 128) != 0;
                put(HourColumn, h & 63);
            }
        }
        if (rows.size() >= 4) {
            put(DowColumn, rows[3].first);
            put(DayColumn, rows[3].second);
        }
        if (rows.size() >= 5)
            put(MonthColumn, rows[4].first);
        m_bus.KeepConAlive();

        // The module's values become the project's.
        selectSwitchRows();
        // Only the columns and the enabled flag are stored; pulse stays in the returned entry
        // only.
        storeEntry(e);
        // Building the list clears the filter, so the switch's rows must be selected again before
        // ShowEntry.
        result.list = FillProgramList();
        selectSwitchRows();
        e = ShowEntry(e);
    } catch (const DataError &e) {
        qCWarning(lcPanel) << "read-out of clock switch" << m_switch << "not decoded:" << e.message();
    }
    return result;
}

// ---- writing -------------------------------------------------------------------------------------

void ClockModuleLogic::storeEntry(const Entry &editor)
{
    DataView &clock = m_data.cdsRTC;
    // An empty view has no row to edit.
    if (clock.isEmpty())
        return;
    try {
        clock.edit();
        clock.setFieldValue(u"Dow", editor.dow);
        clock.setFieldValue(u"Hrs", editor.hour);
        clock.setFieldValue(u"Min", editor.minute);
        clock.setFieldValue(u"Day", editor.day);
        clock.setFieldValue(u"Mon", editor.month);
        clock.setFieldValue(u"On_Off", editor.enabled);
        clock.post();
    } catch (const DataError &e) {
        // The unposted edit is dropped so the view is not left in edit mode.
        clock.cancel();
        qCWarning(lcPanel) << "clock switch" << m_switch << "not stored:" << e.message();
    }
}

QStringList ClockModuleLogic::save(const Entry &editor)
{
    m_bus.KeepConAlive();
    m_bus.SetConnection();
    // m_switch is 0 until a switch has been selected.
    if (m_switch < 1 || !m_data.cdsRTC.isActive())
        return {};
    QStringList list;
    try {
        selectSwitchRows();
        storeEntry(editor);
        // An RTC_82 module gets only the time registers; any other version also gets both actions.
        if (module().version == u"RTC_82")
            WriteProgramTimes();
        else
            WriteProgramEntry();
        list = FillProgramList();
        selectSwitchRows();
    } catch (const DataError &e) {
        qCWarning(lcPanel) << "clock switch" << m_switch << "not written:" << e.message();
    }
    return list;
}

void ClockModuleLogic::program(int first, int second, int reg)
{
    const Module m = module();
    // Each register takes three telegrams: one addressing the module, one with the value pair and
    // one carrying the register number.
    m_bus.SendData(Telegram::program(m.address, m.group));
    m_bus.SendData(Telegram::pair(first, second));
    m_bus.SendData(Telegram::null(reg, 0));
}

void ClockModuleLogic::WriteProgramTimes()
{
    const SwitchRow r = readRow(m_data.cdsRTC);
    // Example: hour 7, enabled, flank 1 gives 7 + 64 + 128 = 199.
    const int hourByte = r.hour + (r.enabled ? 64 : 0) + (r.flank != 0 ? 128 : 0);
    program(r.minute, hourByte, r.actionNr + 2);
    program(r.dow, r.day, r.actionNr + 3);
    program(r.month, 0, r.actionNr + 4);
}

void ClockModuleLogic::WriteProgramEntry()
{
    DataView &clock = m_data.cdsRTC;
    const SwitchRow first = readRow(clock);
    clock.next();
    // A switch without its second row writes the first one's action there.
    const SwitchRow second = clock.eof() || clock.fieldInt(u"Register") != 2 ? first : readRow(clock);
    // Returning to the first row leaves the view where selectSwitchRows put it.
    clock.first();

    const int n = first.actionNr;
    // A disabled action is written as zeros; otherwise the function is added to the group, so
    // group 3 with function 16 gives 19.
    program(first.enabled ? first.address : 0, first.enabled ? first.group + first.function : 0, n);
    program(second.enabled ? second.address : 0, second.enabled ? second.group + second.function : 0,
            second.actionNr + 1);
    // A disabled switch is written as zeros; no enable bit goes into the hour byte.
    if (first.enabled) {
        // Here the hour byte carries only the flank bit (128), not the enable bit.
        program(first.minute, first.hour + (first.flank != 0 ? 128 : 0), n + 2);
        program(first.dow, first.day, n + 3);
        program(first.month, 0, n + 4);
    } else {
        program(0, 0, n + 2);
        program(0, 0, n + 3);
        program(0, 0, n + 4);
    }
}

void ClockModuleLogic::SendModuleTime(const ModuleTime &time)
{
    m_bus.KeepConAlive();
    m_bus.SetConnection();
    // The function returns early only when both the version and the selection are empty.
    if (module().version.isEmpty() && SelectedModule.isEmpty())
        return;
    program(ToBcd(time.second), ToBcd(time.minute), 3);
    // The weekday goes out as it is, not in BCD.
    program(ToBcd(time.hour), time.weekday, 4);
    program(ToBcd(time.day), ToBcd(time.month), 5);
}

int ClockModuleLogic::ToBcd(int value)
{
    if (value < 0)
        return 0;
    // Example: 59 gives 5 × 16 + 9 = 89; negative values give 0.
    return (value / 10) * 16 + value % 10;
}
