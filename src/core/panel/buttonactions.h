#pragma once

#include "bus/telegram.h"

#include <QList>
#include <QString>

class DataView;

// What pressing and releasing a project button does, decided from its tables: a button table
// (MTSpeedBut, MTCommBut, MTBut) and its actions table (MTSpeedAct, MTCommAct, MTAct).
//
// A press filters the button table to "Name = 'name'" (so its record is current and its actions
// available), takes its StartIt, then filters the actions to those enabled for the press
// ("Button = 'name' and On_Off = True and ((Flank = 1)or(Flank = 2))") and returns their
// telegrams [Aad, Agr + Function] in table order (Button, Register). A release filters the actions
// with flanks 0 and 2. The filters stay on the tables until the next press, build or poll.
//
// The caller opens the StartIt target (before sending, as the press has always done) and sends
// the telegrams; what opening means differs per screen (the shell, or the web view).
class ButtonActions final
{
public:
    enum class Phase
    {
        Press,
        Release
    };

    struct Result
    {
        // The pressed button's StartIt; empty for a release, or when there is none.
        QString startIt;
        QList<Telegram> telegrams;
    };

    ButtonActions(DataView &buttons, DataView &actions);

    Result press(const QString &name) { return run(name, Phase::Press); }
    Result release(const QString &name) { return run(name, Phase::Release); }
    Result run(const QString &name, Phase phase);

    // The filter texts, exactly as they are applied.
    static QString buttonFilter(const QString &name);
    static QString actionFilter(const QString &name, Phase phase);

private:
    // A filter the table cannot take (a closed table, a broken file) leaves it as it was.
    static bool applyFilter(DataView &view, const QString &text);

    DataView &m_buttons;
    DataView &m_actions;
};
