#pragma once

#include <QString>

// What the telegram handler needs from the session that owns it. Every operation is required:
// PanelSession implements them all and turns what concerns a screen into a signal, so a screen
// that is not there simply has nobody listening.
class TelegramHandlerHooks
{
public:
    virtual ~TelegramHandlerHooks() = default;

    // The start delay has ended (ProgramStarted). Before that telegrams are dropped without trace.
    virtual bool programStarted() const = 0;
    // A status poll of the main-screen buttons is running, either phase (AskingStatusScreen).
    virtual bool statusPollRunning() const = 0;
    // The poll is in its speed-button phase (StatusScreen).
    virtual bool speedPhaseRunning() const = 0;

    // The button screen exists, and it is running a status poll of its own.
    virtual bool buttonScreenExists() const = 0;
    virtual bool buttonScreenPolling() const = 0;

    // The buttons' on/off looks must be refreshed (SetFonts, coalesced per frame by the session).
    virtual void redrawRequested() = 0;

    // The bus monitor list is shown; append a line to it.
    virtual bool busMonitorVisible() const = 0;
    virtual void appendBusMonitorLine(const QString &line) = 0;

    // Put the address into the address box and show the web view (ShowWebPage), which loads it.
    virtual void showWebPage(const QString &address) = 0;

    // The shutdown sequence: save and close every project table; close the main form (its close
    // handler saves what is still open); let pending events run.
    virtual void saveAndCloseTables() = 0;
    virtual void closeMainForm() = 0;
    virtual void processPendingEvents() = 0;

    // One step of the main screen's progress bar (clock read-out).
    virtual void stepProgress() = 0;

    // The screens' display routines: the thermostat screen's ProcessAskVW (a heating-state reply
    // arrived) and ShowTemp (show the stored values), the RGB screen's SetResult and the clock
    // screen's CheckReadOut (their read-outs are complete).
    virtual void requestProcessAskVW() = 0;
    virtual void requestShowTemp() = 0;
    virtual void requestSetResult() = 0;
    virtual void requestCheckReadOut() = 0;
};
