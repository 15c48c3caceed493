/*
 * Helpers for the module lists of the special-module screens: list() filters the table by version
 * prefix and collects the names, and choose() and currentName() then work on that filtered table's
 * current record.
 */
#include "panel/specialmodules.h"

#include "data/dataerror.h"
#include "data/dataview.h"
#include "platform/logging.h"

using namespace Qt::StringLiterals;

namespace SpecialModules {

QStringList list(DataView &modules, const QString &versionPrefix)
{
    QStringList names;
    if (!modules.isActive())
        return names;
    try {
        // The prefix "TSM" gives the filter version = 'TSM*'.
        modules.setFilter(u"version = '%1*'"_s.arg(versionPrefix));
        for (modules.first(); !modules.eof(); modules.next())
            names << (modules.hasField(u"Name") ? modules.fieldText(u"Name") : QString());
        modules.first();
    } catch (const DataError &e) {
        qCWarning(lcPanel).noquote() << versionPrefix + u" modules not found:"_s << e.message();
        names.clear();
    }
    return names;
}

bool choose(DataView &modules, int index)
{
    if (!modules.isActive() || index < 0 || index >= modules.recordCount())
        return false;
    // Record numbers start at 1, so list entry 0 is record 1.
    modules.setRecNo(index + 1);
    return true;
}

QString currentName(const DataView &modules)
{
    if (!modules.isActive() || modules.isEmpty() || !modules.hasField(u"Name"))
        return {};
    return modules.fieldText(u"Name");
}

} // namespace SpecialModules
