#pragma once

#include "app/screencontext.h"
#include "panel/cleaningcountdown.h"

#include <QList>
#include <QTimer>
#include <QWidget>

class QLabel;
class TouchButton;

// The screen-cleaning lock: a black screen over the whole window while the glass is wiped, on
// which touches do nothing. It counts down from the cleaning time (CleanTimer) and closes itself
// at the end; holding its button "Sluit af" for five ticks of its hold timer (four to five
// seconds) closes it earlier.
//
// It is a page of the window, one that the inactivity timeout leaves open. Shown, it also asks
// the host to hold it as an overlay, above every page: a page that opens meanwhile (the button
// screen going home at the inactivity timeout) opens beneath it. Every touch and mouse event that
// reaches it outside its button stops here. Closing returns to the page beneath and counts as
// activity.
//
// Its two one-second timers run from its creation, shown or not; hidden, their ticks change
// nothing that shows. The rules are CleaningCountdown's.
class TCleaner final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TCleaner)

public:
    static constexpr auto PageName = u"TCleaner";

    explicit TCleaner(ScreenContext &context, QWidget *parent = nullptr);
    ~TCleaner() override;

    CleaningCountdown &countdown() { return m_countdown; }

    // ---- the timers' ticks and the button ----------------------------------------------------
    // Shows the countdown number; closes the lock on the tick that shows 0.
    void countdownTick();
    // Closes the lock on the fifth tick of a hold.
    void holdTick();
    void buttonPressed();
    void buttonReleased();

    // ---- for tests and tools that look at the screen from outside ------------------------------
    QLabel *countdownLabel() const { return lblCountdown; }
    QList<QLabel *> textLabels() const { return {lblInactive, lblTouch, lblHold}; }
    QTimer &countdownTimer() { return m_countdownTimer; }
    QTimer &holdTimer() { return m_holdTimer; }

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void build();
    void showNumber(int number, bool red);
    void closeLock();

    ScreenContext &m_context;
    CleaningCountdown m_countdown;
    QTimer m_countdownTimer;
    QTimer m_holdTimer;
    // Shown and not closed yet: only then does a tick close the lock.
    bool m_open = false;

    QWidget *panTop = nullptr;
    QLabel *imgLogo = nullptr;
    QWidget *panLeft = nullptr;
    QLabel *imgCleaning = nullptr;
    TouchButton *btnClose = nullptr;
    QLabel *lblInactive = nullptr;
    QLabel *lblTouch = nullptr;
    QLabel *lblCountdown = nullptr;
    QLabel *lblHold = nullptr;
};
