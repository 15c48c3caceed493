/*
 * Turns one button press or release into the button's StartIt text and a list of action telegrams.
 * It filters two views, the buttons by name and the actions by button, On_Off and Flank, then
 * walks the filtered actions. The filters stay set on both views after run returns.
 */
#include "panel/buttonactions.h"

#include "data/dataview.h"
#include "data/filterexpression.h"
#include "platform/logging.h"

using namespace Qt::StringLiterals;

ButtonActions::ButtonActions(DataView &buttons, DataView &actions) : m_buttons(buttons), m_actions(actions) {}

QString ButtonActions::buttonFilter(const QString &name)
{
    return u"Name = "_s + FilterExpression::quote(name);
}

// Flank 2 matches both phases, Flank 1 only the press and Flank 0 only the release.
QString ButtonActions::actionFilter(const QString &name, Phase phase)
{
    return u"Button = "_s + FilterExpression::quote(name) +
           (phase == Phase::Press ? u" and On_Off = True and ((Flank = 1)or(Flank = 2))"_s
                                  : u" and On_Off = True and ((Flank = 0)or(Flank = 2))"_s);
}

// An inactive view yields false without a warning; a filter that throws is logged and also yields
// false.
bool ButtonActions::applyFilter(DataView &view, const QString &text)
{
    if (!view.isActive())
        return false;
    try {
        view.setFilter(text);
        return true;
    } catch (const std::exception &e) {
        qCWarning(lcPanel) << "filter" << text << "on" << view.name() << "failed:" << e.what();
        return false;
    }
}

ButtonActions::Result ButtonActions::run(const QString &name, Phase phase)
{
    Result result;
    // StartIt is read only on a press, from the current record of the filtered button view. With
    // no matching button it stays empty.
    if (phase == Phase::Press && applyFilter(m_buttons, buttonFilter(name))) {
        if (!m_buttons.isEmpty())
            result.startIt = m_buttons.fieldText(u"StartIt");
    }
    // When the action filter cannot be applied, the result carries at most the StartIt text.
    if (!applyFilter(m_actions, actionFilter(name, phase)))
        return result;
    try {
        // Telegrams are added in the action view's order.
        for (m_actions.first(); !m_actions.eof(); m_actions.next()) {
            result.telegrams.append(Telegram::action(m_actions.fieldInt(u"Aad"), m_actions.fieldInt(u"Agr"),
                                                     m_actions.fieldInt(u"Function")));
        }
    } catch (const std::exception &e) {
        // An actions file without the columns a telegram needs: what was read so far is sent.
        qCWarning(lcPanel) << "actions of" << name << "in" << m_actions.name()
                           << "cannot be read:" << e.what();
    }
    return result;
}
