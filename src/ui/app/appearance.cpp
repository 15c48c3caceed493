/*
 * Applies the colours and sizes of a SettingsRecord to plain widgets and touch controls:
 * background and text through the palette, and the rest through the button, slider and list
 * setters. styleModuleList builds on styleList, so a change to styleList reaches both.
 */
#include "app/appearance.h"

#include "panel/settingsrecord.h"
#include "touch/sliderswitch.h"
#include "touch/touchbutton.h"
#include "touch/touchcolors.h"
#include "touch/touchlistbox.h"

#include <QWidget>

namespace Appearance {

void setBackground(QWidget *widget, TColor colour)
{
    // Without auto-fill a plain QWidget does not paint its Window colour, so the palette change
    // alone would not show.
    widget->setAutoFillBackground(true);
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, toQColor(colour));
    widget->setPalette(pal);
}

void setTextColor(QWidget *widget, TColor colour)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, toQColor(colour));
    // Both roles are set because labels draw with WindowText and input widgets draw with Text.
    pal.setColor(QPalette::Text, toQColor(colour));
    widget->setPalette(pal);
}

void styleButton(TouchButton *button, const SettingsRecord &s)
{
    button->setColor(toQColor(s.BackGndColor));
    button->setBevelColor(toQColor(s.AccentColor));
    button->setTextColor(toQColor(s.TextColor));
    button->setGlowPercent(s.GlowPercent);
    button->setRounding(s.btnRounding);
    button->setFontSize(s.FontSize);
}

void styleSlider(SliderSwitch *slider, const SettingsRecord &s)
{
    // On and off share the background colour; only the border, knob and text take other colours.
    slider->setOnColor(toQColor(s.BackGndColor));
    slider->setOffColor(toQColor(s.BackGndColor));
    slider->setBorderColor(toQColor(s.AccentColor));
    slider->setKnobColor(toQColor(s.AccentColor));
    slider->setTextColor(toQColor(s.TextColor));
}

void styleList(TouchListBox *list, const SettingsRecord &s)
{
    list->setColor(toQColor(s.BackGndColor));
    list->setItemColor(toQColor(s.BackGndColor));
    list->setItemBorderColor(toQColor(s.AccentColor));
    // lighter(118) returns the colour 18% brighter, the only difference between a selected and an
    // unselected item here.
    list->setSelectedColor(toQColor(s.BackGndColor).lighter(118));
    list->setCaptionColor(toQColor(s.TextColor));
    list->setSelectedCaptionColor(toQColor(s.TextColor));
}

void styleModuleList(TouchListBox *list, const SettingsRecord &s)
{
    styleList(list, s);
    list->setCaptionFontSize(s.FontSize);
    // Example: FontSize 12 gives captions of 12 and a selected caption of 16.
    list->setSelectedCaptionFontSize(s.FontSize + 4);
    list->setItemHeight(s.NavHeight);
}

} // namespace Appearance
