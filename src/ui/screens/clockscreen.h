#pragma once

#include "app/screencontext.h"
#include "panel/clockmodulelogic.h"
#include "screens/screentopbar.h"

#include <QTimer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QStackedWidget;
class SliderSwitch;
class Spinner;
class TouchButton;
class TouchListBox;

// The clock module screen: the 24 switching programmes of a clock module at a glance, one read
// back from the module when it is chosen, changed in the editor and written to the module, and the
// module's own clock set (from the panel's clock or from picked values). Choosing a module sets its
// clock at once.
//
// What is sent and how the module's answer reads is decided by ClockModuleLogic; this page shows it.
class TRTC final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TRTC)

public:
    static constexpr auto PageName = u"TRTC";

    explicit TRTC(ScreenContext &context, QWidget *parent = nullptr);
    ~TRTC() override;

    ClockModuleLogic &logic() { return m_logic; }

    // ---- the screen's operations -------------------------------------------------------------
    void FormShow();
    void FillModuleList();
    void lbModulesItemSelected(int index);
    void lbSelectionItemSelected(int index);
    // The session's CheckReadOut: the module's answer is complete.
    void CheckReadOut();
    void btnSaveClick();
    void btnSaveTimeClick();
    void btnSettingsClick();
    void Timer1Timer();
    void btnHomeClick();

    // The editor as it stands, and set.
    ClockModuleLogic::Entry editor() const;
    void setEditor(const ClockModuleLogic::Entry &entry);
    // The module time the time fields hold.
    ClockModuleLogic::ModuleTime timeFields() const;

    // ---- for tests and tools that look at the screen from outside ------------------------------
    TouchListBox *moduleList() const { return lbModules; }
    TouchListBox *switchList() const { return lbSelection; }
    QWidget *moduleListPanel() const { return panSelect; }
    QWidget *editorPanel() const { return panEditor; }
    QWidget *notUsedPanel() const { return panNotUsed; }
    QWidget *timePanel() const { return panSetBorder; }
    Spinner *settingsSpinner() const { return spSettings; }
    SliderSwitch *detailSwitch() const { return slDetail; }
    SliderSwitch *timeKindSwitch() const { return slTimeKind; }
    QCheckBox *pulseIndicator() const { return cbActPulse; }
    QLabel *action1Label() const { return lblAction1; }
    QLabel *action2Label() const { return lblAction2; }
    QLabel *noAnswerLabel() const { return lblNoAnswer; }
    QLabel *pcTimeLabel() const { return lblPCTime; }
    QProgressBar *progressBar() const { return Progress; }
    TouchButton *saveButton() const { return btnSave; }
    TouchButton *saveTimeButton() const { return btnSaveTime; }
    TouchButton *settingsButton() const { return btnSettings; }
    // The time fields: day of week, hour, minute, second, day, month.
    QList<QComboBox *> timeFieldBoxes() const { return m_timeFields; }
    QTimer &timer1() { return m_timer1; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();
    QWidget *buildEditor();
    QWidget *buildTimePanel();
    void applyAppearance();
    void showModuleList(bool shown);
    void showSwitchTexts(const QStringList &texts);
    void showReading(bool reading);

    ScreenContext &m_context;
    ClockModuleLogic m_logic;
    QTimer m_timer1;

    ScreenTopBar m_top;
    QWidget *panTop = nullptr;
    TouchButton *btnHome = nullptr;
    QLabel *lblSelected = nullptr;
    QLabel *lblTime = nullptr;
    TouchButton *btnShowModules = nullptr;
    TouchButton *btnHideModules = nullptr;
    TouchButton *btnSettings = nullptr;
    QWidget *panSelect = nullptr;
    TouchListBox *lbModules = nullptr;
    TouchListBox *lbSelection = nullptr;
    QWidget *panRight = nullptr;
    QStackedWidget *m_editorStack = nullptr;
    QWidget *panEditor = nullptr;
    QWidget *panNotUsed = nullptr;
    QProgressBar *Progress = nullptr;
    QLabel *lblAction1 = nullptr;
    QLabel *lblAction2 = nullptr;
    Spinner *spSettings = nullptr;
    SliderSwitch *slDetail = nullptr;
    QCheckBox *cbActPulse = nullptr;
    TouchButton *btnSave = nullptr;
    QLabel *lblNoAnswer = nullptr;
    QWidget *panSetBorder = nullptr;
    QList<QComboBox *> m_timeFields;
    SliderSwitch *slTimeKind = nullptr;
    TouchButton *btnSaveTime = nullptr;
    QLabel *lblPCTime = nullptr;
};
