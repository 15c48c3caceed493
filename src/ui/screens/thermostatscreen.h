#pragma once

#include "app/screencontext.h"
#include "panel/thermostatlogic.h"
#include "screens/screentopbar.h"

#include <QList>
#include <QWidget>

class PopupPanel;
class QLabel;
class SliderSwitch;
class Spinner;
class TouchButton;
class TouchListBox;

// The thermostat screen: the measured temperature, the set-point and the active comfort of a
// room thermostat, the four comforts, a manual set-point with "+" and "-", storing it as a
// comfort, and following the thermostat on the main screen. It is made at program start and kept,
// because it decodes every answer of the followed thermostat for the main screen too, also while
// it is hidden.
//
// What it sends and how an answer reads is decided by ThermostatLogic; this page shows it.
class TTSM final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TTSM)

public:
    static constexpr auto PageName = u"TTSM";

    explicit TTSM(ScreenContext &context, QWidget *parent = nullptr);
    ~TTSM() override;

    ThermostatLogic &logic() { return m_logic; }

    // ---- the screen's operations -------------------------------------------------------------
    void FillModuleList();
    void AskStatus();
    // The session's ShowTemp and ProcessAskVW.
    void ShowTemp();
    void ProcessAskVW();
    void lbModulesItemSelected(int index);
    void btnComfortClick(int comfort);
    void btnThermoUpClick();
    void btnThermoDnClick();
    void btnSaveManClick();
    void btnSaveComfortClick();
    void btnCancelComfortClick();
    void slTempSelChanged(bool comforts);
    void slFollowingTSMChanged(bool on);
    void btnHomeClick();
    void FormShow();

    // ---- for tests and tools that look at the screen from outside ------------------------------
    TouchListBox *moduleList() const { return lbModules; }
    QLabel *measuredLabel() const { return lblPanActTempTemp; }
    QLabel *setPointLabel() const { return lblPanSettTempTemp; }
    QLabel *manualLabel() const { return lblpanManTTemp; }
    QLabel *selectedLabel() const { return lblSelected; }
    QList<TouchButton *> comfortButtons() const { return m_comfortButtons; }
    TouchButton *upButton() const { return btnThermoUp; }
    TouchButton *downButton() const { return btnThermoDn; }
    TouchButton *saveManualButton() const { return btnSaveMan; }
    QWidget *saveComfortPanel() const { return panSaveComfort; }
    QLabel *saveComfortTitle() const { return lblSaveComfort; }
    Spinner *saveComfortChooser() const { return spSaveComfort; }
    TouchButton *saveComfortButton() const { return btnSaveComfort; }
    TouchButton *cancelComfortButton() const { return btnCancelComfort; }
    SliderSwitch *temperatureSwitch() const { return slTempSel; }
    SliderSwitch *followingSwitch() const { return slFollowingTSM; }
    QWidget *heatingStrip() const { return panHeatingState; }
    QWidget *comfortPanel() const { return panComforts; }
    QWidget *manualPanel() const { return panManTemp; }

Q_SIGNALS:
    // The followed thermostat's answer, for the main screen's pop-up and top bar.
    void followedShown(const ThermostatLogic::Reading &reading);
    // The heating state of the last answer, in its colour (HeatingOnColor or HeatingOffColor).
    void heatingShown(const QColor &colour);
    // The following switch was switched: the main screen shows or hides its thermostat read-out.
    void followingChanged(bool on);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void applyAppearance();
    void showModuleList(bool shown);
    void layoutButtons();
    void setValueLabel(QLabel *label, const QString &caption, const QString &value);

    ScreenContext &m_context;
    ThermostatLogic m_logic;

    ScreenTopBar m_top;
    QWidget *panTop = nullptr;
    TouchButton *btnHome = nullptr;
    TouchButton *btnShowModules = nullptr;
    TouchButton *btnHideModules = nullptr;
    QLabel *lblSelected = nullptr;
    QLabel *lblTime = nullptr;
    QWidget *panSelect = nullptr;
    TouchListBox *lbModules = nullptr;
    QWidget *panMain = nullptr;
    QWidget *panHeatingState = nullptr;
    QLabel *lblActCaption = nullptr;
    QLabel *lblPanActTempTemp = nullptr;
    QLabel *lblSettCaption = nullptr;
    QLabel *lblPanSettTempTemp = nullptr;
    SliderSwitch *slTempSel = nullptr;
    SliderSwitch *slFollowingTSM = nullptr;
    QWidget *panThermoButtons = nullptr;
    QWidget *panComforts = nullptr;
    QList<TouchButton *> m_comfortButtons;
    QWidget *panManTemp = nullptr;
    QLabel *lblManCaption = nullptr;
    QLabel *lblpanManTTemp = nullptr;
    TouchButton *btnThermoDn = nullptr;
    TouchButton *btnThermoUp = nullptr;
    TouchButton *btnSaveMan = nullptr;
    QWidget *panSaveComfort = nullptr;
    QLabel *lblSaveComfort = nullptr;
    Spinner *spSaveComfort = nullptr;
    TouchButton *btnSaveComfort = nullptr;
    TouchButton *btnCancelComfort = nullptr;
};
