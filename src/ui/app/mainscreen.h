#pragma once

#include "app/mainscreenoperations.h"
#include "app/projectbuttons.h"
#include "app/screencontext.h"
#include "bus/telegram.h"
#include "panel/buttonactions.h"
#include "panel/thermostatlogic.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

class BusMonitorView;
class MainArea;
class PanelSession;
class PopupPanel;
class ProjectDialog;
class QLabel;
class QProgressBar;
class QScrollArea;
class SettingsStore;
class Spinner;
class StartDelayPanel;
class TButtonScreen;
class TDataModuleKVX;
class TUpdateCheckVCL;
class TouchButton;
struct SettingsRecord;

// The main screen: the first page of the panel's window. It runs the start-up (start delay,
// project, buttons, link, first poll), shows the project's speed and communication buttons and
// their live state, and the frame around them: the dock that leads to the other screens (through
// the page host), the clock line, the thermostat pop-up, the main area and the closing.
//
// The link, the handling of received telegrams and the status poll belong to the session; the
// main screen starts them, shows what they report and carries the names the screens know them by
// (ProgramStarted, SendData, AskStatusScreen, ...).
class TMainScreen final : public QWidget, public MainScreenOperations
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TMainScreen)

public:
    TMainScreen(ScreenContext &context, PanelSession &session, ProjectDialog &projectDialog,
                QWidget *parent = nullptr);
    ~TMainScreen() override;

    // ---- start-up ----------------------------------------------------------------------------
    void FormCreate();
    void CompleteStartUp();
    void LoadProject();
    void OpenProject() override;
    void AdjustSettings() override;
    void StartDelayTimerTimer();

    // ---- link --------------------------------------------------------------------------------
    void SetConnection();
    void ResetConnection();
    void SendData(Telegram telegram);
    void KeepConAlive();

    // ---- the project's buttons ---------------------------------------------------------------
    void LoadSpeedButtons() override;
    // Refreshes the on/off faces of every project button now (the session's SetFonts).
    void SetFonts() override;
    bool updateIconShown() const override;
    void setPictureStretched(bool stretched) override;
    void Check4AddMembers();
    void btnSpeedButMouseDown(TouchButton *button);
    void btnSpeedButMouseUp();
    void btnCommButMouseDown(TouchButton *button);
    void btnCommButMouseUp();
    void btnSettingsClick();
    void spCombbHeightSelectedValueChanged(int value);
    void spSpeedbHeightSelectedValueChanged(int value);
    // Starts a status poll of the main screen's buttons.
    void AskStatusScreen();
    bool StatusScreen() const;
    bool AskingStatusScreen() const;
    QProgressBar *progressBar() const { return Progress; }

    // ---- the frame ---------------------------------------------------------------------------
    void imgButtonsClick();
    void imgThermoClick();
    void imgClockClick();
    void imgRGBClick();
    void imgMusicClick();
    void imgSiedleClick();
    void imgRefreshClick();
    void imgCleaningClick();
    void imgSettingsClick();
    void imgUpdateClick();
    void imgMinimizeClick();
    void imgExitClick();
    void CenterDock();
    void ClockTimerTimer();
    void lblTempClick();
    void AskFollowedThermostat();
    void SendComfort();
    void ShowWebPage();
    void ShowPicture();
    void ShowAccessCodeForm();
    void ShowSettingsForm() override;
    AccessCodeEntry::Action accessCodeAction() const override;
    void forgetAccessCodeAction() override;
    // The main screen became the active page again (a sub-screen closed, the window came back).
    void FormActivate();
    // The thermostat read-out of the top bar and the pop-up, fed by the thermostat screen: the
    // followed thermostat's answer, its heating state, and whether a thermostat is followed.
    void showFollowedThermostat(const ThermostatLogic::Reading &reading);
    void showHeating(const QColor &colour);
    void showFollowing(bool on);

    // ---- update --------------------------------------------------------------------------------
    // The update checker made at program start; the check starts when the screen is first shown
    // and the update icon is set 5 s later. Without one (tests, tools) there is no check.
    void setUpdateCheck(TUpdateCheckVCL *check) { m_update = check; }
    TUpdateCheckVCL *updateCheck() const { return m_update; }
    QTimer &updateIconTimer() { return m_updateIconTimer; }
    void UpdateIconTimerTimer();
    static constexpr auto UpdateAppName = u"HalvaneVCL";
    static constexpr int UpdateRelease = 7;
    static constexpr int UpdateIconDelayMs = 5000;

    // ---- closing -----------------------------------------------------------------------------
    void DoTheClose() override;
    // The window is asked to close: false while the download of a ready update is being offered
    // (the close goes on once the message has been acknowledged). A quiet close (a service
    // manager's SIGTERM) offers nothing.
    bool FormCloseQuery(bool quiet);
    // The window closes: the link goes down and the project is saved and closed. Runs once.
    void FormClose();

    // The door-station program, started from the dock.
    static constexpr auto SiedlePath = u"C:\\Program Files (x86)\\Siedle\\BSHT 650-0\\bsht.exe";

    // The names of the pages the dock opens (registered by their screens).
    static constexpr auto ButtonScreenPage = u"TButtonScreen";
    static constexpr auto ThermostatPage = u"TTSM";
    static constexpr auto ClockPage = u"TRTC";
    static constexpr auto RgbPage = u"TRGB";
    static constexpr auto PlayerPage = u"TNuvo";
    static constexpr auto CleaningPage = u"TCleaner";
    static constexpr auto SettingsPage = u"TSettings";
    static constexpr auto AccessCodePage = u"TPasswordForm";

    SettingsRecord &settings();
    const SettingsRecord &settings() const;
    SettingsStore &settingsStore() { return m_context.settings; }
    TDataModuleKVX &data() { return m_context.data; }
    PanelSession &session() { return m_session; }
    QTimer &startDelayTimer() { return m_startDelayTimer; }
    StartDelayPanel *startDelayPanel() const { return m_startDelay; }
    QLabel *connectionStatusLabel() const { return lblConnStatus; }
    QLabel *clockLabel() const { return lblTime; }
    QLabel *temperatureLabel() const { return lblTemp; }
    QWidget *heatingIndicator() const { return panHeating; }
    QLabel *thermostatMeasuredLabel() const { return lblThermoMeasured; }
    QLabel *thermostatSetLabel() const { return lblThermoSet; }
    QWidget *thermostatPopupStrip() const { return panThermoStrip; }
    QWidget *speedButtonArea() const;
    QWidget *commButtonArea() const;
    QWidget *speedButtonPanel() const { return panSpeedButtons; }
    QWidget *commButtonPanel() const { return panCommButtons; }
    QWidget *dock() const { return panDock; }
    TouchButton *dockIcon(const QString &objectName) const;
    QWidget *smallSettingsPanel() const { return panSmallSettings; }
    Spinner *commButtonSpinner() const { return spCombbHeight; }
    Spinner *speedButtonSpinner() const { return spSpeedbHeight; }
    PopupPanel *thermostatPopup() const { return m_thermoPopup; }
    QList<TouchButton *> comfortButtons() const { return m_comfortButtons; }
    const IconSet &iconSet() const { return m_context.icons; }
    MainArea *mainArea() const { return m_mainArea; }
    bool isClosed() const { return m_closed; }
    // The button screen when it has been made.
    TButtonScreen *buttonScreen() const;

    // ---- fields the screens share --------------------------------------------------------------
    // The session's flag, under the name the screens know it by.
    bool &ProgramStarted;
    int StartDelayTimer = 0;
    bool RTCPResent = false;
    bool DMXPResent = false;
    bool TSMPResent = false;
    QPointer<TouchButton> ClickBut;
    bool EUClose = false;
    bool EUSettings = false;
    QString ComfortText1 = QStringLiteral("Nacht");
    QString ComfortText2 = QStringLiteral("Dag");
    QString ComfortText3 = QStringLiteral("Standby");
    QString ComfortText4 = QStringLiteral("Afwezig");

Q_SIGNALS:
    // The start delay ended and the project is shown.
    void startUpCompleted();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildFrame();
    void buildDock();
    void buildThermostatPopup();
    void buildSmallSettingsPanel();
    // Redraws the faces of the speed and communication buttons (on the session's facesChanged).
    void redrawFaces();
    void showProgress();
    void sendAll(const QList<Telegram> &telegrams);
    // The dock's common rule: the action runs only when no speed-button poll runs and the start
    // delay has ended; it always counts as activity.
    void dockAction(const std::function<void()> &action);
    void showScreen(const char16_t *page);
    void openCommButPage(const QString &address);
    void layoutPanels();
    // A project that cannot be loaded: said on the panel, with the project dialog offered.
    void reportProjectFailure(const QString &message);

    ScreenContext &m_context;
    PanelSession &m_session;
    ProjectDialog &m_projectDialog;
    ButtonActions m_speedActions;
    ButtonActions m_commActions;

    QTimer m_startDelayTimer;
    QTimer m_updateIconTimer;
    TUpdateCheckVCL *m_update = nullptr;
    bool m_downloadOffered = false;
    bool m_shownOnce = false;
    bool m_terminating = false;
    bool m_closed = false;

    // Frame
    QWidget *panTop = nullptr;
    QLabel *lblTime = nullptr;
    QLabel *lblTemp = nullptr;
    QLabel *lblConnStatus = nullptr;
    QLabel *imgLogoOn = nullptr;
    QLabel *imgLogoOff = nullptr;
    TouchButton *btnSettings = nullptr;
    QWidget *panAccent = nullptr;
    QProgressBar *Progress = nullptr;
    QWidget *panHeating = nullptr;
    QWidget *panMiddle = nullptr;
    QWidget *panMain = nullptr;
    QWidget *panSpeedButtons = nullptr;
    QWidget *panCommButtons = nullptr;
    MainArea *m_mainArea = nullptr;
    BusMonitorView *memMonitor = nullptr;
    QWidget *panBottom = nullptr;
    QWidget *panDock = nullptr;
    QScrollArea *sbSpeedButtons = nullptr;
    QScrollArea *sbComSpeedButtons = nullptr;
    ProjectButtonSet m_speedButtons;
    ProjectButtonSet m_commButtons;
    QWidget *panSmallSettings = nullptr;
    Spinner *spCombbHeight = nullptr;
    Spinner *spSpeedbHeight = nullptr;
    PopupPanel *m_thermoPopup = nullptr;
    QWidget *panThermo = nullptr;
    QLabel *lblThermoMeasured = nullptr;
    QLabel *lblThermoSet = nullptr;
    QWidget *panThermoStrip = nullptr;
    QList<TouchButton *> m_comfortButtons;
    QTimer m_clockTimer;
    bool m_readingSettings = false;
    StartDelayPanel *m_startDelay = nullptr;
};
