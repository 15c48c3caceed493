/*
 * Holds the zoom arithmetic every web view shares: a level is clamped to the allowed range, then
 * turned into a size factor.
 */
#include "app/webview.h"

#include <algorithm>
#include <cmath>

WebView::WebView(QWidget *parent) : QWidget(parent) {}

WebView::~WebView() = default;

double WebView::clampZoomLevel(double level)
{
    // NaN and infinity fall back to level 0, which is factor 1.
    if (!std::isfinite(level))
        return 0.0;
    return std::clamp(level, minZoomLevel, maxZoomLevel);
}

double WebView::zoomFactor(double level)
{
    return std::pow(1.2, clampZoomLevel(level));
}
