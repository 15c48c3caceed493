#pragma once

#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

class BusMonitorLog;

// The bus monitor list of the main screen: shows the lines of the link's bus-monitor log, newest
// at the bottom, and follows it (appends, drops of the oldest lines, clearing).
//
// Lines that arrive together are shown together, at most every ShowIntervalMs: laying the list
// out once per line would keep the user-interface thread busy for seconds under a burst.
class BusMonitorView final : public QPlainTextEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BusMonitorView)

public:
    // New lines are shown at most this often: a person reads no faster, and a burst of thousands
    // of telegrams costs one layout instead of one per turn of the event loop.
    static constexpr int ShowIntervalMs = 100;
    // From this many new lines on, the list is set anew from the log instead of appended to.
    static constexpr int RebuildFromLines = 1000;

    explicit BusMonitorView(BusMonitorLog &log, QWidget *parent = nullptr);

private:
    void showPending();

    QPointer<const BusMonitorLog> m_log; // the session's, which outlives the screens
    int m_pending = 0; // lines appended to the log and not shown yet
    QTimer m_showTimer;
};
