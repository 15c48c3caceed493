#pragma once

#include <QString>

// The access code that guards the exit and the settings when EndUserOnly is on: which action
// waits for it, and whether a typed text opens it. The text is compared on every change with the
// code, whole and case-sensitive; there is no confirm key and no count of attempts. The code is
// never logged.
class AccessCodeEntry final
{
public:
    enum class Action
    {
        None,
        Close,    // close the program (EUClose)
        Settings, // open the settings screen (EUSettings)
    };

    // The action asked for; the one before is forgotten.
    void ask(Action action) { m_pending = action; }
    Action pending() const { return m_pending; }

    // The action to carry out now that the text reads `text` (the pending one, which is then
    // forgotten), or None when the text is not the code.
    Action textChanged(const QString &text, const QString &code);
    // "Anuleren": the pending action is forgotten.
    void cancel() { m_pending = Action::None; }

private:
    Action m_pending = Action::None;
};
