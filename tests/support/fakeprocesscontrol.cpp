/*
 * Both calls are recorded first, then checked against the pretend executables with
 * LinuxProcessControl::matches.
 */
#include "support/fakeprocesscontrol.h"

#include "platform/linuxprocesscontrol.h"

bool FakeProcessControl::ProcessExists(const QString &name)
{
    m_calls.append({Operation::Exists, name});
    return std::any_of(m_running.cbegin(), m_running.cend(), [&name](const QString &executable) {
        return LinuxProcessControl::matches(executable, name);
    });
}

int FakeProcessControl::KillProcess(const QString &name)
{
    m_calls.append({Operation::Kill, name});
    // Every matching entry is removed; two matches return 2, and afterwards ProcessExists answers
    // false for that name.
    return int(m_running.removeIf(
        [&name](const QString &executable) { return LinuxProcessControl::matches(executable, name); }));
}
