#pragma once

#include <QString>
#include <QStringList>

class DataView;

// The special modules of a kind in MTAddMembers (thermostats "TSM…", clock modules "RTC…", RGB
// controllers "DMX…"), as the module lists of their screens show them. The table is left filtered
// to that kind, on the chosen record: the screen's telegrams go to it.
namespace SpecialModules {

// Filters the table to "version = '<prefix>*'" and returns the Names in its order, on the first
// record; empty when the table is closed, has none of them or cannot be filtered.
QStringList list(DataView &modules, const QString &versionPrefix);
// Makes entry `index` of that list current; false when there is no such entry.
bool choose(DataView &modules, int index);
// The Name of the current record, empty when there is none.
QString currentName(const DataView &modules);

} // namespace SpecialModules
