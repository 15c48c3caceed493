#pragma once

#include "platform/colorcodec.h"

class QWidget;

// The appearance settings applied to plain widgets, as every screen does when it is shown: panels
// filled with a settings colour, labels written in one.
namespace Appearance {

// Fills the widget's background with the colour.
void setBackground(QWidget *widget, TColor colour);
// Writes the widget's text (labels, lists) in the colour.
void setTextColor(QWidget *widget, TColor colour);

} // namespace Appearance
