#pragma once

#include <QAccessible>
#include <QHash>

// The accessible interfaces of the parts a kit control paints itself (list items, spinner
// columns): one per position, made when first asked for, kept, and released with the control's
// interface. Each reads the part at its position whenever it is asked.
class AccessibleChildren final
{
public:
    AccessibleChildren() = default;
    AccessibleChildren(const AccessibleChildren &) = delete;
    AccessibleChildren &operator=(const AccessibleChildren &) = delete;
    ~AccessibleChildren()
    {
        for (const QAccessible::Id id : std::as_const(m_ids))
            QAccessible::deleteAccessibleInterface(id);
    }

    // The interface at `index`, made by `make` the first time.
    template<typename Make> QAccessibleInterface *at(int index, Make make)
    {
        if (const auto it = m_ids.constFind(index); it != m_ids.cend())
            return QAccessible::accessibleInterface(*it);
        QAccessibleInterface *child = make();
        m_ids.insert(index, QAccessible::registerAccessibleInterface(child));
        return child;
    }
    // The position of an interface made here, -1 for another one.
    int indexOf(const QAccessibleInterface *child) const
    {
        for (auto it = m_ids.cbegin(); it != m_ids.cend(); ++it) {
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key();
        }
        return -1;
    }

private:
    QHash<int, QAccessible::Id> m_ids;
};
