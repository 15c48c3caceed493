/*
 * Draws and drives a multi-column drum picker: each Column holds a range, a step, wrap mode,
 * optional texts and the current value, and every change from a finger, the wheel or an assistive
 * tool goes through userStep, which emits valueChanged. Painting has two layers: the background,
 * selection band, separators, arrows and border are drawn once into m_frameCache, and the values
 * are drawn over it on every paint. invalidate() drops that cache, so each setting that alters
 * those parts calls it, while value changes only repaint. Pointer events arrive through m_pointer
 * and are turned by handlePointer into drags or taps, using the same geometry helpers as painting.
 */
#include "touch/spinner.h"

#include "touch/spinneraccessible.h"
#include "touch/touchcolors.h"
#include "touch/touchpaint.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyleHints>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using TouchPaint::assign;

// The drum shows the column's value in the middle, the next value above it and the previous one
// below it, like a counter wheel: the arrow at the top and a swipe down both bring the value
// above into the middle (one step up), the arrow at the bottom and a swipe up one step down.

Spinner::Spinner(QWidget *parent)
    : QWidget(parent), m_color(TouchDefaults::backgroundColor()), m_borderColor(TouchDefaults::accentColor()),
      m_textColor(TouchDefaults::textColor()), m_selectedColor(TouchDefaults::accentColor()),
      m_fontSize(TouchDefaults::fontSize()), m_rounding(TouchDefaults::rounding())
{
    // Before anything that could make assistive technology ask for the spinner's interface.
    SpinnerAccessible::install();
    // Without this, touch events never reach event(), where m_pointer turns them into press, move
    // and release phases.
    setAttribute(Qt::WA_AcceptTouchEvents);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Assistive technology names an unnamed column after this, followed by the column's number.
    setAccessibleName(u"Keuze"_s);
}

Spinner::~Spinner() = default;

int Spinner::addColumn(int minimum, int maximum, int step, bool wrap, const QStringList &texts)
{
    Column c;
    c.minimum = minimum;
    // A maximum below the minimum becomes the minimum, and the step is at least 1, so the position
    // count in offsetValue is at least 1 and no division by zero can happen.
    c.maximum = std::max(minimum, maximum);
    c.step = std::max(1, step);
    c.wrap = wrap;
    c.texts = texts;
    c.value = c.minimum;
    m_columns.append(c);
    // A new column changes every column's width, and the cached frame holds the separators and
    // arrows, so the cache must be rebuilt.
    invalidate();
    updateGeometry();
    return columnCount() - 1;
}

void Spinner::clearColumns()
{
    m_columns.clear();
    // Without this reset, a move after the columns are cleared would index a column that no longer
    // exists.
    m_dragColumn = -1;
    invalidate();
    updateGeometry();
}

int Spinner::minimum(int column) const
{
    return column >= 0 && column < columnCount() ? m_columns.at(column).minimum : 0;
}

int Spinner::maximum(int column) const
{
    return column >= 0 && column < columnCount() ? m_columns.at(column).maximum : 0;
}

void Spinner::setRange(int column, int minimum, int maximum)
{
    if (column < 0 || column >= columnCount())
        return;
    Column &c = m_columns[column];
    c.minimum = minimum;
    c.maximum = std::max(minimum, maximum);
    // The value is moved quietly and nothing is emitted; the cached frame does not depend on the
    // range, so a plain repaint is enough.
    c.value = std::clamp(c.value, c.minimum, c.maximum);
    update();
}

void Spinner::setMaximum(int column, int maximum)
{
    // Keeps the current minimum; a column index out of range is ignored by setRange.
    setRange(column, minimum(column), maximum);
}

int Spinner::step(int column) const
{
    return column >= 0 && column < columnCount() ? m_columns.at(column).step : 1;
}

void Spinner::setStep(int column, int step)
{
    if (column >= 0 && column < columnCount())
        m_columns[column].step = std::max(1, step);
    update();
}

bool Spinner::wraps(int column) const
{
    return column >= 0 && column < columnCount() && m_columns.at(column).wrap;
}

void Spinner::setWrap(int column, bool wrap)
{
    if (column >= 0 && column < columnCount())
        m_columns[column].wrap = wrap;
    update();
}

QStringList Spinner::texts(int column) const
{
    return column >= 0 && column < columnCount() ? m_columns.at(column).texts : QStringList();
}

void Spinner::setTexts(int column, const QStringList &texts)
{
    if (column >= 0 && column < columnCount())
        m_columns[column].texts = texts;
    update();
}

void Spinner::setColumnStretch(int column, int stretch)
{
    if (column >= 0 && column < columnCount())
        m_columns[column].stretch = std::max(1, stretch);
    // Stretch decides where separators and arrows fall in the cached frame, so the cache is
    // dropped.
    invalidate();
}

QString Spinner::columnName(int column) const
{
    return column >= 0 && column < columnCount() ? m_columns.at(column).name : QString();
}

void Spinner::setColumnName(int column, const QString &name)
{
    if (column >= 0 && column < columnCount())
        m_columns[column].name = name;
}

int Spinner::value(int column) const
{
    return column >= 0 && column < columnCount() ? m_columns.at(column).value : 0;
}

bool Spinner::setValue(int column, int value, bool notify)
{
    if (column < 0 || column >= columnCount())
        return false;
    Column &c = m_columns[column];
    // A value between the ends but off the step grid is still accepted and stored.
    if (value < c.minimum || value > c.maximum)
        return false;
    // An unchanged value counts as success but emits nothing, even when notify is true.
    if (c.value == value)
        return true;
    c.value = value;
    update();
    if (notify)
        emit valueChanged(column, value);
    return true;
}

QString Spinner::text(int column) const
{
    if (column < 0 || column >= columnCount())
        return {};
    const Column &c = m_columns.at(column);
    return textFor(c, c.value);
}

QString Spinner::textFor(const Column &c, int value) const
{
    // Example: minimum 1, step 1, seven day names, value 3: idx 2 gives the third name. A value
    // off the grid or past the end of the list is shown as a number.
    if ((value - c.minimum) % c.step == 0) {
        const int idx = (value - c.minimum) / c.step;
        if (idx >= 0 && idx < c.texts.size())
            return c.texts.at(idx);
    }
    return QString::number(value);
}

int Spinner::offsetValue(const Column &c, int steps) const
{
    // Example: 0 to 23 with step 1 gives 24 positions.
    const int positions = (c.maximum - c.minimum) / c.step + 1;
    const int idx = (c.value - c.minimum) / c.step; // a value off the grid steps from the one below
    int target = idx + steps;
    if (c.wrap)
        target = ((target % positions) + positions) % positions;
    else
        target = std::clamp(target, 0, positions - 1);
    if (steps == 0)
        return c.value;
    return c.minimum + target * c.step;
}

void Spinner::stepUp(int column)
{
    userStep(column, 1);
}

void Spinner::stepDown(int column)
{
    userStep(column, -1);
}

void Spinner::userStep(int column, int steps)
{
    if (column < 0 || column >= columnCount())
        return;
    Column &c = m_columns[column];
    const int v = offsetValue(c, steps);
    // At a closed end the value stays the same and nothing is emitted; handlePointer relies on
    // this to tell that a step had no effect.
    if (v == c.value)
        return;
    c.value = v;
    update();
    emit valueChanged(column, v);
}

// ---- geometry -------------------------------------------------------------------------------

int Spinner::arrowHeight() const
{
    // Example: a height of 180 gives arrows 30 high; very small or very tall widgets are held to
    // 16 and 44.
    return std::clamp(height() / 6, 16, 44);
}

int Spinner::rowHeight() const
{
    // The space between the two arrow strips is split into three rows: previous, chosen, next.
    // With a height of 180 each row is 40.
    return std::max(1, (height() - 2 * arrowHeight()) / 3);
}

QRect Spinner::columnRect(int column) const
{
    if (column < 0 || column >= columnCount())
        return {};
    int total = 0;
    for (const Column &c : m_columns)
        total += c.stretch;
    const QRect inner = rect().adjusted(2, 2, -2, -2);
    int before = 0;
    for (int i = 0; i < column; ++i)
        before += m_columns.at(i).stretch;
    // Both edges come from running sums, so neighbours share an edge and rounding leaves no gap.
    // Example: inner width 300 and stretches 1 and 2 give columns 0 to 100 and 100 to 300.
    const int left = inner.left() + inner.width() * before / total;
    const int right = inner.left() + inner.width() * (before + m_columns.at(column).stretch) / total;
    return QRect(left, inner.top(), right - left, inner.height());
}

QRect Spinner::upArrowRect(int column) const
{
    const QRect r = columnRect(column);
    // A null rectangle from an invalid column gives a null arrow rectangle.
    return r.isNull() ? QRect() : QRect(r.left(), r.top(), r.width(), arrowHeight());
}

QRect Spinner::downArrowRect(int column) const
{
    const QRect r = columnRect(column);
    return r.isNull() ? QRect() : QRect(r.left(), r.bottom() - arrowHeight() + 1, r.width(), arrowHeight());
}

int Spinner::columnAt(const QPointF &pos) const
{
    for (int i = 0; i < columnCount(); ++i) {
        if (columnRect(i).contains(pos.toPoint()))
            return i;
    }
    // A point in the 2-pixel margin or outside the widget belongs to no column.
    return -1;
}

QSize Spinner::sizeHint() const
{
    QFont f = font();
    f.setPointSize(m_fontSize);
    const QFontMetrics fm(f);
    int w = 0;
    for (const Column &c : m_columns) {
        // Each column is as wide as its widest number or text, plus 32 for padding.
        int cw = std::max(fm.horizontalAdvance(QString::number(c.maximum)),
                          fm.horizontalAdvance(QString::number(c.minimum)));
        for (const QString &t : c.texts)
            cw = std::max(cw, fm.horizontalAdvance(t));
        w += cw + 32;
    }
    // Three text rows, two arrow strips of 32, and 24 of margin.
    return QSize(std::max(w, 80), fm.height() * 3 + 2 * 32 + 24);
}

QSize Spinner::minimumSizeHint() const
{
    return QSize(48, 96);
}

// ---- painting -------------------------------------------------------------------------------

void Spinner::invalidate()
{
    m_frameCache = QPixmap();
    update();
}

void Spinner::resizeEvent(QResizeEvent *)
{
    invalidate();
}

void Spinner::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::FontChange ||
        e->type() == QEvent::EnabledChange)
        invalidate();
    QWidget::changeEvent(e);
}

void Spinner::paintEvent(QPaintEvent *)
{
    const qreal dpr = devicePixelRatioF();
    // The cache is rebuilt when it was dropped, or when the screen's pixel ratio or the widget's
    // size no longer match it.
    if (m_frameCache.isNull() || m_frameCache.devicePixelRatio() != dpr ||
        m_frameCache.deviceIndependentSize().toSize() != size()) {
        m_frameCache = TouchPaint::canvas(size(), dpr);
        QPainter p(&m_frameCache);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
        const QPainterPath path = TouchPaint::roundedRect(frame, m_rounding);
        QLinearGradient fill(frame.topLeft(), frame.bottomLeft());
        fill.setColorAt(0, m_color.darker(112));
        fill.setColorAt(0.3, m_color);
        fill.setColorAt(0.7, m_color);
        fill.setColorAt(1, m_color.darker(112));
        p.fillPath(path, fill);
        // The band behind the chosen values.
        const int top = arrowHeight() + 2 + rowHeight();
        QColor band = m_selectedColor;
        band.setAlpha(isEnabled() ? 60 : 30);
        p.fillRect(QRectF(frame.left(), top, frame.width(), rowHeight()), band);
        p.setPen(QPen(m_selectedColor, 1));
        p.drawLine(QPointF(frame.left(), top), QPointF(frame.right(), top));
        p.drawLine(QPointF(frame.left(), top + rowHeight()), QPointF(frame.right(), top + rowHeight()));
        // Column separators and arrows.
        QColor arrow = m_textColor;
        if (!isEnabled())
            arrow.setAlphaF(0.4f);
        for (int i = 0; i < columnCount(); ++i) {
            const QRect cr = columnRect(i);
            if (i > 0) {
                p.setPen(QPen(m_borderColor, 1));
                p.drawLine(QPointF(cr.left() + 0.5, frame.top() + 4),
                           QPointF(cr.left() + 0.5, frame.bottom() - 4));
            }
            p.setPen(Qt::NoPen);
            p.setBrush(arrow);
            // Arrows shrink with narrow columns so they stay inside their column.
            const qreal s = std::min<qreal>(arrowHeight() * 0.28, cr.width() * 0.15);
            const QPointF up = QRectF(upArrowRect(i)).center();
            const QPointF down = QRectF(downArrowRect(i)).center();
            p.drawPolygon(
                QPolygonF({up + QPointF(-s, s * 0.5), up + QPointF(s, s * 0.5), up + QPointF(0, -s * 0.6)}));
            p.drawPolygon(QPolygonF(
                {down + QPointF(-s, -s * 0.5), down + QPointF(s, -s * 0.5), down + QPointF(0, s * 0.6)}));
        }
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(m_borderColor, 1.5));
        p.drawPath(path);
    }

    QPainter p(this);
    p.drawPixmap(0, 0, m_frameCache);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont big = font();
    big.setPointSize(m_fontSize);
    QFont small = big;
    // The smaller font for the outer rows is four fifths of the size, but never below 6 points.
    small.setPointSize(std::max(6, m_fontSize * 4 / 5));
    const int rh = rowHeight();
    const int centreTop = arrowHeight() + 2 + rh;
    for (int i = 0; i < columnCount(); ++i) {
        const Column &c = m_columns.at(i);
        const QRect cr = columnRect(i);
        const QRect drum(cr.left(), arrowHeight() + 2, cr.width(), 3 * rh);
        p.save();
        p.setClipRect(drum);
        // Only the column under the finger is shifted by the drag.
        const double offset = i == m_dragColumn ? m_dragOffset : 0;
        for (int k = -2; k <= 2; ++k) {
            // k < 0 above the middle: values one or two steps up.
            const int positions = (c.maximum - c.minimum) / c.step + 1;
            const int idx = (c.value - c.minimum) / c.step - k;
            // Without wrapping, rows past an end are left empty instead of repeating the end
            // value.
            if (!c.wrap && (idx < 0 || idx >= positions))
                continue;
            // k = -1 asks for one step up, the value drawn above the middle.
            const int v = offsetValue(c, -k);
            const QRectF row(cr.left() + 4, centreTop + k * rh + offset, cr.width() - 8, rh);
            // Distance from the centre in rows. With no drag, rows at k = ±1 are at distance 1
            // (alpha 0.45), and rows at ±2 fall to the floor of 0.15.
            const double distance = std::abs(row.center().y() - (centreTop + rh / 2.0)) / rh;
            QColor col = m_textColor;
            col.setAlphaF(float(std::clamp(1.0 - 0.55 * distance, 0.15, 1.0) * (isEnabled() ? 1.0 : 0.5)));
            p.setPen(col);
            // During a drag the large font moves to whichever row is within half a row of the
            // centre.
            p.setFont(distance < 0.5 ? big : small);
            const QString t = p.fontMetrics().elidedText(textFor(c, v), Qt::ElideRight, int(row.width()));
            p.drawText(row, Qt::AlignCenter, t);
        }
        p.restore();
    }
}

// ---- finger ---------------------------------------------------------------------------------

bool Spinner::event(QEvent *e)
{
    // A disabled spinner passes pointer events straight to QWidget, so it cannot be dragged or
    // tapped.
    if (isEnabled() && m_pointer.route(e, [this](const PointerInput::Event &pe) { handlePointer(pe); }))
        return true;
    return QWidget::event(e);
}

void Spinner::handlePointer(const PointerInput::Event &pe)
{
    switch (pe.phase) {
    case PointerInput::Phase::Press:
        // A press outside every column leaves m_dragColumn at -1, so the following moves and the
        // release do nothing.
        m_dragColumn = columnAt(pe.pos);
        m_dragOffset = 0;
        m_dragging = false;
        m_lastPos = pe.pos;
        m_pressPos = pe.pos;
        break;
    case PointerInput::Phase::Move: {
        if (m_dragColumn < 0)
            break;
        if (!m_dragging) {
            // Only vertical travel counts toward the start-drag distance, so a small wobble
            // remains a tap.
            if (std::abs(pe.pos.y() - m_pressPos.y()) < QGuiApplication::styleHints()->startDragDistance())
                break;
            m_dragging = true;
            // Measuring from here, not from the press, keeps the threshold distance out of the
            // offset, so the drum does not jump when a drag starts.
            m_lastPos = pe.pos;
        }
        m_dragOffset += pe.pos.y() - m_lastPos.y();
        m_lastPos = pe.pos;
        const int rh = rowHeight();
        const Column &c = m_columns.at(m_dragColumn);
        // Each whole row dragged down is one step up. Example: with rows of 40, an offset of 95
        // takes two steps and leaves 15.
        while (m_dragOffset >= rh) {
            const int before = c.value;
            userStep(m_dragColumn, 1);
            // When the step had no effect (a closed end), the offset is zeroed; otherwise the loop
            // would never end.
            m_dragOffset = c.value == before ? 0 : m_dragOffset - rh;
        }
        while (m_dragOffset <= -rh) {
            const int before = c.value;
            userStep(m_dragColumn, -1);
            m_dragOffset = c.value == before ? 0 : m_dragOffset + rh;
        }
        // At a closed end the drum only gives a little.
        if (!c.wrap && ((m_dragOffset > 0 && offsetValue(c, 1) == c.value) ||
                        (m_dragOffset < 0 && offsetValue(c, -1) == c.value)))
            m_dragOffset = std::clamp(m_dragOffset, -rh / 4.0, rh / 4.0);
        update();
        break;
    }
    case PointerInput::Phase::Release: {
        // The state is reset before the change is reported: a handler may do anything.
        const int column = m_dragColumn;
        const bool dragging = m_dragging;
        const double offset = m_dragOffset;
        m_dragColumn = -1;
        m_dragOffset = 0;
        m_dragging = false;
        update();
        if (column < 0)
            break;
        if (dragging) {
            // A drag that ends more than half a row past the last step takes one more step, so the
            // drum settles on the nearer value.
            if (offset > rowHeight() / 2.0)
                userStep(column, 1);
            else if (offset < -rowHeight() / 2.0)
                userStep(column, -1);
        } else {
            const QPoint at = pe.pos.toPoint();
            const int centreTop = arrowHeight() + 2 + rowHeight();
            // A tap above the middle row, on the arrow or on a value, steps up, as the arrow there
            // does; a tap on the middle row itself does nothing.
            if (upArrowRect(column).contains(at) || (at.y() < centreTop && columnRect(column).contains(at)))
                userStep(column, 1);
            else if (downArrowRect(column).contains(at) ||
                     (at.y() >= centreTop + rowHeight() && columnRect(column).contains(at)))
                userStep(column, -1);
        }
        break;
    }
    case PointerInput::Phase::Cancel:
        // A cancelled gesture drops the drag without a step and lets the drum snap back.
        m_dragColumn = -1;
        m_dragOffset = 0;
        m_dragging = false;
        update();
        break;
    }
}

void Spinner::wheelEvent(QWheelEvent *e)
{
    const int column = columnAt(e->position());
    // Horizontal-only wheel events are ignored so a parent can use them.
    if (column < 0 || e->angleDelta().y() == 0) {
        e->ignore();
        return;
    }
    // Each wheel event steps once, whatever its size: up for a positive delta.
    userStep(column, e->angleDelta().y() > 0 ? 1 : -1);
    e->accept();
}

// ---- look -----------------------------------------------------------------------------------

void Spinner::setColor(const QColor &color)
{
    // The gradient in the cached frame uses this colour; the cache is dropped and the signal sent
    // only when assign reports a change.
    if (assign(m_color, color)) {
        invalidate();
        emit colorChanged(color);
    }
}

void Spinner::setBorderColor(const QColor &color)
{
    // Separators and the border in the cached frame use this colour.
    if (assign(m_borderColor, color)) {
        invalidate();
        emit borderColorChanged(color);
    }
}

void Spinner::setTextColor(const QColor &color)
{
    // The cached arrows are drawn in the text colour, so the cache is dropped as well.
    if (assign(m_textColor, color)) {
        invalidate();
        emit textColorChanged(color);
    }
}

void Spinner::setSelectedColor(const QColor &color)
{
    // The cached band and its two lines use this colour.
    if (assign(m_selectedColor, color)) {
        invalidate();
        emit selectedColorChanged(color);
    }
}

void Spinner::setFontSize(int pointSize)
{
    // Text is painted outside the cache, so a repaint is enough, but the size hint depends on the
    // font size.
    if (assign(m_fontSize, std::max(1, pointSize))) {
        update();
        updateGeometry();
        emit fontSizeChanged(m_fontSize);
    }
}

void Spinner::setRounding(int radius)
{
    // A negative radius becomes 0; the rounded outline is part of the cached frame.
    if (assign(m_rounding, std::max(0, radius))) {
        invalidate();
        emit roundingChanged(m_rounding);
    }
}
