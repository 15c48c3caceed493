#include "app/busmonitorview.h"

#include "bus/busmonitorlog.h"

#include <QScrollBar>

using namespace Qt::StringLiterals;

BusMonitorView::BusMonitorView(BusMonitorLog &log, QWidget *parent) : QPlainTextEdit(parent)
{
    setObjectName(u"memMonitor"_s);
    setAccessibleName(u"Busmonitor"_s);
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFocusPolicy(Qt::NoFocus);
    setMaximumBlockCount(BusMonitorLog::MaxLines);
    for (const QString &line : log.lines())
        appendPlainText(line);
    connect(&log, &BusMonitorLog::lineAppended, this, [this](const QString &line) {
        m_pending.append(line);
        if (m_pending.size() > BusMonitorLog::MaxLines)
            m_pending.removeFirst(); // it would scroll out of the list at once
        if (!m_showQueued) {
            m_showQueued = true;
            QMetaObject::invokeMethod(this, &BusMonitorView::showPending, Qt::QueuedConnection);
        }
    });
    connect(&log, &BusMonitorLog::cleared, this, [this] {
        m_pending.clear();
        clear();
    });
}

void BusMonitorView::showPending()
{
    m_showQueued = false;
    if (m_pending.isEmpty())
        return;
    appendPlainText(m_pending.join(u'\n'));
    m_pending.clear();
}
