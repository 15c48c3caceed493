#pragma once

#include "app/screencontext.h"
#include "panel/settingsscreenlogic.h"

#include <QHash>
#include <QList>
#include <QTimer>
#include <QWidget>

class MainScreenOperations;
class OnScreenKeyboard;
class PopupPanel;
class ProjectDialog;
class QLabel;
class QLineEdit;
class QStackedWidget;
class SliderSwitch;
class Spinner;
class TouchButton;

// The settings screen: the bus gateway and its timers, the project and the access code, the dock's
// icons, the colours and templates, the font sizes, the main area's picture and the cleaning time,
// and the program's information. Every change is written to kvx.ini at once; while the screen is
// open the bus link is down, and when it closes the main screen applies the settings and the link
// comes back.
//
// What it writes is decided by SettingsScreenLogic; this page shows the controls.
class TSettings final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TSettings)

public:
    static constexpr auto PageName = u"TSettings";
    static constexpr int LockTimerMs = 3000;
    static constexpr int KeyboardBarHeight = 160;
    static constexpr int PlainBarHeight = 55;

    TSettings(ScreenContext &context, MainScreenOperations &mainScreen, ProjectDialog &dialogs,
              QWidget *parent = nullptr);
    ~TSettings() override;

    // The project box, set by the main screen when another project is chosen.
    void setProjectLocation(const QString &file);

    // The menu: page `index` of "Busverbinding" … "Taal" ("Taal" cannot be chosen).
    void showMenuPage(int index);
    int currentMenuPage() const;
    // The lock picture: the access code shown for 3 s; the unlocked picture or the timer: masked.
    void showCode();
    void hideCode();
    void LockTimerTimer();
    void showKeyboard(bool shown);
    void FormShow();
    void FormClose();

    // ---- for tests and tools that look at the screen from outside ------------------------------
    TouchButton *menuEntry(const QString &caption) const;
    TouchButton *button(const QString &accessibleName) const;
    SliderSwitch *slider(const QString &accessibleName) const;
    Spinner *spinner(const QString &accessibleName) const;
    QLineEdit *edit(const QString &accessibleName) const;
    QLabel *label(const QString &objectName) const;
    // The warning beside "Poort:" and beside "Reinigingstimer (sec):".
    QLabel *portWarning() const { return lblPortWarning; }
    QLabel *cleanTimerWarning() const { return lblCleanWarning; }
    TouchButton *lockedPicture() const { return imgLocked; }
    TouchButton *unlockedPicture() const { return imgUnlocked; }
    QTimer &lockTimer() { return m_lockTimer; }
    OnScreenKeyboard *keyboard() const { return m_keyboard; }
    QWidget *bottomBar() const { return panBottom; }
    PopupPanel *colourPopup() const { return m_colourPopup; }
    TouchButton *exampleButton() const { return btnExample; }
    QWidget *examplePanel() const { return panExample; }
    QWidget *exampleAccent() const { return panExampleAccent; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void build();
    QWidget *buildBusPage();
    QWidget *buildProjectPage();
    QWidget *buildColoursPage();
    QWidget *buildFontsPage();
    QWidget *buildScreensaverPage();
    QWidget *buildInfoPage();
    void fillControls();
    void applyColours();
    void updateExample();
    void pickColour(const QString &key);
    SliderSwitch *makeSlider(QWidget *parent, const QString &name, const QString &on = QStringLiteral("Aan"),
                             const QString &off = QStringLiteral("Uit"));
    Spinner *makeSpinner(QWidget *parent, const QString &name, int minimum, int maximum);
    QLineEdit *makeEdit(QWidget *parent, const QString &name);
    TouchButton *makeButton(QWidget *parent, const QString &caption, const QString &name = QString());

    ScreenContext &m_context;
    MainScreenOperations &m_mainScreen;
    ProjectDialog &m_dialogs;
    SettingsScreenLogic m_logic;
    QTimer m_lockTimer;
    QString m_pickingKey;

    QList<TouchButton *> m_menu;
    QStackedWidget *m_pages = nullptr;
    QWidget *panBottom = nullptr;
    OnScreenKeyboard *m_keyboard = nullptr;
    TouchButton *btnKeyboardShow = nullptr;
    TouchButton *btnKeyboardHide = nullptr;
    TouchButton *btnClose = nullptr;
    QLabel *lblPortWarning = nullptr;
    QLabel *lblCleanWarning = nullptr;
    QLabel *lblPicture = nullptr;
    QLabel *lblReturn = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblDate = nullptr;
    QLabel *lblUpdate = nullptr;
    QLabel *lblProject = nullptr;
    TouchButton *imgLocked = nullptr;
    TouchButton *imgUnlocked = nullptr;
    QLineEdit *edCode = nullptr;
    QLineEdit *edProject = nullptr;
    QLineEdit *edPicture = nullptr;
    QWidget *panExample = nullptr;
    QWidget *panExampleAccent = nullptr;
    QLabel *lblExample = nullptr;
    TouchButton *btnExample = nullptr;
    QList<QLabel *> m_fontExamples;
    PopupPanel *m_colourPopup = nullptr;
};
