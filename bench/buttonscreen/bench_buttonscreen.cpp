// The button screen on a generated house of 100 navigation screens with 40 buttons each (4,000
// buttons, every one bound to a bus point and with a picture), over the fake bus port (the link is
// not what is measured). Prints:
//  1. opening the screen the first time: made, shown and its first frame painted (target 100 ms);
//  2. choosing a navigation screen: SelectNavItem (the grid of 40 buttons built, the faces set,
//     pending events run, which paints the grid) until every button of the grid has been painted,
//     median and p99 over the switches (target one frame, 16 ms).
// Runs offscreen unless QT_QPA_PLATFORM says otherwise; the machine's load is printed with it.

#include "app/screencontext.h"
#include "benchfigure.h"
#include "data/datamodulekvx.h"
#include "data/opendatasets.h"
#include "data/tabledeclarations.h"
#include "data/tablefiles.h"
#include "panel/exchangefields.h"
#include "panel/panelclock.h"
#include "panel/settingsstore.h"
#include "screens/buttonscreen.h"
#include "support/fakepagehost.h"
#include "support/fakeplatform.h"
#include "support/screenfixture.h"
#include "touch/iconset.h"
#include "touch/touchbutton.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int Screens = 100;
constexpr int ButtonsPerScreen = 40;

QByteArray loadAverage()
{
    QFile f(u"/proc/loadavg"_s);
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray("unknown");
}

void writeHouse(const QString &folder)
{
    QList<QVariantHash> nav;
    QList<QVariantHash> buttons;
    for (int s = 0; s < Screens; ++s) {
        const QString screen = u"Scherm%1"_s.arg(s + 1, 3, 10, QChar(u'0'));
        nav.append({{u"Name"_s, screen},
                    {u"Screen"_s, screen},
                    {u"Caption"_s, u"Ruimte %1"_s.arg(s + 1)},
                    {u"Image"_s, QString::number(48 + s % 23)},
                    {u"Indexer"_s, s + 1}});
        for (int b = 0; b < ButtonsPerScreen; ++b) {
            const int point = (s * ButtonsPerScreen + b) % 4096;
            buttons.append({{u"Name"_s, u"B%1_%2"_s.arg(s).arg(b)},
                            {u"Screen"_s, screen},
                            {u"Indexer"_s, b + 1},
                            {u"ButCap"_s, u"Knop %1"_s.arg(b + 1)},
                            {u"Address"_s, point / 16},
                            {u"Group"_s, point % 16},
                            {u"Dim"_s, 1 + (b % 70)},
                            {u"Active"_s, b % 3 == 0}});
        }
    }
    QDir().mkpath(folder);
    TableFiles::write(QDir(folder).filePath(u"MTNav.xml"_s), TableDeclarations::mtNav(), nav);
    TableFiles::write(QDir(folder).filePath(u"MTBut.xml"_s), TableDeclarations::mtBut(), buttons);
}

double ms(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// Counts the paint events of the grid's buttons (watching the whole application, so that a
// button made during a switch is counted from its first paint).
class PaintCounter final : public QObject
{
public:
    explicit PaintCounter(TButtonScreen &screen) : m_screen(screen) { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    QSet<QObject *> painted;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint &&
            m_screen.gridButtons().contains(qobject_cast<TouchButton *>(watched)))
            painted.insert(watched);
        return QObject::eventFilter(watched, event);
    }

private:
    TButtonScreen &m_screen;
};

// Chooses navigation screen recNo and waits until every button of its grid that is in view has
// been painted.
double switchTo(TButtonScreen &screen, int recNo, PaintCounter &counter)
{
    QElapsedTimer t;
    t.start();
    counter.painted.clear();
    screen.SelectNavItem(recNo);
    const auto allPainted = [&] {
        for (TouchButton *b : screen.gridButtons()) {
            if (b->isVisible() && !b->visibleRegion().isEmpty() && !counter.painted.contains(b))
                return false;
        }
        return true;
    };
    while (!allPainted() && t.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    return ms(t);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int switches = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 50;
    std::printf("load before: %s\n", loadAverage().constData());

    ScreenFixture fixture;
    writeHouse(fixture.home.filePath(u"project"_s));
    TDataModuleKVX &data = fixture.data;
    data.setProjDir(fixture.home.filePath(u"project"_s));
    TOpenDataSets::OpenAllTouchXML(data);
    ScreenContext &context = fixture.context;
    std::printf("house: %d navigation screens, %d buttons\n", data.cdsMTNav.recordCount(),
                data.cdsMTButFont.recordCount());

    // 1. The first opening: made, shown, first frame painted.
    QElapsedTimer t;
    t.start();
    auto screen = std::make_unique<TButtonScreen>(context);
    screen->resize(1280, 800);
    screen->show();
    QCoreApplication::processEvents();
    screen->repaint();
    const double firstOpen = ms(t);
    std::printf(
        "first opening, %d navigation screens: %.1f ms to the first painted frame (target <= 100 ms: %s)\n",
        Screens, firstOpen, firstOpen <= 100 ? "met" : "NOT met");
    printFigure("button screen: first opening to its first frame", firstOpen, "ms", 100, "<=");

    // 2. Switching between navigation screens. The first few switches draw pictures and captions
    // at this size for the first time; they are shown apart and then measured as a panel in use.
    constexpr int WarmUp = 10;
    std::vector<double> warm;
    PaintCounter counter(*screen);
    for (int i = 0; i < WarmUp; ++i)
        warm.push_back(switchTo(*screen, 1 + (i * 53) % Screens, counter));
    std::printf("first %d switches: %.2f ms at most\n", WarmUp, *std::max_element(warm.begin(), warm.end()));
    std::vector<double> times;
    for (int i = 0; i < switches; ++i) {
        const int recNo = 1 + (i * 37) % Screens; // all over the list
        times.push_back(switchTo(*screen, recNo, counter));
        if (screen->gridButtons().size() != ButtonsPerScreen) {
            std::printf("switch %d built %lld buttons instead of %d\n", i,
                        static_cast<long long>(screen->gridButtons().size()), ButtonsPerScreen);
            return 1;
        }
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    const double p99 = times[std::min(times.size() - 1, size_t(double(times.size()) * 0.99))];
    std::printf("choosing a navigation screen (%d buttons built and painted), %d switches: median %.2f ms, "
                "p99 %.2f ms, max %.2f ms (target p99 <= 16 ms: %s)\n",
                ButtonsPerScreen, switches, median, p99, times.back(), p99 <= 16 ? "met" : "NOT met");
    printFigure("button screen: room switch built and painted (p99)", p99, "ms", 16, "<=");
    std::printf("load after: %s\n", loadAverage().constData());
    return 0;
}
