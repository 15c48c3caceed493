/*
 * Records the target and show mode, then answers false only when failing.
 */
#include "support/fakeshellopener.h"

bool FakeShellOpener::open(const QString &target, ShowMode mode)
{
    m_calls.append({target, mode});
    return !m_failing;
}
