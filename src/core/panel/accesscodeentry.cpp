/*
 * Hands out the pending action once, when the typed text equals the code exactly.
 */
#include "panel/accesscodeentry.h"

AccessCodeEntry::Action AccessCodeEntry::textChanged(const QString &text, const QString &code)
{
    if (text != code || m_pending == Action::None)
        return Action::None;
    const Action action = m_pending;
    m_pending = Action::None;
    return action;
}
