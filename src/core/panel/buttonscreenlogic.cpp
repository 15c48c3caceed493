/*
 * Backs the button screen without widgets: it reads MTNav for the navigation list and MTBut for
 * the grid cells, and it sends what press and release return through BusPort. ButtonActions works
 * on MTBut and MTAct and leaves its filters on them, so navItems, grid and StartStatusPoll each
 * clear the filter before reading every record. The status poll shares m_pollPoints, m_statusNr,
 * m_progress and m_statusScreen: StartStatusPoll fills them and starts m_statusTimer, each tick
 * asks one button through PollNextButton, and endPoll stops the timer. Layout changes go straight
 * to the settings store under the Sett section.
 */
#include "panel/buttonscreenlogic.h"

#include "data/dataerror.h"
#include "data/datamodulekvx.h"
#include "data/dataview.h"
#include "panel/busport.h"
#include "panel/settingsrecord.h"
#include "panel/settingsstore.h"
#include "platform/logging.h"
#include "platform/shellopener.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// A column of the current record, or nothing when the file lacks it.
QVariant optionalField(const DataView &view, QStringView name)
{
    // A missing column gives an invalid QVariant, which toString turns into an empty text and
    // toInt into 0.
    return view.hasField(name) ? view.fieldValue(name) : QVariant();
}

// The section that every layout setter below writes to.
const QString kSett = QStringLiteral("Sett");

} // namespace

// m_actions works on the same MTBut view that grid and the poll read, so a press's "Name = ..."
// filter stays on it until one of them clears it.
ButtonScreenLogic::ButtonScreenLogic(BusPort &bus, TDataModuleKVX &data, SettingsStore &settings,
                                     PlatformServices platform, QObject *parent)
    : QObject(parent), m_bus(bus), m_data(data), m_settings(settings), m_platform(platform),
      m_actions(data.cdsMTBut, data.cdsMTAct)
{
    // The form's interval; every poll takes StatTimer.
    m_statusTimer.setInterval(200);
    // The timer is only connected here; StartStatusPoll is what starts it.
    connect(&m_statusTimer, &QTimer::timeout, this, &ButtonScreenLogic::StatusTimerTimer);
}

ButtonScreenLogic::~ButtonScreenLogic() = default;

// ---- navigation ----------------------------------------------------------------------------------

QList<ButtonScreenLogic::NavItem> ButtonScreenLogic::navItems()
{
    QList<NavItem> items;
    DataView &nav = m_data.cdsMTNav;
    if (!nav.isActive())
        return items;
    try {
        // Without this the list would hold only the records that a previous filter let through.
        nav.clearFilter();
        // The current record is saved so that building the list does not change which screen is
        // selected; only a positive number is restored.
        const int current = nav.recNo();
        for (nav.first(); !nav.eof(); nav.next()) {
            bool number = false;
            // Example: " 3 " gives 3, while "abc" or an empty text fails the conversion and gives
            // image 0.
            const int image = optionalField(nav, u"Image").toString().trimmed().toInt(&number);
            items.append({optionalField(nav, u"Caption").toString(), number ? image : 0});
        }
        if (current > 0)
            nav.setRecNo(current);
    } catch (const DataError &e) {
        qCWarning(lcPanel) << "navigation list stopped:" << e.message();
    }
    return items;
}

void ButtonScreenLogic::selectNavRecord(int recNo)
{
    m_bus.KeepConAlive();
    DataView &nav = m_data.cdsMTNav;
    // A record number outside 1..recordCount is ignored, but the call still counts as activity.
    if (nav.isActive() && recNo >= 1 && recNo <= nav.recordCount())
        nav.setRecNo(recNo);
}

QString ButtonScreenLogic::currentNavName() const
{
    const DataView &nav = m_data.cdsMTNav;
    if (!nav.isActive() || nav.isEmpty())
        return {};
    return optionalField(nav, u"Name").toString();
}

// ---- the grid ------------------------------------------------------------------------------------

ButtonScreenLogic::Grid ButtonScreenLogic::grid(int panelWidth)
{
    const SettingsRecord &s = m_settings.record();
    Grid grid;
    DataView &buttons = m_data.cdsMTBut;
    if (!buttons.isActive())
        return grid;
    try {
        // Clears the "Name = ..." filter that a press leaves behind, so every button record is
        // laid out again.
        buttons.clearFilter();
        int index = 0;
        int stacked = 0;
        for (buttons.first(); !buttons.eof(); buttons.next()) {
            GridButton b;
            b.name = optionalField(buttons, u"Name").toString();
            const QString butCap = optionalField(buttons, u"ButCap").toString();
            b.caption = butCap.isEmpty() ? optionalField(buttons, u"ActionCapt").toString() : butCap;
            b.dim = optionalField(buttons, u"Dim").toInt();
            // Only ButCap is compared, so an ActionCapt of "EmptyButton" does not hide the button.
            b.visible = butCap != u"EmptyButton"_s;
            if (s.UseSingleButtons) {
                // Stacked at the top at full width, 5 around each; a placeholder takes no place.
                b.cell = {5, 5 + stacked * (s.RowHeight + 10), panelWidth - 10, s.RowHeight};
                // Example: with RowHeight 40 the third visible button gets top 5 + 2 × 50 = 105,
                // and the height is still 40.
                if (b.visible)
                    ++stacked;
            } else {
                // Example: panelWidth 800 and 3 columns give width (800 − 30) / 3 = 256; index 4
                // is column 2 and row 2, so left = 266 + 5 = 271 and top = RowHeight + 15.
                const auto cell = ButtonGrid::cell(index, panelWidth, s.NoColumns, s.RowHeight);
                // cell fails only when NoColumns is below 1, which happens at the first record, so
                // the grid comes back empty with contentHeight 0.
                if (!cell)
                    break; // no columns: the grid cannot be built
                b.cell = *cell;
            }
            // The lowest bottom edge plus a margin of 5: top 105 with height 40 gives 150.
            grid.contentHeight = std::max(grid.contentHeight, b.cell.top + b.cell.height + 5);
            grid.buttons.append(b);
            // The index also counts placeholders, which is why each placeholder keeps its grid
            // cell.
            ++index;
        }
    } catch (const DataError &e) {
        qCWarning(lcPanel) << "button grid stopped after" << grid.buttons.size() << "buttons:" << e.message();
    }
    return grid;
}

// ---- press and release ---------------------------------------------------------------------------

void ButtonScreenLogic::press(const QString &name)
{
    m_bus.KeepConAlive();
    // The press leaves MTBut and MTAct filtered to this button.
    const ButtonActions::Result result = m_actions.press(name);
    if (!result.startIt.isEmpty()) // RunStartIt
        m_platform.shell.open(result.startIt, ShellOpener::ShowMode::Maximized);
    for (const Telegram &t : result.telegrams) // SendActions
        m_bus.SendData(t);
}

void ButtonScreenLogic::release(const QString &name)
{
    // Unlike press, a release does not call KeepConAlive and opens nothing.
    for (const Telegram &t : m_actions.release(name).telegrams)
        m_bus.SendData(t);
}

// ---- the status poll -----------------------------------------------------------------------------

void ButtonScreenLogic::StartStatusPoll()
{
    const SettingsRecord &s = m_settings.record();
    // Stopping first means that a poll started while another is running begins again from the
    // first button.
    m_statusTimer.stop();
    m_statusScreen = true;
    m_statusNr = 1;
    m_progress = 0;
    m_pollPoints.clear();
    DataView &buttons = m_data.cdsMTBut;
    try {
        if (buttons.isActive()) {
            buttons.clearFilter();
            // The addresses are copied now, so later filter changes on MTBut do not change what
            // this poll asks.
            for (buttons.first(); !buttons.eof(); buttons.next())
                m_pollPoints.append(
                    {optionalField(buttons, u"Address").toInt(), optionalField(buttons, u"Group").toInt()});
        }
    } catch (const DataError &e) {
        qCWarning(lcPanel) << "button screen poll: buttons not read:" << e.message();
        // With no points the first tick sends nothing and ends the poll.
        m_pollPoints.clear();
    }
    DataView &states = m_data.cdsMTButFont;
    try {
        if (states.isActive()) {
            states.clearFilter();
            for (states.first(); !states.eof(); states.next()) {
                // A null Active counts as set, so every record ends up false.
                if (states.fieldIsNull(u"Active") || states.fieldBool(u"Active")) {
                    states.setFieldValue(u"Active", false);
                    states.post();
                }
            }
        }
    } catch (const DataError &e) {
        // Drops the edit that was not posted; the records posted before the error keep false.
        states.cancel();
        qCWarning(lcPanel) << "button screen poll: states not cleared:" << e.message();
    }
    Q_EMIT pollStarted(int(m_pollPoints.size()));
    // A negative StatTimer is clamped to 0.
    m_statusTimer.setInterval(qMax(0, s.StatTimer));
    m_statusTimer.start();
}

void ButtonScreenLogic::StatusTimerTimer()
{
    // The skipped tick does not advance m_statusNr, so the same button is asked at the next tick.
    if (m_bus.Receiving())
        return; // made at the next tick
    PollNextButton();
}

void ButtonScreenLogic::PollNextButton()
{
    if (!m_statusScreen)
        return;
    // Progress stops at the number of points, so the reported position never goes past the maximum
    // sent in pollStarted.
    if (m_progress < m_pollPoints.size())
        ++m_progress;
    Q_EMIT pollStepped(m_progress);
    // m_statusNr counts from 1, hence the − 1 when it is used as an index.
    if (!m_pollPoints.isEmpty() && m_statusNr <= m_pollPoints.size()) {
        const Point &p = m_pollPoints.at(m_statusNr - 1);
        const Telegram t = Telegram::status(p.address, p.group);
        m_bus.SendData(t);
        qCInfo(lcDiag).noquote() << QString::number(t.byte0) + u':' + QString::number(t.byte1);
        ++m_statusNr;
    }
    // Example: with 3 points the ticks ask 1, 2 and 3; after the third, m_statusNr is 4 ≥ 4 and
    // the poll ends on that same tick.
    if (m_statusNr >= m_pollPoints.size() + 1)
        endPoll();
}

void ButtonScreenLogic::endPoll()
{
    // Clearing the flag makes any later PollNextButton call return at once.
    m_statusScreen = false;
    m_statusTimer.stop();
    Q_EMIT pollFinished();
    // The faces are redrawn only after listeners have been told that the poll has finished.
    m_bus.SetFonts();
}

// ---- home ----------------------------------------------------------------------------------------

bool ButtonScreenLogic::isAtHome() const
{
    const QString home = m_settings.record().TouchMainNav;
    // An empty TouchMainNav never counts as home, even when the current Name is empty too.
    return !home.isEmpty() && currentNavName() == home;
}

std::optional<QString> ButtonScreenLogic::locateHome()
{
    const QString home = m_settings.record().TouchMainNav;
    DataView &nav = m_data.cdsMTNav;
    if (home.isEmpty() || !nav.isActive())
        return std::nullopt;
    try {
        DataView::LocateOptions options;
        // partialKey matches Names that begin with the home text, as the header describes.
        options.partialKey = true;
        // When no Name begins with it, MTNav stays where it is and that screen's Caption is read.
        nav.locate(u"Name"_s, home, options);
        return optionalField(nav, u"Caption").toString();
    } catch (const DataError &e) {
        qCWarning(lcPanel) << "home screen not found:" << e.message();
        return std::nullopt;
    }
}

int ButtonScreenLogic::listIndexFor(const QList<NavItem> &items, const QString &caption)
{
    // The search runs from the end, so the last match wins; no match gives 0, the same as a match
    // on the first item.
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        if (items[i].caption == caption)
            return int(i);
    }
    return 0;
}

// ---- the layout panel ----------------------------------------------------------------------------

int ButtonScreenLogic::roundedValue(double value)
{
    // Exact halves go to the even neighbour.
    return int(std::nearbyint(value));
}

void ButtonScreenLogic::setNavWidth(int width)
{
    // Each setter writes a single key; the other setters below differ only in key and value.
    m_settings.write(kSett, u"NavWidth"_s, width);
}

void ButtonScreenLogic::setNavHeight(int height)
{
    m_settings.write(kSett, u"NavHeight"_s, height);
}

void ButtonScreenLogic::setRowHeight(int height)
{
    m_settings.write(kSett, u"RowHeight"_s, height);
}

void ButtonScreenLogic::setColumns(int columns)
{
    m_settings.write(kSett, u"NoColumns"_s, columns);
}

void ButtonScreenLogic::setWideNav(bool wide)
{
    m_settings.write(kSett, u"UseWideNav"_s, wide);
}

void ButtonScreenLogic::setSingleButtons(bool single)
{
    m_settings.write(kSett, u"UseSingleButtons"_s, single);
}

void ButtonScreenLogic::setOnOffColors(bool on)
{
    m_settings.write(kSett, u"btnOnOffColors"_s, on);
}

void ButtonScreenLogic::setColour(const QString &key, TColor colour)
{
    // The colour is stored as its unsigned integer value.
    m_settings.write(kSett, key, QVariant::fromValue(uint(colour)));
}

void ButtonScreenLogic::setHomeScreen(bool on)
{
    // This keeps a switch being set while the screen is shown from overwriting TouchMainNav.
    if (Loading)
        return;
    m_bus.KeepConAlive();
    // Turning the switch off writes an empty name, and after that isAtHome is false on every
    // screen.
    m_settings.write(kSett, u"TouchMainNav"_s, on ? currentNavName() : QString());
}

bool ButtonScreenLogic::homeSwitchState() const
{
    // The switch shows the same test as isAtHome.
    return isAtHome();
}
