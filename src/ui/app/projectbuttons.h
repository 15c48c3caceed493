#pragma once

#include "panel/buttongrid.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QMargins>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class DataTable;
class DataView;
class IconSet;
class QScrollArea;
class QWidget;
class TouchButton;
struct SettingsRecord;

// The one builder of project buttons, for the main screen's strips and the button screen's grid:
// a touch button made from the current record of a button table, with the common look, and the
// set of built buttons by record Name whose on/off faces follow a state view.
namespace ProjectButtons {

// A button for the table's current record: object name = Name, caption = ButCap or, when that is
// empty, ActionCapt (accessible name the caption, or the Name when there is none); colour
// BackGndColor, bevel in AccentColor, caption centred, the common look (rounding, word wrap,
// glow, shadow). A column the table's file does not have reads as empty.
TouchButton *make(const DataView &table, const SettingsRecord &settings, QWidget *parent);
// The same from a name and a caption read elsewhere.
TouchButton *make(const QString &name, const QString &caption, const SettingsRecord &settings,
                  QWidget *parent);
// Gives a button made before the name, caption and common look of another record.
void setLook(TouchButton *button, const QString &name, const QString &caption,
             const SettingsRecord &settings);

// A column of the current record, or an empty value when the file has no such column.
QVariant field(const DataView &table, QStringView name);

// A borderless scroll area filling `panel` (whose layout it replaces) with the given margins, in
// the background colour, scrolled by dragging a finger.
QScrollArea *makeScrollArea(QWidget *panel, const QString &name, const QMargins &margins,
                            const QColor &background);

// Puts a button into its grid cell (ButtonGrid::cell).
void placeInGrid(TouchButton *button, const ButtonGrid::Cell &cell);

} // namespace ProjectButtons

// The built buttons of one button table, by the record Name that each carries. The faces are
// redrawn from the table's state view: only buttons whose state or picture changed are touched.
class ProjectButtonSet final
{
public:
    void clear();
    void add(TouchButton *button, bool hasPicture);
    bool isEmpty() const { return m_buttons.isEmpty(); }
    QList<TouchButton *> buttons(const QString &name) const;

    // Text and bevel colours by state (the button screen's btnOnOffColors).
    struct Colours
    {
        QColor textOn, textOff, bevelOn, bevelOff;
    };
    // Pictures from the state view's Active and Dim: the "on" picture at Dim when active, the "off"
    // one otherwise; with colours, also the text and bevel colour by state.
    void applyPictures(DataView &stateView, const IconSet &icons, const Colours *colours = nullptr);
    // The bevel colour by state (the communication buttons).
    void applyBevels(DataView &stateView, const QColor &on, const QColor &off);
    // Asked at every redraw for each row's Address and Group: a face whose state is not
    // confirmed is dimmed.
    void setConfirmed(std::function<bool(int address, int group)> confirmed)
    {
        m_confirmed = std::move(confirmed);
    }

private:
    struct Face
    {
        TouchButton *button = nullptr;
        bool hasPicture = false;
        bool known = false;
        bool active = false;
        int dim = 0;
    };
    // The rows of the state view that carry buttons, in the view's order, with their faces.
    struct RowFaces
    {
        int row = -1;
        QList<Face> *faces = nullptr;
    };
    // Which row carries which buttons. A redraw comes every few milliseconds during a burst of
    // telegrams, and looking up every row's Name in m_buttons each time cost far more than the
    // redraw itself; so the rows are matched once and again only when the table, its rows, their
    // order or their names change.
    struct RowMap
    {
        std::weak_ptr<const DataTable> table;
        quint64 structure = 0;
        quint64 names = 0;
        QList<int> rows;
        std::vector<RowFaces> entries;
    };
    const std::vector<RowFaces> &rowFaces(const DataView &stateView, int nameField);
    // The table's rows by Name, kept while the table, its rows and their names stay as they are:
    // a new set of buttons (the button screen's next room) then finds its rows without reading
    // every Name of the table again.
    struct NameIndex
    {
        std::weak_ptr<const DataTable> table;
        quint64 structure = 0;
        quint64 names = 0;
        QHash<QString, QList<int>> rows;
    };
    const QHash<QString, QList<int>> &rowsByName(const std::shared_ptr<DataTable> &table, int nameField);

    // The bus point of a row, its fields looked up once per pass.
    struct PointFields
    {
        explicit PointFields(const DataTable &table);
        int address;
        int group;
    };
    void applyDimming(const DataTable &table, const PointFields &point, int row,
                      const QList<Face> &faces) const;

    QHash<QString, QList<Face>> m_buttons;
    std::function<bool(int, int)> m_confirmed;
    RowMap m_rows;
    NameIndex m_nameIndex;
};
