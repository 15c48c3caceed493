/*
 * Limits redraws to one per frame: request() either redraws at once or starts a single-shot timer
 * for the rest of the frame, and redrawNow() clears the pending flag and restarts the frame clock.
 */
#include "panel/redrawcoalescer.h"

RedrawCoalescer::RedrawCoalescer(std::function<void()> redraw, QObject *parent)
    : QObject(parent), m_redraw(std::move(redraw))
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &RedrawCoalescer::flush);
}

RedrawCoalescer::~RedrawCoalescer() = default;

void RedrawCoalescer::request()
{
    m_pending = true;
    // A clock that was never started counts as a full frame passed, so the very first request
    // redraws at once. With 16 ms frames and 5 ms since the last redraw, the timer is set for 11
    // ms.
    const qint64 since = m_sinceRedraw.isValid() ? m_sinceRedraw.elapsed() : m_frameMs;
    if (since >= m_frameMs)
        redrawNow();
    else if (!m_timer.isActive())
        m_timer.start(int(m_frameMs - since));
}

void RedrawCoalescer::flush()
{
    if (m_pending)
        redrawNow();
}

void RedrawCoalescer::redrawNow()
{
    m_pending = false;
    // Stopping the timer here keeps an immediate redraw from being followed by a second one when
    // the frame ends.
    m_timer.stop();
    m_sinceRedraw.start();
    if (m_redraw)
        m_redraw();
}
