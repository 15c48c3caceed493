/*
 * Decides between the Chromium-based web view and the one without a browser engine, and prepares
 * the process environment for Chromium before the application starts. useEngine needs a build that
 * includes the engine and an environment that does not ask for the stub. prepareEnvironment and
 * create both consult it, so they agree on which view will exist.
 */
#include "app/webviewfactory.h"

#include "app/webviewstub.h"
#include "platform/logging.h"

#ifdef HALVANE_HAVE_WEBENGINE
#include "app/webviewengine.h"
#endif

#include <QCoreApplication>
#include <QList>

#include <unistd.h>

namespace WebViewFactory {

namespace {

// Switches that keep Chromium quiet on the network: only pages the panel loads reach out.
const QList<QByteArray> &quietFlags()
{
    static const QList<QByteArray> flags = {
        QByteArrayLiteral("--disable-background-networking"),
        QByteArrayLiteral("--disable-component-update"),
        QByteArrayLiteral("--disable-domain-reliability"),
        QByteArrayLiteral("--disable-client-side-phishing-detection"),
        QByteArrayLiteral("--disable-breakpad"),
        QByteArrayLiteral("--disable-sync"),
        QByteArrayLiteral("--metrics-recording-only"),
        QByteArrayLiteral("--no-pings"),
        QByteArrayLiteral("--no-default-browser-check"),
        QByteArrayLiteral("--no-first-run"),
    };
    return flags;
}

} // namespace

QByteArray chromiumFlags(const QByteArray &existing)
{
    QByteArray result = existing.trimmed();
    // The split is on single spaces and the match is on whole words, so for "--foo --no-first-run"
    // only the other nine switches are appended.
    const QList<QByteArray> present = result.split(' ');
    for (const QByteArray &flag : quietFlags()) {
        if (present.contains(flag))
            continue;
        // No leading space is added when the existing flags were empty.
        if (!result.isEmpty())
            result += ' ';
        result += flag;
    }
    return result;
}

bool engineBuilt()
{
#ifdef HALVANE_HAVE_WEBENGINE
    return true;
#else
    return false;
#endif
}

bool useEngine()
{
    // The comparison ignores case and surrounding spaces, so " Stub " selects the stub; an unset
    // variable reads as empty and keeps the engine.
    return engineBuilt() && qgetenv("HALVANE_WEBVIEW").trimmed().toLower() != "stub";
}

void prepareEnvironment()
{
    if (!useEngine())
        return;
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", chromiumFlags(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")));
    // The sandbox switch is set only when it is not already set, so a value given from outside
    // stays as it is.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
        qCWarning(lcApp) << "running as root: the web view runs without Chromium's sandbox";
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    // Qt WebEngine shares OpenGL contexts with the widgets; this must be set before the
    // application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

WebView *create(QWidget *parent)
{
#ifdef HALVANE_HAVE_WEBENGINE
    // When the engine is not compiled in, the result is always the stub, whatever the environment
    // says.
    if (useEngine())
        return new WebViewEngine(parent);
#endif
    return new WebViewStub(parent);
}

} // namespace WebViewFactory
