/*
 * Exposes TouchListBox to assistive technology: install() registers a factory once, and the
 * factory gives each TouchListBox a list interface whose children are per-row interfaces. child()
 * hands each index to m_items with a callback that builds the row interface only when one is
 * needed. A row interface keeps just a guarded pointer to the list and its index, and reads
 * caption, note, geometry and state from the list on every query. Pressing a row goes through the
 * same activateItem() path as a tap.
 */
#include "touch/touchlistboxaccessible.h"

#include "touch/touchlistbox.h"

#include <QScrollBar>
#include <QWindow>

namespace {

class ItemAccessible final : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    ItemAccessible(TouchListBox *list, int index) : m_list(list), m_index(index) {}

    // Turns false once the list is destroyed or the index falls at or beyond the count; after a
    // removal in the middle, the same index names the next item.
    bool isValid() const override { return m_list && m_index < m_list->count(); }
    // Rows have no QObject of their own; they exist only as positions in the list.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override
    {
        return m_list && m_list->window() ? m_list->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_list); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        switch (t) {
        case QAccessible::Name:
            return m_list->itemCaption(m_index);
        case QAccessible::Description:
            return m_list->item(m_index).note;
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        if (!isValid())
            return {};
        // itemRect() is in viewport coordinates, so only the top-left corner is mapped to the
        // screen and the size is kept.
        const QRect r = m_list->itemRect(m_index);
        return QRect(m_list->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.selectable = m_list->isSelectable(m_index);
        s.selected = m_list->selectedIndex() == m_index;
        s.disabled = !m_list->isEnabled();
        // A row scrolled fully out of the viewport reports both invisible and offscreen.
        s.invisible = !m_list->itemRect(m_index).intersects(m_list->viewport()->rect());
        s.offscreen = s.invisible;
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }
    QStringList actionNames() const override
    {
        // Header and footer rows are not selectable, so they offer no press action.
        return isValid() && m_list->isSelectable(m_index) ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString &name) override
    {
        if (isValid() && name == pressAction()) {
            // Scrolls the row into view first, then selects it and emits itemSelected() as a tap
            // does.
            m_list->scrollToItem(m_index);
            m_list->activateItem(m_index);
        }
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<TouchListBox> m_list;
    int m_index;
};

QAccessibleInterface *touchListFactory(const QString &className, QObject *object)
{
    // Only the class name "TouchListBox" is answered; every other class gets nullptr. The
    // static_cast relies on that name matching.
    if (className == QLatin1String("TouchListBox") && object && object->isWidgetType())
        return new TouchListBoxAccessible(static_cast<TouchListBox *>(object));
    return nullptr;
}

} // namespace

TouchListBoxAccessible::TouchListBoxAccessible(TouchListBox *list)
    : QAccessibleWidget(list, QAccessible::List)
{}

TouchListBoxAccessible::~TouchListBoxAccessible() = default;

TouchListBox *TouchListBoxAccessible::list() const
{
    return static_cast<TouchListBox *>(widget());
}

int TouchListBoxAccessible::childCount() const
{
    return list()->count();
}

QAccessibleInterface *TouchListBoxAccessible::child(int index) const
{
    if (index < 0 || index >= list()->count())
        return nullptr;
    // An out-of-range index returns nullptr before m_items is consulted, so no row interface is
    // built for it.
    return m_items.at(index, [this, index] { return new ItemAccessible(list(), index); });
}

int TouchListBoxAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    return m_items.indexOf(child);
}

QAccessibleInterface *TouchListBoxAccessible::childAt(int x, int y) const
{
    // Takes screen coordinates; empty space gives -1 from indexAt() and so nullptr.
    const QPoint local = list()->viewport()->mapFromGlobal(QPoint(x, y));
    const int index = list()->indexAt(local);
    return index >= 0 ? child(index) : nullptr;
}

void TouchListBoxAccessible::install()
{
    // The static's initializer runs once per process, so repeated install() calls register the
    // factory only once.
    static const bool installed = [] {
        QAccessible::installFactory(touchListFactory);
        return true;
    }();
    (void)installed;
}
