#pragma once

#include "platform/colorcodec.h"

#include <QList>
#include <QString>

class BusPort;
class SettingsStore;

// What the settings screen writes, without a screen: every control's key in kvx.ini (written at
// once, and the setting with it), the nine colour templates, and the texts that depend on a
// setting. "Keep-alive" is made only where a control counts as activity (menu, the two timers,
// the start delay, opening a project).
class SettingsScreenLogic final
{
public:
    struct Template
    {
        const char16_t *name;    // the accessible name of its panel (the second "Light" is "Light 2")
        const char16_t *caption; // what the panel says
        TColor background;       // BackGndColor
        TColor accent;           // AccentColor
        TColor text;             // TextColor
    };
    // The templates in the order they are offered.
    static const QList<Template> &templates();

    SettingsScreenLogic(BusPort &bus, SettingsStore &settings);

    // ---- "Busverbinding" -------------------------------------------------------------------------
    void setDumpConnection(bool on);
    void setBusMon(bool on);
    void setLanHost(const QString &text);
    // "Poort:": an empty text writes nothing; any other text is written as it stands. False when it
    // is no whole number: the setting then keeps its value.
    bool setLanPort(const QString &text);
    void setStatTimer(int milliseconds);
    // "Actief timer", in minutes, written as seconds.
    void setActiveTimerMinutes(int minutes);
    static int activeTimerMinutes(int seconds) { return seconds / 60; }

    // ---- "Projectlocatie" ------------------------------------------------------------------------
    void setEndUserOnly(bool on);
    void setEndUserC(const QString &code);
    void setAMinimalise(bool on);
    void setStartDelay(int seconds);
    void setDispNuvo(bool on);
    void setDispSiedle(bool on);

    // ---- "Kleuren" and "LetterGrootte" -----------------------------------------------------------
    // BackGndColor, TextColor, AccentColor, HeatingOnColor, HeatingOffColor.
    void setColour(const QString &key, TColor colour);
    void setRounding(int rounding);
    void setGlow(int percent);
    // FontSize ("Knoppen"), TempFontSize ("Thermo"), CommSpeedBFontSize ("Comm knoppen").
    void setFontSize(const QString &key, int size);
    // The three colours of a template, written as BackGndColor, TextColor, AccentColor.
    void applyTemplate(int index);

    // ---- "Screensaver" ---------------------------------------------------------------------------
    void setScreenSImage(const QString &path);
    void setScreenSPict(bool picture);
    void setAutoCloseWeb(bool back);
    // "Reinigingstimer (sec):": written as it stands; false when it is no whole number (an empty
    // text included): the setting then keeps its value.
    bool setCleanTimer(const QString &text);
    void setScreenSWrap(bool stretched);
    static QString pictureLabel(bool picture);
    static QString returnLabel(bool back);
    // The Dutch line beside a field whose text is no whole number.
    static QString notAWholeNumber();

    // ---- "Info" ----------------------------------------------------------------------------------
    static QString programName();
    // The running program's own version and build date.
    static QString versionText();
    static QString dateText();

    // A menu entry or another control that counts as activity.
    void keepAlive();

private:
    void write(const QString &section, const QString &key, const QVariant &value);

    BusPort &m_bus;
    SettingsStore &m_settings;
};
