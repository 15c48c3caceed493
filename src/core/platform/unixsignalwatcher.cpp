/*
 * Delivers SIGTERM and SIGINT to the Qt event loop through a socket pair. The handler writes the
 * signal number as one byte into one end, and a QSocketNotifier on the other end calls readSignal,
 * which emits terminationRequested. The pair lives in a file-wide variable, so only one watcher
 * can install it at a time.
 */
#include "platform/unixsignalwatcher.h"

#include "platform/logging.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_signalFds[2] = {-1, -1};

// Calls only write(), which may run inside a signal handler; the signal number fits one byte, and
// a failed write is ignored.
void handleSignal(int signalNumber)
{
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(g_signalFds[0], &byte, 1);
}

} // namespace

UnixSignalWatcher::UnixSignalWatcher(QObject *parent) : QObject(parent)
{
    // An open pair means another watcher exists; this one stays inactive, with m_notifier null.
    if (g_signalFds[0] >= 0) {
        qCWarning(lcPlatform) << "only one signal watcher can exist";
        return;
    }
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalFds) != 0) {
        qCWarning(lcPlatform) << "cannot create the signal socket pair";
        g_signalFds[0] = g_signalFds[1] = -1;
        return;
    }
    m_notifier = new QSocketNotifier(g_signalFds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &UnixSignalWatcher::readSignal);

    struct sigaction action = {};
    action.sa_handler = handleSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes system calls the signal interrupts instead of failing them with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

UnixSignalWatcher::~UnixSignalWatcher()
{
    if (!m_notifier)
        return;
    // The default handlers are restored before the sockets close, so a late signal never writes to
    // a closed descriptor.
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    delete m_notifier;
    ::close(g_signalFds[0]);
    ::close(g_signalFds[1]);
    g_signalFds[0] = g_signalFds[1] = -1;
}

void UnixSignalWatcher::readSignal()
{
    unsigned char byte = 0;
    if (::read(g_signalFds[1], &byte, 1) == 1) {
        qCInfo(lcPlatform) << "signal" << int(byte) << "received: closing";
        Q_EMIT terminationRequested(int(byte));
    }
}
