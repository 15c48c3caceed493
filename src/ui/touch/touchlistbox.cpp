/*
 * A list of touch rows: items, headers and footers, painted straight onto the viewport with
 * kinetic finger scrolling. Each Row caches its top and height. changed() records the lowest dirty
 * index, and relayout recomputes the tops from there along with the scroll range; beginUpdate and
 * endUpdate put that off. The hidden vertical scroll bar holds the scroll value that painting and
 * hit tests read. m_scrollPos keeps the same position as a double for smooth drags and flings.
 * Pointer events reach handlePointer: a press marks a row, a move past the drag distance scrolls,
 * and a release either starts the kinetic timer or taps the row.
 */
#include "touch/touchlistbox.h"

#include "touch/touchlistboxaccessible.h"

#include "touch/touchcolors.h"
#include "touch/touchpaint.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyleHints>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using TouchPaint::assign;

namespace {

// These paddings feed into rowHeight, so changing them changes the header and footer heights.
constexpr int kHeaderPadding = 8; // above and below a header's text
constexpr int kSidePadding = 12;
constexpr int kCardGap = 2; // between two item cards
// Interval of the fling timer. kineticStep advances by velocity (px per ms) times this value.
constexpr int kFrameMs = 16;

} // namespace

TouchListBox::TouchListBox(QWidget *parent)
    : QAbstractScrollArea(parent), m_captionFontSize(TouchDefaults::fontSize()),
      m_selectedCaptionFontSize(TouchDefaults::fontSize() + 4), m_color(TouchDefaults::backgroundColor()),
      m_itemColor(TouchDefaults::backgroundColor()), m_selectedColor(TouchDefaults::accentColor()),
      m_itemBorderColor(TouchDefaults::accentColor()), m_captionColor(TouchDefaults::textColor()),
      m_selectedCaptionColor(TouchDefaults::backgroundColor()), m_noteColor(TouchDefaults::textColor()),
      m_selectedNoteColor(TouchDefaults::backgroundColor()), m_headerColor(TouchDefaults::accentColor())
{
    // Before anything that could make assistive technology ask for the list's interface.
    TouchListBoxAccessible::install();
    setFrameShape(QFrame::NoFrame);
    // Both bars are hidden, but the vertical one still carries range, page step and value.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    // paintViewport fills the whole viewport first, so Qt need not clear it.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(u"Lijst"_s);
    m_kinetic.setInterval(kFrameMs);
    // The timer only starts on a flick (handlePointer) and stops in stopKinetic.
    connect(&m_kinetic, &QTimer::timeout, this, &TouchListBox::kineticStep);
}

TouchListBox::~TouchListBox() = default;

// ---- filling -------------------------------------------------------------------------------

int TouchListBox::addItem(const QString &caption, const QString &note, const QIcon &picture)
{
    // A plain entry is always of kind Normal.
    return addItem(TouchListItem{caption, note, picture, TouchListItem::Normal});
}

int TouchListBox::addItem(const TouchListItem &item)
{
    // Appending is an insert at count(), so the selection logic in insertItem applies here too.
    return insertItem(count(), item);
}

int TouchListBox::addHeader(const QString &caption)
{
    return addItem(TouchListItem{caption, {}, {}, TouchListItem::Header});
}

int TouchListBox::addFooter(const QString &caption)
{
    return addItem(TouchListItem{caption, {}, {}, TouchListItem::Footer});
}

void TouchListBox::addItems(const QList<TouchListItem> &items)
{
    if (items.isEmpty())
        return;
    // All items are appended first, then there is one relayout and one countChanged. The selection
    // cannot shift, because everything lands after it.
    m_items.reserve(m_items.size() + items.size());
    const int from = count();
    for (const TouchListItem &it : items)
        m_items.append(Row{it, 0, 0});
    changed(from);
    emit countChanged(count());
}

int TouchListBox::insertItem(int index, const TouchListItem &item)
{
    // Out-of-range indexes are clamped: -5 becomes 0, and 9 on a three-row list becomes 3
    // (append).
    index = std::clamp(index, 0, count());
    m_items.insert(index, Row{item, 0, 0});
    // A selection at or after the insertion point moves down with its row: selected 2, insert at
    // 2, now 3. -1 never moves, since index is at least 0.
    if (m_selected >= index) {
        ++m_selected;
        emit selectedIndexChanged(m_selected);
    }
    changed(index);
    emit countChanged(count());
    return index;
}

void TouchListBox::removeItem(int index)
{
    if (index < 0 || index >= count())
        return;
    m_items.removeAt(index);
    // Only a press on the removed row is dropped.
    if (m_pressedIndex == index)
        m_pressedIndex = -1;
    // Removing the selected row clears the selection; a selection below it moves up by one.
    if (m_selected == index) {
        m_selected = -1;
        emit selectedIndexChanged(-1);
    } else if (m_selected > index) {
        --m_selected;
        emit selectedIndexChanged(m_selected);
    }
    changed(index);
    emit countChanged(count());
}

void TouchListBox::clear()
{
    // Nothing changes and nothing is signalled when the list is already empty and unselected.
    if (m_items.isEmpty() && m_selected < 0)
        return;
    m_items.clear();
    m_pressedIndex = -1;
    // The fling stops and the view goes back to the top, so a later fill starts unscrolled.
    stopKinetic();
    m_scrollPos = 0;
    verticalScrollBar()->setValue(0);
    if (m_selected != -1) {
        m_selected = -1;
        emit selectedIndexChanged(-1);
    }
    changed();
    emit countChanged(0);
}

void TouchListBox::beginUpdate()
{
    // Calls nest. Only the outermost begin turns off viewport updates.
    if (m_updating++ == 0)
        viewport()->setUpdatesEnabled(false);
}

void TouchListBox::endUpdate()
{
    // An unmatched endUpdate is ignored, so the counter never goes negative.
    if (m_updating == 0)
        return;
    if (--m_updating == 0) {
        // The changed() calls made in between only recorded the lowest dirty index. Here it is
        // laid out once from there.
        relayout();
        viewport()->setUpdatesEnabled(true);
        viewport()->update();
    }
}

TouchListItem TouchListBox::item(int index) const
{
    // An out-of-range index returns a default item.
    if (index < 0 || index >= count())
        return {};
    return m_items.at(index).item;
}

void TouchListBox::setItem(int index, const TouchListItem &item)
{
    if (index < 0 || index >= count())
        return;
    m_items[index].item = item;
    // Replacing the selected row with a header or footer clears the selection.
    if (!isSelectable(index) && m_selected == index) {
        m_selected = -1;
        emit selectedIndexChanged(-1);
    }
    changed(index);
}

void TouchListBox::setItemCaption(int index, const QString &caption)
{
    if (index < 0 || index >= count())
        return;
    m_items[index].item.caption = caption;
    // A caption can change the height of a header or footer, so rows from here on are laid out
    // again.
    changed(index);
}

void TouchListBox::setItemNote(int index, const QString &note)
{
    if (index < 0 || index >= count())
        return;
    m_items[index].item.note = note;
    // The note never affects row height (see rowHeight), so a repaint is enough. The same goes for
    // the picture below.
    viewport()->update();
}

void TouchListBox::setItemPicture(int index, const QIcon &picture)
{
    if (index < 0 || index >= count())
        return;
    m_items[index].item.picture = picture;
    viewport()->update();
}

bool TouchListBox::isSelectable(int index) const
{
    // Only Normal rows can be selected, tapped or activated.
    return index >= 0 && index < count() && m_items.at(index).item.kind == TouchListItem::Normal;
}

void TouchListBox::setSelectedIndex(int index)
{
    // A non-selectable index clears the selection instead.
    if (!isSelectable(index))
        index = -1;
    if (assign(m_selected, index)) {
        viewport()->update();
        emit selectedIndexChanged(index);
    }
}

// ---- layout ---------------------------------------------------------------------------------

void TouchListBox::changed(int from)
{
    from = std::max(0, from);
    // -1 means clean; otherwise the lowest dirty index is kept across calls.
    m_dirtyFrom = m_dirtyFrom < 0 ? from : std::min(m_dirtyFrom, from);
    // Inside beginUpdate/endUpdate only the index is recorded.
    if (m_updating > 0)
        return;
    relayout();
    viewport()->update();
}

void TouchListBox::ensureLayout() const
{
    // The const_cast lets const queries (indexAt, itemRect, painting) lay out first, so they never
    // read stale tops.
    if (m_dirtyFrom >= 0)
        const_cast<TouchListBox *>(this)->relayout();
}

int TouchListBox::rowHeight(const TouchListItem &item) const
{
    // Every Normal row has the same height, at least 1 px.
    if (item.kind == TouchListItem::Normal)
        return std::max(1, m_itemHeight);
    // Header and footer items take the height of their wrapped caption.
    QFont f = font();
    f.setPointSize(m_captionFontSize);
    f.setBold(true);
    const QFontMetrics fm(f);
    // Captions wrap at the viewport width minus the side padding, at least 20 px. 100000 only
    // leaves room for any number of lines. Example: two lines of 20 px give 40 + 16 = 56.
    const int w = std::max(20, viewport()->width() - 2 * kSidePadding);
    const QRect need = fm.boundingRect(QRect(0, 0, w, 100000), Qt::TextWordWrap, item.caption);
    return std::max(need.height(), fm.height()) + 2 * kHeaderPadding;
}

void TouchListBox::relayout()
{
    if (m_dirtyFrom >= 0) {
        // Clamped because a removal can leave the dirty index past the end. Layout continues from
        // the bottom of the row before it.
        const int from = std::min<int>(m_dirtyFrom, count());
        int top = from > 0 ? m_items.at(from - 1).top + m_items.at(from - 1).height : 0;
        for (int i = from; i < count(); ++i) {
            Row &r = m_items[i];
            r.top = top;
            r.height = rowHeight(r.item);
            top += r.height;
        }
        m_dirtyFrom = -1;
    }
    const int top = contentHeight();
    // Example: 1000 px of content in a 400 px view gives the range 0..600, never negative.
    // m_scrollPos is pulled into that range.
    const int range = std::max(0, top - viewport()->height());
    verticalScrollBar()->setPageStep(viewport()->height());
    // Arrow or wheel steps move half an item height.
    verticalScrollBar()->setSingleStep(std::max(1, m_itemHeight / 2));
    verticalScrollBar()->setRange(0, range);
    m_scrollPos = std::clamp(m_scrollPos, 0.0, double(range));
}

int TouchListBox::contentHeight() const
{
    // Valid only after layout; callers run ensureLayout first.
    return m_items.isEmpty() ? 0 : m_items.last().top + m_items.last().height;
}

int TouchListBox::indexAt(const QPoint &viewportPos) const
{
    ensureLayout();
    if (m_items.isEmpty())
        return -1;
    // y is in content coordinates.
    const int y = viewportPos.y() + verticalScrollBar()->value();
    if (y < 0 || y >= contentHeight() || viewportPos.x() < 0 || viewportPos.x() >= viewport()->width())
        return -1;
    // upper_bound finds the first row that starts below y; the one before it holds y. Example:
    // tops 0, 60, 120 and y = 75 give 1. This relies on relayout keeping tops ascending.
    const auto it =
        std::upper_bound(m_items.cbegin(), m_items.cend(), y, [](int v, const Row &r) { return v < r.top; });
    return int(it - m_items.cbegin()) - 1;
}

QRect TouchListBox::itemRect(int index) const
{
    if (index < 0 || index >= count())
        return {};
    ensureLayout();
    const Row &r = m_items.at(index);
    // Viewport coordinates, full width; the rectangle may lie partly or wholly outside the view.
    return QRect(0, r.top - verticalScrollBar()->value(), viewport()->width(), r.height);
}

int TouchListBox::pictureSide() const
{
    // An explicit size wins. Otherwise the picture is the item height minus a margin above and
    // below: 60 and 6 give 48.
    if (m_pictureSize > 0)
        return m_pictureSize;
    return std::max(0, m_itemHeight - 2 * m_pictureMargin);
}

bool TouchListBox::reservesPicture(const TouchListItem &item) const
{
    // A fixed size reserves the column even for items without a picture, so their text starts at
    // the same x as rows that have one.
    return item.kind == TouchListItem::Normal && (m_pictureSize > 0 || !item.picture.isNull());
}

QRect TouchListBox::pictureRect(int index) const
{
    if (index < 0 || index >= count() || !reservesPicture(m_items.at(index).item))
        return {};
    const QRect r = itemRect(index);
    const int side = std::min(pictureSide(), r.height());
    // A square at the left margin, centred vertically, no taller than the row. paintViewport draws
    // it with the same arithmetic, and taps are tested against this rectangle.
    return QRect(r.left() + m_pictureMargin, r.top() + (r.height() - side) / 2, side, side);
}

void TouchListBox::scrollToItem(int index)
{
    if (index < 0 || index >= count())
        return;
    ensureLayout();
    const Row &r = m_items.at(index);
    const int top = verticalScrollBar()->value();
    const int h = viewport()->height();
    // Scrolls as little as needed. Example: view 300 high at 100 and row 380..440 give target 140;
    // a row already fully visible changes nothing.
    int target = top;
    if (r.top < top)
        target = r.top;
    else if (r.top + r.height > top + h)
        target = r.top + r.height - h;
    stopKinetic();
    // m_scrollPos follows so the next drag starts from the new place.
    m_scrollPos = target;
    verticalScrollBar()->setValue(target);
}

void TouchListBox::resizeEvent(QResizeEvent *e)
{
    QAbstractScrollArea::resizeEvent(e);
    // Only the width affects header heights; a height change just needs a new scroll range.
    if (e->oldSize().width() != e->size().width())
        m_dirtyFrom = 0; // header heights follow the width
    // Inside an update batch, endUpdate does the relayout instead.
    if (m_updating == 0)
        relayout();
}

void TouchListBox::changeEvent(QEvent *e)
{
    // The font sets header heights, so all rows are laid out again.
    if (e->type() == QEvent::FontChange)
        changed();
    else if (e->type() == QEvent::PaletteChange || e->type() == QEvent::EnabledChange)
        viewport()->update();
    QAbstractScrollArea::changeEvent(e);
}

void TouchListBox::scrollContentsBy(int, int)
{
    // The whole viewport is repainted at the new scroll bar value instead of scrolling pixels.
    viewport()->update();
}

// ---- painting --------------------------------------------------------------------------------

bool TouchListBox::viewportEvent(QEvent *e)
{
    // Pointer events stop at the list, also while it is disabled (a poll runs).
    const auto handle = [this](const PointerInput::Event &pe) { handlePointer(pe); };
    // When disabled, route gets no handler, so pointer events end here and nothing reacts to them.
    if (m_pointer.route(e, isEnabled() ? std::function<void(const PointerInput::Event &)>(handle) : nullptr))
        return true;
    // Painting is done here rather than in paintEvent.
    if (e->type() == QEvent::Paint) {
        paintViewport(static_cast<QPaintEvent *>(e));
        return true;
    }
    return QAbstractScrollArea::viewportEvent(e);
}

void TouchListBox::paintViewport(QPaintEvent *)
{
    ensureLayout();
    QPainter p(viewport());
    // The background is filled first, which WA_OpaquePaintEvent relies on.
    p.fillRect(viewport()->rect(), m_color);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);

    const int scroll = verticalScrollBar()->value();
    const int viewH = viewport()->height();
    const int viewW = viewport()->width();
    const qreal dpr = devicePixelRatioF();
    const bool enabled = isEnabled();

    QFont captionFont = font();
    captionFont.setPointSize(m_captionFontSize);
    QFont selectedFont = captionFont;
    selectedFont.setPointSize(m_selectedCaptionFontSize);
    QFont headerFont = captionFont;
    headerFont.setBold(true);
    QFont noteFont = font();
    // A note size of 0 means three quarters of the caption size, at least 6 pt: 16 pt gives 12 pt.
    noteFont.setPointSize(m_noteFontSize > 0 ? m_noteFontSize : std::max(6, m_captionFontSize * 3 / 4));
    const QFontMetrics captionFm(captionFont);
    const QFontMetrics selectedFm(selectedFont);
    const QFontMetrics noteFm(noteFont);

    // The row under the top edge is the first one drawn; -1 starts at row 0.
    int first = indexAt(QPoint(0, 0));
    if (first < 0)
        first = 0;
    for (int i = first; i < count(); ++i) {
        const Row &row = m_items.at(i);
        const int y = row.top - scroll;
        // Rows are in ascending order, so the first one below the view ends the loop.
        if (y >= viewH)
            break;
        const TouchListItem &it = row.item;
        const QRect r(0, y, viewW, row.height);

        // Headers and footers are a bold wrapped caption without a card. Only the horizontal part
        // of the caption alignment is used.
        if (it.kind != TouchListItem::Normal) {
            p.setFont(headerFont);
            p.setPen(m_headerColor);
            const QRect tr = r.adjusted(kSidePadding, kHeaderPadding, -kSidePadding, -kHeaderPadding);
            p.drawText(
                tr, int(m_captionAlignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter | Qt::TextWordWrap,
                it.caption);
            continue;
        }

        const bool selected = i == m_selected;
        const bool pressed = i == m_pressedIndex;
        // Cards are inset 4 px at the sides and 1.5 px at the top and bottom, so neighbouring
        // cards are 3 px apart.
        const QRectF card = QRectF(r).adjusted(4, kCardGap / 2.0 + 0.5, -4, -kCardGap / 2.0 - 0.5);
        QColor fill = selected ? m_selectedColor : m_itemColor;
        // A pressed card is lightened when its fill is dark and darkened when light, so it always
        // shows.
        if (pressed)
            fill = TouchPaint::isDark(fill) ? fill.lighter(130) : fill.darker(115);
        const QPainterPath path = TouchPaint::roundedRect(card, 6);
        p.fillPath(path, fill);
        p.setPen(QPen(m_itemBorderColor, selected ? 2 : 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        if (selected) {
            // A bar at the left edge marks the selection also when the selected colour equals
            // the item colour (as on the module lists).
            p.save();
            p.setClipPath(path);
            // Clipped to the card path so the bar follows the rounded corners.
            p.fillRect(QRectF(card.left(), card.top(), 5, card.height()), m_itemBorderColor);
            p.restore();
        }

        int textLeft = r.left() + kSidePadding;
        if (reservesPicture(it)) {
            const int side = std::min(pictureSide(), r.height());
            // The same rectangle pictureRect computes; both must change together.
            const QRect pr(r.left() + m_pictureMargin, r.top() + (r.height() - side) / 2, side, side);
            if (!it.picture.isNull() && side > 0) {
                const QPixmap pm =
                    it.picture.pixmap(pr.size(), dpr, enabled ? QIcon::Normal : QIcon::Disabled);
                // The pixmap is fitted into the square with its aspect ratio kept, and centred.
                QSizeF s = QSizeF(pm.deviceIndependentSize()).scaled(QSizeF(pr.size()), Qt::KeepAspectRatio);
                QRectF target(QPointF(), s);
                target.moveCenter(QRectF(pr).center());
                p.drawPixmap(target, pm, QRectF(pm.rect()));
            }
            // The text starts one margin to the right of the picture column.
            textLeft = pr.right() + 1 + m_pictureMargin;
        }
        const QRect textArea(textLeft, r.top(), r.right() - kSidePadding - textLeft, r.height());
        // A row too narrow for text shows only its card and picture.
        if (textArea.width() <= 0)
            continue;

        // A selected row uses the larger selected font, four points above the caption by default.
        const QFontMetrics &fm = selected ? selectedFm : captionFm;
        QColor captionColor = selected ? m_selectedCaptionColor : m_captionColor;
        QColor noteColor = selected ? m_selectedNoteColor : m_noteColor;
        if (!enabled) {
            captionColor.setAlphaF(0.5f);
            noteColor.setAlphaF(0.5f);
        }
        const int hAlign = int(m_captionAlignment & Qt::AlignHorizontal_Mask);
        if (it.note.isEmpty()) {
            p.setFont(selected ? selectedFont : captionFont);
            p.setPen(captionColor);
            p.drawText(textArea, hAlign | Qt::AlignVCenter,
                       fm.elidedText(it.caption, Qt::ElideRight, textArea.width()));
        } else {
            // Caption and note are stacked 2 px apart and centred as a block. Example: row 60,
            // caption 20, note 15 give a block of 37 starting 11 px down.
            const int block = fm.height() + 2 + noteFm.height();
            const int top = textArea.top() + (textArea.height() - block) / 2;
            p.setFont(selected ? selectedFont : captionFont);
            p.setPen(captionColor);
            p.drawText(QRect(textArea.left(), top, textArea.width(), fm.height()), hAlign | Qt::AlignVCenter,
                       fm.elidedText(it.caption, Qt::ElideRight, textArea.width()));
            p.setFont(noteFont);
            p.setPen(noteColor);
            p.drawText(QRect(textArea.left(), top + fm.height() + 2, textArea.width(), noteFm.height()),
                       hAlign | Qt::AlignVCenter,
                       noteFm.elidedText(it.note, Qt::ElideRight, textArea.width()));
        }
    }

    // A slim position indicator instead of a scroll bar.
    const int total = contentHeight();
    if (total > viewH && viewH > 0) {
        // The bar height is the visible fraction, at least 24 px. Example: view 400, total 1600
        // gives 100; at scroll 600 of 1200 the bar sits at y 150.
        const qreal barH = std::max(24.0, qreal(viewH) * viewH / total);
        const qreal barY = (viewH - barH) * scroll / std::max(1, total - viewH);
        QColor c = m_captionColor;
        // Stronger while the list moves, fainter at rest.
        c.setAlpha(m_dragging || m_kinetic.isActive() ? 150 : 70);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRoundedRect(QRectF(viewW - 6, barY + 2, 4, barH - 4), 2, 2);
    }
}

// ---- finger ---------------------------------------------------------------------------------

void TouchListBox::handlePointer(const PointerInput::Event &pe)
{
    switch (pe.phase) {
    case PointerInput::Phase::Press: {
        // A press that stops a fling only stops it: no row lights up and the release taps nothing.
        m_stoppedFling = m_kinetic.isActive();
        stopKinetic();
        m_pressPos = m_lastPos = pe.pos;
        m_dragging = false;
        m_velocity = 0;
        // Taken from the scroll bar so the drag starts where the view is.
        m_scrollPos = verticalScrollBar()->value();
        m_moveClock.start();
        const int idx = indexAt(pe.pos.toPoint());
        m_pressedIndex = (!m_stoppedFling && isSelectable(idx)) ? idx : -1;
        viewport()->update();
        break;
    }
    case PointerInput::Phase::Move: {
        if (!m_dragging) {
            // Until the finger has moved the system drag distance vertically, this stays a
            // possible tap. Once dragging, the highlight is dropped so the release cannot tap.
            const int threshold = QGuiApplication::styleHints()->startDragDistance();
            if (std::abs(pe.pos.y() - m_pressPos.y()) < threshold)
                break;
            m_dragging = true;
            m_pressedIndex = -1;
            viewport()->update();
        }
        const double dy = pe.pos.y() - m_lastPos.y();
        // dt is in ms since the last move, at least 1 so it never divides by zero. Velocity is in
        // px per ms, positive when the finger moves up.
        const double dt = std::max<qint64>(1, m_moveClock.restart());
        const double v = -dy / dt;
        // Smoothed, with 70 % from the newest move: 0.5 before and 1.0 now give 0.85.
        m_velocity = 0.7 * v + 0.3 * m_velocity;
        m_lastPos = pe.pos;
        // The content follows the finger: a finger moving down 10 px scrolls up 10 px, clamped to
        // the scroll range.
        m_scrollPos = std::clamp(m_scrollPos - dy, 0.0, double(verticalScrollBar()->maximum()));
        verticalScrollBar()->setValue(qRound(m_scrollPos));
        break;
    }
    case PointerInput::Phase::Release: {
        const int pressed = m_pressedIndex;
        m_pressedIndex = -1;
        if (m_dragging) {
            m_dragging = false;
            // More than 80 ms since the last move means the finger rested, so there is no flick.
            if (m_moveClock.elapsed() > 80)
                m_velocity = 0; // the finger rested before lifting: no flick
            // Flicks slower than 0.05 px per ms just stop.
            if (std::abs(m_velocity) > 0.05)
                m_kinetic.start();
            viewport()->update();
            break;
        }
        viewport()->update();
        if (m_stoppedFling)
            break;
        const int idx = indexAt(pe.pos.toPoint());
        // A tap counts only when pressed and released on the same selectable row.
        if (idx < 0 || idx != pressed || !isSelectable(idx))
            break;
        // A tap on the picture square reports itemPictureTouched and does not select.
        if (pictureRect(idx).contains(pe.pos.toPoint()))
            emit itemPictureTouched(idx);
        else
            activateItem(idx);
        break;
    }
    case PointerInput::Phase::Cancel:
        // A cancelled touch taps nothing and starts no fling.
        m_pressedIndex = -1;
        m_dragging = false;
        viewport()->update();
        break;
    }
}

void TouchListBox::activateItem(int index)
{
    if (!isSelectable(index) || !isEnabled())
        return;
    setSelectedIndex(index);
    // itemSelected is emitted for every tap, even on the row already selected;
    // selectedIndexChanged only on a change.
    emit itemSelected(index);
}

void TouchListBox::kineticStep()
{
    // Each 16 ms frame moves by velocity x 16 and keeps 95 % of the speed. From 1.0 px per ms, the
    // first frame moves 16 px and the fling ends after about 76 frames, about 1.2 s.
    m_scrollPos += m_velocity * kFrameMs;
    m_velocity *= 0.95;
    const double maxPos = verticalScrollBar()->maximum();
    // Reaching either end stops the fling at once.
    if (m_scrollPos <= 0 || m_scrollPos >= maxPos) {
        m_scrollPos = std::clamp(m_scrollPos, 0.0, maxPos);
        m_velocity = 0;
    }
    verticalScrollBar()->setValue(qRound(m_scrollPos));
    // Below 0.02 px per ms the movement is too small to go on.
    if (std::abs(m_velocity) < 0.02)
        stopKinetic();
}

void TouchListBox::stopKinetic()
{
    if (m_kinetic.isActive()) {
        m_kinetic.stop();
        // Repaints so the indicator drops back to its resting alpha.
        viewport()->update();
    }
    m_velocity = 0;
}

// ---- properties ------------------------------------------------------------------------------

#define TOUCHLIST_SETTER(Type, name, member, signal, relayoutNeeded)                                         \
    void TouchListBox::name(Type value)                                                                      \
    {                                                                                                        \
        if (!assign(member, value))                                                                          \
            return;                                                                                          \
        if (relayoutNeeded)                                                                                  \
            changed();                                                                                       \
        else                                                                                                 \
            viewport()->update();                                                                            \
        emit signal(member);                                                                                 \
    }

// Colours and alignment do not change row heights, so these setters only repaint.
TOUCHLIST_SETTER(Qt::Alignment, setCaptionAlignment, m_captionAlignment, captionAlignmentChanged, false)
TOUCHLIST_SETTER(const QColor &, setColor, m_color, colorChanged, false)
TOUCHLIST_SETTER(const QColor &, setItemColor, m_itemColor, itemColorChanged, false)
TOUCHLIST_SETTER(const QColor &, setSelectedColor, m_selectedColor, selectedColorChanged, false)
TOUCHLIST_SETTER(const QColor &, setItemBorderColor, m_itemBorderColor, itemBorderColorChanged, false)
TOUCHLIST_SETTER(const QColor &, setCaptionColor, m_captionColor, captionColorChanged, false)
TOUCHLIST_SETTER(const QColor &, setSelectedCaptionColor, m_selectedCaptionColor, selectedCaptionColorChanged,
                 false)
TOUCHLIST_SETTER(const QColor &, setNoteColor, m_noteColor, noteColorChanged, false)
TOUCHLIST_SETTER(const QColor &, setSelectedNoteColor, m_selectedNoteColor, selectedNoteColorChanged, false)
TOUCHLIST_SETTER(const QColor &, setHeaderColor, m_headerColor, headerColorChanged, false)

#undef TOUCHLIST_SETTER

void TouchListBox::setItemHeight(int height)
{
    // All Normal rows change height, so everything is laid out again.
    if (assign(m_itemHeight, std::max(1, height))) {
        changed();
        emit itemHeightChanged(m_itemHeight);
    }
}

void TouchListBox::setCaptionFontSize(int pointSize)
{
    // The caption size sets header and footer heights, so everything is laid out again.
    if (assign(m_captionFontSize, std::max(1, pointSize))) {
        changed();
        emit captionFontSizeChanged(m_captionFontSize);
    }
}

void TouchListBox::setSelectedCaptionFontSize(int pointSize)
{
    // A selected row keeps the fixed item height, so a repaint is enough.
    if (assign(m_selectedCaptionFontSize, std::max(1, pointSize))) {
        viewport()->update();
        emit selectedCaptionFontSizeChanged(m_selectedCaptionFontSize);
    }
}

void TouchListBox::setNoteFontSize(int pointSize)
{
    // 0 means the note size follows the caption size; see paintViewport.
    if (assign(m_noteFontSize, std::max(0, pointSize))) {
        viewport()->update();
        emit noteFontSizeChanged(m_noteFontSize);
    }
}

void TouchListBox::setPictureSize(int size)
{
    // 0 means the picture side comes from the item height. Row heights do not change.
    if (assign(m_pictureSize, std::max(0, size))) {
        viewport()->update();
        emit pictureSizeChanged(m_pictureSize);
    }
}

void TouchListBox::setPictureMargin(int margin)
{
    // The margin moves only the picture and the text, not the row heights.
    if (assign(m_pictureMargin, std::max(0, margin))) {
        viewport()->update();
        emit pictureMarginChanged(m_pictureMargin);
    }
}
