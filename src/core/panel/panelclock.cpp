/*
 * Holds the top-bar clock text and signals only when a new text differs from the old one.
 */
#include "panel/panelclock.h"

PanelClock::PanelClock(QObject *parent) : QObject(parent) {}

PanelClock::~PanelClock() = default;

void PanelClock::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    Q_EMIT textChanged(text);
}
