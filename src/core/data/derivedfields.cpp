/*
 * Turns stored action and button columns into the values a row shows, from member lookups the
 * caller has already done. needsTargetLookup and needsCaptionLookup tell the caller when a member
 * must be looked up, actionTarget and actionCaption turn that result into target and caption, and
 * functionText maps a stored function value to a name in a FunctionList.
 */
#include "data/derivedfields.h"

#include "bus/functionlist.h"

using namespace Qt::StringLiterals;

namespace DerivedFields {

bool isExplicitTarget(const QString &actionId)
{
    return actionId == u"DATAW"_s || actionId == u"MISCW"_s;
}

bool needsTargetLookup(const QString &actionId)
{
    return !actionId.isEmpty() && !isExplicitTarget(actionId);
}

ActionTarget actionTarget(const QString &actionId, const std::optional<MemberRef> &member,
                          std::optional<int> dataAd, std::optional<int> dataGr, const QString &dataName)
{
    if (actionId.isEmpty())
        return {0, 0, QString()};
    if (isExplicitTarget(actionId))
        return {dataAd, dataGr, dataName};
    if (member)
        return {member->address, member->group, member->name};
    // The caller looked the member up and found nothing, so the name marks the gap while address
    // and group stay empty.
    return {std::nullopt, std::nullopt, u"Undefined Member"_s};
}

QString functionText(const FunctionList &functions, int function, bool clockTable)
{
    if (function == 0)
        return {};
    // This is tested before the division because 17 / 16 gives code 1, which would otherwise
    // return the name of function 1.
    if (clockTable && function == 17)
        return u"****"_s;
    const int code = function / 16; // truncates toward zero, as div does
    if (code < 0 || code > 15)
        return {};
    return functions.name(code);
}

bool needsCaptionLookup(const QString &actionId)
{
    return !actionId.isEmpty() && actionId != u"EmptyButton"_s;
}

QString actionCaption(const QString &actionId, const std::optional<MemberRef> &member)
{
    if (!needsCaptionLookup(actionId) || !member)
        return {};
    return member->name;
}

} // namespace DerivedFields
