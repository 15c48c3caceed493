#pragma once

#include "touch/accessiblechildren.h"

#include <QAccessibleWidget>
#include <QPointer>

class TouchListBox;

// What assistive technology (and an acceptance test) sees of a TouchListBox: a list whose
// children are its items, each named by its caption, described by its note, marked selected or
// not, and pressable (the press selects it as a tap does). The list paints its items itself, so
// without this they would be invisible to anything but the eye.
class TouchListBoxAccessible final : public QAccessibleWidget
{
public:
    explicit TouchListBoxAccessible(TouchListBox *list);
    ~TouchListBoxAccessible() override;

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

    // Makes TouchListBox use this interface (once per program).
    static void install();

private:
    TouchListBox *list() const;
    mutable AccessibleChildren m_items;
};
