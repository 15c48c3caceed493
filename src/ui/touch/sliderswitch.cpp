/*
 * Implements a checkable switch whose knob position m_knob runs from 0 (off end) to 1 (on end).
 * Pointer events go through PointerInput to handlePointer, which tells taps from drags and settles
 * the state with userSet. Changes of the checked state reach checkStateSet, which animates the
 * knob with m_animation and refreshes the text. changed() is emitted by userSet, nextCheckState
 * and setChecked(on, true), never by checkStateSet. Painting blends two cached track faces by
 * m_knob, then draws the fading captions and the cached knob.
 */
#include "touch/sliderswitch.h"

#include "touch/touchcolors.h"
#include "touch/touchpaint.h"

#include <QEasingCurve>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleHints>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using TouchPaint::assign;

SliderSwitch::SliderSwitch(QWidget *parent) : SliderSwitch(u"On"_s, u"Off"_s, parent) {}

SliderSwitch::SliderSwitch(const QString &onCaption, const QString &offCaption, QWidget *parent)
    : QAbstractButton(parent), m_onCaption(onCaption), m_offCaption(offCaption),
      m_onColor(TouchDefaults::backgroundColor()), m_offColor(TouchDefaults::backgroundColor()),
      m_borderColor(TouchDefaults::accentColor()), m_textColor(TouchDefaults::textColor()),
      m_knobColor(TouchDefaults::accentColor()), m_fontSize(TouchDefaults::fontSize())
{
    // Checkable, so QAbstractButton keeps the state and calls checkStateSet.
    setCheckable(true);
    setAttribute(Qt::WA_AcceptTouchEvents);
    // Focus comes only from the keyboard, not from a click or a tap.
    setFocusPolicy(Qt::TabFocus);
    // The height is fixed at the size hint.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_animation.setDuration(160);
    m_animation.setEasingCurve(QEasingCurve::OutCubic);
    // Each animation step writes the knob position and repaints.
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_knob = v.toDouble();
        update();
    });
    // The text starts as the caption of the initial state.
    updateAccessibleName();
}

SliderSwitch::~SliderSwitch() = default;

void SliderSwitch::setChecked(bool on, bool notify)
{
    // The old state is compared so changed() fires only on a real change.
    const bool was = isChecked();
    QAbstractButton::setChecked(on);
    if (notify && was != on)
        emit changed(on);
}

void SliderSwitch::checkStateSet()
{
    animateKnob();
    updateAccessibleName();
}

void SliderSwitch::nextCheckState()
{
    // click() and the space key: a change by the user.
    QAbstractButton::nextCheckState();
    // The base toggles the state, so every call is a change.
    emit changed(isChecked());
}

void SliderSwitch::userSet(bool on)
{
    if (on == isChecked()) {
        // The state stands; the knob animates back from where the finger left it.
        animateKnob(); // a slide that did not pass the middle goes back
        return;
    }
    // This call reaches checkStateSet, which animates the knob from its released position.
    QAbstractButton::setChecked(on);
    emit changed(on);
}

void SliderSwitch::animateKnob()
{
    const double target = isChecked() ? 1.0 : 0.0;
    m_animation.stop();
    // A hidden switch, or a knob already at its end, jumps without animating.
    if (!isVisible() || m_knob == target) {
        m_knob = target;
        update();
        return;
    }
    // Starts from the current position, so a knob released at 0.7 glides from 0.7 to 1.
    m_animation.setStartValue(m_knob);
    m_animation.setEndValue(target);
    m_animation.start();
}

void SliderSwitch::updateAccessibleName()
{
    // The caption of the current state is the switch's text, so assistive technology reads it
    // along with the checked state. It is drawn by paintEvent, never as a mnemonic.
    QAbstractButton::setText(caption());
    // Clears any shortcut a '&' in a caption would create through setText.
    setShortcut(QKeySequence());
}

// ---- geometry -------------------------------------------------------------------------------

QRectF SliderSwitch::trackRect() const
{
    // One pixel in on every side, two at the bottom.
    return QRectF(rect()).adjusted(1, 1, -1, -2);
}

double SliderSwitch::knobTravel() const
{
    const QRectF t = trackRect();
    // Knob diameter: the track height less three pixels above and below.
    const double d = t.height() - 6;
    // e.g. a 100x36 switch: track 98x33, knob 27, travel 98 - 6 - 27 = 65. The floor of 1 keeps
    // the drag division away from zero.
    return std::max(1.0, t.width() - 6 - d);
}

QSize SliderSwitch::sizeHint() const
{
    QFont f = font();
    f.setPointSize(m_fontSize);
    const QFontMetrics fm(f);
    // At least 36 high; the width holds the widest caption plus about one knob and margins, e.g.
    // caption 40 and height 36 give 104.
    const int h = std::max(36, fm.height() + 18);
    const int textW = std::max(fm.horizontalAdvance(m_onCaption), fm.horizontalAdvance(m_offCaption));
    return QSize(textW + h + 28, h);
}

QSize SliderSwitch::minimumSizeHint() const
{
    return QSize(60, 28);
}

// ---- finger ---------------------------------------------------------------------------------

bool SliderSwitch::event(QEvent *e)
{
    // A disabled switch passes pointer events to QAbstractButton::event instead.
    if (isEnabled() && m_pointer.route(e, [this](const PointerInput::Event &pe) { handlePointer(pe); }))
        return true;
    return QAbstractButton::event(e);
}

void SliderSwitch::handlePointer(const PointerInput::Event &pe)
{
    switch (pe.phase) {
    case PointerInput::Phase::Press:
        // Stopping the animation and saving the knob lets a drag start from where the knob is
        // drawn.
        m_animation.stop();
        m_pressPos = pe.pos;
        m_pressKnob = m_knob;
        m_dragging = false;
        setDown(true);
        update();
        break;
    case PointerInput::Phase::Move: {
        const double dx = pe.pos.x() - m_pressPos.x();
        // Small moves are ignored until they reach the drag distance; after that every move
        // counts.
        if (!m_dragging && std::abs(dx) < QGuiApplication::styleHints()->startDragDistance())
            break;
        m_dragging = true;
        // e.g. travel 65, knob 0 at the press, finger 40 to the right: 40/65 = 0.615.
        m_knob = std::clamp(m_pressKnob + dx / knobTravel(), 0.0, 1.0);
        update();
        break;
    }
    case PointerInput::Phase::Release: {
        setDown(false);
        const bool dragged = m_dragging;
        m_dragging = false;
        // A drag settles on the side the knob is nearer; a tap inside the switch toggles it.
        if (dragged)
            userSet(m_knob > 0.5);
        else if (rect().contains(pe.pos.toPoint()))
            userSet(!isChecked());
        else
            animateKnob();
        break;
    }
    case PointerInput::Phase::Cancel:
        setDown(false);
        m_dragging = false;
        animateKnob();
        break;
    }
}

// ---- painting -------------------------------------------------------------------------------

void SliderSwitch::invalidate()
{
    // Both track faces and the knob are redrawn on the next paint.
    m_trackCache[0] = m_trackCache[1] = QPixmap();
    m_knobCache = QPixmap();
    update();
}

void SliderSwitch::resizeEvent(QResizeEvent *e)
{
    // The caches match the widget size, and the knob's size follows the height.
    invalidate();
    QAbstractButton::resizeEvent(e);
}

void SliderSwitch::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::EnabledChange ||
        e->type() == QEvent::FontChange) {
        // Disabling mid-gesture drops it and sends the knob back to the current state.
        if (e->type() == QEvent::EnabledChange && !isEnabled() && m_pointer.isActive()) {
            m_pointer.reset();
            setDown(false);
            m_dragging = false;
            animateKnob();
        }
        // The disabled look is baked into the caches.
        invalidate();
    }
    QAbstractButton::changeEvent(e);
}

void SliderSwitch::paintEvent(QPaintEvent *)
{
    const qreal dpr = devicePixelRatioF();
    const QRectF track = trackRect();
    const qreal radius = track.height() / 2;
    const qreal d = track.height() - 6;
    for (int on = 0; on < 2; ++on) {
        QPixmap &pm = m_trackCache[on];
        // A face is reused while its pixel ratio and size still match the widget.
        if (!pm.isNull() && pm.devicePixelRatio() == dpr && pm.deviceIndependentSize().toSize() == size())
            continue;
        pm = TouchPaint::canvas(size(), dpr);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        QColor face = on ? m_onColor : m_offColor;
        if (!isEnabled())
            face = TouchPaint::mix(face, QColor(128, 128, 128), 0.4);
        const QPainterPath path = TouchPaint::roundedRect(track, radius);
        // A slightly sunken track: darker at the top edge.
        QLinearGradient g(track.topLeft(), track.bottomLeft());
        g.setColorAt(0, face.darker(115));
        g.setColorAt(0.35, face);
        g.setColorAt(1, face.lighter(104));
        p.fillPath(path, g);
        if (on) {
            // The "on" side carries a tint of the knob colour so the state reads at a glance.
            QColor tint = m_knobColor;
            tint.setAlpha(40);
            p.fillPath(path, tint);
        }
        p.setPen(QPen(isEnabled() ? m_borderColor : TouchPaint::mix(m_borderColor, Qt::gray, 0.5), 1.5));
        p.drawPath(path);
    }
    if (m_knobCache.isNull() || m_knobCache.devicePixelRatio() != dpr) {
        // The knob's canvas has room for its shadow; the knob sits at (4,3) in it.
        const int side = int(std::ceil(d + 8));
        m_knobCache = TouchPaint::canvas(QSize(side, side), dpr);
        QPainter p(&m_knobCache);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF k(4, 3, d, d);
        TouchPaint::softShadow(p, k, d / 2, 3, 60);
        QColor c = m_knobColor;
        if (!isEnabled())
            c = TouchPaint::mix(c, QColor(128, 128, 128), 0.5);
        QRadialGradient g(k.center() - QPointF(0, d * 0.2), d * 0.7);
        g.setColorAt(0, c.lighter(135));
        g.setColorAt(1, c);
        p.setPen(QPen(c.darker(130), 1));
        p.setBrush(g);
        p.drawEllipse(k);
    }

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The off face is always drawn; the on face over it with opacity m_knob, so at 0.5 the two mix
    // half and half.
    p.drawPixmap(0, 0, m_trackCache[0]);
    if (m_knob > 0) {
        p.setOpacity(m_knob);
        p.drawPixmap(0, 0, m_trackCache[1]);
        p.setOpacity(1);
    }

    // Left edge of the knob: three pixels in from the track plus its share of the travel.
    const qreal knobX = track.left() + 3 + m_knob * knobTravel();
    QFont f = font();
    f.setPointSize(m_fontSize);
    p.setFont(f);
    const QFontMetrics fm(f);
    QColor tc = m_textColor;
    if (!isEnabled())
        tc.setAlphaF(0.45f);
    // The "off" caption sits right of the knob, the "on" caption left of it; each fades with it.
    const QRectF offArea(knobX + d + 6, track.top(), track.right() - knobX - d - 12, track.height());
    const QRectF onArea(track.left() + 8, track.top(), knobX - track.left() - 14, track.height());
    // A caption fades with its side and is skipped where its area is four pixels wide or less;
    // longer captions are elided.
    if (m_knob < 1 && offArea.width() > 4) {
        QColor c = tc;
        c.setAlphaF(c.alphaF() * float(1 - m_knob));
        p.setPen(c);
        p.drawText(offArea, Qt::AlignCenter,
                   fm.elidedText(m_offCaption, Qt::ElideRight, int(offArea.width())));
    }
    if (m_knob > 0 && onArea.width() > 4) {
        QColor c = tc;
        c.setAlphaF(c.alphaF() * float(m_knob));
        p.setPen(c);
        p.drawText(onArea, Qt::AlignCenter, fm.elidedText(m_onCaption, Qt::ElideRight, int(onArea.width())));
    }
    // Shifted left by the canvas's 4-pixel inset and up by its 3, so the knob sits three pixels
    // below the track's top.
    p.drawPixmap(QPointF(knobX - 4, track.top() + 3 - 3), m_knobCache);

    // The ring shows only while focus came from the keyboard.
    if (hasFocus() && m_keyboardFocus) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(TouchPaint::roundedRect(track.adjusted(-0.5, -0.5, 0.5, 0.5), radius));
    }
}

// ---- properties ------------------------------------------------------------------------------

void SliderSwitch::setOnCaption(const QString &caption)
{
    if (assign(m_onCaption, caption)) {
        updateAccessibleName();
        // The size hint depends on the captions.
        updateGeometry();
        update();
        emit onCaptionChanged(caption);
    }
}

void SliderSwitch::setOffCaption(const QString &caption)
{
    if (assign(m_offCaption, caption)) {
        updateAccessibleName();
        updateGeometry();
        update();
        emit offCaptionChanged(caption);
    }
}

void SliderSwitch::setOnColor(const QColor &color)
{
    if (assign(m_onColor, color)) {
        invalidate();
        emit onColorChanged(color);
    }
}

void SliderSwitch::setOffColor(const QColor &color)
{
    if (assign(m_offColor, color)) {
        invalidate();
        emit offColorChanged(color);
    }
}

void SliderSwitch::setBorderColor(const QColor &color)
{
    if (assign(m_borderColor, color)) {
        invalidate();
        emit borderColorChanged(color);
    }
}

void SliderSwitch::setTextColor(const QColor &color)
{
    if (assign(m_textColor, color)) {
        // The text colour is not cached, so a repaint is enough.
        update();
        emit textColorChanged(color);
    }
}

void SliderSwitch::setKnobColor(const QColor &color)
{
    if (assign(m_knobColor, color)) {
        invalidate();
        emit knobColorChanged(color);
    }
}

void SliderSwitch::setFontSize(int pointSize)
{
    // The font size feeds the size hint but no cache.
    if (assign(m_fontSize, std::max(1, pointSize))) {
        updateGeometry();
        update();
        emit fontSizeChanged(m_fontSize);
    }
}

void SliderSwitch::focusInEvent(QFocusEvent *e)
{
    // Only Tab, Backtab and shortcut focus count as keyboard focus.
    m_keyboardFocus = e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason ||
                      e->reason() == Qt::ShortcutFocusReason;
    QAbstractButton::focusInEvent(e);
}

void SliderSwitch::focusOutEvent(QFocusEvent *e)
{
    m_keyboardFocus = false;
    QAbstractButton::focusOutEvent(e);
}
