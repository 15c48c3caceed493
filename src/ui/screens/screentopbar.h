#pragma once

#include "app/screencontext.h"

#include <QString>

class QHBoxLayout;
class QLabel;
class QWidget;
class TouchButton;

// The top bar of the module screens (thermostat, clock module, RGB): the Home button, the chosen
// module's name, the clock line (kept current), and the two buttons that show and hide the module
// list. A screen adds its own buttons with addButton(); they go before the list buttons.
struct ScreenTopBar
{
    static constexpr int Height = 70;
    static constexpr int ButtonSize = 56;

    QWidget *panel = nullptr; // "panTop"
    TouchButton *home = nullptr;
    QLabel *selected = nullptr;
    QLabel *time = nullptr;
    TouchButton *showModules = nullptr;
    TouchButton *hideModules = nullptr;

    // modulesCaption: the caption and name of the button that shows the list ("Thermostaten").
    static ScreenTopBar build(QWidget *parent, ScreenContext &context, const QString &modulesCaption);
    // A captioned button of the bar's height, named by its caption.
    TouchButton *addButton(const QString &objectName, const QString &caption, int minimumWidth = 0);
    // The list shown (its hide button offered) or hidden (its show button offered when there is
    // more than one module to choose from).
    void showModuleList(QWidget *list, bool shown, bool several) const;

private:
    QHBoxLayout *m_layout = nullptr;
};
