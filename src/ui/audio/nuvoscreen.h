#pragma once

#include "app/screencontext.h"
#include "audio/playerlink.h"
#include "audio/playerscreenlogic.h"

#include <QHash>
#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLabel;
class QNetworkReply;
class QPlainTextEdit;
class SliderSwitch;
class TDataModNP;
class TouchButton;
class TouchListBox;
class TrackBar;

// The player screen: the audio players found on the network, the chosen player's sources, its
// music browsed level by level, what it plays with its cover, and play, pause, stop, mute and
// volume. Made on first use from the main screen's music icon, then only shown again; every show
// searches afresh and returns to the player list.
//
// The network is the PlayerLink's and the decisions are the PlayerScreenLogic's; this page shows
// what they report. List icons are downloaded in the background: the list shows at once and the
// pictures fill in.
class TNuvo final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TNuvo)

public:
    static constexpr auto PageName = u"TNuvo";
    static constexpr int PictureMirrorInterval = 1000;
    static constexpr int CoverViewInterval = 10000;

    TNuvo(ScreenContext &context, TDataModNP &data, QWidget *parent = nullptr);
    ~TNuvo() override;

    PlayerLink &link() { return m_link; }
    PlayerScreenLogic &logic() { return m_logic; }

    // ---- the screen's operations -------------------------------------------------------------
    void FormShow();
    void FillBrowseList();
    void ShowWaiting();
    // The two timers' ticks.
    void tmrPictureMirrorTimer();
    void tmrCoverViewTimer();

    // ---- for tests and tools that look at the screen from outside ------------------------------
    TouchListBox *moduleList() const { return lbModules; }
    TouchListBox *browseList() const { return lbBrowse; }
    QWidget *sourceBar() const { return panSources; }
    QWidget *transportBar() const { return panTransport; }
    QWidget *waitingOverlay() const { return panWaiting; }
    QWidget *settingsPanel() const { return panSettings; }
    QWidget *advancedPanel() const { return panAdvanced; }
    QPlainTextEdit *trafficLog() const { return memLog; }
    QLabel *levelLabel() const { return lblLevel; }
    QLabel *nowPlayingTitle() const { return lblNowTitle; }
    QLabel *nowPlayingSubtitle() const { return lblNowSubtitle; }
    QLabel *smallPicture() const { return imgSmall; }
    QLabel *largePicture() const { return imgLarge; }
    QWidget *connectedPicture() const { return imgConnected; }
    QWidget *disconnectedPicture() const { return imgDisconnected; }
    TrackBar *volumeSlider() const { return tbVolume; }
    TouchButton *button(const QString &accessibleName) const;
    // The cover as last decoded (null before any).
    const QPixmap &cover() const { return m_cover; }
    QTimer &pictureMirrorTimer() { return m_pictureMirror; }
    QTimer &coverViewTimer() { return m_coverView; }

signals:
    // The browse list was rebuilt and shown.
    void browseListFilled();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
    QWidget *buildTitleBar();
    QWidget *buildModulePanel();
    QWidget *buildSourceBar();
    QWidget *buildNowPlaying();
    QWidget *buildTransportBar();
    void buildOverlays();
    void connectLink();
    void applyColours();
    void layoutSourceButtons();
    TouchButton *pictureButton(QWidget *parent, const QString &name, const QString &glyph,
                               const QString &accessible);

    void searchStarted();
    void playerFound(int index, const QString &address, const QString &mac);
    void topLevelDecoded();
    void nowPlayingShown(const PlayerReplies::NowPlaying &nowPlaying);
    void volumeShown(int level, bool muted);
    void coverLoaded(const QByteArray &bytes, PlayerReplies::PictureFormat format);
    void log(const QString &line);

    // List icons: each address fetched once at a time, a few at once, the results kept for the
    // next lists.
    void loadIcons();
    void pumpIcons();
    void cancelIcons();

    ScreenContext &m_context;
    PlayerLink m_link;
    PlayerScreenLogic m_logic;
    QTimer m_pictureMirror;
    QTimer m_coverView;
    QPixmap m_cover;
    QPixmap m_placeholder;
    qint64 m_mirroredKey = -1; // what the large picture shows, and at which size
    QSize m_mirroredSize;

    QHash<QString, QList<int>> m_iconWanted; // address -> entries of the current list
    QList<QString> m_iconQueue;
    QList<QPointer<QNetworkReply>> m_iconReplies;
    QHash<QString, QPixmap> m_iconCache;

    QWidget *panTitle = nullptr;
    TouchButton *btnHome = nullptr;
    QLabel *lblTitle = nullptr;
    QLabel *imgConnected = nullptr;
    QLabel *imgDisconnected = nullptr;
    TouchButton *btnRefresh = nullptr;
    TouchButton *btnSettings = nullptr;
    QWidget *panModules = nullptr;
    QLabel *lblModules = nullptr;
    TouchListBox *lbModules = nullptr;
    QWidget *panSources = nullptr;
    TouchButton *btnBack = nullptr;
    QList<TouchButton *> m_sourceButtons; // in PlayerScreenLogic::Source order
    QLabel *lblLevel = nullptr;
    QWidget *panMain = nullptr;
    QLabel *imgLarge = nullptr;
    TouchListBox *lbBrowse = nullptr;
    QWidget *panNowPlaying = nullptr;
    QLabel *imgSmall = nullptr;
    QLabel *lblNowPlaying = nullptr;
    QLabel *lblNowTitle = nullptr;
    QLabel *lblNowSubtitle = nullptr;
    QWidget *panTransport = nullptr;
    TouchButton *btnStop = nullptr;
    TouchButton *btnPause = nullptr;
    TouchButton *btnPlay = nullptr;
    TrackBar *tbVolume = nullptr;
    TouchButton *btnMuteOn = nullptr;
    TouchButton *btnMuteOff = nullptr;
    QWidget *panWaiting = nullptr;
    TouchButton *imgWaiting = nullptr;
    QLabel *lblWaiting = nullptr;
    QWidget *panSettings = nullptr;
    SliderSwitch *slAutoClose = nullptr;
    SliderSwitch *slInternet = nullptr;
    TouchButton *btnAdvanced = nullptr;
    QWidget *panAdvanced = nullptr;
    QPlainTextEdit *memLog = nullptr;
    TouchButton *btnClearLog = nullptr;
};
