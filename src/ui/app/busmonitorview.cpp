#include "app/busmonitorview.h"

#include "bus/busmonitorlog.h"

#include <QScrollBar>

#include <algorithm>

using namespace Qt::StringLiterals;

BusMonitorView::BusMonitorView(BusMonitorLog &log, QWidget *parent) : QPlainTextEdit(parent), m_log(&log)
{
    setObjectName(u"memMonitor"_s);
    setAccessibleName(u"Busmonitor"_s);
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFocusPolicy(Qt::NoFocus);
    setMaximumBlockCount(BusMonitorLog::MaxLines);
    m_showTimer.setSingleShot(true);
    m_showTimer.setInterval(ShowIntervalMs);
    connect(&m_showTimer, &QTimer::timeout, this, &BusMonitorView::showPending);
    if (log.count() > 0) {
        setPlainText(log.lines().join(u'\n'));
        moveCursor(QTextCursor::End);
    }
    connect(&log, &BusMonitorLog::lineAppended, this, [this] {
        m_pending = std::min(m_pending + 1, BusMonitorLog::MaxLines);
        if (!m_showTimer.isActive())
            m_showTimer.start();
    });
    connect(&log, &BusMonitorLog::cleared, this, [this] {
        m_pending = 0;
        clear();
    });
}

void BusMonitorView::showPending()
{
    // The newest m_pending lines of the log are the ones not shown yet.
    const int count = m_log ? std::min(m_pending, m_log->count()) : 0;
    m_pending = 0;
    if (count == 0)
        return;
    if (count >= RebuildFromLines) {
        // Setting the whole text is some five times cheaper than appending this many lines to a
        // full list (which drops as many from its top one by one).
        setPlainText(m_log->lines().join(u'\n'));
        moveCursor(QTextCursor::End);
        return;
    }
    QStringList lines;
    lines.reserve(count);
    for (int index = m_log->count() - count; index < m_log->count(); ++index)
        lines.append(m_log->line(index));
    appendPlainText(lines.join(u'\n'));
}
