#include "app/panelapplication.h"
#include "data/dataerror.h"

#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// An object whose event handling fails the way a screen does that reads a column a project file
// lacks.
class Failing final : public QObject
{
public:
    int handled = 0;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User) {
            ++handled;
            throw DatasetError(u"cdsMTSpeedBut: field 'ButCap' not found"_s);
        }
        return QObject::event(e);
    }
};

} // namespace

// The general error handler: an error thrown while an event is handled is reported, and the
// panel goes on.
class tst_PanelApplication : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void anErrorInAnEventIsReportedAndTheLoopGoesOn();
};

void tst_PanelApplication::anErrorInAnEventIsReportedAndTheLoopGoesOn()
{
    auto *app = qobject_cast<PanelApplication *>(QCoreApplication::instance());
    QVERIFY(app);
    QStringList reported;
    app->setErrorHandler([&](const QString &text) { reported << text; });

    Failing failing;
    QEvent event(QEvent::User);
    QTest::ignoreMessage(QtCriticalMsg, "unhandled error: cdsMTSpeedBut: field 'ButCap' not found");
    QCOMPARE(QCoreApplication::sendEvent(&failing, &event), false);
    QCOMPARE(reported, QStringList{u"Er is een fout opgetreden: cdsMTSpeedBut: field 'ButCap' not found"_s});

    // A timer's handler failing is caught the same way, and the next event is still handled.
    bool later = false;
    QTest::ignoreMessage(QtCriticalMsg, "unhandled error: boom");
    QTimer::singleShot(0, &failing, [] { throw std::runtime_error("boom"); });
    QTimer::singleShot(5, &failing, [&] { later = true; });
    QTRY_VERIFY(later);
    QCOMPARE(reported.size(), 2);
    app->setErrorHandler(nullptr);
}

int main(int argc, char **argv)
{
    PanelApplication app(argc, argv);
    tst_PanelApplication test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_panelapplication.moc"
