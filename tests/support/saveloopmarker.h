#pragma once

// Where the save loop (tests/support/saveloop.cpp) writes which save a table file comes from, and
// how the kill test reads it back: the first row's widest text column holds "<run>.<save>". A
// table without rows or without a text column carries no mark.
#include "data/datapacket.h"

#include <QString>

#include <optional>

namespace SaveLoopMarker {

// The column that carries the mark, or -1.
inline int column(const QList<DataColumn> &columns)
{
    int best = -1;
    for (int c = 0; c < int(columns.size()); ++c) {
        if (columns[c].type == ColumnType::String && columns[c].width >= 8 &&
            (best < 0 || columns[c].width > columns[best].width))
            best = c;
    }
    return best;
}

inline QString text(int run, int save)
{
    return QString::number(run) + u'.' + QString::number(save);
}

struct Mark
{
    int run = 0;
    int save = 0;
    friend bool operator==(const Mark &, const Mark &) = default;
};

// The mark of a packet, nothing when it has none (a file the loop has not saved yet).
inline std::optional<Mark> read(const DataPacket &packet)
{
    const int c = column(packet.columns);
    if (c < 0 || packet.rows.isEmpty())
        return std::nullopt;
    const QStringList parts = packet.rows.first().value(c).toString().split(u'.');
    bool runOk = false;
    bool saveOk = false;
    const Mark mark{parts.value(0).toInt(&runOk), parts.value(1).toInt(&saveOk)};
    if (parts.size() != 2 || !runOk || !saveOk)
        return std::nullopt;
    return mark;
}

} // namespace SaveLoopMarker
