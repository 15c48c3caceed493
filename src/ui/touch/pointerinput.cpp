/*
 * Turns a widget's raw mouse and touch events into one stream of press, move, release and cancel
 * events for a single pointer. m_source records whether a mouse button or a touch is being
 * followed, and m_touchId which finger, so the other input is ignored until the current gesture
 * ends. route() is the entry point: it screens out non-pointer events, passes the result of
 * filter() to the handler, and accepts every pointer event.
 */
#include "touch/pointerinput.h"

#include <QMouseEvent>
#include <QTouchEvent>

bool PointerInput::isPointerEvent(const QEvent *e)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        return true;
    default:
        return false;
    }
}

// Returns true and accepts the event even when filter() drops it, so every pointer event counts as
// consumed; an empty handler still accepts.
bool PointerInput::route(QEvent *e, const std::function<void(const Event &)> &handle)
{
    if (!isPointerEvent(e))
        return false;
    if (handle) {
        if (const auto pe = filter(e))
            handle(*pe);
    }
    e->accept();
    return true;
}

std::optional<PointerInput::Event> PointerInput::filter(QEvent *e)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *me = static_cast<QMouseEvent *>(e);
        // A press while the mouse is already followed means its release was lost (the control
        // was hidden meanwhile): the new press starts over.
        if (me->button() != Qt::LeftButton || m_source == Source::Touch)
            return std::nullopt;
        // From here until the left button is released, touch events and other mouse buttons are
        // ignored.
        m_source = Source::Mouse;
        return Event{Phase::Press, me->position()};
    }
    case QEvent::MouseMove: {
        auto *me = static_cast<QMouseEvent *>(e);
        if (m_source != Source::Mouse)
            return std::nullopt;
        return Event{Phase::Move, me->position()};
    }
    case QEvent::MouseButtonRelease: {
        auto *me = static_cast<QMouseEvent *>(e);
        if (me->button() != Qt::LeftButton || m_source != Source::Mouse)
            return std::nullopt;
        // Only the left button's release ends the mouse gesture.
        m_source = Source::None;
        return Event{Phase::Release, me->position()};
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        auto *te = static_cast<QTouchEvent *>(e);
        const auto &points = te->points();
        if (points.isEmpty())
            return std::nullopt;
        // A TouchBegin while a touch is followed means its end never arrived, so the state is
        // reset and the new touch can start a press.
        if (e->type() == QEvent::TouchBegin && m_source == Source::Touch)
            m_source = Source::None; // the end of the previous touch was lost
        if (m_source == Source::None) {
            // A new finger only starts a press; one that was already down when a mouse press
            // ended is not picked up halfway.
            for (const QEventPoint &p : points) {
                if (p.state() == QEventPoint::Pressed) {
                    m_source = Source::Touch;
                    // The finger's id is kept so that later events follow this finger even when
                    // several are down.
                    m_touchId = p.id();
                    return Event{Phase::Press, p.position()};
                }
            }
            return std::nullopt;
        }
        if (m_source != Source::Touch)
            return std::nullopt;
        for (const QEventPoint &p : points) {
            if (p.id() != m_touchId)
                continue;
            // A TouchEnd releases the followed finger even when its point is not marked Released.
            if (p.state() == QEventPoint::Released || e->type() == QEvent::TouchEnd) {
                m_source = Source::None;
                m_touchId = -1;
                return Event{Phase::Release, p.position()};
            }
            // A point that did not move yields no event, so the handler sees only real motion.
            if (p.state() == QEventPoint::Stationary)
                return std::nullopt;
            return Event{Phase::Move, p.position()};
        }
        if (e->type() == QEvent::TouchEnd) {
            // The followed finger is not in the final event: it ended all the same.
            m_source = Source::None;
            m_touchId = -1;
            // The release is placed at the first point's position, the best one the event offers.
            return Event{Phase::Release, points.first().position()};
        }
        return std::nullopt;
    }
    case QEvent::TouchCancel:
        if (m_source != Source::Touch)
            return std::nullopt;
        m_source = Source::None;
        m_touchId = -1;
        // A cancel has no meaningful position, so it carries a default one.
        return Event{Phase::Cancel, {}};
    default:
        return std::nullopt;
    }
}
