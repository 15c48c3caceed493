// The bus monitor list under a burst of telegrams: the lines that arrive together are shown
// together a moment later (a line laid out at a time kept the user-interface thread busy for
// seconds under a burst of noise), and the list still ends up exactly as the log: its newest
// lines, at most MaxLines, nothing after a clear.
#include "app/busmonitorview.h"
#include "bus/busmonitorlog.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QStringList shown(const BusMonitorView &view)
{
    const QString text = view.toPlainText();
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

QStringList numbered(int from, int to)
{
    QStringList lines;
    for (int n = from; n <= to; ++n)
        lines << u"Set 0 %1 - "_s.arg(n);
    return lines;
}

} // namespace

class tst_BusMonitorView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void followsTheLog_data();
    void followsTheLog();
};

void tst_BusMonitorView::followsTheLog_data()
{
    QTest::addColumn<int>("made");         // lines in the log before the list is made
    QTest::addColumn<int>("before");       // lines appended before the clear (0: no clear)
    QTest::addColumn<int>("after");        // lines appended after it
    QTest::addColumn<QStringList>("list"); // what the list shows

    const int max = BusMonitorLog::MaxLines;
    QTest::newRow("a few lines") << 0 << 0 << 3 << numbered(1, 3);
    QTest::newRow("a burst longer than the list") << 0 << 0 << max + 1000 << numbered(1001, max + 1000);
    QTest::newRow("cleared while lines wait to be shown") << 0 << 5 << 0 << QStringList();
    QTest::newRow("cleared, then more") << 0 << 5 << 2 << numbered(6, 7);
    // The list made on a full log, then lines that push as many out of it.
    QTest::newRow("made on a full log, a few more") << max << 0 << 3 << numbered(4, max + 3);
    QTest::newRow("made on a full log, a few hundred more") << max << 0 << 300 << numbered(301, max + 300);
}

void tst_BusMonitorView::followsTheLog()
{
    QFETCH(int, made);
    QFETCH(int, before);
    QFETCH(int, after);
    QFETCH(QStringList, list);

    BusMonitorLog log;
    for (const QString &line : numbered(1, made))
        log.append(line);
    BusMonitorView view(log);
    for (const QString &line : numbered(made + 1, made + before))
        log.append(line);
    if (before > 0)
        log.clear();
    for (const QString &line : numbered(made + before + 1, made + before + after))
        log.append(line);

    QTRY_COMPARE(shown(view), list);
    QCOMPARE(log.lines(), list);
}

QTEST_MAIN(tst_BusMonitorView)
#include "tst_busmonitorview.moc"
