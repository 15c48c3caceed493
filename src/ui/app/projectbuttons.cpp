/*
 * The ProjectButtons helpers build touch buttons from button-table records with a shared look, and
 * set up finger-scrolled areas and grid placement. ProjectButtonSet groups the built buttons by
 * object name and repaints them from a state view. applyPictures and applyBevels clear the view's
 * filter, ask rowFaces which rows carry buttons, and then dim, recolour or change the pictures of
 * each face. rowFaces caches that match in m_rows. When the view shows every row in stored order,
 * it builds the match from the name index kept by rowsByName; otherwise it reads each row's Name.
 */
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

#include <algorithm>

namespace ProjectButtons {

QVariant field(const DataView &table, QStringView name)
{
    // A missing column gives an invalid QVariant, whose toString() is empty.
    return table.hasField(name) ? table.fieldValue(name) : QVariant();
}

TouchButton *make(const DataView &table, const SettingsRecord &s, QWidget *parent)
{
    // For example, when ButCap is empty and ActionCapt is "Lamp", the caption is "Lamp".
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
    // A widget holds only one layout, so the old layout is deleted before the new QVBoxLayout
    // takes the panel. The widgets that the old layout managed are not deleted with it.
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
    // A press-and-drag on the viewport scrolls the area, with kinetic scrolling, in place of
    // selecting.
    QScroller::grabGesture(area->viewport(), QScroller::LeftMouseButtonGesture);
    outer->addWidget(area);
    return area;
}

void placeInGrid(TouchButton *button, const ButtonGrid::Cell &cell)
{
    // A cell holds absolute coordinates within the parent, so no layout manages the button.
    button->setGeometry(cell.left, cell.top, cell.width, cell.height);
}

} // namespace ProjectButtons

void ProjectButtonSet::clear()
{
    // Only the row match is dropped. m_nameIndex depends only on the table, so it stays valid.
    m_buttons.clear();
    m_rows = {};
}

void ProjectButtonSet::add(TouchButton *button, bool hasPicture)
{
    // Buttons that share an object name are kept together under that name, each with its own Face,
    // so one row drives all of them.
    m_buttons[button->objectName()].append(Face{button, hasPicture});
    m_rows = {}; // the faces may have moved, and a row may have got its first button
}

QList<TouchButton *> ProjectButtonSet::buttons(const QString &name) const
{
    QList<TouchButton *> list;
    // An unknown name gives an empty list.
    for (const Face &face : m_buttons.value(name))
        list.append(face.button);
    return list;
}

const std::vector<ProjectButtonSet::RowFaces> &ProjectButtonSet::rowFaces(const DataView &stateView,
                                                                          int nameField)
{
    const std::shared_ptr<DataTable> &table = stateView.table();
    const QList<int> rows = stateView.visibleRows();
    // A derived Name can change without a version saying so: such a table is matched every time.
    const bool same = nameField >= -1 && m_rows.table.lock() == table &&
                      m_rows.structure == table->structureVersion() &&
                      m_rows.names == table->columnVersion(nameField) && m_rows.rows == rows;
    if (same)
        return m_rows.entries;
    m_rows.table = table;
    m_rows.structure = table->structureVersion();
    m_rows.names = table->columnVersion(nameField);
    m_rows.rows = rows;
    m_rows.entries.clear();
    // An unfiltered state view in stored order (as the state views are) shows the table's rows as
    // they are stored: the rows of the set's names, in stored order, are its rows with buttons.
    bool storedOrder = nameField >= 0 && rows.size() == table->rowCount();
    for (qsizetype i = 0; storedOrder && i < rows.size(); ++i)
        storedOrder = rows[i] == i;
    if (storedOrder) {
        // Going through the buttons costs time in proportion to the number of names rather than to
        // the number of rows. A Name found on several rows adds one entry per row, all pointing at
        // the same faces.
        const QHash<QString, QList<int>> &byName = rowsByName(table, nameField);
        for (auto it = m_buttons.begin(); it != m_buttons.end(); ++it) {
            for (const int row : byName.value(it.key()))
                m_rows.entries.push_back({row, &*it});
        }
        // In stored order the view's order is row order, so sorting by row gives the entries in
        // view order.
        std::sort(m_rows.entries.begin(), m_rows.entries.end(),
                  [](const RowFaces &a, const RowFaces &b) { return a.row < b.row; });
        return m_rows.entries;
    }
    // Each visible row's Name is read in view order. Rows whose Name has no button are skipped.
    for (const int row : rows) {
        const auto it = m_buttons.find(table->value(row, nameField).toString());
        if (it != m_buttons.end())
            m_rows.entries.push_back({row, &*it});
    }
    return m_rows.entries;
}

const QHash<QString, QList<int>> &ProjectButtonSet::rowsByName(const std::shared_ptr<DataTable> &table,
                                                               int nameField)
{
    // The index covers every row of the table, so unlike m_rows it does not depend on the view's
    // rows.
    if (m_nameIndex.table.lock() == table && m_nameIndex.structure == table->structureVersion() &&
        m_nameIndex.names == table->columnVersion(nameField))
        return m_nameIndex.rows;
    m_nameIndex.table = table;
    m_nameIndex.structure = table->structureVersion();
    m_nameIndex.names = table->columnVersion(nameField);
    m_nameIndex.rows.clear();
    // Each Name maps to every row that carries it, in ascending row order.
    for (int row = 0; row < table->rowCount(); ++row)
        m_nameIndex.rows[table->value(row, nameField).toString()].append(row);
    return m_nameIndex.rows;
}

void ProjectButtonSet::applyPictures(DataView &stateView, const IconSet &icons, const Colours *colours)
{
    if (!stateView.isActive())
        return;
    // The filter is cleared so that the view shows all rows, and every button's row can be
    // matched.
    stateView.clearFilter();
    const auto table = stateView.table();
    const int activeField = table->fieldIndex(u"Active");
    const int dimField = table->fieldIndex(u"Dim");
    const PointFields point(*table);
    for (const RowFaces &entry : rowFaces(stateView, table->fieldIndex(u"Name"))) {
        const bool active = table->value(entry.row, activeField).toBool();
        const int dim = table->value(entry.row, dimField).toInt();
        applyDimming(*table, point, entry.row, *entry.faces);
        for (Face &face : *entry.faces) {
            if (colours) {
                face.button->setTextColor(active ? colours->textOn : colours->textOff);
                face.button->setBevelColor(active ? colours->bevelOn : colours->bevelOff);
            }
            // Colours are set on every pass. The picture and the property are skipped when the
            // face already shows this Active and Dim. For example, the first pass always draws, a
            // repeat of the same values skips, and a change of Dim from 2 to 3 redraws.
            if (face.known && face.active == active && face.dim == dim)
                continue;
            // A face without a picture still records its state, so later passes skip it too.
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

ProjectButtonSet::PointFields::PointFields(const DataTable &table)
    : address(table.fieldIndex(u"Address")), group(table.fieldIndex(u"Group"))
{}

void ProjectButtonSet::applyDimming(const DataTable &table, const PointFields &point, int row,
                                    const QList<Face> &faces) const
{
    if (!m_confirmed)
        return;
    // Without a callback, dimming is left as it is. With one, it is asked once for each row, and
    // the answer dims or undims every face of that row.
    const bool confirmed =
        m_confirmed(table.value(row, point.address).toInt(), table.value(row, point.group).toInt());
    for (const Face &face : faces)
        face.button->setDimmed(!confirmed);
}

void ProjectButtonSet::applyBevels(DataView &stateView, const QColor &on, const QColor &off)
{
    if (!stateView.isActive())
        return;
    stateView.clearFilter();
    const auto table = stateView.table();
    const int activeField = table->fieldIndex(u"Active");
    const PointFields point(*table);
    for (const RowFaces &entry : rowFaces(stateView, table->fieldIndex(u"Name"))) {
        applyDimming(*table, point, entry.row, *entry.faces);
        // applyBevels keeps no face state, so every face's bevel is set on each pass.
        const QColor bevel = table->value(entry.row, activeField).toBool() ? on : off;
        for (const Face &face : *entry.faces)
            face.button->setBevelColor(bevel);
    }
}
