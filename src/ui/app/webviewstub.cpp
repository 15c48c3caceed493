/*
 * Imitates a browser without an engine. Each valid load is recorded and pushed onto a bounded
 * history, back and forward move an index through that history, and the label shows the current
 * address. m_current is -1 when nothing is shown, which holds after construction and after
 * closeBrowser.
 */
#include "app/webviewstub.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

WebViewStub::WebViewStub(QWidget *parent) : WebView(parent), m_label(new QLabel(this))
{
    setObjectName(u"webViewStub"_s);
    m_label->setObjectName(u"lblWebViewStub"_s);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    m_label->setTextFormat(Qt::PlainText);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
}

WebViewStub::~WebViewStub() = default;

void WebViewStub::load(const QUrl &url)
{
    if (!url.isValid())
        return;
    // The oldest address is dropped first, so m_loads never holds more than MaxLoadsKept (100)
    // entries.
    if (m_loads.size() >= MaxLoadsKept)
        m_loads.removeFirst();
    m_loads.append(url);
    // With history [a,b,c] at index 0, loading d gives [a,d]; with m_current at -1 the history is
    // emptied.
    m_history.resize(m_current + 1); // a new page drops the forward history
    // The oldest entry is removed before the append, so the history holds at most MaxHistory
    // entries, and m_current then points at the last one.
    if (m_history.size() >= MaxHistory)
        m_history.removeFirst();
    m_history.append(url);
    m_current = m_history.size() - 1;
    showCurrent();
}

void WebViewStub::back()
{
    if (m_current > 0) {
        --m_current;
        showCurrent();
    }
}

void WebViewStub::forward()
{
    if (m_current + 1 < m_history.size()) {
        ++m_current;
        showCurrent();
    }
}

void WebViewStub::setZoomLevel(double level)
{
    m_zoomLevel = clampZoomLevel(level);
}

void WebViewStub::closeBrowser()
{
    // The count goes up on every call, including calls on a view that is already closed.
    ++m_closeCount;
    m_history.clear();
    m_current = -1;
    showCurrent();
}

QUrl WebViewStub::currentUrl() const
{
    return m_current >= 0 ? m_history.at(m_current) : QUrl();
}

void WebViewStub::finishLoad(bool ok)
{
    emit loadFinished(ok);
}

void WebViewStub::showCurrent()
{
    m_label->setText(currentUrl().toString());
}
