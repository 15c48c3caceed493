/*
 * Chooses which thermostat the pop-up's comfort buttons address, and builds the two telegrams one
 * comfort command needs.
 */
#include "panel/thermostatcomfort.h"

#include "data/dataview.h"
#include "panel/settingsrecord.h"

namespace ThermostatComfort {

Target popupTarget(const SettingsRecord &settings, const DataView &addMembers)
{
    // Address 0 with group 0 means nothing is followed; any other pair takes precedence over the
    // table's current record.
    if (settings.FollowingTSMAD != 0 || settings.FollowingTSMGR != 0)
        return {settings.FollowingTSMAD, settings.FollowingTSMGR};
    if (!addMembers.isActive() || addMembers.isEmpty())
        return {};
    return {addMembers.fieldInt(u"Address"), addMembers.fieldInt(u"Group")};
}

QList<Telegram> telegrams(int dsFunct, Target target)
{
    return {Telegram::data(dsFunct), Telegram::select(target.address, target.group)};
}

} // namespace ThermostatComfort
