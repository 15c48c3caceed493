#include "app/appearance.h"

#include "touch/touchcolors.h"

#include <QWidget>

namespace Appearance {

void setBackground(QWidget *widget, TColor colour)
{
    widget->setAutoFillBackground(true);
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, toQColor(colour));
    widget->setPalette(pal);
}

void setTextColor(QWidget *widget, TColor colour)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, toQColor(colour));
    pal.setColor(QPalette::Text, toQColor(colour));
    widget->setPalette(pal);
}

} // namespace Appearance
