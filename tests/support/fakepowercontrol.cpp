/*
 * Each call is recorded before it answers, so a failing fake still shows what was asked.
 */
#include "support/fakepowercontrol.h"

bool FakePowerControl::SetPrivilege(const QString &privilegeName, bool enable)
{
    m_calls.append({Operation::SetPrivilege, privilegeName, enable});
    return !m_failing;
}

bool FakePowerControl::forcedShutdown()
{
    // Empty name and false enable, so these calls compare equal by operation alone.
    m_calls.append({Operation::Shutdown, {}, false});
    return !m_failing;
}

bool FakePowerControl::forcedRestart()
{
    m_calls.append({Operation::Restart, {}, false});
    return !m_failing;
}
