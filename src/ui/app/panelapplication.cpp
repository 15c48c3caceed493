/*
 * Wraps the delivery of every event so that a std::exception thrown while it is handled is logged
 * and, if an error handler is set, handed to it as the Dutch message text.
 */
#include "app/panelapplication.h"

#include "data/dataerror.h"
#include "platform/logging.h"

using namespace Qt::StringLiterals;

PanelApplication::PanelApplication(int &argc, char **argv) : QApplication(argc, argv) {}

PanelApplication::~PanelApplication() = default;

QString PanelApplication::errorText(const QString &what)
{
    return u"Er is een fout opgetreden: "_s + what;
}

bool PanelApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        const auto *dataError = dynamic_cast<const DataError *>(&e);
        // A DataError supplies its own message; any other std::exception gives its what() text.
        const QString what = dataError ? dataError->message() : QString::fromUtf8(e.what());
        qCCritical(lcApp).noquote() << u"unhandled error:"_s << what;
        if (m_errorHandler)
            m_errorHandler(errorText(what));
        // False reports the event as not handled, and the event loop carries on with the next one.
        return false;
    }
}
