// Load speed of the table engine on a large project, against one raw QXmlStreamReader pass over the
// same bytes, and the rate of Set/Reset state updates through the three state views.
#include "benchfigure.h"
#include "benchproject.h"

#include "data/datatable.h"
#include "data/dataview.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int kRounds = 7;

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

// What any reader of these files must at least do: read every token and look at every attribute.
qint64 rawPass(const QByteArray &bytes)
{
    QXmlStreamReader xml(bytes);
    qint64 sum = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement) {
            const QXmlStreamAttributes attributes = xml.attributes();
            for (const QXmlStreamAttribute &a : attributes)
                sum += a.value().size();
        }
    }
    if (xml.hasError())
        qFatal("raw pass: %s", qPrintable(xml.errorString()));
    return sum;
}

// The bare minimum: every token, attributes untouched.
qint64 tokenPass(const QByteArray &bytes)
{
    QXmlStreamReader xml(bytes);
    qint64 tokens = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        ++tokens;
    }
    return tokens;
}

// Elapsed milliseconds of one run.
double timed(const std::function<void()> &run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        qFatal("no temporary folder");
    // HALVANE_BENCH_KEEP=1 keeps the generated project for a closer look.
    dir.setAutoRemove(qEnvironmentVariableIntValue("HALVANE_BENCH_KEEP") == 0);
    const QDir folder(dir.path());
    const QStringList files = BenchProject::writeLargeProject(folder);
    qint64 bytes = 0;
    for (const QString &f : files)
        bytes += QFileInfo(folder.filePath(f)).size();
    std::printf("project: %lld files, %.1f MB in %s\n", qlonglong(files.size()), bytes / 1e6,
                qPrintable(dir.path()));

    // (a) load the whole set with the engine, (b) one raw QXmlStreamReader pass over the same
    // bytes, and the bare token pass; file reads included in all. The rounds alternate, so that a
    // busy machine slows all of them alike; the best round of each counts.
    std::vector<std::shared_ptr<DataTable>> tables;
    qint64 sink = 0;
    double load = 1e30, raw = 1e30, tokensOnly = 1e30;
    for (int round = 0; round < kRounds; ++round) {
        tables.clear(); // freeing the previous round's tables is not part of loading
        load = std::min(load, timed([&] {
                            for (const QString &f : files) {
                                auto table = std::make_shared<DataTable>(f);
                                table->open(folder.filePath(f));
                                tables.push_back(std::move(table));
                            }
                        }));
        raw = std::min(raw, timed([&] {
                           for (const QString &f : files)
                               sink += rawPass(readAll(folder.filePath(f)));
                       }));
        tokensOnly = std::min(tokensOnly, timed([&] {
                                  for (const QString &f : files)
                                      sink += tokenPass(readAll(folder.filePath(f)));
                              }));
    }
    std::printf("(a) load of the file set:            %8.1f ms\n", load);
    std::printf("(b) raw QXmlStreamReader pass:        %8.1f ms (tokens and attributes)\n", raw);
    std::printf("    ratio (a)/(b):                    %8.2f   (target <= 1.5)\n", load / raw);
    printFigure("project load against a raw XML pass (ratio)", load / raw, "", 1.5, "<=");
    std::printf("    tokens only, attributes untouched: %7.1f ms, ratio %.2f\n", tokensOnly,
                load / tokensOnly);

    // (c) state updates as incoming Set/Reset telegrams make them: for each state view, remove
    // the filter, filter on the telegram's address and group, set Active on every row and store.
    std::shared_ptr<DataTable> mtBut, mtSpeedBut, mtCommBut;
    for (const auto &t : tables) {
        if (t->name() == u"MTBut.xml"_s)
            mtBut = t;
        else if (t->name() == u"MTSpeedBut.xml"_s)
            mtSpeedBut = t;
        else if (t->name() == u"MTCommBut.xml"_s)
            mtCommBut = t;
    }
    DataView butFont(u"cdsMTButFont"_s), speedFont(u"cdsMTSpeedButFont"_s), commFont(u"cdsMTCommButFont"_s);
    butFont.attach(mtBut);
    speedFont.attach(mtSpeedBut);
    commFont.attach(mtCommBut);
    DataView *views[] = {&butFont, &speedFont, &commFont};
    constexpr int kTelegrams = 200000;
    qint64 rowsWritten = 0;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kTelegrams; ++i) {
        const int address = (i * 7) % 128;
        const int group = (i * 3) % 16;
        const bool set = i % 2 == 0;
        const QString filter =
            u"Address="_s + QString::number(address) + u" and Group="_s + QString::number(group);
        for (DataView *view : views) {
            view->clearFilter();
            if (view->recordCount() == 0)
                continue;
            view->setFilter(filter);
            for (view->first(); !view->eof(); view->next()) {
                view->edit();
                view->setFieldValue(u"Active", set);
                view->post();
                ++rowsWritten;
            }
        }
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf(
        "(c) state updates:                    %8.0f telegrams/s (%lld rows written, target >= 100000)\n",
        kTelegrams / seconds, qlonglong(rowsWritten));
    printFigure("Set/Reset state updates in the tables", kTelegrams / seconds, "/s", 100000, ">=");
    return sink == 0 ? 1 : 0;
}
