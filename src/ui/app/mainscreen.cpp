/*
 * Builds and runs the panel's main screen. The constructor wires the timers and the session's
 * signals, and buildFrame creates every widget. It then calls FormCreate, which loads the settings
 * and covers the screen with the start-delay panel. When the countdown reaches zero, or the panel
 * is tapped, CompleteStartUp loads the project, rebuilds the buttons, applies the look, asks for a
 * status poll and emits startUpCompleted. AdjustSettings does nothing until ProgramStarted is set.
 * On closing, FormCloseQuery can hold the close back once to offer a ready update, and FormClose
 * shuts the session down and saves the project only once.
 */
#include "app/mainscreen.h"

#include "audio/datamodnp.h"

#include "app/appearance.h"
#include "app/busmonitorview.h"
#include "app/mainarea.h"
#include "app/pagehost.h"
#include "app/projectdialog.h"
#include "app/startdelaypanel.h"
#include "audio/datamodnp.h"
#include "bus/gatewaylink.h"
#include "data/datamodulekvx.h"
#include "data/opendatasets.h"
#include "panel/panelsession.h"
#include "panel/projectloader.h"
#include "panel/settingsstore.h"
#include "panel/statuspoller.h"
#include "panel/updatecheckvcl.h"
#include "platform/logging.h"
#include "screens/buttonscreen.h"
#include "settings/settingsscreen.h"
#include "touch/assets.h"
#include "touch/iconset.h"
#include "touch/popuppanel.h"
#include "touch/touchbutton.h"
#include "touch/touchcolors.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QResizeEvent>
#include <QTime>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Fixed pixel heights of the top bar, the accent strip and the bottom bar. Only the middle row
// stretches to fill the rest of the window.
constexpr int kTopBarHeight = 62;
constexpr int kAccentHeight = 8;
constexpr int kBottomBarHeight = 105;
// Each tick takes one off StartDelayTimer, so a StartDelay of 5 ends after about five seconds.
constexpr int kStartDelayInterval = 1000;

} // namespace

using Appearance::setBackground;
using Appearance::setTextColor;

// ProgramStarted is bound by reference to the session's own flag, so setting it here sets it for
// the session too. The two ButtonActions read each button table with its matching action table.
TMainScreen::TMainScreen(ScreenContext &context, PanelSession &session, ProjectDialog &projectDialog,
                         QWidget *parent)
    : QWidget(parent), ProgramStarted(session.ProgramStarted), m_context(context), m_session(session),
      m_projectDialog(projectDialog), m_speedActions(context.data.cdsMTSpeedBut, context.data.cdsMTSpeedAct),
      m_commActions(context.data.cdsMTCommBut, context.data.cdsMTCommAct)
{
    setObjectName(u"MainScreen"_s);
    setAutoFillBackground(true);
    // Faces whose state the link has not confirmed since it was lost show dimmed.
    auto confirmed = [&session](int address, int group) { return session.isStateConfirmed(address, group); };
    m_speedButtons.setConfirmed(confirmed);
    m_commButtons.setConfirmed(confirmed);

    m_startDelayTimer.setInterval(kStartDelayInterval);
    connect(&m_startDelayTimer, &QTimer::timeout, this, &TMainScreen::StartDelayTimerTimer);
    // The timer is single-shot and is started only on the first show. It sets the update icon
    // once, 5000 ms after the update check begins.
    m_updateIconTimer.setInterval(UpdateIconDelayMs);
    m_updateIconTimer.setSingleShot(true);
    connect(&m_updateIconTimer, &QTimer::timeout, this, &TMainScreen::UpdateIconTimerTimer);

    // Must run before the connects below and before FormCreate, because redrawFaces, showProgress
    // and FormCreate all use widgets that buildFrame creates.
    buildFrame();

    connect(&m_session, &BusPort::facesChanged, this, &TMainScreen::redrawFaces);
    connect(&m_session, &PanelSession::progressChanged, this, &TMainScreen::showProgress);
    connect(&m_session, &PanelSession::webPageRequested, this, [this](const QString &address) {
        m_mainArea->setAddress(address);
        ShowWebPage();
    });
    connect(&m_session, &PanelSession::pictureRequested, this, &TMainScreen::ShowPicture);

    // The clock ticks every second from construction, whether or not the start delay has ended.
    m_clockTimer.setInterval(1000);
    connect(&m_clockTimer, &QTimer::timeout, this, &TMainScreen::ClockTimerTimer);
    m_clockTimer.start();

    // Runs last, once every widget and timer it uses exists.
    FormCreate();
}

TMainScreen::~TMainScreen() = default;

SettingsRecord &TMainScreen::settings()
{
    return m_context.settings.record();
}

const SettingsRecord &TMainScreen::settings() const
{
    return m_context.settings.record();
}

// ---- the frame -----------------------------------------------------------------------------

void TMainScreen::buildFrame()
{
    // Stacks the top bar, the accent strip, the middle row and the bottom bar with no margins or
    // gaps. Only the middle row gets stretch factor 1.
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    panTop = new QWidget(this);
    panTop->setObjectName(u"panTop"_s);
    panTop->setFixedHeight(kTopBarHeight);
    auto *top = new QHBoxLayout(panTop);
    top->setContentsMargins(12, 0, 8, 0);
    lblTime = new QLabel(u"Zoeken..."_s, panTop);
    lblTime->setObjectName(u"lblTime"_s);
    lblTemp = new QLabel(u"..."_s, panTop);
    lblTemp->setObjectName(u"lblTemp"_s);
    lblTemp->setAccessibleName(u"Temperatuur"_s);
    // Stays hidden until Check4AddMembers finds a thermostat module in the project.
    lblTemp->hide();
    lblConnStatus = new QLabel(panTop);
    lblConnStatus->setObjectName(u"lblConnStatus"_s);
    imgLogoOn = new QLabel(panTop);
    imgLogoOn->setObjectName(u"imgLogoOn"_s);
    imgLogoOn->setAccessibleName(u"Verbonden"_s);
    imgLogoOn->setPixmap(Assets::logoOn(QSize(44, 44), devicePixelRatioF()));
    // Both logos start hidden. The link's onlineChanged later shows exactly one of them.
    imgLogoOn->hide();
    imgLogoOff = new QLabel(panTop);
    imgLogoOff->setObjectName(u"imgLogoOff"_s);
    imgLogoOff->setAccessibleName(u"Niet verbonden"_s);
    imgLogoOff->setPixmap(Assets::logoOff(QSize(44, 44), devicePixelRatioF()));
    imgLogoOff->hide();
    btnSettings = new TouchButton(panTop);
    btnSettings->setObjectName(u"btnSettings"_s);
    btnSettings->setAccessibleName(u"Knopgrootte"_s);
    btnSettings->setText(u"\u2699"_s);
    btnSettings->setFixedSize(48, 48);
    top->addWidget(lblTime);
    top->addStretch(1);
    top->addWidget(lblTemp);
    top->addStretch(1);
    top->addWidget(lblConnStatus);
    top->addWidget(imgLogoOn);
    top->addWidget(imgLogoOff);
    top->addWidget(btnSettings);
    root->addWidget(panTop);

    panAccent = new QWidget(this);
    panAccent->setObjectName(u"panAccent"_s);
    panAccent->setFixedHeight(kAccentHeight);
    // The bar is a child of the accent strip but sits in no layout, so showProgress sets its
    // geometry itself.
    Progress = new QProgressBar(panAccent);
    Progress->setObjectName(u"Progress"_s);
    Progress->setTextVisible(false);
    Progress->hide();
    // Also outside any layout: AdjustSettings moves it under the temperature label.
    panHeating = new QWidget(panAccent);
    panHeating->setObjectName(u"panHeating"_s);
    panHeating->setFixedSize(40, 2);
    panHeating->hide();
    root->addWidget(panAccent);

    panMiddle = new QWidget(this);
    auto *middle = new QHBoxLayout(panMiddle);
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    panMain = new QWidget(panMiddle);
    panMain->setObjectName(u"panMain"_s);
    auto *main = new QVBoxLayout(panMain);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    // The main area takes all spare width. The bus monitor beside it stays 260 px wide and is
    // hidden unless the BusMon setting is on.
    auto *areaRow = new QHBoxLayout;
    m_mainArea = new MainArea(panMain);
    m_mainArea->setObjectName(u"panMainArea"_s);
    m_mainArea->setDefaultPicture(Assets::defaultPicture(QSize(900, 560)));
    connect(m_mainArea, &MainArea::activity, this, &TMainScreen::KeepConAlive);
    connect(m_mainArea, &MainArea::addressChanged, this, [this](const QString &text) {
        // FormCreate sets this guard while it loads MainUrl, so that loading the stored address
        // does not write it straight back to the store.
        if (!m_readingSettings)
            m_context.settings.write(u"MTSS"_s, u"MainUrl"_s, text);
    });
    memMonitor = new BusMonitorView(m_session.link().busMonitor(), panMain);
    memMonitor->setFixedWidth(260);
    memMonitor->hide();
    areaRow->addWidget(m_mainArea, 1);
    areaRow->addWidget(memMonitor);
    main->addLayout(areaRow, 1);
    panCommButtons = new QWidget(panMain);
    panCommButtons->setObjectName(u"panCommButtons"_s);
    main->addWidget(panCommButtons);
    panSpeedButtons = new QWidget(panMiddle);
    panSpeedButtons->setObjectName(u"panSpeedButtons"_s);
    middle->addWidget(panMain);
    middle->addWidget(panSpeedButtons);
    root->addWidget(panMiddle, 1);

    panBottom = new QWidget(this);
    panBottom->setObjectName(u"panBottom"_s);
    panBottom->setFixedHeight(kBottomBarHeight);
    root->addWidget(panBottom);

    // The dock, the thermostat pop-up and the small settings panel must exist before FormCreate,
    // because Check4AddMembers and AdjustSettings use them.
    buildDock();
    buildThermostatPopup();
    buildSmallSettingsPanel();

    m_startDelay = new StartDelayPanel(this);
    // Tapping the countdown ends the start delay early, through the same CompleteStartUp that the
    // timer reaches at zero.
    connect(m_startDelay, &StartDelayPanel::progressTapped, this, &TMainScreen::CompleteStartUp);

    connect(&m_session.link(), &GatewayLink::statusTextChanged, lblConnStatus, &QLabel::setText);
    connect(&m_session.link(), &GatewayLink::onlineChanged, this, [this](bool online) {
        imgLogoOn->setVisible(online);
        imgLogoOff->setVisible(!online);
    });
    // Through eventFilter, a tap on the online logo drops the link and a tap on the offline logo
    // sets it up.
    imgLogoOn->installEventFilter(this);
    imgLogoOff->installEventFilter(this);
}

void TMainScreen::layoutPanels()
{
    // The speed-button panel is a third of the window, the main panel twice that; the
    // communication-button row an eighth of the height.
    const int third = width() / 3;
    panSpeedButtons->setFixedWidth(third);
    panMain->setFixedWidth(third * 2);
    panCommButtons->setFixedHeight(height() / 8);
}

// ---- start-up ------------------------------------------------------------------------------

void TMainScreen::FormCreate()
{
    // Check4AddMembers sets these flags again from the project's module table.
    RTCPResent = false;
    DMXPResent = false;
    TSMPResent = false;
    // The poll stays stopped until the link is set up again.
    m_session.statusPoller().stop();

    m_context.settings.load();
    const SettingsRecord &s = settings();
    m_context.data.setProjDir(s.ProjDir);
    // The guard covers only this one call, so later address changes are stored as MainUrl again.
    m_readingSettings = true;
    m_mainArea->setAddress(s.MainUrl);
    m_readingSettings = false;
    m_mainArea->setPictureStretched(s.ScreenSWrap);
    m_mainArea->setManualUrl(s.ManualUrl);

    // Covers the whole screen. resizeEvent keeps it that size.
    m_startDelay->setGeometry(rect());
    m_startDelay->raise();
    m_startDelay->show();
    // The countdown starts from the StartDelay setting. The same value fills the bar, so it
    // empties as the count goes down.
    StartDelayTimer = s.StartDelay;
    m_startDelay->setMaximum(s.StartDelay);
    m_startDelay->setPosition(s.StartDelay);

    qCInfo(lcDiag).noquote() << u"DataModuleKVX.ProjDir: "_s + m_context.data.ProjDir();
    // With no project folder the countdown starts at once. With one, it waits for the first show
    // (see showEvent).
    if (m_context.data.ProjDir().isEmpty())
        m_startDelayTimer.start();
}

void TMainScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // FormActivate runs on every show. The rest of this method runs only on the first show.
    FormActivate();
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // Lets pending events, such as the layout after showing, be handled before AdjustSettings
    // sizes the panels.
    QCoreApplication::processEvents();
    AdjustSettings();
    if (!m_context.data.ProjDir().isEmpty())
        m_startDelayTimer.start();
    qCInfo(lcDiag) << "Update";
    // With no checker set there is no update check.
    if (m_update)
        m_update->Check4Update(QString::fromUtf16(UpdateAppName), UpdateRelease);
    m_updateIconTimer.start();
}

void TMainScreen::UpdateIconTimerTimer()
{
    m_updateIconTimer.stop();
    // The icon shows only when a checker exists and reports an update ready. CenterDock then
    // re-centres the dock for the changed icon count.
    dockIcon(u"imgUpdate"_s)->setVisible(m_update && m_update->UpdateReady);
    CenterDock();
}

void TMainScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_startDelay->setGeometry(rect());
    layoutPanels();
    // Returns early until ProgramStarted, so resizes during the start delay only re-lay the
    // panels.
    AdjustSettings();
}

void TMainScreen::StartDelayTimerTimer()
{
    --StartDelayTimer;
    m_startDelay->setPosition(StartDelayTimer);
    // Example: StartDelay 3 gives 2, 1, 0, so start-up completes on the third tick. A StartDelay
    // of 0 reaches −1 on the first tick, which is why the test is <= and not ==.
    if (StartDelayTimer <= 0)
        CompleteStartUp();
}

void TMainScreen::CompleteStartUp()
{
    // LoadProject and the processEvents calls below can run the event loop, in which the window
    // may close or OpenProject may decide to end the program. So the same test is repeated after
    // each of them.
    if (m_terminating || m_closed)
        return;
    // Set before the rest so AdjustSettings below does its work. OpenProject clears it again when
    // a new project is picked.
    ProgramStarted = true;
    m_startDelayTimer.stop();
    m_startDelay->hide();

    LoadProject();
    if (m_terminating || m_closed)
        return;

    LoadSpeedButtons();
    QCoreApplication::processEvents();
    AdjustSettings();
    QCoreApplication::processEvents();
    if (m_terminating || m_closed)
        return;
    Check4AddMembers();
    if (TButtonScreen *buttons = buttonScreen())
        buttons->First = true;
    const SettingsRecord &s = settings();
    // With DumpConnection set, LoadSpeedButtons has already asked for the poll. Without a LAN host
    // no poll is asked.
    if (!s.DumpConnection && !s.LanHost.isEmpty())
        AskStatusScreen();
    SetFonts();
    if (!s.TouchMainNav.isEmpty() && ProgramStarted) {
        // The panel starts on its home navigation screen.
        qCInfo(lcDiag).noquote() << u"StopStartUpTimer: "_s + s.TouchMainNav;
        showScreen(ButtonScreenPage);
        QCoreApplication::processEvents();
        if (m_terminating || m_closed)
            return;
        if (TButtonScreen *buttons = buttonScreen())
            buttons->StartAutoNav();
    }
    // OpenProject cleared the flag and started a 2-tick countdown, which will call CompleteStartUp
    // again for the new project.
    if (!ProgramStarted)
        return; // another project was chosen: its countdown runs the start-up again
    qCInfo(lcApp) << "start-up complete";
    Q_EMIT startUpCompleted();
}

TButtonScreen *TMainScreen::buttonScreen() const
{
    // Null when no page has that name or the page is not a TButtonScreen.
    return qobject_cast<TButtonScreen *>(m_context.pages.page(QString::fromUtf16(ButtonScreenPage)));
}

void TMainScreen::LoadProject()
{
    // The link is dropped before the data changes. With no project loaded, the project dialog
    // takes over, and the buttons are rebuilt even when loading fails, so no button of an older
    // table stays on screen.
    ResetConnection();
    if (!m_context.data.hasProject()) {
        OpenProject();
        return;
    }
    const ProjectLoader::Outcome outcome = ProjectLoader::open(m_context.data);
    Check4AddMembers();
    LoadSpeedButtons();
    if (!outcome.loaded) {
        reportProjectFailure(outcome.message);
        return;
    }
    // The link comes back up only for a project that loaded.
    SetConnection();
}

void TMainScreen::OpenProject()
{
    const auto chosen = m_projectDialog.chooseProjectFile(this, m_context.data.ProjDir());
    if (!chosen) {
        // Without a project the panel has nothing to show: end the program.
        m_terminating = true;
        qCInfo(lcApp) << "no project chosen: closing";
        // The close is queued, so it runs after the current call chain has returned. The
        // m_terminating tests in CompleteStartUp stop the start-up in the meantime.
        QMetaObject::invokeMethod(window(), &QWidget::close, Qt::QueuedConnection);
        return;
    }
    // Cleared so that the CompleteStartUp run that led here stops early. The countdown below
    // starts the next run.
    ProgramStarted = false;
    const QString folder = QFileInfo(*chosen).absolutePath();
    if (auto *settingsScreen =
            qobject_cast<TSettings *>(m_context.pages.page(QString::fromUtf16(SettingsPage))))
        settingsScreen->setProjectLocation(QFileInfo(*chosen).absoluteFilePath());
    ResetConnection();
    const ProjectLoader::Outcome outcome = ProjectLoader::switchTo(m_context.data, folder);
    Check4AddMembers();
    LoadSpeedButtons();
    if (outcome.loaded) {
        SetConnection();
        // The new folder is stored as ProjDir only when the project loaded.
        m_context.settings.write(u"MTPath"_s, u"ProjDir"_s, m_context.data.ProjDir());
    } else {
        // The panel stays on the project it had (reloaded), or on none.
        reportProjectFailure(outcome.message);
    }
    if (TButtonScreen *buttons = buttonScreen())
        buttons->First = true;
    // A short countdown of two ticks, about two seconds, before start-up runs again.
    StartDelayTimer = 2;
    m_startDelay->setPosition(StartDelayTimer);
    m_startDelayTimer.start();
}

void TMainScreen::reportProjectFailure(const QString &message)
{
    // The offered button calls OpenProject again, so a failed choice can be followed by another
    // choice.
    m_context.pages.showMessage(message, u"Ander project kiezen"_s, [this] { OpenProject(); });
}

void TMainScreen::AdjustSettings()
{
    if (!ProgramStarted)
        return;
    const SettingsRecord &s = settings();
    // Both thermostat labels get the measured label's font with the TempFontSize point size.
    QFont tempFont = lblThermoMeasured->font();
    tempFont.setPointSize(s.TempFontSize);
    lblThermoMeasured->setFont(tempFont);
    lblThermoSet->setFont(tempFont);
    setBackground(this, s.AccentColor);
    setBackground(panAccent, s.AccentColor);
    setBackground(panBottom, s.AccentColor);
    setBackground(panTop, s.BackGndColor);
    setBackground(panMain, s.BackGndColor);
    setBackground(panSpeedButtons, s.BackGndColor);
    setBackground(panCommButtons, s.BackGndColor);

    setTextColor(lblTime, s.TextColor);
    setTextColor(lblTemp, s.TextColor);
    setTextColor(lblConnStatus, s.TextColor);
    {
        QPalette pal = memMonitor->palette();
        pal.setColor(QPalette::Base, toQColor(s.BackGndColor));
        pal.setColor(QPalette::Text, toQColor(s.TextColor));
        memMonitor->setPalette(pal);
    }
    m_mainArea->applyColors(s.BackGndColor, s.TextColor);
    btnSettings->setTextColor(toQColor(s.TextColor));
    btnSettings->setRounding(s.btnRounding);
    btnSettings->setColor(toQColor(s.BackGndColor));

    setBackground(panSmallSettings, s.BackGndColor);
    for (QLabel *label : panSmallSettings->findChildren<QLabel *>())
        setTextColor(label, s.TextColor);
    m_thermoPopup->setColor(toQColor(s.BackGndColor));
    m_thermoPopup->setTextColor(toQColor(s.TextColor));
    for (QLabel *label : panThermo->findChildren<QLabel *>())
        setTextColor(label, s.TextColor);
    for (TouchButton *b : std::as_const(m_comfortButtons)) {
        b->setTextColor(toQColor(s.TextColor));
        b->setRounding(s.btnRounding);
        b->setColor(toQColor(s.BackGndColor));
    }

    layoutPanels();

    const QStringList comforts = m_context.data.comfortCaptions();
    // value() gives an empty string for a missing index, so a project with fewer than four
    // captions leaves the rest blank.
    ComfortText1 = comforts.value(0);
    ComfortText2 = comforts.value(1);
    ComfortText3 = comforts.value(2);
    ComfortText4 = comforts.value(3);
    const QString captions[] = {ComfortText1, ComfortText2, ComfortText3, ComfortText4};
    // captions has four entries, so this relies on there being at most four comfort buttons.
    for (int i = 0; i < m_comfortButtons.size(); ++i) {
        m_comfortButtons[i]->setText(captions[i]);
        m_comfortButtons[i]->setAccessibleName(captions[i]);
    }
    // The heating indicator sits under the temperature label's left edge.
    panHeating->move(lblTemp->mapTo(this, QPoint(0, 0)).x(),
                     (panAccent->height() - panHeating->height()) / 2);

    // ScreenSPict picks picture mode. The stored image is loaded only if its file exists;
    // otherwise the main area keeps the picture it has.
    if (s.ScreenSPict) {
        ShowPicture();
        if (!s.ScreenSImage.isEmpty() && QFile::exists(s.ScreenSImage))
            m_mainArea->loadPictureFile(s.ScreenSImage);
    } else {
        ShowWebPage();
    }
    memMonitor->setVisible(s.BusMon);
    // The session is told as well, so it knows whether the monitor is shown.
    m_session.setBusMonitorShown(s.BusMon);
}

// ---- link ----------------------------------------------------------------------------------

void TMainScreen::SetConnection()
{
    m_session.SetConnection();
}

void TMainScreen::ResetConnection()
{
    m_session.ResetConnection();
}

void TMainScreen::SendData(Telegram telegram)
{
    m_session.SendData(telegram);
}

void TMainScreen::KeepConAlive()
{
    m_session.KeepConAlive();
}

void TMainScreen::showProgress()
{
    const PanelSession::Progress &p = m_session.progress();
    // The range and value are updated on every change. The geometry is set only when the bar goes
    // from hidden to shown.
    Progress->setRange(0, p.maximum);
    Progress->setValue(p.value);
    if (p.visible && !Progress->isVisible()) {
        Progress->setGeometry(0, 0, panAccent->width(), panAccent->height());
        Progress->show();
    } else if (!p.visible) {
        Progress->hide();
    }
}

void TMainScreen::ShowPicture()
{
    m_mainArea->ShowPicture();
}

void TMainScreen::ShowWebPage()
{
    m_mainArea->ShowWebPage();
}

void TMainScreen::openCommButPage(const QString &address)
{
    m_mainArea->OpenCommButPage(address);
}

void TMainScreen::AskStatusScreen()
{
    m_session.AskStatusScreen();
}

bool TMainScreen::StatusScreen() const
{
    return m_session.StatusScreen();
}

bool TMainScreen::AskingStatusScreen() const
{
    return m_session.AskingStatusScreen();
}

bool TMainScreen::eventFilter(QObject *watched, QEvent *event)
{
    // A mouse press or a touch begin counts as a tap. Tapped logos and the temperature label
    // consume the event.
    const bool tap = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::TouchBegin;
    if (tap && watched == imgLogoOn) {
        ResetConnection();
        return true;
    }
    if (tap && watched == imgLogoOff) {
        SetConnection();
        return true;
    }
    if (tap && watched == lblTemp) {
        lblTempClick();
        return true;
    }
    // A resize of the bottom bar re-centres the dock, and the event still goes on to the base
    // class.
    if (watched == panBottom && event->type() == QEvent::Resize)
        CenterDock();
    return QWidget::eventFilter(watched, event);
}

// ---- closing -------------------------------------------------------------------------------

void TMainScreen::DoTheClose()
{
    // Makes up to seven rounds of closing the browser. After each attempt, events are handled so
    // the close can finish, and a round does nothing once no browser exists.
    for (int i = 0; i < 7; ++i) {
        if (m_mainArea->browserExists()) {
            m_mainArea->closeBrowser();
            QCoreApplication::processEvents();
        }
    }
    window()->close();
}

bool TMainScreen::FormCloseQuery(bool quiet)
{
    // The close may go on when it is quiet, when the download was already offered, when there is
    // no checker, or when no update is ready.
    if (quiet || m_downloadOffered || !m_update || !m_update->UpdateReady)
        return true;
    // The download starts once the person has read that it will; then the close goes on.
    m_downloadOffered = true;
    // After the message is acknowledged, the download starts and the window is closed again. This
    // second close passes because m_downloadOffered is now set.
    m_context.pages.showMessage(TUpdateCheckVCL::downloadMessage(), [this] {
        m_update->StartTheDownload();
        window()->close();
    });
    return false;
}

void TMainScreen::FormClose()
{
    if (m_closed)
        return;
    // Set first, so a second call returns at once and a CompleteStartUp still running stops at its
    // next test.
    m_closed = true;
    m_startDelayTimer.stop();
    m_session.shutDown();
    // A failed save is only logged, and the close goes on.
    try {
        TOpenDataSets::SaveAllXML(m_context.data, true);
    } catch (const std::exception &e) {
        qCWarning(lcApp) << "saving the project at close failed:" << e.what();
    }
    // No browse result of the players survives the run.
    if (m_context.playerData)
        m_context.playerData->CloseTempDataSets();
}
