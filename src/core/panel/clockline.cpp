/*
 * Builds the clock line from the Dutch weekday table and the locale's short date and long time
 * formats.
 */
#include "panel/clockline.h"

#include "bus/busmonitorlog.h"

using namespace Qt::StringLiterals;

namespace ClockLine {

QString dutchWeekday(const QDate &date)
{
    static const char16_t *const names[] = {u"Maandag", u"Dinsdag",  u"Woensdag", u"Donderdag",
                                            u"Vrijdag", u"Zaterdag", u"Zondag"};
    const int day = date.dayOfWeek(); // 1 = Monday .. 7 = Sunday
    // dayOfWeek gives 0 for an invalid date, which yields an empty weekday.
    if (day < 1 || day > 7)
        return {};
    return QString::fromUtf16(names[day - 1]);
}

QString text(const QDateTime &moment, const QLocale &locale)
{
    // Example: a Monday gives "Maandag, " followed by the short date, " - " and the long time.
    return dutchWeekday(moment.date()) + u", "_s + locale.toString(moment.date(), QLocale::ShortFormat) +
           u" - "_s + locale.toString(moment.time(), BusMonitorLog::longTimeFormat(locale));
}

} // namespace ClockLine
