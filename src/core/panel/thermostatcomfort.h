#pragma once

#include "bus/telegram.h"

#include <QList>

class DataView;
struct SettingsRecord;

// The comfort commands of the thermostat pop-up: comfort n (1 to 4) is handed to a thermostat as
// the Data telegram [10 + n, 0xE0] followed by the Select telegram of the thermostat.
namespace ThermostatComfort {

struct Target
{
    int address = 0;
    int group = 0;
};

// DSFunct of comfort button n.
constexpr int dsFunct(int comfort)
{
    return 10 + comfort;
}

// The thermostat the pop-up's comfort buttons address: the followed one when one is followed
// (FollowingTSMGR and FollowingTSMAD not both 0), since that is the thermostat the pop-up shows;
// otherwise the current record of the special modules (MTAddMembers), or 0/0 when that table is
// closed or empty.
Target popupTarget(const SettingsRecord &settings, const DataView &addMembers);

// Data [dsFunct, 0xE0], then Select [address, 0xD0 + group].
QList<Telegram> telegrams(int dsFunct, Target target);

} // namespace ThermostatComfort
