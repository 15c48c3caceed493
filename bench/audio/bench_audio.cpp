// The player screen's two figures. Prints:
//  1. a browse reply of 1,000 and of 10,000 items decoded into its level table (targets 5 ms and
//     50 ms: the decoding is linear), median and worst over repeated runs;
//  2. a tap on a browse entry (Library's "Albums", 100 albums) until the next level's list is
//     shown, against the fake player on 127.0.0.2 with the icons not yet loaded (target 100 ms),
//     median and worst over the taps.
// Runs offscreen unless QT_QPA_PLATFORM says otherwise; the machine's load is printed with it.

#include "audio/datamodnp.h"
#include "audio/nuvoscreen.h"
#include "audio/playerlink.h"
#include "benchfigure.h"
#include "fakeplayer.h"
#include "support/screenfixture.h"
#include "touch/touchbutton.h"
#include "touch/touchlistbox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

QByteArray loadAverage()
{
    QFile f(u"/proc/loadavg"_s);
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray("unknown");
}

// A browse reply as a player sends it: a header, the tracks, a footer.
QString browseReply(int items)
{
    QString line =
        uR"({"id":"req-Library","channel":"ch9","result":{"item":{"title":"Alle nummers","url":"/stable/library/tracks/","type":"container"},"count":)"_s +
        QString::number(items) + uR"(,"items":[)"_s;
    for (int i = 0; i < items; ++i) {
        if (i > 0)
            line += u',';
        if (i == 0) {
            line += uR"({"title":"Alle nummers","type":"header"})"_s;
            continue;
        }
        line +=
            uR"({"title":"%1. Nummer %1","subtitle":"Artiest %2","icon":"http://127.0.0.2/art/album%2.jpg","url":"/stable/library/tracks/%1","type":"audio","av":true})"_s
                .arg(i)
                .arg(i % 50);
    }
    return line + u"]}}"_s;
}

struct Figures
{
    double median;
    double worst;
};

Figures figures(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

Figures decodeRuns(PlayerLink &link, TDataModNP &data, int items, int runs)
{
    const QString line = browseReply(items);
    std::vector<double> ms;
    for (int r = 0; r < runs; ++r) {
        link.TopLevelString = line;
        QElapsedTimer t;
        t.start();
        link.ParseBrowseLevel();
        ms.push_back(t.nsecsElapsed() / 1e6);
        if (data.cdsNiv1.recordCount() != items)
            std::printf("decoded %d records instead of %d\n", data.cdsNiv1.recordCount(), items);
    }
    return figures(ms);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(u"halvane.*.debug=false\nqt.qpa.*=false"_s);
    const int taps = argc > 1 ? std::max(3, atoi(argv[1])) : 30;
    std::printf("load before: %s\n", loadAverage().constData());

    ScreenFixture f;
    f.data.setProjDir(f.home.path());
    TDataModNP data(f.data);
    data.OpenDataSets();

    // 1. Decoding, without a socket: the reply handed to the decoder as the poll hands it.
    {
        PlayerAddresses loopback;
        loopback.discoveryAddress = u"127.0.0.1"_s; // never multicast, whatever happens
        loopback.discoveryPort = 9;
        PlayerLink link(data, loopback);
        link.setLevelTableProvider([&data] { return &data.cdsNiv1; });
        decodeRuns(link, data, 1000, 3); // warm-up
        const Figures small = decodeRuns(link, data, 1000, 25);
        const Figures large = decodeRuns(link, data, 10000, 9);
        std::printf("browse reply decoded into its level table, 1,000 items: median %.2f ms, worst %.2f ms "
                    "(target 5 ms)\n",
                    small.median, small.worst);
        std::printf("browse reply decoded into its level table, 10,000 items: median %.2f ms, worst %.2f ms "
                    "(target 50 ms)\n",
                    large.median, large.worst);
        printFigure("browse reply decoded, 1,000 items (median)", small.median, "ms", 5, "<=");
        printFigure("browse reply decoded, 10,000 items (median)", large.median, "ms", 50, "<=");
    }

    // 2. A tap to the next list, against the fake player.
    FakePlayer::Options options;
    options.albums = 100;
    FakePlayer player(options);
    QString error;
    if (!player.start(&error)) {
        std::printf("fake player cannot start on %s: %s\n", qPrintable(options.address), qPrintable(error));
        return 1;
    }
    SettingsRecord &s = f.settings.record();
    s.SsdpAddress = options.address;
    s.SsdpPort = player.discoveryPort();
    s.PlayerPort = player.commandPort();
    s.PlayerHttpPort = player.httpPort();
    // The icons are not loaded: their server does not answer within the measurement.
    s.IconServer = u"http://127.0.0.1:9/"_s;
    TNuvo screen(f.context, data);
    screen.resize(1024, 686);
    screen.show();
    qsizetype filledCount = 0;
    QObject::connect(&screen, &TNuvo::browseListFilled, &screen, [&filledCount] { ++filledCount; });
    auto waitFor = [](const std::function<bool()> &done) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return done();
    };
    if (!waitFor([&] { return screen.moduleList()->count() == 1; })) {
        std::printf("the fake player was not found\n");
        return 1;
    }
    screen.moduleList()->activateItem(0);
    TouchButton *library = screen.button(u"Library"_s);
    if (!waitFor([&] { return library->isVisible(); })) {
        std::printf("the player offered no Library\n");
        return 1;
    }
    std::vector<double> ms;
    for (int i = 0; i < taps; ++i) {
        // Library lists its categories; its "Albums" entry is the tap measured.
        const qsizetype before = filledCount;
        library->click();
        if (!waitFor([&] { return filledCount > before; })) {
            std::printf("Library did not answer\n");
            return 1;
        }
        int albums = -1;
        for (int e = 0; e < screen.browseList()->count(); ++e) {
            if (screen.browseList()->itemCaption(e) == u"Albums")
                albums = e;
        }
        QElapsedTimer t;
        t.start();
        screen.browseList()->activateItem(albums);
        if (!waitFor([&] { return filledCount > before + 1; })) {
            std::printf("Albums did not answer\n");
            return 1;
        }
        screen.browseList()->repaint(); // the list painted, as the person sees it
        ms.push_back(t.nsecsElapsed() / 1e6);
        if (screen.browseList()->count() != 100)
            std::printf("listed %d albums instead of 100\n", screen.browseList()->count());
    }
    const Figures tap = figures(ms);
    std::printf(
        "browse entry tapped to the next list shown (100 items, icons not loaded), %d taps: median %.2f ms, "
        "worst %.2f ms (target 100 ms)\n",
        taps, tap.median, tap.worst);
    printFigure("browse tap to the next list shown, 100 items (worst)", tap.worst, "ms", 100, "<=");
    std::printf("load after: %s\n", loadAverage().constData());
    return 0;
}
