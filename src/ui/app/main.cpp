#include "app/application.h"
#include "app/panelapplication.h"
#include "app/panelwindow.h"
#include "app/webviewfactory.h"
#include "platform/singleinstanceguard.h"

int main(int argc, char *argv[])
{
    // Refuse a second copy before anything else: it then ends silently without ever reaching the
    // display server. A guard that cannot be created does not stop the panel.
    SingleInstanceGuard instanceGuard;
    if (instanceGuard.acquire() == SingleInstanceGuard::State::AlreadyRunning)
        return 0;

    // Chromium reads its switches when the application object is made.
    WebViewFactory::prepareEnvironment();
    PanelApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Halvane Panel"));
    Application panel;
    app.setErrorHandler([&panel](const QString &text) { panel.window().showMessage(text); });
    const int code = panel.run();
    app.setErrorHandler(nullptr);
    return code;
}
