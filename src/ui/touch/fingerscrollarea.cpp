/*
 * Turns a vertical drag over the viewport, or over any widget handed to follow(), into scrolling.
 * begin records the start point and scroll value on a press or touch begin. moveTo waits until the
 * finger passes DragThreshold and the content can scroll, then cancels a touched TouchButton's
 * press and sets the scroll bar from the distance moved. The lift that ends a drag is swallowed.
 * m_tracking and m_dragging are shared by all followed widgets, so one pointer is tracked at a
 * time.
 */
#include "touch/fingerscrollarea.h"

#include "touch/touchbutton.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QTouchEvent>

FingerScrollArea::FingerScrollArea(QWidget *parent) : QScrollArea(parent)
{
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    follow(viewport());
}

FingerScrollArea::~FingerScrollArea() = default;

void FingerScrollArea::follow(QWidget *widget)
{
    widget->installEventFilter(this);
}

void FingerScrollArea::begin(const QPointF &globalPos)
{
    m_start = globalPos;
    m_startValue = verticalScrollBar()->value();
    m_tracking = true;
    m_dragging = false;
}

void FingerScrollArea::moveTo(QWidget *widget, const QPointF &globalPos)
{
    const qreal dy = globalPos.y() - m_start.y();
    if (!m_dragging) {
        // A move of 12 pixels is still a tap and 13 scrolls. When the content fits (maximum 0),
        // the touch never becomes a scroll.
        if (qAbs(dy) <= DragThreshold || verticalScrollBar()->maximum() <= 0)
            return;
        m_dragging = true;
        // The touch is a scroll now: the button's press ends with its one release.
        if (auto *button = qobject_cast<TouchButton *>(widget))
            button->cancelPress();
    }
    // Measured from the start, so no error builds up: a finger 40 pixels lower than where it began
    // sets a start value of 100 to 60.
    verticalScrollBar()->setValue(m_startValue - int(dy));
}

bool FingerScrollArea::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return QScrollArea::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(event);
        // Only the left button starts tracking.
        if (me->button() == Qt::LeftButton)
            begin(me->globalPosition());
        break;
    }
    case QEvent::TouchBegin: {
        auto *te = static_cast<QTouchEvent *>(event);
        // Only the first touch point counts.
        if (!te->points().isEmpty())
            begin(te->points().first().globalPosition());
        if (widget == viewport()) {
            // Accepting TouchBegin is what makes Qt send this finger's later touch events to the
            // viewport; on a followed button the event goes on to the button.
            event->accept(); // the area takes a finger that lands beside the buttons
            return true;
        }
        break;
    }
    case QEvent::MouseMove: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (m_tracking && (me->buttons() & Qt::LeftButton)) {
            moveTo(widget, me->globalPosition());
            // While scrolling, moves are consumed, so the widget under the finger does not follow
            // them.
            if (m_dragging)
                return true;
        }
        break;
    }
    case QEvent::TouchUpdate: {
        auto *te = static_cast<QTouchEvent *>(event);
        if (m_tracking && !te->points().isEmpty()) {
            moveTo(widget, te->points().first().globalPosition());
            if (m_dragging) {
                event->accept();
                return true;
            }
        }
        break;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        // Every lift or cancel ends the tracking, whether or not it became a drag.
        const bool wasDragging = m_dragging;
        m_tracking = false;
        m_dragging = false;
        if (wasDragging) {
            event->accept();
            return true; // the lift of a scroll is no release
        }
        break;
    }
    default:
        break;
    }
    return QScrollArea::eventFilter(watched, event);
}
