/*
 * Implements a full-window overlay that draws a card with an arrow, a header band, the content
 * widget and a footer band. popupAt attaches the overlay to the anchor's top-level window, sizes
 * it to that window, places the card with placeCard and shows it. An event filter on the window
 * keeps overlay and card placed when the window resizes. The card is painted once into m_cardCache
 * and reused until invalidate, a new card rectangle or a new device pixel ratio clears it. Outside
 * presses, Escape and explicit hides all end in closePopup or hideEvent, which clear m_open before
 * emitting closed(), so each opening emits it once.
 */
#include "touch/popuppanel.h"

#include "platform/logging.h"
#include "touch/touchcolors.h"
#include "touch/touchpaint.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

using namespace Qt::StringLiterals;
using TouchPaint::assign;

namespace {

// Room above the card body for the arrow; panelSize adds it to the height, and placeCard and
// paintEvent push the body and content down by it.
constexpr int kArrowHeight = 12;
// Width of the arrow's base; with the rounding it sets the card's least width, e.g. 26 and
// rounding 8 give at least 2*26 + 2*8 = 68.
constexpr int kArrowWidth = 26;
constexpr int kPadding = 10;
// The cached canvas is larger by this on every side and is drawn shifted back by it.
constexpr int kShadow = 10; // room around the card for its shadow

} // namespace

// The text colour defaults to the background colour because the texts sit on bands filled with
// headerColor, which defaults to the accent colour.
PopupPanel::PopupPanel(QWidget *parent)
    : QWidget(parent), m_color(TouchDefaults::backgroundColor()), m_headerColor(TouchDefaults::accentColor()),
      m_textColor(TouchDefaults::backgroundColor()), m_borderColor(TouchDefaults::accentColor()),
      m_dimColor(0, 0, 0, 50), m_fontSize(TouchDefaults::fontSize()), m_rounding(TouchDefaults::rounding())
{
    // PointerInput needs touch events delivered to the widget; see its header.
    setAttribute(Qt::WA_AcceptTouchEvents);
    // No background is erased, so the window shows through around the card, under the dim fill.
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    // Starts hidden; m_open is still false, so hideEvent emits nothing.
    hide();
}

PopupPanel::~PopupPanel() = default;

void PopupPanel::setContentWidget(QWidget *content)
{
    // Setting the current content again must not delete it.
    if (m_content == content)
        return;
    if (m_content)
        m_content->deleteLater();
    m_content = content;
    if (content) {
        content->setParent(this);
        content->show();
    }
    invalidate();
}

// ---- showing --------------------------------------------------------------------------------

void PopupPanel::attachToWindow()
{
    // After the first attach the parent is the window itself, whose window() is itself.
    QWidget *anchor = parentWidget();
    QWidget *win = anchor ? anchor->window() : nullptr;
    if (!win) {
        qCWarning(lcTouch) << "PopupPanel has no window to appear in";
        return;
    }
    if (parentWidget() != win)
        setParent(win); // hides the panel; shown again by the caller
    if (m_window != win) {
        // Only the current window is filtered, so a resize of an earlier window no longer moves
        // the card.
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = win;
        win->installEventFilter(this);
    }
    // Covering the whole window rect makes every press land on the overlay or the card, and makes
    // overlay coordinates equal window coordinates.
    setGeometry(win->rect());
}

void PopupPanel::popupAt(const QPoint &pos)
{
    m_requestedPos = pos;
    attachToWindow();
    if (!m_window)
        return;
    // The card is placed before show() so the first paint already has m_panelRect.
    placeCard();
    m_open = true;
    show();
    // Stacked above sibling controls so nothing is drawn over the card.
    raise();
}

void PopupPanel::popupBelow(const QWidget *anchor)
{
    if (!anchor)
        return;
    QWidget *win = anchor->window();
    // Middle of the anchor's bottom edge in window coordinates, e.g. an anchor 120x40 at (240,40)
    // gives (300,80).
    const QPoint tip = anchor->mapTo(win, QPoint(anchor->width() / 2, anchor->height()));
    // Shifted left by half the card width so the centred arrow lands on the tip: width 200 and tip
    // (300,80) give (200,80). If placeCard then clamps the card, the arrow moves off the tip with
    // it.
    popupAt(tip - QPoint(panelSize().width() / 2, 0));
}

void PopupPanel::closePopup()
{
    // Hiding ends in hideEvent, which emits closed().
    if (isVisible())
        hide();
    else if (m_open) {
        // Open but not visible: the window itself is hidden, so there is no hide to trigger
        // hideEvent.
        m_open = false;
        emit closed();
    }
}

void PopupPanel::hideEvent(QHideEvent *e)
{
    QWidget::hideEvent(e);
    // Only an explicit hide closes; the window being hidden or minimised does not.
    if (m_open && isHidden()) {
        m_open = false;
        // A pointer being followed when the panel closes is forgotten, so the next press starts
        // fresh.
        m_pointer.reset();
        emit closed();
    }
}

bool PopupPanel::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == m_window && e->type() == QEvent::Resize) {
        setGeometry(m_window->rect());
        // The card is clamped again to the new window size.
        placeCard();
    }
    // The window's own events are never consumed here.
    return QWidget::eventFilter(watched, e);
}

// ---- geometry -------------------------------------------------------------------------------

QSize PopupPanel::contentSize() const
{
    // Placeholder size for a panel without content.
    if (!m_content)
        return QSize(160, 40);
    QSize s = m_content->sizeHint();
    // A widget without a valid size hint is sized by its current size.
    if (!s.isValid())
        s = m_content->size();
    // Kept within the content's minimum and maximum, e.g. a hint of 300x50 with maximum width 200
    // gives 200x50.
    s = s.expandedTo(m_content->minimumSize()).boundedTo(m_content->maximumSize());
    return s.expandedTo(QSize(1, 1));
}

int PopupPanel::headerHeight() const
{
    if (m_header.isEmpty())
        return 0;
    QFont f = font();
    f.setPointSize(m_fontSize);
    f.setBold(true);
    // Bold header font plus 14 pixels of margin; an empty header takes no band at all.
    return QFontMetrics(f).height() + 14;
}

int PopupPanel::footerHeight() const
{
    if (m_footer.isEmpty())
        return 0;
    QFont f = font();
    // The footer font is two points smaller than the header, and never under 6 points.
    f.setPointSize(std::max(6, m_fontSize - 2));
    return QFontMetrics(f).height() + 10;
}

QSize PopupPanel::panelSize() const
{
    const QSize c = contentSize();
    QFont f = font();
    f.setPointSize(m_fontSize);
    f.setBold(true);
    // Header text with two paddings on each side.
    const int headerW = QFontMetrics(f).horizontalAdvance(m_header) + 4 * kPadding;
    // Widest of content plus padding, header and the arrow minimum, e.g. content 200, header 150
    // and arrow minimum 68 give 220.
    const int w = std::max({c.width() + 2 * kPadding, headerW, 2 * kArrowWidth + 2 * m_rounding});
    // e.g. arrow 12 + header 30 + content 100 + padding 20 + no footer = 162.
    const int h = kArrowHeight + headerHeight() + c.height() + 2 * kPadding + footerHeight();
    return QSize(w, h);
}

void PopupPanel::placeCard()
{
    if (!m_window)
        return;
    const QSize s = panelSize();
    QRect r(m_requestedPos, s);
    const QRect area = rect();
    // Keep the card inside the window (the arrow stays at its top centre).
    if (r.right() > area.right())
        r.moveRight(area.right());
    if (r.bottom() > area.bottom())
        r.moveBottom(area.bottom());
    // Left and top are checked last, so a card larger than the window keeps its left or top edge
    // inside and sticks out at the right or bottom.
    if (r.left() < area.left())
        r.moveLeft(area.left());
    if (r.top() < area.top())
        r.moveTop(area.top());
    // The cache is dropped only when the card rectangle changes.
    if (r != m_panelRect) {
        m_panelRect = r;
        m_cardCache = QPixmap();
    }
    if (m_content) {
        const QSize c = contentSize();
        // Content starts below the arrow, the header band and one padding, centred horizontally in
        // the card.
        const int top = r.top() + kArrowHeight + headerHeight() + kPadding;
        m_content->setGeometry(r.left() + (r.width() - c.width()) / 2, top, c.width(), c.height());
    }
    update();
}

// ---- input ----------------------------------------------------------------------------------

bool PopupPanel::event(QEvent *e)
{
    // A touch outside the card closes the pop-up; every pointer event stops here.
    if (m_pointer.route(e, [this](const PointerInput::Event &pe) {
            // Every pointer event on the overlay is consumed; only a press outside the card
            // closes, and presses on the card outside the content widget do nothing.
            if (pe.phase == PointerInput::Phase::Press && !m_panelRect.contains(pe.pos.toPoint()))
                closePopup();
        }))
        return true;
    // Sent when a child's size hint changes, so the card follows the content's new size.
    if (e->type() == QEvent::LayoutRequest && isVisible())
        placeCard(); // the content's size hint changed
    return QWidget::event(e);
}

void PopupPanel::keyPressEvent(QKeyEvent *e)
{
    // Escape closes the same way an outside press does.
    if (e->key() == Qt::Key_Escape) {
        closePopup();
        return;
    }
    QWidget::keyPressEvent(e);
}

// ---- painting -------------------------------------------------------------------------------

void PopupPanel::invalidate()
{
    m_cardCache = QPixmap();
    if (isVisible())
        placeCard();
    update();
}

void PopupPanel::changeEvent(QEvent *e)
{
    // Palette and font feed the text metrics and the card's size.
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::FontChange)
        invalidate();
    QWidget::changeEvent(e);
}

void PopupPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The dim fill covers the whole overlay; the card is drawn over it.
    if (m_dimColor.alpha() > 0)
        p.fillRect(rect(), m_dimColor);
    // Nothing placed yet, so only the dim fill is shown.
    if (m_panelRect.isEmpty())
        return;
    const qreal dpr = devicePixelRatioF();
    const QSize canvasSize = m_panelRect.size() + QSize(2 * kShadow, 2 * kShadow);
    // Rebuilt after invalidate, a new card rectangle, or a move to a screen with another pixel
    // ratio.
    if (m_cardCache.isNull() || m_cardCache.devicePixelRatio() != dpr) {
        m_cardCache = TouchPaint::canvas(canvasSize, dpr);
        QPainter cp(&m_cardCache);
        cp.setRenderHint(QPainter::Antialiasing);
        cp.setRenderHint(QPainter::TextAntialiasing);
        // The card body without the arrow, in canvas coordinates: kShadow in from the left and
        // kShadow + kArrowHeight from the top.
        const QRectF card(kShadow, kShadow + kArrowHeight, m_panelRect.width(),
                          m_panelRect.height() - kArrowHeight);
        const qreal cx = card.center().x();
        QPainterPath shape = TouchPaint::roundedRect(card, m_rounding);
        QPainterPath arrow;
        // The arrow's base reaches one pixel into the body so the united outline has no seam.
        arrow.moveTo(cx - kArrowWidth / 2.0, card.top() + 1);
        arrow.lineTo(cx, card.top() - kArrowHeight);
        arrow.lineTo(cx + kArrowWidth / 2.0, card.top() + 1);
        arrow.closeSubpath();
        shape = shape.united(arrow);

        // The shadow goes under the body first, then the outline is filled.
        TouchPaint::softShadow(cp, card, m_rounding, 8, 80);
        cp.fillPath(shape, m_color);
        const int hh = headerHeight();
        if (hh > 0) {
            // The header band includes the arrow, so the arrow reads as part of the header.
            cp.save();
            // Clipped to the rows above the header band's bottom, refilling the outline colours
            // the arrow and header while keeping the rounded top corners.
            cp.setClipRect(QRectF(0, 0, canvasSize.width(), card.top() + hh));
            cp.fillPath(shape, m_headerColor);
            cp.restore();
            QFont f = font();
            f.setPointSize(m_fontSize);
            f.setBold(true);
            cp.setFont(f);
            cp.setPen(m_textColor);
            cp.drawText(QRectF(card.left() + kPadding, card.top(), card.width() - 2 * kPadding, hh),
                        Qt::AlignCenter, m_header);
        }
        const int fh = footerHeight();
        if (fh > 0) {
            cp.save();
            // The clip runs from the footer band's top down into the shadow margin, so the rounded
            // bottom corners get the band colour.
            cp.setClipRect(QRectF(0, card.bottom() - fh, canvasSize.width(), fh + kShadow));
            cp.fillPath(shape, m_headerColor);
            cp.restore();
            QFont f = font();
            f.setPointSize(std::max(6, m_fontSize - 2));
            cp.setFont(f);
            cp.setPen(m_textColor);
            cp.drawText(QRectF(card.left() + kPadding, card.bottom() - fh, card.width() - 2 * kPadding, fh),
                        Qt::AlignCenter, m_footer);
        }
        // The border is drawn last over both bands and follows the arrow as well.
        cp.setPen(QPen(m_borderColor, 1.5));
        cp.setBrush(Qt::NoBrush);
        cp.drawPath(shape);
    }
    // Shifted back by kShadow so the card body lands exactly on m_panelRect.
    p.drawPixmap(m_panelRect.topLeft() - QPoint(kShadow, kShadow), m_cardCache);
}

// ---- properties ------------------------------------------------------------------------------

void PopupPanel::setHeader(const QString &header)
{
    if (assign(m_header, header)) {
        // The header also names the panel for assistive technology.
        setAccessibleName(header);
        invalidate();
        emit headerChanged(header);
    }
}

void PopupPanel::setFooter(const QString &footer)
{
    if (assign(m_footer, footer)) {
        invalidate();
        emit footerChanged(footer);
    }
}

void PopupPanel::setColor(const QColor &color)
{
    if (assign(m_color, color)) {
        invalidate();
        emit colorChanged(color);
    }
}

void PopupPanel::setHeaderColor(const QColor &color)
{
    if (assign(m_headerColor, color)) {
        invalidate();
        emit headerColorChanged(color);
    }
}

void PopupPanel::setTextColor(const QColor &color)
{
    if (assign(m_textColor, color)) {
        invalidate();
        emit textColorChanged(color);
    }
}

void PopupPanel::setBorderColor(const QColor &color)
{
    if (assign(m_borderColor, color)) {
        invalidate();
        emit borderColorChanged(color);
    }
}

void PopupPanel::setFontSize(int pointSize)
{
    // Sizes under 1 point become 1; the signal reports the stored value.
    if (assign(m_fontSize, std::max(1, pointSize))) {
        invalidate();
        emit fontSizeChanged(m_fontSize);
    }
}

void PopupPanel::setRounding(int radius)
{
    // Negative radii become 0.
    if (assign(m_rounding, std::max(0, radius))) {
        invalidate();
        emit roundingChanged(m_rounding);
    }
}

void PopupPanel::setDimColor(const QColor &color)
{
    if (assign(m_dimColor, color)) {
        // The dim colour is not in the card cache, so a repaint is enough.
        update();
        emit dimColorChanged(color);
    }
}
