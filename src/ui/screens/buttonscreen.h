#pragma once

#include "app/projectbuttons.h"
#include "app/screencontext.h"
#include "panel/buttonscreenlogic.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class FingerScrollArea;
class PopupPanel;
class QLabel;
class QProgressBar;
class QSplitter;
class SliderSwitch;
class Spinner;
class TouchButton;
class TouchListBox;

// The button screen: on the left the navigation screens of the project, on the right the grid of
// the chosen screen's buttons with their live on/off faces. Pressing and releasing a button sends
// its actions; the screen polls its buttons' states itself, comes back to the home screen by
// itself, and has a layout panel whose every change is written at once.
//
// What it sends and reads is decided by ButtonScreenLogic; this page shows it.
class TButtonScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TButtonScreen)

public:
    static constexpr auto PageName = u"TButtonScreen";

    explicit TButtonScreen(ScreenContext &context, QWidget *parent = nullptr);
    ~TButtonScreen() override;

    ButtonScreenLogic &logic() { return m_logic; }

    // ---- the screen's operations -------------------------------------------------------------
    void FillNavList();
    // recNo: the MTNav record, from 1.
    void SelectNavItem(int recNo);
    void SetButtons();
    void StartAutoNav();
    void StartStatusPoll() { m_logic.StartStatusPoll(); }
    // The faces of this screen's buttons from the state view (the session's SetFonts).
    void SetFonts();
    void btnButMouseDown(TouchButton *button);
    void btnButMouseUp();
    void lbNavItemSelected(int index);
    void lbNavItemImageClick(int index);
    void btnHomeClick();
    void btnMinimizeClick();
    void btnRefreshClick();
    void btnSettingsClick();
    void bntSettingsOKClick();
    void lblGotoSettingsClick();
    void FormShow();
    void FormClose();

    // The navigation list must be filled anew at the next show (a project was loaded).
    bool First = true;
    QPointer<TouchButton> ClickBut;
    // The settings screen through the main screen's route (access code included), for the link
    // of the layout panel while the settings screen has not been made yet.
    std::function<void()> openSettingsRoute;

    // ---- for tests and tools that look at the screen from outside ------------------------------
    TouchListBox *navList() const { return lbNav; }
    QWidget *buttonArea() const { return panButtons; }
    FingerScrollArea *scrollBox() const { return sbButtons; }
    QList<TouchButton *> gridButtons() const;
    TouchButton *gridButton(const QString &name) const;
    QProgressBar *progressBar() const { return Progress; }
    QLabel *clockLabel() const { return lblTime; }
    QWidget *settingsPanel() const { return panButtonSettings; }
    QSplitter *splitter() const { return splSplitter; }
    TouchButton *topButton(const QString &accessibleName) const;
    SliderSwitch *settingsSwitch(const QString &objectName) const;
    Spinner *settingsSpinner(const QString &objectName) const;
    TouchButton *colourPicker(const QString &key) const;
    PopupPanel *colourPopup() const { return m_colourPopup; }
    TouchButton *exampleOn() const { return btnExampleOn; }
    TouchButton *exampleOff() const { return btnExampleOff; }
    QLabel *settingsLink() const { return lblGotoSettings; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildTopBar();
    void buildSettingsPanel();
    void applyAppearance();
    void applySplitterWidth();
    void placeSettingsPanel();
    void loadSettingsControls();
    void updateColourControls();
    void pickColour(const QString &key);
    void pollStarted(int maximum);
    void pollFinished();

    ScreenContext &m_context;
    ButtonScreenLogic m_logic;
    QList<ButtonScreenLogic::NavItem> m_navItems;

    QWidget *panTop = nullptr;
    TouchButton *btnHome = nullptr;
    TouchButton *btnMinimize = nullptr;
    TouchButton *btnRefresh = nullptr;
    TouchButton *btnSettings = nullptr;
    QLabel *lblTime = nullptr;
    QProgressBar *Progress = nullptr;
    QSplitter *splSplitter = nullptr;
    QWidget *panNavigation = nullptr;
    TouchListBox *lbNav = nullptr;
    QWidget *panButtons = nullptr;
    FingerScrollArea *sbButtons = nullptr;
    ProjectButtonSet m_buttons;
    // The buttons of the current grid, and every button made so far (filled anew by SetButtons).
    QList<TouchButton *> m_gridButtons;
    QList<TouchButton *> m_pool;

    QWidget *panButtonSettings = nullptr;
    Spinner *spNavWidth = nullptr;
    Spinner *spNavHeight = nullptr;
    Spinner *spButHeight = nullptr;
    Spinner *spColumns = nullptr;
    QLabel *lblColumns = nullptr;
    SliderSwitch *slSplitterSize = nullptr;
    SliderSwitch *slUseSingleButtons = nullptr;
    SliderSwitch *slbtnOnOffColors = nullptr;
    SliderSwitch *slNavStay = nullptr;
    QWidget *grpOn = nullptr;
    QWidget *grpOff = nullptr;
    TouchButton *btnExampleOn = nullptr;
    TouchButton *btnExampleOff = nullptr;
    QLabel *lblGotoSettings = nullptr;
    TouchButton *bntSettingsOK = nullptr;
    PopupPanel *m_colourPopup = nullptr;
    QString m_pickingKey;
    // The button area's width when the grid was built.
    int m_gridWidth = -1;
    bool m_settingControls = false;
};
