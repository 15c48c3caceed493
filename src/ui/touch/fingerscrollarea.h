#pragma once

#include <QScrollArea>

class TouchButton;

// A scroll area that a finger drags up and down, made for areas full of touch buttons. A button
// reacts the moment it is touched, as everywhere in the kit; when the finger then moves more than
// a few pixels, the touch becomes a scroll: the button's press ends (its one release is reported
// at that moment, so every press stays paired with exactly one release) and the area follows the
// finger until it lifts. A drag that starts beside the buttons scrolls as well and presses
// nothing, and the lift of a scroll is never a release.
//
// The buttons of the area are followed once handed to follow(); the viewport is followed always.
class FingerScrollArea final : public QScrollArea
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FingerScrollArea)

public:
    // Pixels a finger moves before the touch is a scroll.
    static constexpr int DragThreshold = 12;

    explicit FingerScrollArea(QWidget *parent = nullptr);
    ~FingerScrollArea() override;

    // Follows the pointer events of a widget inside the area (a button, or the content itself).
    void follow(QWidget *widget);
    // A finger is scrolling the area now.
    bool isDragging() const { return m_dragging; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void begin(const QPointF &globalPos);
    void moveTo(QWidget *widget, const QPointF &globalPos);

    QPointF m_start;
    int m_startValue = 0;
    bool m_tracking = false;
    bool m_dragging = false;
};
