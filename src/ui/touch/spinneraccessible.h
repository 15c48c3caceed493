#pragma once

#include "touch/accessiblechildren.h"

#include <QAccessibleWidget>

class Spinner;

// What assistive technology (and an acceptance test) sees of a Spinner: a group whose children
// are its columns, each a spin box named by the column's name, whose value is the text the column
// shows, that can be set to a value in its range and stepped up or down as a tap on an arrow does.
// The spinner paints its columns itself, so without this they would be invisible to anything but
// the eye.
class SpinnerAccessible final : public QAccessibleWidget
{
public:
    explicit SpinnerAccessible(Spinner *spinner);
    ~SpinnerAccessible() override;

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

    // Makes Spinner use this interface (once per program).
    static void install();

private:
    Spinner *spinner() const;
    mutable AccessibleChildren m_columns;
};
