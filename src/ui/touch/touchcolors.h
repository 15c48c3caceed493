#pragma once

#include "panel/settingsrecord.h"
#include "platform/colorcodec.h"

#include <QColor>

// Colours of the settings file (00BBGGRR) as the touch kit takes them, and the kit's defaults.
// The high byte of a TColor (a Windows system colour index) carries no RGB value and is ignored.
inline QColor toQColor(TColor c)
{
    return QColor(ColorCodec::red(c), ColorCodec::green(c), ColorCodec::blue(c));
}

inline TColor toTColor(const QColor &c)
{
    return ColorCodec::fromRgb(c.red(), c.green(), c.blue());
}

// The kit's defaults are those of a fresh kvx.ini: the settings record's own initial values.
namespace TouchDefaults {

inline const SettingsRecord &record()
{
    static const SettingsRecord defaults;
    return defaults;
}
inline QColor backgroundColor()
{
    return toQColor(record().BackGndColor);
}
inline QColor textColor()
{
    return toQColor(record().TextColor);
}
inline QColor accentColor()
{
    return toQColor(record().AccentColor);
}
inline int fontSize()
{
    return record().FontSize;
}
inline int rounding()
{
    return record().btnRounding;
}

} // namespace TouchDefaults
