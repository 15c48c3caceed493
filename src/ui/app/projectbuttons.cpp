#include "app/projectbuttons.h"

#include "data/datatable.h"
#include "data/dataview.h"
#include "panel/settingsrecord.h"
#include "touch/iconset.h"
#include "touch/touchbutton.h"
#include "touch/touchcolors.h"

#include <QScrollArea>
#include <QScroller>
#include <QVBoxLayout>

namespace ProjectButtons {

QVariant field(const DataView &table, QStringView name)
{
    return table.hasField(name) ? table.fieldValue(name) : QVariant();
}

TouchButton *make(const DataView &table, const SettingsRecord &s, QWidget *parent)
{
    QString caption = field(table, u"ButCap").toString();
    if (caption.isEmpty())
        caption = field(table, u"ActionCapt").toString();
    return make(field(table, u"Name").toString(), caption, s, parent);
}

TouchButton *make(const QString &name, const QString &caption, const SettingsRecord &s, QWidget *parent)
{
    auto *b = new TouchButton(parent);
    setLook(b, name, caption, s);
    return b;
}

void setLook(TouchButton *b, const QString &name, const QString &caption, const SettingsRecord &s)
{
    b->setObjectName(name);
    b->setText(caption);
    b->setAccessibleName(caption.isEmpty() ? b->objectName() : caption);
    b->setColor(toQColor(s.BackGndColor));
    b->setBevel(true);
    b->setBevelColor(toQColor(s.AccentColor));
    b->setTextAlignment(Qt::AlignCenter);
    b->setRounding(s.btnRounding);
    b->setWordWrap(true);
    b->setGlowPercent(s.GlowPercent);
    b->setShadow(true);
}

QScrollArea *makeScrollArea(QWidget *panel, const QString &name, const QMargins &margins,
                            const QColor &background)
{
    delete panel->layout();
    auto *outer = new QVBoxLayout(panel);
    outer->setContentsMargins(margins);
    auto *area = new QScrollArea(panel);
    area->setObjectName(name);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setAutoFillBackground(true);
    QPalette pal = area->palette();
    pal.setColor(QPalette::Window, background);
    area->setPalette(pal);
    QScroller::grabGesture(area->viewport(), QScroller::LeftMouseButtonGesture);
    outer->addWidget(area);
    return area;
}

void placeInGrid(TouchButton *button, const ButtonGrid::Cell &cell)
{
    button->setGeometry(cell.left, cell.top, cell.width, cell.height);
}

} // namespace ProjectButtons

void ProjectButtonSet::add(TouchButton *button, bool hasPicture)
{
    m_buttons[button->objectName()].append(Face{button, hasPicture});
}

QList<TouchButton *> ProjectButtonSet::buttons(const QString &name) const
{
    QList<TouchButton *> list;
    for (const Face &face : m_buttons.value(name))
        list.append(face.button);
    return list;
}

void ProjectButtonSet::applyPictures(DataView &stateView, const IconSet &icons, const Colours *colours)
{
    if (!stateView.isActive())
        return;
    stateView.clearFilter();
    const auto table = stateView.table();
    const int nameField = table->fieldIndex(u"Name");
    const int activeField = table->fieldIndex(u"Active");
    const int dimField = table->fieldIndex(u"Dim");
    for (const int row : stateView.visibleRows()) {
        const auto it = m_buttons.find(table->value(row, nameField).toString());
        if (it == m_buttons.end())
            continue;
        const bool active = table->value(row, activeField).toBool();
        const int dim = table->value(row, dimField).toInt();
        for (Face &face : *it) {
            if (colours) {
                face.button->setTextColor(active ? colours->textOn : colours->textOff);
                face.button->setBevelColor(active ? colours->bevelOn : colours->bevelOff);
            }
            if (face.known && face.active == active && face.dim == dim)
                continue;
            if (face.hasPicture)
                face.button->setPicture(icons.forState(active).icon(dim));
            // Which face shows, for tests and tools that look at the button from outside.
            face.button->setProperty("faceActive", active);
            face.known = true;
            face.active = active;
            face.dim = dim;
        }
    }
}

void ProjectButtonSet::applyBevels(DataView &stateView, const QColor &on, const QColor &off)
{
    if (!stateView.isActive())
        return;
    stateView.clearFilter();
    const auto table = stateView.table();
    const int nameField = table->fieldIndex(u"Name");
    const int activeField = table->fieldIndex(u"Active");
    for (const int row : stateView.visibleRows()) {
        const auto it = m_buttons.constFind(table->value(row, nameField).toString());
        if (it == m_buttons.cend())
            continue;
        const QColor bevel = table->value(row, activeField).toBool() ? on : off;
        for (const Face &face : *it)
            face.button->setBevelColor(bevel);
    }
}
