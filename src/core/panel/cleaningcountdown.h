#pragma once

// The rules of the screen-cleaning lock, without a screen: the countdown from the cleaning time
// (CleanTimer) to 0, and the button that closes the lock when it is held for five hold ticks.
// TCleaner drives it from its two one-second timers and shows what it reports.
//
// Both timers run for as long as the lock exists, shown or not; the rules below do not know
// whether it is shown. A countdown that reached 0 keeps asking to close at every tick; the screen
// acts on that only while it is shown.
class CleaningCountdown
{
public:
    // The ticks a held button takes to close the lock.
    static constexpr int HoldTicks = 5;
    // The countdown number is shown in red from 9 down.
    static bool isRed(int number) { return number <= 9; }

    // What a countdown tick shows, and whether the lock closes on it.
    struct Step
    {
        int number = 0;
        bool red = false;
        bool close = false;
    };

    // The lock is shown: varCleanTimer := the cleaning time.
    void start(int seconds);
    // A countdown tick: shows varCleanTimer, then counts it down while it is above 0, or closes.
    Step countdownTick();

    // The button went down: PushTimer on, PushTimerVal from HoldTicks.
    void press();
    // The button came up: PushTimer off.
    void release();
    // A hold tick: while the button is held, PushTimerVal counts down; true (close) when it
    // reached 0 or less.
    bool holdTick();

    int varCleanTimer = 0;  // seconds left
    bool PushTimer = false; // the button is held down
    int PushTimerVal = 0;   // hold ticks left before the lock closes
};
