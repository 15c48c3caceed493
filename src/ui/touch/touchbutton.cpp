/*
 * A finger-friendly push button that paints itself. Pointer and touch events go through m_pointer
 * into handlePointer. There, pressDown and liftUp keep pressed() and released() in pairs, and
 * clicked() is emitted only for a release inside the button. Each look setter calls invalidate,
 * which empties the three per-state pixmaps and their painted-once flags. paintEvent then draws
 * the Up, Down or Disabled look from m_cache, or paints it afresh through paintLook: the face
 * comes from the shared QPixmapCache, then paintContent lays out the picture and caption. The dim
 * veil and the keyboard focus ring are painted on top each time and are never cached.
 */
#include "touch/touchbutton.h"

#include "touch/touchcolors.h"
#include "touch/touchpaint.h"

#include <QEvent>
#include <QFocusEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QPointer>
#include <QTextLayout>

#include <algorithm>

using namespace Qt::StringLiterals;
using TouchPaint::assign;

namespace {

// Indexes m_cache and m_lookPainted, which have three entries each, and is part of the
// QPixmapCache key, so its values must stay 0..2.
enum State
{
    Up = 0,
    Down = 1,
    Disabled = 2
};

// How many pixels the face is raised off the bottom edge for the shadow. A pressed face uses 40 %
// of this depth for its shadow.
constexpr qreal kShadowDepth = 5;

} // namespace

TouchButton::TouchButton(QWidget *parent)
    : QAbstractButton(parent), m_color(TouchDefaults::backgroundColor()),
      m_bevelColor(TouchDefaults::accentColor()), m_textColor(TouchDefaults::textColor()),
      m_rounding(TouchDefaults::rounding()), m_fontSize(TouchDefaults::fontSize())
{
    // Without this attribute, touch events would never reach event() and m_pointer.
    setAttribute(Qt::WA_AcceptTouchEvents);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // Only Tab gives the focus, so a tap leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    setAutoRepeat(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

TouchButton::TouchButton(const QString &caption, QWidget *parent) : TouchButton(parent)
{
    setText(caption);
}

TouchButton::~TouchButton() = default;

void TouchButton::setText(const QString &text)
{
    QAbstractButton::setText(text);
    // This must come after QAbstractButton::setText, which builds a mnemonic shortcut from an "&"
    // in the text.
    setShortcut(QKeySequence()); // a caption like "Licht & TV" is not a keyboard shortcut
    invalidate();
    // sizeHint measures the caption, so the layout has to ask again.
    updateGeometry();
}

void TouchButton::setColor(const QColor &color)
{
    // Like every setter below, this repaints and signals only when assign reports a change, so
    // setting the same value again costs nothing.
    if (assign(m_color, color)) {
        invalidate();
        emit colorChanged(color);
    }
}

void TouchButton::setBevel(bool on)
{
    if (assign(m_bevel, on)) {
        invalidate();
        emit bevelChanged(on);
    }
}

void TouchButton::setBevelColor(const QColor &color)
{
    if (assign(m_bevelColor, color)) {
        invalidate();
        emit bevelColorChanged(color);
    }
}

void TouchButton::setBevelWidth(int width)
{
    // Negative widths are stored as 0, and the signal carries the stored value: setBevelWidth(-3)
    // emits 0.
    if (assign(m_bevelWidth, std::max(0, width))) {
        invalidate();
        emit bevelWidthChanged(m_bevelWidth);
    }
}

void TouchButton::setGlowPercent(int percent)
{
    // Out-of-range values are clamped, e.g. 150 is stored and signalled as 100.
    if (assign(m_glowPercent, std::clamp(percent, 0, 100))) {
        invalidate();
        emit glowPercentChanged(m_glowPercent);
    }
}

void TouchButton::setRounding(int radius)
{
    if (assign(m_rounding, std::max(0, radius))) {
        invalidate();
        emit roundingChanged(m_rounding);
    }
}

void TouchButton::setShadow(bool on)
{
    if (assign(m_shadow, on)) {
        invalidate();
        emit shadowChanged(on);
    }
}

void TouchButton::setFontSize(int pointSize)
{
    // At least one point. updateGeometry is needed because sizeHint measures with m_fontSize.
    if (assign(m_fontSize, std::max(1, pointSize))) {
        invalidate();
        updateGeometry();
        emit fontSizeChanged(m_fontSize);
    }
}

void TouchButton::setBold(bool bold)
{
    if (assign(m_bold, bold)) {
        invalidate();
        emit boldChanged(bold);
    }
}

void TouchButton::setTextColor(const QColor &color)
{
    if (assign(m_textColor, color)) {
        invalidate();
        emit textColorChanged(color);
    }
}

void TouchButton::setTextAlignment(Qt::Alignment alignment)
{
    if (assign(m_textAlignment, alignment)) {
        invalidate();
        emit textAlignmentChanged(alignment);
    }
}

void TouchButton::setWordWrap(bool on)
{
    if (assign(m_wordWrap, on)) {
        invalidate();
        emit wordWrapChanged(on);
    }
}

void TouchButton::setPicture(const QIcon &picture)
{
    // Not QAbstractButton::setIcon: that has the parent's layout lay out all its buttons again for
    // every new picture, while the size hint only depends on whether there is a picture. A column
    // of a thousand buttons whose pictures switch many times a second was laid out again each
    // time for nothing.
    const bool hintChanges = m_picture.isNull() != picture.isNull();
    m_picture = picture;
    invalidate();
    if (hintChanges)
        updateGeometry();
    // Emitted on every call, even when the same icon is set again, because no comparison is made.
    emit pictureChanged();
}

void TouchButton::setPicture(const QPixmap &picture)
{
    // A null pixmap becomes a null QIcon, so the isNull tests treat it as "no picture".
    setPicture(picture.isNull() ? QIcon() : QIcon(picture));
}

void TouchButton::setPicturePosition(PicturePosition position)
{
    if (assign(m_picturePosition, position)) {
        invalidate();
        emit picturePositionChanged(position);
    }
}

void TouchButton::setPictureScaling(PictureScaling scaling)
{
    if (assign(m_pictureScaling, scaling)) {
        invalidate();
        emit pictureScalingChanged(scaling);
    }
}

void TouchButton::setPictureAlignment(Qt::Alignment alignment)
{
    if (assign(m_pictureAlignment, alignment)) {
        invalidate();
        emit pictureAlignmentChanged(alignment);
    }
}

QSize TouchButton::sizeHint() const
{
    QFont f = font();
    f.setPointSize(m_fontSize);
    f.setBold(m_bold);
    const QFontMetrics fm(f);
    const int textW = text().isEmpty() ? 0 : fm.horizontalAdvance(text());
    // Padding on each side: 12 px, plus the bevel counted twice when it is shown. Example: caption
    // 80 px wide, bevel width 2 gives pad 16 and a width of 80 + 32 = 112.
    const int pad = 12 + (m_bevel ? 2 * m_bevelWidth : 0);
    int w = textW + 2 * pad;
    int h = fm.height() + 2 * pad;
    if (!m_picture.isNull()) {
        // A left picture adds a 48 px column and a top picture adds a 48 px row. Every picture,
        // PictureCenter included, needs at least 48 px plus padding in height.
        if (m_picturePosition == PictureLeft)
            w += 48;
        else if (m_picturePosition == PictureTop)
            h += 48;
        h = std::max(h, 48 + 2 * pad);
    }
    // Never smaller than 64 x 48, even with an empty caption and no picture.
    return QSize(std::max(w, 64), std::max(h, 48));
}

QSize TouchButton::minimumSizeHint() const
{
    return QSize(32, 32);
}

bool TouchButton::event(QEvent *e)
{
    // A disabled button passes every event on to QAbstractButton. Events that route takes are
    // handled by handlePointer.
    if (isEnabled() && m_pointer.route(e, [this](const PointerInput::Event &pe) { handlePointer(pe); }))
        return true;
    return QAbstractButton::event(e);
}

void TouchButton::handlePointer(const PointerInput::Event &pe)
{
    switch (pe.phase) {
    case PointerInput::Phase::Press:
        if (m_held)
            liftUp(false); // the end of the last press was lost; keep the pair
        pressDown();
        break;
    case PointerInput::Phase::Move:
        break; // the press stays with this button wherever the pointer goes
    case PointerInput::Phase::Release:
        // A release outside the button still emits released(), but not clicked().
        liftUp(rect().contains(pe.pos.toPoint()));
        break;
    case PointerInput::Phase::Cancel:
        liftUp(false);
        break;
    }
}

void TouchButton::pressDown()
{
    m_held = true;
    setDown(true);
    // repaint rather than update: the down face is painted before pressed() handlers run.
    repaint();
    emit pressed();
}

void TouchButton::liftUp(bool inside)
{
    // Because of this guard, a release, a cancel, hiding, disabling or losing the focus end one
    // press with only one released().
    if (!m_held)
        return;
    m_held = false;
    setDown(false);
    update();
    // The QPointer shows whether a released() handler deleted the button, so no member is touched
    // afterwards.
    const QPointer<TouchButton> self(this);
    emit released();
    if (!self || !inside)
        return; // a release handler may have deleted the button
    // A checkable button toggles first, so clicked() carries the new checked state.
    if (isCheckable())
        nextCheckState();
    emit clicked(isChecked());
}

void TouchButton::changeEvent(QEvent *e)
{
    switch (e->type()) {
    case QEvent::EnabledChange:
        // Disabling a held button ends its press. invalidate is needed because the Disabled look
        // is cached separately.
        if (!isEnabled() && m_held)
            cancelPress();
        invalidate();
        break;
    case QEvent::PaletteChange:
    case QEvent::FontChange:
    case QEvent::StyleChange:
        invalidate();
        break;
    default:
        break;
    }
    QAbstractButton::changeEvent(e);
}

void TouchButton::cancelPress()
{
    // Resetting the router first makes the rest of this pointer's events reach no handler.
    m_pointer.reset();
    liftUp(false);
}

void TouchButton::hideEvent(QHideEvent *e)
{
    // A hidden button cannot see its release, so the press ends here.
    cancelPress();
    QAbstractButton::hideEvent(e);
}

void TouchButton::focusOutEvent(QFocusEvent *e)
{
    // QAbstractButton lets go of a held button when it loses the focus; do it here so that the
    // release is reported once and the pointer stops being followed.
    m_keyboardFocus = false;
    // Focus lost to a popup keeps the press; other focus losses end it without a click.
    if (m_held && e->reason() != Qt::PopupFocusReason) {
        m_pointer.reset();
        liftUp(false);
    }
    QAbstractButton::focusOutEvent(e);
}

void TouchButton::invalidate()
{
    // This clears all three cached looks, because any property can show in every state.
    for (QPixmap &pm : m_cache)
        pm = QPixmap();
    for (bool &painted : m_lookPainted)
        painted = false;
    update();
}

QRectF TouchButton::faceRect(bool down) const
{
    // The face is 1 px inside the widget. A shadow takes 2 px at the sides, 1 at the top and
    // kShadowDepth at the bottom, and a pressed face sinks 2 px. Example: 100 x 50 gives
    // (1,1,98,48), then (3,2,94,42) with a shadow, and y = 4 when down.
    QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (m_shadow)
        r.adjust(2, 1, -2, -kShadowDepth);
    if (down)
        r.translate(0, m_shadow ? 2 : 0);
    return r;
}

void TouchButton::setDimmed(bool dimmed)
{
    if (m_dimmed == dimmed)
        return;
    m_dimmed = dimmed;
    update();
}

void TouchButton::paintEvent(QPaintEvent *)
{
    // Disabled wins over Down, so a disabled button never shows the pressed face.
    const int state = !isEnabled() ? Disabled : (isDown() ? Down : Up);
    const qreal dpr = devicePixelRatioF();
    QPixmap &pm = m_cache[state];
    // This also catches caption or picture changes that bypassed invalidate. One example is
    // QAbstractButton::setText, which is not virtual, called through a base pointer. Either change
    // empties all three looks.
    if (m_picture.cacheKey() != m_cachedIconKey || text() != m_cachedText) {
        for (QPixmap &c : m_cache)
            c = QPixmap();
        for (bool &painted : m_lookPainted)
            painted = false;
        m_cachedIconKey = m_picture.cacheKey();
        m_cachedText = text();
    }
    // A pixmap from another size or device pixel ratio is not used, so resizing or moving to
    // another screen rebuilds the look.
    const bool cached =
        !pm.isNull() && pm.devicePixelRatio() == dpr && pm.deviceIndependentSize().toSize() == size();
    QPainter p(this);
    if (cached) {
        p.drawPixmap(0, 0, pm);
    } else if (!m_lookPainted[state]) {
        // The first paint of a look draws straight onto the button: a grid that was just filled
        // paints each face once, without a picture in between. The look is kept from the second
        // paint on, when it is worth keeping.
        m_lookPainted[state] = true;
        paintLook(p, state);
    } else {
        // From the second paint of the same look on, the look is rendered into the pixmap and then
        // copied.
        pm = TouchPaint::canvas(size(), dpr);
        QPainter cache(&pm);
        paintLook(cache, state);
        cache.end();
        p.drawPixmap(0, 0, pm);
    }
    // The veil and the focus ring are drawn over the cached look, so setDimmed and focus changes
    // need only update(), not invalidate.
    if (m_dimmed) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(128, 128, 128, 150));
        p.drawPath(TouchPaint::roundedRect(faceRect(isDown()), m_rounding));
    }
    // Focus from a mouse or from code draws no ring; see focusInEvent.
    if (hasFocus() && m_keyboardFocus) {
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(palette().color(QPalette::Highlight), 2);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        const QRectF f = faceRect(isDown()).adjusted(-1, -1, 1, 1);
        // The ring sits 1 px outside the face, with a radius 1 larger so it follows the corners.
        p.drawPath(TouchPaint::roundedRect(f, m_rounding + 1));
    }
}

void TouchButton::paintLook(QPainter &target, int state) const
{
    const qreal dpr = devicePixelRatioF();
    const bool down = state == Down;
    const QRectF face = faceRect(down);

    // The face (shadow, fill, glow, bevel) depends only on the size and the look, so buttons of
    // one grid share it through the pixmap cache.
    const QString key = u"touchbutton:%1x%2@%3:%4:%5:%6:%7:%8:%9:%10:%11"_s.arg(width())
                            .arg(height())
                            .arg(dpr)
                            .arg(state)
                            .arg(m_color.rgba())
                            .arg(m_bevel ? m_bevelColor.rgba() : 0u)
                            .arg(m_bevel ? m_bevelWidth : 0)
                            .arg(m_glowPercent)
                            .arg(m_rounding)
                            .arg(m_shadow)
                            .arg(palette().color(QPalette::Window).rgba());
    // The caption and the picture are not in the key: they are drawn over the shared face by
    // paintContent each time. Bevel colour and width count only when the bevel is on.
    QPixmap facePm;
    if (!QPixmapCache::find(key, &facePm)) {
        facePm = TouchPaint::canvas(size(), dpr);
        QPainter p(&facePm);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal radius = m_rounding;
        if (m_shadow)
            TouchPaint::softShadow(p, face, radius, down ? kShadowDepth * 0.4 : kShadowDepth, down ? 40 : 70);

        QColor base = m_color;
        // Disabled: 45 % grey mixed in, then lightened. Pressed: 18 % darker.
        if (state == Disabled)
            base = TouchPaint::mix(base, QColor(128, 128, 128), 0.45).lighter(115);
        else if (down)
            base = base.darker(118);
        QLinearGradient fill(face.topLeft(), face.bottomLeft());
        fill.setColorAt(0, base.lighter(108));
        fill.setColorAt(1, base.darker(106));
        const QPainterPath path = TouchPaint::roundedRect(face, radius);
        p.fillPath(path, fill);

        if (m_glowPercent > 0 && state != Disabled) {
            // A soft light over the upper part of the face, as strong as the percentage says.
            const qreal g = m_glowPercent / 100.0;
            QLinearGradient glow(face.topLeft(), QPointF(face.left(), face.top() + face.height() * 0.6));
            glow.setColorAt(0, QColor(255, 255, 255, int(170 * g)));
            glow.setColorAt(1, QColor(255, 255, 255, 0));
            p.fillPath(path, glow);
            QRadialGradient halo(QPointF(face.center().x(), face.top()), face.width() * 0.6);
            halo.setColorAt(0, QColor(255, 255, 255, int(90 * g)));
            halo.setColorAt(1, QColor(255, 255, 255, 0));
            p.fillPath(path, halo);
        }

        // A fine light edge on top gives the face some depth even without a bevel.
        p.setPen(QPen(QColor(255, 255, 255, down ? 20 : 60), 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(TouchPaint::roundedRect(face.adjusted(0.5, 0.5, -0.5, -0.5), radius));

        if (m_bevel && m_bevelWidth > 0) {
            QColor ring = m_bevelColor;
            if (state == Disabled)
                ring = TouchPaint::mix(ring, QColor(128, 128, 128), 0.5);
            const qreal w = m_bevelWidth;
            p.setPen(QPen(ring, w));
            // The pen is centred on the path, so the path is inset by half the width to keep the
            // ring inside the face. The radius shrinks to match. Example: rounding 10, width 4
            // gives an inset of 2 and a radius of 8.
            p.drawPath(TouchPaint::roundedRect(face.adjusted(w / 2, w / 2, -w / 2, -w / 2),
                                               std::max<qreal>(0, radius - w / 2)));
        }
        p.end();
        QPixmapCache::insert(key, facePm);
    }

    // save and restore keep the caller's painter state from leaking into the veil and the ring in
    // paintEvent.
    target.save();
    target.drawPixmap(0, 0, facePm);
    target.setRenderHint(QPainter::Antialiasing);
    target.setRenderHint(QPainter::SmoothPixmapTransform);
    target.setRenderHint(QPainter::TextAntialiasing);
    paintContent(target, face, state);
    target.restore();
}

void TouchButton::paintContent(QPainter &p, const QRectF &face, int state) const
{
    // Content padding grows with the bevel and the corner radius. Example: rounding 12, bevel 2
    // gives 6 + 2 + 1.8 = 9.8 px.
    const qreal pad = 6 + (m_bevel ? m_bevelWidth : 0) + m_rounding * 0.15;
    const QRectF content = face.adjusted(pad, pad, -pad, -pad);
    // A face too small for content shows only the face.
    if (content.width() < 2 || content.height() < 2)
        return;

    QFont f = font();
    f.setPointSize(m_fontSize);
    f.setBold(m_bold);
    const QFontMetricsF fm(f);
    const QString caption = text();
    const bool hasText = !caption.isEmpty();
    const bool hasPicture = !m_picture.isNull();
    const int flags = int(m_textAlignment) | (m_wordWrap ? Qt::TextWordWrap : 0);
    const qreal gap = 6;

    QRectF textRect = content;
    QRectF pictureArea;
    if (hasPicture) {
        switch (m_picturePosition) {
        case PictureLeft: {
            // With a caption, the picture gets a square no wider than half the content. Example:
            // 200 x 60 content gives side 60 and text from x + 66. Without a caption it takes the
            // whole width.
            const qreal side = hasText ? std::min(content.height(), content.width() / 2) : content.width();
            pictureArea = QRectF(content.left(), content.top(), side, content.height());
            if (hasText)
                pictureArea.setWidth(side);
            textRect.setLeft(pictureArea.right() + gap);
            break;
        }
        case PictureTop: {
            qreal textH = 0;
            if (hasText) {
                // The caption gets the height it needs, capped at 60 % of the content, and the
                // picture gets the rest minus the gap. Example: content 100 high, caption 30 gives
                // a picture 64 high.
                const QRectF need = fm.boundingRect(content, flags, caption);
                textH = std::min(need.height(), content.height() * 0.6);
            }
            pictureArea = QRectF(content.left(), content.top(), content.width(),
                                 content.height() - textH - (hasText ? gap : 0));
            textRect.setTop(content.bottom() - textH);
            break;
        }
        // The picture fills the content and the caption is drawn over it in the same rectangle.
        case PictureCenter:
            pictureArea = content;
            break;
        }
    }

    if (hasPicture && pictureArea.width() >= 1 && pictureArea.height() >= 1) {
        // The size is asked for within 256 x 256. An icon that reports an empty size falls back to
        // the area, so Original behaves like Stretched there.
        QSizeF natural = m_picture.actualSize(QSize(256, 256));
        if (natural.isEmpty())
            natural = pictureArea.size();
        QSizeF target;
        switch (m_pictureScaling) {
        case PictureOriginal:
            target = natural;
            // Original only shrinks, and keeps the aspect ratio; a smaller picture keeps its own
            // size.
            if (target.width() > pictureArea.width() || target.height() > pictureArea.height())
                target.scale(pictureArea.size(), Qt::KeepAspectRatio);
            break;
        case PictureFitted:
            target = natural.scaled(pictureArea.size(), Qt::KeepAspectRatio);
            break;
        case PictureStretched:
            target = pictureArea.size();
            break;
        }
        QRectF pr(QPointF(), target);
        const Qt::Alignment a = m_pictureAlignment;
        // Left or right wins when set; otherwise the picture is centred. The vertical placement is
        // chosen the same way below.
        if (a & Qt::AlignLeft)
            pr.moveLeft(pictureArea.left());
        else if (a & Qt::AlignRight)
            pr.moveRight(pictureArea.right());
        else
            pr.moveLeft(pictureArea.center().x() - target.width() / 2);
        if (a & Qt::AlignTop)
            pr.moveTop(pictureArea.top());
        else if (a & Qt::AlignBottom)
            pr.moveBottom(pictureArea.bottom());
        else
            pr.moveTop(pictureArea.center().y() - target.height() / 2);
        const QIcon::Mode mode = state == Disabled ? QIcon::Disabled : QIcon::Normal;
        // The pixmap is asked for at the painter's device pixel ratio, so it stays sharp both in a
        // cache pixmap and on the widget.
        const QPixmap pic = m_picture.pixmap(pr.size().toSize(), p.device()->devicePixelRatioF(), mode);
        p.drawPixmap(pr, pic, QRectF(pic.rect()));
    }

    if (hasText && textRect.width() > 1 && textRect.height() > 1) {
        QColor c = m_textColor;
        if (state == Disabled)
            c.setAlphaF(0.45f);
        // A caption that does not fit is drawn smaller (down to 60 %) before it is cut off.
        const int smallest = std::max(6, m_fontSize * 3 / 5);
        // Only wrapped captions shrink, one point at a time, until they fit within half a pixel or
        // reach the smallest size.
        while (m_wordWrap && f.pointSize() > smallest) {
            const QRectF need = QFontMetricsF(f).boundingRect(textRect, flags, caption);
            if (need.width() <= textRect.width() + 0.5 && need.height() <= textRect.height() + 0.5)
                break;
            f.setPointSize(f.pointSize() - 1);
        }
        p.setFont(f);
        p.setPen(c);
        if (m_wordWrap) {
            p.drawText(textRect, flags, caption);
        } else {
            // The loop did not run here, so fm still matches f and elides at the drawn size.
            const QString shown = fm.elidedText(caption, Qt::ElideRight, textRect.width());
            p.drawText(textRect, flags, shown);
        }
    }
}

void TouchButton::focusInEvent(QFocusEvent *e)
{
    // Only Tab, Backtab and shortcut focus show the ring.
    m_keyboardFocus = e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason ||
                      e->reason() == Qt::ShortcutFocusReason;
    QAbstractButton::focusInEvent(e);
}
