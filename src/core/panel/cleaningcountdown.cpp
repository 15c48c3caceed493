/*
 * Keeps the cleaning lock's two counters: countdownTick shows varCleanTimer and counts it toward
 * 0, and the hold pair press/holdTick counts PushTimerVal down while PushTimer is set.
 */
#include "panel/cleaningcountdown.h"

void CleaningCountdown::start(int seconds)
{
    varCleanTimer = seconds;
}

CleaningCountdown::Step CleaningCountdown::countdownTick()
{
    Step step;
    // Each tick shows the number before counting down: start(3) shows 3, 2, 1 and 0, and the tick
    // that shows 0 closes.
    step.number = varCleanTimer;
    step.red = isRed(varCleanTimer);
    if (varCleanTimer > 0)
        --varCleanTimer;
    else
        step.close = true;
    return step;
}

void CleaningCountdown::press()
{
    PushTimer = true;
    PushTimerVal = HoldTicks;
}

void CleaningCountdown::release()
{
    PushTimer = false;
}

bool CleaningCountdown::holdTick()
{
    if (!PushTimer)
        return false;
    // After press, the fifth hold tick brings the value from 5 to 0 and returns true.
    --PushTimerVal;
    return PushTimerVal <= 0;
}
