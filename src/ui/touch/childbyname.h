#pragma once

#include <QString>
#include <QWidget>

// The first child of `parent` of type T whose accessible name is `name`, or null: how screens,
// tools and tests find a control by the name a person with assistive technology hears.
template<typename T> T *childByAccessibleName(const QWidget *parent, const QString &name)
{
    const QList<T *> children = parent->findChildren<T *>();
    for (T *child : children) {
        if (child->accessibleName() == name)
            return child;
    }
    return nullptr;
}
