// DataView: attaching, order, filter, master link, and building the visible rows.
#include "data/dataview.h"

#include "data/boundfilter.h"
#include "data/dataerror.h"
#include "data/datatable.h"
#include "data/datavalues.h"
#include "data/filterexpression.h"

#include <algorithm>

using namespace Qt::StringLiterals;
using DataValues::compareValues;
using DataValues::sameValue;

namespace {

// When the cache holds this many bound filters, boundFilter empties it completely before inserting
// the next one; it does not evict a single entry.
constexpr qsizetype kFilterCacheLimit = 4096;

// Splits on ';', trims each part and drops empty ones, so " Group; ;Address " gives ["Group",
// "Address"] and an empty text gives an empty list.
QStringList splitFields(const QString &fields)
{
    QStringList names;
    for (const QString &part : fields.split(u';', Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

} // namespace

DataView::DataView(QString name) : m_name(std::move(name)) {}

DataView::~DataView()
{
    // The table, the master and every detail each hold a raw pointer to this view, so all three
    // links are cut before the view goes away.
    if (m_table)
        m_table->unregisterView(this);
    if (m_master)
        m_master->m_details.removeAll(this);
    for (DataView *detail : std::as_const(m_details)) {
        // Details lose their master and are marked stale; since rebuild applies the link only
        // while m_master is set, they then show their rows without a link.
        detail->m_master = nullptr;
        detail->m_stale = true;
    }
}

// ---- the table -----------------------------------------------------------------------------

void DataView::attach(std::shared_ptr<DataTable> table)
{
    // Only attach insists on an open table; bind accepts a closed or null one.
    if (!table || !table->isOpen())
        throw DatasetError(u"%1: cannot perform this operation on a closed dataset"_s.arg(m_name));
    bind(std::move(table));
}

void DataView::bind(std::shared_ptr<DataTable> table)
{
    // Unregistering from the old table first means it stops sending notifications to this view
    // before the pointer is replaced.
    if (m_table)
        m_table->unregisterView(this);
    m_table = std::move(table);
    if (m_table)
        m_table->registerView(this);
    resetState();
}

void DataView::detach()
{
    if (m_table)
        m_table->unregisterView(this);
    m_table.reset();
    resetState();
}

bool DataView::isActive() const
{
    return m_table && m_table->isOpen();
}

void DataView::resetState()
{
    // The two case-insensitivity flags are not reset here; they survive attach, bind and detach.
    m_indexFieldNames.clear();
    m_orderColumns.clear();
    m_filterText.clear();
    m_filter.reset();
    m_filterCache.clear();
    // Leaves the master's detail list but keeps m_details, so views linked to this one stay linked
    // and are moved by notifyDetails below.
    if (m_master)
        m_master->m_details.removeAll(this);
    m_master = nullptr;
    m_linkNames.clear();
    m_masterNames.clear();
    m_linkColumns.clear();
    m_state = State::Browse;
    m_buffer.clear();
    m_edits.clear();
    m_stale = true;
    m_goFirst = true;
    m_orderStale = true;
    notifyDetails();
}

// Column indices are resolved again when the table is (re)loaded: another file may hold the
// columns in another order. What no longer resolves is dropped.
void DataView::rebindToColumns()
{
    // Bound filters and column indices refer to the old layout, so everything cached is dropped
    // before re-resolving by name.
    m_filterCache.clear();
    m_orderColumns.clear();
    m_linkColumns.clear();
    if (!isActive())
        return;
    QStringList kept;
    for (const QString &name : splitFields(m_indexFieldNames)) {
        const int index = m_table->fieldIndex(name);
        if (index != -1) {
            m_orderColumns.append(index);
            kept.append(name);
        }
    }
    // Names that no longer resolve are removed from the text as well, so indexFieldNames() reports
    // only the order actually applied.
    m_indexFieldNames = kept.join(u';');
    for (const QString &name : std::as_const(m_linkNames)) {
        const int index = m_table->fieldIndex(name);
        if (index == -1) {
            // A single missing link column drops the whole link; clearMasterLink also marks the
            // view stale and moves the details.
            clearMasterLink();
            break;
        }
        m_linkColumns.append(index);
    }
    if (!m_filterText.isEmpty()) {
        // The cache was emptied above, so this parses and binds again against the new columns. A
        // filter that no longer binds is removed quietly instead of throwing out of the reload.
        try {
            m_filter = boundFilter(m_filterText);
        } catch (const DatasetError &) {
            m_filterText.clear();
            m_filter.reset();
        }
    }
}

// ---- order ---------------------------------------------------------------------------------

void DataView::setIndexFieldNames(const QString &fields)
{
    const QStringList names = splitFields(fields);
    QList<int> columns;
    // On an inactive view the names are kept unchecked and the column list stays empty (stored
    // order); rebindToColumns resolves them on the next reload.
    if (m_table && m_table->isOpen()) {
        for (const QString &name : names) {
            const int index = m_table->fieldIndex(name);
            if (index == -1)
                throw DatasetError(u"%1: field '%2' not found"_s.arg(m_name, name));
            columns.append(index);
        }
    }
    m_indexFieldNames = names.join(u';');
    m_orderColumns = columns;
    m_orderStale = true;
    m_stale = true;
    m_goFirst = true;
    notifyDetails();
}

void DataView::setIndexCaseInsensitive(bool on)
{
    // Returning on an unchanged value keeps the cursor where it is; any real change sends it to
    // the first row.
    if (m_indexCaseInsensitive == on)
        return;
    m_indexCaseInsensitive = on;
    m_orderStale = true;
    m_stale = true;
    m_goFirst = true;
    notifyDetails();
}

// ---- filter --------------------------------------------------------------------------------

std::shared_ptr<const BoundFilter> DataView::boundFilter(const QString &text)
{
    // The key is the exact text, untrimmed. A cached filter is returned even on a closed view,
    // because the open check comes after the lookup.
    if (const auto it = m_filterCache.constFind(text); it != m_filterCache.cend())
        return *it;
    if (!isActive())
        throw DatasetError(u"%1: cannot perform this operation on a closed dataset"_s.arg(m_name));
    const auto expression = FilterExpression::parse(text);
    auto bound = BoundFilter::bind(*expression, *m_table);
    if (m_filterCache.size() >= kFilterCacheLimit)
        m_filterCache.clear();
    m_filterCache.insert(text, bound);
    return bound;
}

void DataView::setFilter(const QString &text)
{
    // Whitespace-only text counts as empty and removes the filter.
    if (text.trimmed().isEmpty()) {
        clearFilter();
        return;
    }
    m_filter = boundFilter(text); // throws before anything changes
    // The case flag is not part of the cached filter; rebuild passes it to matches() on every
    // evaluation.
    m_filterText = text;
    m_stale = true;
    m_goFirst = true;
    notifyDetails();
}

void DataView::clearFilter()
{
    m_filterText.clear();
    m_filter.reset();
    m_stale = true;
    m_goFirst = true;
    notifyDetails();
}

void DataView::setFilterCaseInsensitive(bool on)
{
    if (m_filterCaseInsensitive == on)
        return;
    m_filterCaseInsensitive = on;
    m_stale = true;
    m_goFirst = true;
    notifyDetails();
}

// ---- master link ---------------------------------------------------------------------------

void DataView::setMasterLink(DataView *master, const QString &detailFields, const QString &masterFields)
{
    const QStringList linkNames = splitFields(detailFields);
    const QStringList masterNames = splitFields(masterFields);
    // Each detail field needs a partner master field, so ";"-separated lists of different length,
    // or an empty detail list, are rejected.
    if (!master || master == this || linkNames.isEmpty() || linkNames.size() != masterNames.size())
        throw DatasetError(u"%1: invalid master link"_s.arg(m_name));
    // Walks up the master chain from the new master. Example: if B's master is A, calling
    // A.setMasterLink(B, ...) walks B, then A, finds this view and throws. This check keeps
    // notifyDetails from recursing forever.
    for (DataView *up = master; up; up = up->m_master) {
        if (up == this)
            throw DatasetError(u"%1: master link would form a cycle"_s.arg(m_name));
    }
    QList<int> columns;
    // Detail columns are resolved now only when active; otherwise they are resolved on reload.
    // Master fields are only checked here and are looked up by name each time they are used.
    if (isActive()) {
        for (const QString &name : linkNames) {
            const int index = m_table->fieldIndex(name);
            if (index == -1)
                throw DatasetError(u"%1: field '%2' not found"_s.arg(m_name, name));
            columns.append(index);
        }
    }
    if (master->isActive()) {
        for (const QString &name : masterNames) {
            if (master->m_table->fieldIndex(name) == -1)
                throw DatasetError(u"%1: master field '%2' not found"_s.arg(m_name, name));
        }
    }
    // removeAll before append keeps this view in at most one master's list, and only once, even
    // when it is linked again to the same master.
    if (m_master)
        m_master->m_details.removeAll(this);
    m_master = master;
    master->m_details.append(this);
    m_linkNames = linkNames;
    m_masterNames = masterNames;
    m_linkColumns = columns;
    m_stale = true;
    m_goFirst = true;
    notifyDetails();
}

void DataView::clearMasterLink()
{
    if (m_master)
        m_master->m_details.removeAll(this);
    m_master = nullptr;
    m_linkNames.clear();
    m_masterNames.clear();
    m_linkColumns.clear();
    m_stale = true;
    m_goFirst = true;
    notifyDetails();
}

bool DataView::masterValues(QList<QVariant> &values) const
{
    values.clear();
    // False when there is no master, the master is closed, or the master has no current row.
    // rebuild then produces no rows. Calling currentRow() may rebuild the master first.
    if (!m_master || !m_master->isActive())
        return false;
    const int row = m_master->currentRow();
    if (row < 0)
        return false;
    for (const QString &name : m_masterNames)
        values.append(m_master->m_table->value(row, m_master->m_table->fieldIndex(name)));
    return true;
}

QList<int> DataView::masterColumns() const
{
    QList<int> columns;
    // Master column indices are resolved by name against the master's table each call. The list is
    // empty without a master or table, so rowsChanged then moves no detail for linked columns.
    if (m_master && m_master->m_table) {
        for (const QString &name : m_masterNames)
            columns.append(m_master->m_table->fieldIndex(name));
    }
    return columns;
}

bool DataView::linkMatches(int row, const QList<QVariant> &values) const
{
    // Every link column must be sameValue with the master's value, so a null on either side
    // excludes the row.
    for (qsizetype i = 0; i < m_linkColumns.size(); ++i) {
        if (!sameValue(m_table->value(row, m_linkColumns[i]), values[i]))
            return false;
    }
    return true;
}

// ---- change notifications ------------------------------------------------------------------

void DataView::rowsChanged(const QList<int> &columns)
{
    // A filter that uses derived columns counts as affected by any change, whichever columns
    // changed.
    bool affected = m_filter && m_filter->usesDerived();
    for (int c : columns) {
        if (m_orderColumns.contains(c)) {
            m_orderStale = true;
            affected = true;
        }
        affected = affected || m_linkColumns.contains(c) || (m_filter && m_filter->columns().contains(c));
    }
    // An order containing any derived column is always re-sorted, since its values are not tied to
    // the listed columns.
    for (int c : m_orderColumns)
        m_orderStale = m_orderStale || DataTable::isDerivedIndex(c);
    if (affected)
        m_stale = true;
    // A detail follows the values of our current row.
    for (DataView *detail : std::as_const(m_details)) {
        const QList<int> linked = detail->masterColumns();
        for (int c : columns) {
            // A changed stored column the detail links on, or any derived column (index -2 or
            // below), moves the detail to its first matching row.
            if (linked.contains(c) || c <= -2) {
                detail->masterMoved();
                break;
            }
        }
    }
}

void DataView::structureChanged(bool reloaded)
{
    // On a reload the pending edit is dropped, because its column indices and buffer belong to the
    // old layout.
    if (m_state != State::Browse && reloaded)
        cancel();
    // Without a reload the cursor keeps its place; after a reload it returns to the first row.
    if (reloaded) {
        rebindToColumns();
        m_goFirst = true;
    }
    m_stale = true;
    m_orderStale = true;
    notifyDetails();
}

void DataView::rowRemoved(int row)
{
    // Store indices above the removed row shift down by one, and -2 marks the current row as gone.
    // Example: visible rows [2,5,7] with the cursor on 5; removing row 5 leaves [2,6] after the
    // shift. rebuild cannot find -2, so it keeps visible index 1, which is now row 6.
    if (m_currentRow == row)
        m_currentRow = -2; // gone: the row now at its place becomes current
    else if (m_currentRow > row)
        --m_currentRow;
    // An Edit of the removed row is cancelled. An Insert is kept, since its buffer is not tied to
    // a stored row.
    if (m_state == State::Edit && m_currentRow == -2)
        cancel();
    m_stale = true;
    m_orderStale = true;
    notifyDetails();
}

void DataView::masterMoved()
{
    // Sets m_goFirst so the next rebuild starts on the first row. The notification then passes
    // down the whole detail chain.
    m_stale = true;
    m_goFirst = true;
    notifyDetails();
}

void DataView::tableClosed()
{
    // Unlike detach, this neither unregisters nor resets the order or filter. The view just
    // becomes inactive and rebuilds with no rows.
    m_table.reset();
    m_stale = true;
}

void DataView::notifyDetails() const
{
    // Each detail notifies its own details in turn, so one call reaches every view below this one.
    for (DataView *detail : m_details)
        detail->masterMoved();
}

// ---- building the visible rows -------------------------------------------------------------

void DataView::ensureBuilt() const
{
    // Every reader calls this first. The visible rows live in mutable members, so const methods
    // can rebuild them on demand.
    if (m_stale)
        rebuild();
}

void DataView::ensureOrder() const
{
    // The sorted list is reused unless it is stale or the table's row count has changed, for
    // example after an append.
    if (!m_orderStale && m_ordered.size() == m_table->rowCount())
        return;
    const int n = m_table->rowCount();
    m_ordered.resize(n);
    for (int i = 0; i < n; ++i)
        m_ordered[i] = i;
    if (!m_orderColumns.isEmpty()) {
        const Qt::CaseSensitivity cs = m_indexCaseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
        const DataTable &table = *m_table;
        const QList<int> &columns = m_orderColumns;
        bool derived = false;
        for (int c : columns)
            derived = derived || DataTable::isDerivedIndex(c);
        if (derived) {
            // Derived values are computed once per row, not once per comparison.
            QList<QList<QVariant>> keys(n);
            for (int r = 0; r < n; ++r) {
                for (int c : columns)
                    keys[r].append(table.value(r, c));
            }
            // stable_sort keeps rows with equal keys in stored order.
            std::stable_sort(m_ordered.begin(), m_ordered.end(), [&](int a, int b) {
                for (qsizetype i = 0; i < columns.size(); ++i) {
                    const int order = compareValues(keys[a][i], keys[b][i], cs);
                    if (order != 0)
                        return order < 0;
                }
                return false;
            });
        } else {
            std::stable_sort(m_ordered.begin(), m_ordered.end(), [&](int a, int b) {
                // Stored columns are compared straight from each row's values by index, without
                // going through value().
                const DataPacket::Row &x = table.rowValues(a);
                const DataPacket::Row &y = table.rowValues(b);
                for (int c : columns) {
                    const int order = compareValues(x[c], y[c], cs);
                    if (order != 0)
                        return order < 0;
                }
                return false;
            });
        }
    }
    m_orderRank.resize(n);
    // m_orderRank inverts m_ordered. Example: m_ordered [2,0,1] gives rank[2]=0, rank[0]=1,
    // rank[1]=2. It lets the filtered candidates be sorted without comparing values again.
    for (int i = 0; i < n; ++i)
        m_orderRank[m_ordered[i]] = i;
    m_orderStale = false;
}

void DataView::rebuild() const
{
    QList<QVariant> linkValues;
    bool linkOk = true;
    if (m_master)
        linkOk = masterValues(linkValues);
    // The previous position is saved before m_rows is cleared, so the cursor can be restored
    // further down.
    const int previousRow = m_currentRow;
    const int previousIndex = m_current;

    m_rows.clear();
    if (isActive() && linkOk) {
        const DataTable &table = *m_table;
        const bool caseInsensitive = m_filterCaseInsensitive;
        // An equality-only filter takes its candidates from the table's lookup for that key. Every
        // other case scans all rows.
        if (m_filter && m_filter->isEqualityConjunction()) {
            // A shared copy: evaluating the link may run derived columns that use this table.
            const QList<int> candidates =
                table.equalRows(m_filter->equalityColumns(), m_filter->equalityKey());
            if (!m_master) {
                m_rows = candidates;
            } else {
                for (int row : candidates) {
                    if (linkMatches(row, linkValues))
                        m_rows.append(row);
                }
            }
            // Candidates are put in view order by rank; without an order they stay in the order
            // equalRows returned.
            if (!m_orderColumns.isEmpty() && m_rows.size() > 1) {
                ensureOrder();
                std::sort(m_rows.begin(), m_rows.end(),
                          [this](int a, int b) { return m_orderRank[a] < m_orderRank[b]; });
            }
        } else {
            const int n = table.rowCount();
            if (!m_orderColumns.isEmpty())
                ensureOrder();
            const bool ordered = !m_orderColumns.isEmpty();
            if (!m_filter && !m_master) {
                if (ordered) {
                    m_rows = m_ordered;
                } else {
                    // Shared, not copied: removing a filter costs no walk over the rows.
                    if (m_identity.size() != n) {
                        m_identity.resize(n);
                        for (int i = 0; i < n; ++i)
                            m_identity[i] = i;
                    }
                    m_rows = m_identity;
                }
            } else {
                // The scan walks the rows already in view order, so the result needs no sort
                // afterwards.
                for (int i = 0; i < n; ++i) {
                    const int row = ordered ? m_ordered[i] : i;
                    if (m_filter && !m_filter->matches(table, row, caseInsensitive))
                        continue;
                    if (m_master && !linkMatches(row, linkValues))
                        continue;
                    m_rows.append(row);
                }
            }
        }
    }

    const int count = int(m_rows.size());
    // With no visible rows the cursor is -1 and both bof and eof hold.
    if (count == 0) {
        m_current = -1;
        m_eof = m_bof = true;
    } else if (m_goFirst) {
        m_current = 0;
        m_bof = true;
        m_eof = false;
    } else {
        int found = -1;
        // A quick check before the linear indexOf: in an unfiltered, unordered view, store row r
        // sits at visible index r.
        if (previousRow >= 0 && previousRow < count && m_rows[previousRow] == previousRow)
            found = previousRow;
        else if (previousRow >= 0)
            found = int(m_rows.indexOf(previousRow));
        if (found >= 0) {
            m_current = found;
        } else {
            // The row is no longer visible, so the same position is kept, clamped to the new
            // count. Example: index 9 with 4 rows gives index 3. When the row is found, eof and
            // bof keep their old values.
            m_current = std::clamp(previousIndex, 0, count - 1);
            m_eof = m_bof = false;
        }
    }
    m_currentRow = m_current >= 0 ? m_rows[m_current] : -1;
    m_stale = false;
    m_goFirst = false;
    // Details are moved only when the store row under the cursor has changed.
    if (m_currentRow != previousRow)
        notifyDetails();
}

void DataView::setCurrentIndex(int index) const
{
    const int previousRow = m_currentRow;
    m_current = index;
    // An out-of-range index leaves no current row. eof and bof are not touched here; each caller
    // sets them.
    m_currentRow = index >= 0 && index < int(m_rows.size()) ? m_rows[index] : -1;
    if (m_currentRow != previousRow)
        notifyDetails();
}
