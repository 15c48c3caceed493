#pragma once

#include <QPlainTextEdit>
#include <QStringList>

class BusMonitorLog;

// The bus monitor list of the main screen: shows the lines of the link's bus-monitor log, newest
// at the bottom, and follows it (appends, drops of the oldest lines, clearing).
//
// Lines that arrive together (a burst of telegrams is handled in one go) are shown together on the
// next turn of the event loop: laying the list out once per line would keep the user-interface
// thread busy for seconds.
class BusMonitorView final : public QPlainTextEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BusMonitorView)

public:
    explicit BusMonitorView(BusMonitorLog &log, QWidget *parent = nullptr);

private:
    void showPending();

    QStringList m_pending; // appended to the log, not shown yet (the newest MaxLines at most)
    bool m_showQueued = false;
};
