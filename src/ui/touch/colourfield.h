#pragma once

#include "touch/pointerinput.h"

#include <QColor>
#include <QPixmap>
#include <QWidget>

class QPainterPath;

// A large rounded rectangle to pick a colour with a finger: the hue runs from left (0 degrees,
// red) to right (359), the brightness from top (full) to bottom (black), always at full
// saturation. A ring marks the current colour.
//
// Touching the field moves the ring there and dragging moves it along; colourChanged() reports
// each new colour on the way and colourPicked() fires once when the finger or mouse lifts (or the
// touch is cancelled), which is when screens send. Arrow keys move the ring a step; releasing the
// key picks. setColour() moves the ring without emitting anything.
class ColourField final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ColourField)

public:
    static constexpr int kMaxHue = 359;
    static constexpr int kMaxValue = 255;
    static constexpr int kHueKeyStep = 5;
    static constexpr int kValueKeyStep = 8;
    // The free border around the colours, where the ring can reach over the edge.
    static constexpr int kMargin = 8;

    explicit ColourField(QWidget *parent = nullptr);
    ~ColourField() override;

    // The colour under the ring: hue() and value() at full saturation.
    QColor colour() const;
    // Moves the ring to the hue and brightness of the colour; its saturation is not shown. A grey
    // (or black or white) has no hue: the ring keeps its hue then. Emits nothing.
    void setColour(const QColor &colour);
    int hue() const { return m_hue; }
    int value() const { return m_value; }

    // The colour a point of the widget stands for; points in the margin or outside the widget
    // count as the nearest edge of the colours.
    QColor colourAt(const QPointF &pos) const;
    // The centre of the ring, in the widget's coordinates.
    QPointF markerPosition() const;
    bool isDragging() const { return m_dragging; }

    int rounding() const { return m_rounding; }
    void setRounding(int radius);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The user moved the ring to another colour (finger, mouse or arrow key).
    void colourChanged(const QColor &colour);
    // The finger or mouse that moved the ring has lifted, or the arrow key was released.
    void colourPicked(const QColor &colour);

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    void handlePointer(const PointerInput::Event &pe);
    // Moves the ring; true when hue or value changed.
    bool moveMarker(int hue, int value);
    void moveMarkerTo(const QPointF &pos);
    // Ends a drag or key hold whose lift will not come (disabled, hidden, focus lost).
    void abandonInput();
    int hueAt(double x) const;
    int valueAt(double y) const;
    double markerRadius() const;
    QRect markerRect() const;
    QRectF fieldRect() const; // the colours, inside the margin
    QPainterPath framePath() const;
    void rebuildGradient();

    int m_hue = 0;
    int m_value = kMaxValue;
    int m_rounding;
    QColor m_borderColor;
    bool m_dragging = false;
    bool m_keyHeld = false;
    bool m_keyboardFocus = false; // the focus ring shows only for focus given by the keyboard
    PointerInput m_pointer;
    QPixmap m_gradient; // the rounded field at the widget's size, rebuilt when that changes
};
