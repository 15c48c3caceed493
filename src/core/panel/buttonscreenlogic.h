#pragma once

#include "bus/telegram.h"
#include "panel/buttonactions.h"
#include "panel/buttongrid.h"
#include "platform/colorcodec.h"
#include "platform/platformservices.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

class BusPort;
class SettingsStore;
class TDataModuleKVX;

// What the button screen decides without a screen: the navigation list from MTNav, the grid of
// the current navigation screen's buttons from MTBut, what a press and a release send, the
// screen's own status poll, the way home (TouchMainNav) and the layout settings it writes.
// TButtonScreen turns taps into these calls and shows what they return.
class ButtonScreenLogic final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ButtonScreenLogic)

public:
    struct NavItem
    {
        QString caption;
        int image = 0; // the icon set entry; a text that is not a number gives 0
    };

    struct GridButton
    {
        QString name;
        QString caption; // ButCap, or ActionCapt when ButCap is empty
        int dim = 0;
        bool visible = true; // false for an "EmptyButton" placeholder
        ButtonGrid::Cell cell;
    };

    // The grid of the current navigation screen: its buttons in record order with their cells,
    // and the height the buttons need (for scrolling).
    struct Grid
    {
        QList<GridButton> buttons;
        int contentHeight = 0;
    };

    ButtonScreenLogic(BusPort &bus, TDataModuleKVX &data, SettingsStore &settings, PlatformServices platform,
                      QObject *parent = nullptr);
    ~ButtonScreenLogic() override;

    // ---- navigation --------------------------------------------------------------------------
    // FillNavList: MTNav's filter off, one item per record in order.
    QList<NavItem> navItems();
    // SelectNavItem's first steps: KeepConAlive and MTNav record recNo (1-based) current.
    void selectNavRecord(int recNo);
    // The Name of the current navigation screen (empty when there is none).
    QString currentNavName() const;

    // ---- the grid (SetButtons) ---------------------------------------------------------------
    // MTBut's filter off; the current navigation screen's buttons with their cells. Single-column
    // mode stacks them at full width (a placeholder takes no place there); the grid gives each
    // record its cell, a placeholder's too. A record that cannot be read ends the list quietly
    // with what was read so far.
    Grid grid(int panelWidth);

    // ---- press and release -------------------------------------------------------------------
    // btnButMouseDown: KeepConAlive, MTBut filtered to the button, RunStartIt (the shell opens
    // the target, maximised) before the press telegrams, SendActions.
    void press(const QString &name);
    // btnButMouseUp: the release telegrams of the button pressed.
    void release(const QString &name);

    // ---- the status poll of this screen --------------------------------------------------------
    // StartStatusPoll: Active off in every record of the state view, the current navigation
    // screen's buttons asked one per StatTimer tick (skipped while Receiving), the faces redrawn
    // at the end (SetFonts). The poll asks the buttons as they were when it started.
    void StartStatusPoll();
    void StatusTimerTimer();
    void PollNextButton();
    bool StatusScreen() const { return m_statusScreen; }
    int StatusNr() const { return m_statusNr; }
    bool isStatusTimerActive() const { return m_statusTimer.isActive(); }

    // ---- home ---------------------------------------------------------------------------------
    // The current navigation screen is the home screen (whole names compared).
    bool isAtHome() const;
    // The home screen's Caption: MTNav moved to the first record (in its order) whose Name begins
    // with TouchMainNav, and its Caption read; when no Name begins with it MTNav stays where it was
    // and that record's Caption is read. Nothing when TouchMainNav is empty.
    std::optional<QString> locateHome();
    // The list item to select for a caption: the last item with exactly that caption, 0 for none.
    static int listIndexFor(const QList<NavItem> &items, const QString &caption);

    // ---- the layout panel: each change written to kvx.ini ([Sett]) and the setting at once ----
    void setNavWidth(int width);
    void setNavHeight(int height);
    void setRowHeight(int height);
    void setColumns(int columns);
    void setWideNav(bool wide);
    void setSingleButtons(bool single);
    void setOnOffColors(bool on);
    // Colours of the "Aan" and "Uit" groups: btnBevelColorOn, btnTextColorOn, btnBevelColorOff,
    // btnTextColorOff.
    void setColour(const QString &key, TColor colour);
    // The home switch: the current navigation screen's Name as TouchMainNav, or empty. Ignored
    // while the screen is being shown (Loading); counts as activity.
    void setHomeScreen(bool on);
    // The home switch's state: TouchMainNav is set and names the current navigation screen.
    bool homeSwitchState() const;

    // Set while the screen is being shown: the home switch's changes are ignored.
    bool Loading = false;

    // Spinner values reach the settings rounded to the nearest integer.
    static int roundedValue(double value);

Q_SIGNALS:
    // The poll started (the list and the grid wait; progress from 0 to maximum), stepped, ended.
    void pollStarted(int maximum);
    void pollStepped(int position);
    void pollFinished();

private:
    struct Point
    {
        int address = 0;
        int group = 0;
    };
    void endPoll();

    BusPort &m_bus;
    TDataModuleKVX &m_data;
    SettingsStore &m_settings;
    PlatformServices m_platform;
    ButtonActions m_actions;
    QTimer m_statusTimer;
    QList<Point> m_pollPoints;
    bool m_statusScreen = false;
    int m_statusNr = 1;
    int m_progress = 0;
};
