#pragma once

#include <QApplication>

#include <functional>

// The panel's application object: its one addition is the general error handler. An error thrown
// by the handling of an event (a project file without a column that a screen reads, say) must
// never end the panel: it is logged and reported to the handler set here, which shows a Dutch
// message on the panel, and the event loop goes on with the next event.
class PanelApplication final : public QApplication
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PanelApplication)

public:
    PanelApplication(int &argc, char **argv);
    ~PanelApplication() override;

    void setErrorHandler(std::function<void(const QString &)> handler)
    {
        m_errorHandler = std::move(handler);
    }

    bool notify(QObject *receiver, QEvent *event) override;

    // "Er is een fout opgetreden: " and what failed.
    static QString errorText(const QString &what);

private:
    std::function<void(const QString &)> m_errorHandler;
};
