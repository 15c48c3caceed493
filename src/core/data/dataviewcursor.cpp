// DataView: moving the cursor, searching, reading and editing the current row.
#include "data/dataerror.h"
#include "data/datatable.h"
#include "data/datavalues.h"
#include "data/dataview.h"

#include <algorithm>

using namespace Qt::StringLiterals;
using DataValues::compareValues;
using DataValues::sameValue;
using DataValues::textOf;

// ---- navigation ----------------------------------------------------------------------------

void DataView::first()
{
    ensureBuilt();
    // On an empty view this gives index -1, so there is no current row, and both flags are set.
    setCurrentIndex(m_rows.isEmpty() ? -1 : 0);
    m_bof = true;
    m_eof = m_rows.isEmpty();
}

void DataView::last()
{
    ensureBuilt();
    // With no rows the index is -1 and there is no current row.
    setCurrentIndex(int(m_rows.size()) - 1);
    m_eof = true;
    m_bof = m_rows.isEmpty();
}

void DataView::next()
{
    ensureBuilt();
    // At the last row, or with no current row, only eof is set and the cursor stays.
    if (m_current >= 0 && m_current + 1 < int(m_rows.size())) {
        setCurrentIndex(m_current + 1);
        m_bof = false;
        m_eof = false;
    } else {
        m_eof = true;
    }
}

void DataView::prior()
{
    ensureBuilt();
    // At the first row, or with no current row, only bof is set.
    if (m_current > 0) {
        setCurrentIndex(m_current - 1);
        m_bof = false;
        m_eof = false;
    } else {
        m_bof = true;
    }
}

bool DataView::eof() const
{
    ensureBuilt();
    // No visible rows always reads as end of table, whatever the flag says.
    return m_eof || m_rows.isEmpty();
}

bool DataView::bof() const
{
    ensureBuilt();
    return m_bof || m_rows.isEmpty();
}

int DataView::recordCount() const
{
    ensureBuilt();
    return int(m_rows.size());
}

int DataView::recNo() const
{
    ensureBuilt();
    // A cursor of -1 gives 0.
    return m_current + 1;
}

void DataView::setRecNo(int n)
{
    ensureBuilt();
    if (m_rows.isEmpty())
        return;
    // Example with 4 rows: n=0 goes to row 1 and n=10 to row 4. Both flags are cleared.
    setCurrentIndex(std::clamp(n, 1, int(m_rows.size())) - 1);
    m_bof = false;
    m_eof = false;
}

int DataView::currentRow() const
{
    ensureBuilt();
    return m_currentRow;
}

QList<int> DataView::visibleRows() const
{
    ensureBuilt();
    return m_rows;
}

bool DataView::locate(const QString &field, const QVariant &value, LocateOptions options)
{
    ensureBuilt();
    if (!isActive())
        return false;
    // An unknown field throws DatasetError from here, outside the catch below.
    const int column = resolveField(field);
    const Qt::CaseSensitivity cs = options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const DataTable &table = *m_table;
    // Derived columns and every type except I2, I4 and Boolean compare as text. Those three
    // compare by value after converting the searched value to the column type.
    const bool textColumn = column <= -2 || (table.columns()[column].type != ColumnType::I2 &&
                                             table.columns()[column].type != ColumnType::I4 &&
                                             table.columns()[column].type != ColumnType::Boolean);
    const QString text = textOf(value);
    auto matches = [&](int row) {
        const QVariant v = table.value(row, column);
        // A null on either side never matches, so a null value is never found.
        if (!v.isValid() || !value.isValid())
            return false;
        if (options.partialKey)
            return textOf(v).startsWith(text, cs);
        if (textColumn)
            return QString::compare(textOf(v), text, cs) == 0;
        // convertValue may throw for a value the column cannot hold; the loop below turns that
        // into a failed search.
        return sameValue(v, DataPacket::convertValue(table.columns()[column], value));
    };

    int found = -1;
    // A binary search is only used when the view is ordered by exactly this one stored text column
    // under the same case rule. Only then are the visible rows sorted by the comparator
    // lower_bound uses.
    const bool sortedByColumn = m_orderColumns.size() == 1 && m_orderColumns.first() == column &&
                                textColumn && column >= 0 &&
                                m_indexCaseInsensitive == options.caseInsensitive;
    if (sortedByColumn && value.isValid()) {
        // The rows are in this column's order: the first row not below the text is the only
        // candidate (every row that begins with the text sorts right there).
        const auto it =
            std::lower_bound(m_rows.cbegin(), m_rows.cend(), text, [&](int row, const QString &key) {
                return compareValues(table.rowValues(row)[column], key, cs) < 0;
            });
        // lower_bound gives the first visible row not below the text. With partialKey, a prefix
        // sorts before every text that extends it, so if any row begins with the text, this row
        // does.
        if (it != m_rows.cend() && matches(*it))
            found = int(it - m_rows.cbegin());
    } else {
        try {
            for (int i = 0; i < int(m_rows.size()); ++i) {
                if (matches(m_rows[i])) {
                    found = i;
                    break;
                }
            }
        } catch (const DatasetError &) {
            return false; // a value that cannot be held by the column matches nothing
        }
    }
    if (found < 0)
        return false;
    setCurrentIndex(found);
    // After a successful search the cursor stands on the found row and both flags are cleared.
    m_eof = m_bof = false;
    return true;
}

// ---- fields --------------------------------------------------------------------------------

int DataView::resolveField(QStringView name) const
{
    // Without a table every name counts as unknown.
    const int index = m_table ? m_table->fieldIndex(name) : -1;
    if (index == -1)
        throw DatasetError(u"%1: field '%2' not found"_s.arg(m_name, name.toString()));
    return index;
}

bool DataView::hasField(QStringView name) const
{
    return m_table && m_table->fieldIndex(name) != -1;
}

QVariant DataView::fieldValue(QStringView name) const
{
    const int index = resolveField(name);
    // While inserting, stored columns come from the new row's buffer, and while editing from
    // pending changes. A derived column, or an unchanged one, is read from the current stored row.
    if (m_state == State::Insert && index >= 0)
        return m_buffer.value(index);
    if (m_state == State::Edit && index >= 0) {
        for (const auto &[column, value] : m_edits) {
            if (column == index)
                return value;
        }
    }
    const int row = currentRow();
    if (row < 0)
        return {};
    return m_table->value(row, index);
}

// ---- editing -------------------------------------------------------------------------------

void DataView::edit()
{
    // Does nothing when an edit or insert is already running or there is no current row. Only
    // changed columns are recorded, in m_edits.
    if (m_state != State::Browse)
        return;
    const int row = currentRow();
    if (row < 0)
        return;
    m_edits.clear();
    m_state = State::Edit;
}

void DataView::setFieldValue(QStringView name, const QVariant &value)
{
    const int index = resolveField(name);
    // Negative indices are derived columns, which cannot be written.
    if (index < 0)
        throw DatasetError(
            u"%1: field '%2' is derived and cannot be modified"_s.arg(m_name, name.toString()));
    if (m_state == State::Browse) {
        edit();
        // Still browsing after edit() means there was no current row.
        if (m_state == State::Browse)
            throw DatasetError(u"%1: no current record"_s.arg(m_name));
    }
    // Conversion happens before anything is stored, so a value that fails to convert leaves the
    // edit or buffer unchanged.
    QVariant converted = DataPacket::convertValue(m_table->columns()[index], value);
    if (m_state == State::Insert) {
        m_buffer[index] = std::move(converted);
        return;
    }
    // Setting the same column again replaces the earlier pending value.
    for (auto &edit : m_edits) {
        if (edit.first == index) {
            edit.second = std::move(converted);
            return;
        }
    }
    m_edits.append({index, std::move(converted)});
}

void DataView::post()
{
    if (m_state == State::Browse)
        return;
    if (!isActive()) {
        // On a closed table the pending edit or new row is discarded before the throw.
        cancel();
        throw DatasetError(u"%1: cannot perform this operation on a closed dataset"_s.arg(m_name));
    }
    if (m_state == State::Edit) {
        const QList<std::pair<int, QVariant>> edits = std::move(m_edits);
        m_edits.clear();
        // The state is back to Browse before storeValues runs, so anything it triggers sees no
        // pending edit.
        m_state = State::Browse;
        const int row = currentRow();
        // Without a current row the edits are dropped.
        if (row >= 0)
            m_table->storeValues(row, edits);
        return;
    }
    DataPacket::Row values = std::move(m_buffer);
    m_buffer.clear();
    m_state = State::Browse;
    const int row = m_table->appendRow();
    // The cursor's store row is set to the new row and m_goFirst is cleared, so the next rebuild
    // looks for this row and stays on it if it is visible.
    m_currentRow = row;
    m_table->storeRow(row, std::move(values));
    m_goFirst = false;
    m_stale = true;
    m_currentRow = row;
    notifyDetails();
}

void DataView::cancel()
{
    m_state = State::Browse;
    m_buffer.clear();
    m_edits.clear();
}

void DataView::append()
{
    if (!isActive())
        throw DatasetError(u"%1: cannot perform this operation on a closed dataset"_s.arg(m_name));
    if (m_state != State::Browse)
        post();
    // The new row has one null value per table column.
    m_buffer = DataPacket::Row(m_table->columnCount());
    QList<QVariant> values;
    // A detail fills its link columns from the master's current row, converted to each column's
    // type.
    if (m_master && masterValues(values)) {
        for (qsizetype i = 0; i < m_linkColumns.size(); ++i) {
            if (m_linkColumns[i] >= 0)
                m_buffer[m_linkColumns[i]] =
                    DataPacket::convertValue(m_table->columns()[m_linkColumns[i]], values[i]);
        }
    }
    m_state = State::Insert;
}

void DataView::deleteRow()
{
    // A pending edit or insert is discarded first. Without a current row nothing is removed.
    cancel();
    const int row = currentRow();
    if (row < 0)
        return;
    m_table->removeRow(row);
}

void DataView::emptyTable()
{
    // Pending changes are cancelled even when the table is closed and nothing is emptied.
    cancel();
    if (isActive())
        m_table->emptyTable();
}
