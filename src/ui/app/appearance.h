#pragma once

#include "platform/colorcodec.h"

class QWidget;
class SliderSwitch;
class TouchButton;
class TouchListBox;
struct SettingsRecord;

// The appearance settings applied to plain widgets, as every screen does when it is shown: panels
// filled with a settings colour, labels written in one.
namespace Appearance {

// Fills the widget's background with the colour.
void setBackground(QWidget *widget, TColor colour);
// Writes the widget's text (labels, lists) in the colour.
void setTextColor(QWidget *widget, TColor colour);

// A screen's button: face BackGndColor, bevel AccentColor, text TextColor at FontSize, glow and
// rounding from the settings.
void styleButton(TouchButton *button, const SettingsRecord &s);
// A screen's switch in the same colours.
void styleSlider(SliderSwitch *slider, const SettingsRecord &s);
// A list in the screen's colours (the selected item a little lighter).
void styleList(TouchListBox *list, const SettingsRecord &s);
// A module list: centred captions at FontSize (the selected one at FontSize + 4), items NavHeight
// high, in the list colours.
void styleModuleList(TouchListBox *list, const SettingsRecord &s);

} // namespace Appearance
