#pragma once

#include "bus/telegram.h"

// What the status poll needs from the session that owns it: the start-up state, sending, the
// progress bar in the accent strip and the redraw at the end. Every operation is required; the
// names match TelegramHandlerHooks where both ask the same, so one override serves both.
class StatusPollerHooks
{
public:
    virtual ~StatusPollerHooks() = default;

    // The start delay has ended (ProgramStarted). Before that no poll starts.
    virtual bool programStarted() const = 0;
    // Send one telegram (SendData).
    virtual void sendTelegram(Telegram telegram) = 0;

    // The progress bar: shown at position 0 when a poll starts, its maximum, one step per tick,
    // hidden at the end.
    virtual void showProgress() = 0;
    virtual void setProgressMaximum(int maximum) = 0;
    virtual void stepProgress() = 0;
    virtual void hideProgress() = 0;

    // The buttons' on/off looks must be refreshed (SetFonts).
    virtual void redrawRequested() = 0;
};
