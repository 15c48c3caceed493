/*
 * Lets SIGTERM and SIGINT end the Qt event loop through a socket pair. The signal handler writes
 * one byte to one end. A QSocketNotifier on the other end reads that byte inside the event loop
 * and calls quit. On failure it returns false and fills error.
 */
#include "quitonsignal.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QString>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

int signalPipe[2] = {-1, -1}; // a signal handler reaches only globals

extern "C" void onTerminationSignal(int)
{
    // errno is saved and restored so the code the signal interrupted still sees its own errno.
    const int saved = errno;
    const char byte = 1;
    // The write's result is ignored; if it fails, no quit follows.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
    errno = saved;
}

} // namespace

bool quitOnTerminationSignals(QCoreApplication &app, QString *error)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) {
        *error = u"no socket pair for the signals: %1"_s.arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    auto *notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [notifier] {
        char byte = 0;
        [[maybe_unused]] const ssize_t got = ::read(signalPipe[1], &byte, 1);
        // Disabling the notifier stops any further signal bytes from activating it again.
        notifier->setEnabled(false);
        QCoreApplication::quit();
    });

    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls interrupted by the signal resume instead of failing.
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT}) {
        if (::sigaction(signal, &action, nullptr) != 0) {
            *error = u"cannot handle signal %1: %2"_s.arg(signal).arg(
                QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
    }
    return true;
}
