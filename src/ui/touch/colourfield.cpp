/*
 * A touch colour picker that maps x to hue 0..359 and y to brightness 255..0, always at full
 * saturation, and marks the current hue and value with a ring. Pointer events reach handlePointer
 * through m_pointer in event(), and arrow keys step the ring in keyPressEvent. Both go through
 * moveMarker, which clamps the values and repaints only the old and new ring areas. colourChanged
 * fires on every change and colourPicked once when a drag or key hold ends; abandonInput, and
 * focusOutEvent for a key hold, close a hold whose release will not arrive. The field itself is
 * cached in m_gradient, which is dropped on a resize or a rounding change and rebuilt lazily in
 * paintEvent.
 */
#include "touch/colourfield.h"

#include "touch/touchcolors.h"
#include "touch/touchpaint.h"

#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;

ColourField::ColourField(QWidget *parent)
    : QWidget(parent), m_rounding(TouchDefaults::rounding()), m_borderColor(TouchDefaults::accentColor())
{
    // Qt delivers touch events to a widget only with this attribute; without it PointerInput would
    // see only mouse events.
    setAttribute(Qt::WA_AcceptTouchEvents);
    // Tab focus only, so a tap does not take focus; focus comes from the keyboard, which is what
    // m_keyboardFocus tests.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The screen names the field; this tells what kind of control it is.
    setAccessibleDescription(u"Kleurkiezer: tint van links naar rechts, helderheid van boven naar beneden"_s);
}

ColourField::~ColourField() = default;

QColor ColourField::colour() const
{
    // Saturation is fixed, so after setColour() with a pale colour this returns its fully
    // saturated version.
    return QColor::fromHsv(m_hue, 255, m_value);
}

void ColourField::setColour(const QColor &colour)
{
    if (!colour.isValid())
        return;
    const QColor hsv = colour.toHsv();
    // Only a grey, white or black gives -1 here, and the ring then keeps m_hue while the
    // brightness still moves.
    const int hue = hsv.hsvHue(); // -1 for a grey
    // This goes through moveMarker and not moveMarkerTo, so no signal is emitted.
    moveMarker(hue < 0 ? m_hue : std::min(hue, kMaxHue), hsv.value());
}

void ColourField::setRounding(int radius)
{
    // Negative radii become 0; dropping the pixmap makes the next paintEvent rebuild the frame at
    // the new rounding.
    if (TouchPaint::assign(m_rounding, std::max(0, radius))) {
        m_gradient = QPixmap();
        update();
    }
}

QSize ColourField::sizeHint() const
{
    // One pixel column per hue (360 for 0..359) and one row per brightness (256 for 0..255), plus
    // the margin on both sides.
    return QSize(360 + 2 * kMargin, 256 + 2 * kMargin);
}

QSize ColourField::minimumSizeHint() const
{
    return QSize(200, 140);
}

// ---- geometry -------------------------------------------------------------------------------

QRectF ColourField::fieldRect() const
{
    return QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
}

// The first and last pixel column (row) of the field stand for the ends of the hue (brightness),
// so a finger at the edge reaches them.

int ColourField::hueAt(double x) const
{
    const QRectF f = fieldRect();
    // Dividing by width - 1 maps the first column to hue 0 and the last to 359; the floor of 1
    // avoids a division by zero on a tiny widget. For a 360-wide field at left 8: x 8 gives 0, x
    // 367 gives 359, x 187.5 gives 179.5/359 = 0.5, which rounds to 180.
    const double span = std::max(1.0, f.width() - 1);
    return int(std::lround(std::clamp((x - f.left()) / span, 0.0, 1.0) * kMaxHue));
}

int ColourField::valueAt(double y) const
{
    const QRectF f = fieldRect();
    const double span = std::max(1.0, f.height() - 1);
    // Inverted: the top row gives 255 and the bottom row 0. For a 256-high field at top 8, y 8
    // gives 255 and y 263 gives 0.
    return int(std::lround((1.0 - std::clamp((y - f.top()) / span, 0.0, 1.0)) * kMaxValue));
}

QColor ColourField::colourAt(const QPointF &pos) const
{
    return QColor::fromHsv(hueAt(pos.x()), 255, valueAt(pos.y()));
}

QPointF ColourField::markerPosition() const
{
    const QRectF f = fieldRect();
    const double spanX = std::max(1.0, f.width() - 1);
    const double spanY = std::max(1.0, f.height() - 1);
    // The inverse of hueAt and valueAt, with the same spans, so a marker placed from a point reads
    // back the same hue and value.
    return QPointF(f.left() + m_hue * spanX / kMaxHue, f.top() + (kMaxValue - m_value) * spanY / kMaxValue);
}

double ColourField::markerRadius() const
{
    // Larger while held, so that it shows around the finger.
    return m_dragging ? 16 : 11;
}

QRect ColourField::markerRect() const
{
    // The box is sized for the held ring whatever the current radius, and the 5-pixel dark pen
    // reaches 2.5 beyond it, so the same box covers both sizes.
    const double r = 16 + 4; // the held ring with its outline
    const QPointF c = markerPosition();
    return QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r).toAlignedRect();
}

QPainterPath ColourField::framePath() const
{
    return TouchPaint::roundedRect(fieldRect(), m_rounding);
}

// ---- input ----------------------------------------------------------------------------------

bool ColourField::moveMarker(int hue, int value)
{
    hue = std::clamp(hue, 0, kMaxHue);
    value = std::clamp(value, 0, kMaxValue);
    if (hue == m_hue && value == m_value)
        return false;
    // Repainting before and after the assignment clears the old spot and draws the new one. An
    // unchanged position returns false without a repaint, so callers never emit a duplicate
    // colourChanged.
    update(markerRect());
    m_hue = hue;
    m_value = value;
    update(markerRect());
    return true;
}

void ColourField::moveMarkerTo(const QPointF &pos)
{
    if (moveMarker(hueAt(pos.x()), valueAt(pos.y())))
        emit colourChanged(colour());
}

bool ColourField::event(QEvent *e)
{
    // While the widget is disabled, pointer events skip m_pointer and get only QWidget's default
    // handling.
    if (isEnabled() && m_pointer.route(e, [this](const PointerInput::Event &pe) { handlePointer(pe); }))
        return true;
    return QWidget::event(e);
}

void ColourField::handlePointer(const PointerInput::Event &pe)
{
    switch (pe.phase) {
    case PointerInput::Phase::Press:
        m_dragging = true;
        // Needed even when the press lands on the ring's own colour: moveMarker then repaints
        // nothing, but the radius has changed.
        update(markerRect()); // the ring grows
        moveMarkerTo(pe.pos);
        break;
    case PointerInput::Phase::Move:
        // A move without a preceding press, such as a mouse hover, is ignored.
        if (m_dragging)
            moveMarkerTo(pe.pos);
        break;
    case PointerInput::Phase::Release:
    case PointerInput::Phase::Cancel:
        // A cancelled touch picks the colour the ring stands on.
        if (!m_dragging)
            break;
        // A release first moves to the lift point; a cancel leaves the ring where the last move
        // put it. Because m_dragging guards this case, colourPicked fires once per drag.
        if (pe.phase == PointerInput::Phase::Release)
            moveMarkerTo(pe.pos);
        m_dragging = false;
        update(markerRect());
        emit colourPicked(colour());
        break;
    }
}

void ColourField::keyPressEvent(QKeyEvent *e)
{
    int hueStep = 0;
    int valueStep = 0;
    switch (e->key()) {
    case Qt::Key_Left:
        hueStep = -kHueKeyStep;
        break;
    case Qt::Key_Right:
        hueStep = kHueKeyStep;
        break;
    case Qt::Key_Up:
        valueStep = kValueKeyStep;
        break;
    case Qt::Key_Down:
        valueStep = -kValueKeyStep;
        break;
    default:
        QWidget::keyPressEvent(e);
        return;
    }
    // m_keyHeld is set even when the step is clamped at an end (Right at hue 357 goes to 359, then
    // stops), so the release still picks.
    m_keyHeld = true;
    if (moveMarker(m_hue + hueStep, m_value + valueStep))
        emit colourChanged(colour());
    e->accept();
}

void ColourField::keyReleaseEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // A held key repeats with a release before each press; only the last one picks.
        if (!e->isAutoRepeat() && m_keyHeld) {
            m_keyHeld = false;
            emit colourPicked(colour());
        }
        e->accept();
        return;
    default:
        QWidget::keyReleaseEvent(e);
    }
}

void ColourField::abandonInput()
{
    // Read before the flags are cleared, so the signal fires only if a drag or key hold was in
    // progress.
    const bool active = m_dragging || m_keyHeld;
    m_pointer.reset();
    m_dragging = false;
    m_keyHeld = false;
    if (active) {
        // The whole widget is repainted because the held ring shrinks back.
        update();
        emit colourPicked(colour());
    }
}

void ColourField::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::EnabledChange) {
        // Once disabled, event() stops routing pointer events, so a running drag would never see
        // its release.
        if (!isEnabled())
            abandonInput();
        update();
    }
    QWidget::changeEvent(e);
}

void ColourField::hideEvent(QHideEvent *e)
{
    abandonInput();
    QWidget::hideEvent(e);
}

void ColourField::focusInEvent(QFocusEvent *e)
{
    // Only tab, backtab and shortcut focus show the focus ring; focus given by other means does
    // not.
    m_keyboardFocus = e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason ||
                      e->reason() == Qt::ShortcutFocusReason;
    QWidget::focusInEvent(e);
}

void ColourField::focusOutEvent(QFocusEvent *e)
{
    m_keyboardFocus = false;
    // The release of a held arrow key now goes to the new focus widget, so the pick happens here.
    if (m_keyHeld) {
        // The key's release goes elsewhere now.
        m_keyHeld = false;
        emit colourPicked(colour());
    }
    QWidget::focusOutEvent(e);
}

// ---- painting -------------------------------------------------------------------------------

void ColourField::resizeEvent(QResizeEvent *)
{
    m_gradient = QPixmap();
}

void ColourField::rebuildGradient()
{
    const qreal dpr = devicePixelRatioF();
    // Device pixels, at least 1 each way, so the image is never empty.
    const int w = std::max(1, qRound(width() * dpr));
    const int h = std::max(1, qRound(height() * dpr));
    // At full saturation each channel grows in proportion to the brightness: one row of hues at
    // full brightness, scaled for every row.
    std::vector<QRgb> hues(size_t(w), 0);
    for (int px = 0; px < w; ++px)
        hues[size_t(px)] = QColor::fromHsv(hueAt((px + 0.5) / dpr - 0.5), 255, 255).rgb();
    QImage image(w, h, QImage::Format_RGB32);
    for (int py = 0; py < h; ++py) {
        const int v = valueAt((py + 0.5) / dpr - 0.5);
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(py));
        for (int px = 0; px < w; ++px) {
            const QRgb c = hues[size_t(px)];
            line[px] =
                qRgb((qRed(c) * v + 127) / 255, (qGreen(c) * v + 127) / 255, (qBlue(c) * v + 127) / 255);
        }
    }
    // With the ratio set, drawImage at (0, 0) covers the widget's logical size.
    image.setDevicePixelRatio(dpr);

    m_gradient = TouchPaint::canvas(size(), dpr);
    QPainter p(&m_gradient);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath frame = framePath();
    // The rounded shape first, then the gradient only where it is (with its soft edge).
    p.fillPath(frame, Qt::black);
    // SourceIn keeps the image only where the black frame has alpha, so the antialiased rounded
    // edge fades the gradient too.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.drawImage(QPointF(0, 0), image);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setPen(QPen(m_borderColor, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(frame);
}

void ColourField::paintEvent(QPaintEvent *)
{
    const qreal dpr = devicePixelRatioF();
    // Rebuilt when there is no cache, after a resize, or when the device pixel ratio changes, for
    // example on a move to another screen.
    if (m_gradient.isNull() || m_gradient.devicePixelRatio() != dpr ||
        m_gradient.deviceIndependentSize().toSize() != size())
        rebuildGradient();

    QPainter p(this);
    p.drawPixmap(0, 0, m_gradient);
    p.setRenderHint(QPainter::Antialiasing);
    const bool enabled = isEnabled();
    // A translucent grey over the field greys it out while disabled.
    if (!enabled)
        p.fillPath(framePath(), QColor(128, 128, 128, 150));

    // The ring: white between two dark edges, so it shows on bright colours and on black alike,
    // filled with the colour it stands on.
    const QPointF c = markerPosition();
    const double r = markerRadius();
    p.setBrush(Qt::NoBrush);
    // The 5-pixel dark pen is drawn first and the 3-pixel light pen on the same ellipse, leaving
    // one dark pixel on each side of the light line.
    p.setPen(QPen(QColor(0, 0, 0, 160), 5));
    p.drawEllipse(c, r, r);
    p.setPen(QPen(enabled ? QColor(Qt::white) : QColor(200, 200, 200), 3));
    p.setBrush(enabled ? colour() : TouchPaint::mix(colour(), Qt::gray, 0.6));
    p.drawEllipse(c, r, r);

    if (hasFocus() && m_keyboardFocus) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(palette().color(QPalette::Highlight), 2));
        // Drawn at the widget's edge, in the margin. Its radius m_rounding + kMargin - 1 keeps it
        // parallel to the field's rounded corners.
        p.drawPath(TouchPaint::roundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), m_rounding + kMargin - 1));
    }
}
