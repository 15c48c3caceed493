/*
 * Shows assistive technology a Spinner as a group whose children are its painted columns. Each
 * column has a ColumnAccessible that reads and changes the column through Spinner's public
 * methods, and it holds a guarded pointer, so it becomes invalid when the spinner is gone or the
 * column was removed. install() registers a factory that gives each Spinner a SpinnerAccessible,
 * which hands out the column interfaces and maps screen points to columns.
 */
#include "touch/spinneraccessible.h"

#include "touch/spinner.h"

#include <QPointer>
#include <QWindow>

namespace {

class ColumnAccessible final : public QAccessibleInterface,
                               public QAccessibleValueInterface,
                               public QAccessibleActionInterface
{
public:
    ColumnAccessible(Spinner *spinner, int column) : m_spinner(spinner), m_column(column) {}

    // Besides the spinner still existing, the index must still exist, since clearColumns may have
    // removed the column.
    bool isValid() const override { return m_spinner && m_column < m_spinner->columnCount(); }
    // A column is not a QObject of its own, so no object is reported.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override
    {
        return m_spinner && m_spinner->window() ? m_spinner->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_spinner); }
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
        case QAccessible::Name: {
            const QString name = m_spinner->columnName(m_column);
            // Example: with no column name, index 1 of a spinner named "Keuze" is called "Keuze
            // 2".
            return name.isEmpty() ? m_spinner->accessibleName() + u' ' + QString::number(m_column + 1) : name;
        }
        case QAccessible::Value:
            return m_spinner->text(m_column);
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect r = m_spinner->columnRect(m_column);
        // Assistive technology expects screen coordinates, so the column's widget rectangle is
        // mapped to global.
        return QRect(m_spinner->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::SpinBox; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.disabled = !m_spinner->isEnabled();
        s.invisible = !m_spinner->isVisible();
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    // Value: the column's number; the text it shows is the Value text above.
    QVariant currentValue() const override
    {
        return isValid() ? QVariant(m_spinner->value(m_column)) : QVariant();
    }
    void setCurrentValue(const QVariant &value) override
    {
        bool ok = false;
        const int v = value.toInt(&ok);
        // Reported like a user's change: the screens act on valueChanged. setValue refuses a value
        // outside the column's range.
        if (ok && changeable())
            m_spinner->setValue(m_column, v, true);
    }
    QVariant maximumValue() const override
    {
        return isValid() ? QVariant(m_spinner->maximum(m_column)) : QVariant();
    }
    QVariant minimumValue() const override
    {
        return isValid() ? QVariant(m_spinner->minimum(m_column)) : QVariant();
    }
    QVariant minimumStepSize() const override
    {
        return isValid() ? QVariant(m_spinner->step(m_column)) : QVariant();
    }

    QStringList actionNames() const override
    {
        return changeable() ? QStringList{increaseAction(), decreaseAction()} : QStringList{};
    }
    void doAction(const QString &name) override
    {
        if (!changeable())
            return;
        if (name == increaseAction())
            m_spinner->stepUp(m_column);
        else if (name == decreaseAction())
            m_spinner->stepDown(m_column);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    // A disabled spinner takes no finger, so it takes no change from assistive technology either.
    bool changeable() const { return isValid() && m_spinner->isEnabled(); }

    QPointer<Spinner> m_spinner;
    int m_column;
};

QAccessibleInterface *spinnerFactory(const QString &className, QObject *object)
{
    // The static_cast is only reached when the class name matches Spinner and the object is a
    // widget.
    if (className == QLatin1String("Spinner") && object && object->isWidgetType())
        return new SpinnerAccessible(static_cast<Spinner *>(object));
    return nullptr;
}

} // namespace

SpinnerAccessible::SpinnerAccessible(Spinner *spinner) : QAccessibleWidget(spinner, QAccessible::Grouping) {}

SpinnerAccessible::~SpinnerAccessible() = default;

Spinner *SpinnerAccessible::spinner() const
{
    return static_cast<Spinner *>(widget());
}

int SpinnerAccessible::childCount() const
{
    return spinner()->columnCount();
}

QAccessibleInterface *SpinnerAccessible::child(int index) const
{
    if (index < 0 || index >= spinner()->columnCount())
        return nullptr;
    // The lambda builds a ColumnAccessible for this index when m_columns needs one.
    return m_columns.at(index, [this, index] { return new ColumnAccessible(spinner(), index); });
}

int SpinnerAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    return m_columns.indexOf(child);
}

QAccessibleInterface *SpinnerAccessible::childAt(int x, int y) const
{
    // x and y arrive in screen coordinates, and columnRect works in widget coordinates.
    const QPoint local = spinner()->mapFromGlobal(QPoint(x, y));
    for (int i = 0; i < spinner()->columnCount(); ++i) {
        if (spinner()->columnRect(i).contains(local))
            return child(i);
    }
    return nullptr;
}

void SpinnerAccessible::install()
{
    // Holding the static initialiser's result means the factory is registered once, however many
    // spinners are built.
    static const bool installed = [] {
        QAccessible::installFactory(spinnerFactory);
        return true;
    }();
    (void)installed;
}
